// The check that the state files' fuzz targets share: the bytes put where the program reads the
// file, as they come and again with their CRC made to match, so that the values behind it are
// read too. A file that does not load must leave the service as its replacement, which is saved
// at once; one that loads must hold valid values; either, saved and read back by a new service,
// gives the same bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/saves/state_file.h"
#include "support/fake_platform.h"
#include "support/registry_engine.h"

template <class Service, class Get, class Valid>
void fuzzStateFile(const fake::Bytes& input, bool seal, const char16_t* name, std::size_t fileSize, Get get,
                   Valid valid) {
    FakePlatform platform;
    const std::u16string path = platform.files.programFolder() + u"\\" + name;
    RegistryEngine engine;
    fake::Bytes bytes = input;
    if (engine.init() && (!seal || bytes.size() >= fileSize)) {
        if (seal) {
            bytes.resize(fileSize);
            sealStateFile(bytes);
        }
        platform.files.putFile(path, bytes);
        Service* service = get();
        if (service == nullptr) std::abort();
        const bool loaded = service->load();
        if (seal && !loaded) std::abort();
        if (!valid(*service, loaded)) std::abort();
        const auto read = service->image();
        if (!loaded && platform.files.content(path) != fake::Bytes(read.begin(), read.end())) std::abort();
        if (!service->save()) std::abort();
        delete service;
        service = get();
        if (!service->load() || service->image() != read) std::abort();
    }
    engine.shutdown();
}

template <class Service, class Get, class Valid>
void fuzzStateFile(const std::uint8_t* data, std::size_t size, const char16_t* name, std::size_t fileSize,
                   Get get, Valid valid) {
    const fake::Bytes bytes(data, data + size);
    fuzzStateFile<Service>(bytes, false, name, fileSize, get, valid);
    fuzzStateFile<Service>(bytes, true, name, fileSize, get, valid);
}
