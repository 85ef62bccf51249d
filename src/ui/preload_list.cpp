#include "ui/preload_list.h"

#include "core/io/u32_table.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "core/runtime/device.h"
#include "core/runtime/engine.h"

namespace {

ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

// The resource for the id, acquired, or null.
Resource* acquire(std::uint32_t id) {
    ResourceManager* manager = resourceManager();
    if (manager == nullptr) return nullptr;
    Resource* resource = nullptr;
    manager->acquireById(id, resource);
    return resource;
}

void release(std::uint32_t id) {
    if (ResourceManager* manager = resourceManager()) manager->releaseById(id);
}

}  // namespace

PreloadList::~PreloadList() {
    release();
}

void PreloadList::open(std::uint32_t listId) {
    release();
    m_state = PRELOAD_FAILED;
    Resource* resource = acquire(listId);
    if (resource == nullptr) return;
    const U32Table* table = payloadOf<U32TableResource>(resource);
    if (table == nullptr) {
        // Not a table: there is nothing to load from it, and it must not stay held.
        ::release(listId);
        return;
    }
    m_listId = listId;
    m_list = table;
    m_count = table->count();
    m_state = m_count == 0 ? PRELOAD_DONE : PRELOAD_LOADING;
}

void PreloadList::step() {
    const std::uint32_t start = getTickCountMs();
    while (m_state == PRELOAD_LOADING) {
        // Unsigned, so that the budget holds across the tick count's wrap.
        if (getTickCountMs() - start >= PRELOAD_STEP_BUDGET_MS) break;
        const std::uint32_t id = m_list->get(m_next++);
        if (id != 0 && acquire(id) == nullptr) {
            // The failed entry is not held, so release must not count it.
            --m_next;
            m_state = PRELOAD_FAILED;
            break;
        }
        // Tested after every entry, a 0 one included, so that a list ending in 0 still finishes.
        if (m_next >= m_count) m_state = PRELOAD_DONE;
    }
}

std::int32_t PreloadList::percent() const {
    if (m_state != PRELOAD_LOADING) return PRELOAD_PERCENT_FULL;
    return static_cast<std::int32_t>(m_next * PRELOAD_PERCENT_FULL / m_count);
}

void PreloadList::release() {
    if (m_list != nullptr) {
        for (std::uint32_t i = 0; i < m_next; ++i) {
            if (const std::uint32_t id = m_list->get(i); id != 0) ::release(id);
        }
        ::release(m_listId);
    }
    m_listId = 0;
    m_list = nullptr;
    m_next = 0;
    m_count = 0;
    m_state = PRELOAD_IDLE;
}
