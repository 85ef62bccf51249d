// The current engine's resources as the pages hold them: acquired by id when a page loads, their
// payloads kept until it unloads, then released by the same id. Without an engine or for id 0
// nothing is acquired; an entry of another class gives a null payload but is still held.
#pragma once

#include <cstdint>

#include "core/resources/resource_manager.h"
#include "core/resources/typed_resource.h"
#include "core/runtime/engine.h"

inline ResourceManager* currentResourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

template <class R>
typename R::Payload* acquirePayload(std::uint32_t id) {
    ResourceManager* manager = currentResourceManager();
    if (manager == nullptr || id == 0) return nullptr;
    Resource* resource = nullptr;
    manager->acquireById(id, resource);
    return payloadOf<R>(resource);
}

inline void releaseHeld(std::uint32_t id) {
    ResourceManager* manager = currentResourceManager();
    if (manager != nullptr && id != 0) manager->releaseById(id);
}

// One resource a page holds: the id it acquired and its payload, until release.
template <class R>
struct HeldPayload {
    void acquire(std::uint32_t resourceId) {
        id = resourceId;
        payload = acquirePayload<R>(id);
    }
    void release() {
        releaseHeld(id);
        id = 0;
        payload = nullptr;
    }

    std::uint32_t id = 0;
    typename R::Payload* payload = nullptr;
};
