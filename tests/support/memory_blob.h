// A data blob resource made in memory and registered under an id, as the archive's maps and scripts
// are loaded, so that the code that acquires one by id reads these bytes. Header-only: tests and
// fuzz targets share it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/io/memory_input_stream.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resource.h"

namespace fake {

// False when the blob could not be made (no bytes, or the id is taken).
inline bool addMemoryBlob(ResourceManager& manager, std::uint32_t id, std::span<const std::uint8_t> bytes) {
    MemoryInputStream stream;
    if (!stream.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) return false;
    std::unique_ptr<Resource> resource;
    if (!manager.handlerFactory()->create(TYPE_DATA_BLOB, resource)) return false;
    Resource* added = nullptr;
    return loadAndAddResource(std::move(resource), id, &stream, TYPE_DATA_BLOB, added) !=
           ResourceResult::Failed;
}

}  // namespace fake
