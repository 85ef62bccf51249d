// Reads a blob resource of the current engine once, whole, through a stream over its bytes, and
// lets it go: for the area and script resources, which nothing keeps once they are read.
#pragma once

#include <cstdint>

#include "core/io/memory_input_stream.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "core/runtime/engine.h"

// read (InputStream&) gives the fault it returns; missing is returned when there is no engine or
// no such blob. An empty blob fails to attach, and the read then ends early.
template <typename Fault, typename Read>
Fault readResourceBytes(std::uint32_t id, Fault missing, Read read) {
    Engine* engine = Engine::current();
    if (engine == nullptr || !engine->m_resourceManager) return missing;
    ResourceManager& manager = *engine->m_resourceManager;
    Resource* resource = nullptr;
    manager.acquireById(id, resource);
    Fault fault = missing;
    if (const DataBlob* blob = payloadOf<BlobResource>(resource)) {
        MemoryInputStream stream;
        stream.attach(blob->data(), blob->size());
        fault = read(stream);
    }
    if (resource != nullptr) manager.releaseById(id);
    return fault;
}
