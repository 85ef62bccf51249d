// The host's queue of host events: filled from window messages between two ticks and handed to
// GameApp, in order, by the next tick's flush.
#pragma once

#include <cstdint>
#include <memory>

#include "core/runtime/application.h"

// One queued host event: its code and two integers (a key, a button, a packed point...).
struct HostEvent {
    std::uint32_t code = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;

    bool operator==(const HostEvent&) const = default;
};

// The array is allocated at the first append and never grows: a tick's worth of input fits in it
// with room to spare, and a flood between two ticks is dropped rather than stored.
inline constexpr std::int32_t EVENT_QUEUE_CAPACITY = 500;

class HostEventQueue final : public EventQueue {
public:
    HostEventQueue() = default;
    ~HostEventQueue() override { clear(); }
    HostEventQueue(const HostEventQueue&) = delete;
    HostEventQueue& operator=(const HostEventQueue&) = delete;

    void push(std::uint32_t code, std::int32_t a, std::int32_t b) override { append(HostEvent{code, a, b}); }
    // Dropped while count >= capacity - 1, so at most 499 events wait.
    void append(const HostEvent& event);
    // The record at `index`; all zero at or past the count.
    HostEvent get(std::int32_t index) const;
    // Forgets the waiting events and keeps the array for the next tick.
    void reset() { m_count = 0; }
    // Frees the array.
    void clear();

    std::int32_t count() const { return m_count; }
    std::int32_t capacity() const { return m_capacity; }

private:
    std::unique_ptr<HostEvent[]> m_items;
    std::int32_t m_capacity = 0;
    std::int32_t m_count = 0;
};
