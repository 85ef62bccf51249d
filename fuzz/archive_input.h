// The fuzz input as "tessak.big": one read-only file in the program's folder, and just enough
// engine (the service registry) for the file-system service and the resource handlers to be found.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/engine.h"
#include "core/runtime/service.h"
#include "platform/platform.h"

// Serves a byte buffer through the platform's file interface and supplies an engine whose only
// working part is its service registry. Constructing the input object copies the bytes into a
// static file object and installs a platform pointing at it; opens, reads and seeks then work on
// that copy. The input object must exist before the archive is opened and outlive the last file
// access, since its destructor uninstalls the platform.
inline constexpr char16_t kFuzzArchiveName[] = u"tessak.big";

class FuzzArchiveFiles final : public platform::Files {
public:
    void set(const std::uint8_t* data, std::size_t size) { m_bytes.assign(data, data + size); }

    std::u16string modulePath() override { return u"tessak.exe"; }
    Handle open(const std::u16string& path, OpenMode mode) override {
        if (path != kFuzzArchiveName || mode != OpenMode::Read) return kClosed;
        // The file object is reused between inputs and set() leaves the position alone, so each
        // open has to rewind.
        m_position = 0;
        return 1;
    }
    void close(Handle) override {}
    std::uint32_t read(Handle, void* buffer, std::uint32_t n) override {
        // Clamping the position first keeps the subtraction from wrapping after a seek past the
        // end: with 10 bytes, a read of 4 at position 8 gives 2, at position 12 it gives 0.
        const std::uint32_t got = std::min<std::uint32_t>(n, size() - std::min(m_position, size()));
        if (got != 0) std::memcpy(buffer, m_bytes.data() + m_position, got);
        m_position += got;
        return got;
    }
    std::uint32_t write(Handle, const void*, std::uint32_t) override { return 0; }
    bool seek(Handle, std::int32_t offset, Origin origin) override {
        const std::int64_t base = origin == Origin::Begin     ? 0
                                  : origin == Origin::Current ? m_position
                                                              : size();
        // Signed 64-bit arithmetic lets a target before the start show as negative and be refused
        // with the position unchanged; a target past the end is accepted.
        const std::int64_t target = base + offset;
        if (target < 0) return false;
        m_position = static_cast<std::uint32_t>(target);
        return true;
    }
    bool tell(Handle, std::uint32_t& position) override {
        position = m_position;
        return true;
    }
    bool size(Handle, std::uint32_t& bytes) override {
        bytes = size();
        return true;
    }
    bool flush(Handle) override { return true; }
    bool sync(Handle) override { return true; }
    bool move(const std::u16string&, const std::u16string&) override { return false; }
    bool replace(const std::u16string&, const std::u16string&) override { return false; }
    bool remove(const std::u16string&) override { return false; }

private:
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }

    std::vector<std::uint8_t> m_bytes;
    // Shared by all handles, as the methods ignore which one they are given.
    std::uint32_t m_position = 0;
};

class FuzzEngine final : public Engine {
public:
    bool init() override {
        m_services = std::make_unique<ServiceRegistry>();
        return m_services->init(SERVICE_REGISTRY_BUCKET_HINT, SERVICE_REGISTRY_ENTRY_BLOCKS, true);
    }
    void shutdown() override {
        // Services go while the registry still exists; the check allows a shutdown without init.
        if (m_services) deleteAllServices(*m_services);
        m_services.reset();
    }
    void tick() override {}
    void handleEvent(std::uint32_t, std::int32_t, std::int32_t) override {}
    void update() override {}
    void render() override {}
};

// Serves the input as the archive while it lives.
class FuzzArchiveInput {
public:
    FuzzArchiveInput(const std::uint8_t* data, std::size_t size) {
        // Static, so the installed pointers stay valid from one input to the next.
        static FuzzArchiveFiles files;
        static platform::Platform fuzzPlatform{nullptr, &files, nullptr};
        files.set(data, size);
        platform::install(&fuzzPlatform);
    }
    ~FuzzArchiveInput() { platform::install(nullptr); }
    FuzzArchiveInput(const FuzzArchiveInput&) = delete;
    FuzzArchiveInput& operator=(const FuzzArchiveInput&) = delete;
};
