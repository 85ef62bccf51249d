/*
 * Looks up the resource manager through the current engine on each call and caches nothing;
 * without an engine, acquiring gives null and releasing does nothing. Each successful acquire
 * needs one release with the same id.
 */
#include "game/sprites/bank_resources.h"

#include "core/resources/resource_manager.h"
#include "core/runtime/engine.h"

ResourceManager* spriteResourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

Resource* acquireSpriteResource(std::uint32_t id) {
    ResourceManager* manager = spriteResourceManager();
    if (manager == nullptr) return nullptr;
    Resource* resource = nullptr;
    manager->acquireById(id, resource);
    return resource;
}

void releaseSpriteResource(std::uint32_t id) {
    if (ResourceManager* manager = spriteResourceManager()) manager->releaseById(id);
}
