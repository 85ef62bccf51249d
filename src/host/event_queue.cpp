/*
 * Stores events in one fixed array made by the first append; an event is dropped if that
 * allocation fails, and after clear the next append allocates again.
 */
#include "host/event_queue.h"

#include <new>

void HostEventQueue::append(const HostEvent& event) {
    if (!m_items) {
        m_items.reset(new (std::nothrow) HostEvent[EVENT_QUEUE_CAPACITY]);
        if (!m_items) return;
        m_capacity = EVENT_QUEUE_CAPACITY;
    }
    if (m_count >= m_capacity - 1) return;
    m_items[m_count++] = event;
}

HostEvent HostEventQueue::get(std::int32_t index) const {
    if (index < 0 || index >= m_count) return HostEvent{};
    return m_items[index];
}

void HostEventQueue::clear() {
    m_items.reset();
    m_capacity = 0;
    m_count = 0;
}
