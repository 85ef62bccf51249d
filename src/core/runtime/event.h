// Events: 32-bit codes carried by Event tasks and delivered to the EventListeners subscribed to the
// code, highest priority first. An event is sent at once (the host's events) or posted into the
// frame clock's root group, which delivers it at the start of the next full frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/base/object.h"
#include "core/runtime/task.h"

inline constexpr std::uint32_t TYPE_EVENT = 0x02720394;
inline constexpr std::uint32_t TYPE_EVENT_MESSAGE = 0x7b245719;
inline constexpr std::uint32_t TYPE_EVENT_LISTENER = 0xa4303bb2;
inline constexpr std::uint32_t PARAM_TYPE_INT = 0x013f9702;
// Key of the listener table in the engine's object directory.
inline constexpr std::uint32_t KEY_LISTENER_TABLE = 0xf762ddf9;

// The table looks a code up in one hash step.
inline constexpr std::uint32_t LISTENER_TABLE_BUCKET_HINT = 150;
inline constexpr std::int32_t LISTENER_TABLE_ENTRY_BLOCKS = 50;

inline constexpr std::int32_t EVENT_MAX_PARAMS = 8;

// Runs once and frees itself (repeat count 1, auto-delete); its memory comes from the event pool.
class Event : public Task {
public:
    Event();
    ~Event() override = default;

    // Null when the pool has no block to give: the event is then not made at all.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Its run is its delivery.
    void run() final { dispatch(); }
    // To the listeners of the code, highest priority first and all of them; with a target id, to
    // that one listener only.
    void dispatch();

    // The value of parameter i, or 0 when the event does not carry one.
    std::int32_t intParam(std::int32_t i) const;

    std::uint32_t m_eventId = 0;
    // Who made the event; for the listeners' information only.
    const Object* m_sender = nullptr;
    // 0 = every listener of the code.
    std::uint32_t m_targetId = 0;
};

struct EventParam {
    std::uint32_t type = 0;
    std::uint32_t name = 0;
    std::int32_t value = 0;
};

// An event with up to eight parameters; its memory comes from the event-message pool.
class EventMessage final : public Event {
public:
    EventMessage(const Object* sender, std::uint32_t eventId, std::uint32_t targetId,
                 std::span<const EventParam> params);
    // The form every event of the engine takes: two integer parameters.
    EventMessage(const Object* sender, std::uint32_t eventId, std::uint32_t targetId, std::int32_t a,
                 std::int32_t b);

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    std::int32_t m_paramCount = 0;
    std::array<EventParam, EVENT_MAX_PARAMS> m_params{};
};

class EventListener final : public Object {
public:
    // Non-zero when the listener handled the event; the delivery goes on either way.
    using Callback = std::int32_t (*)(Event& event, EventListener& listener);

    EventListener(std::uint32_t id, Object* owner, Callback callback,
                  std::int32_t priority = PRIORITY_DEFAULT);
    // Unsubscribes a listener that has an id.
    ~EventListener() override;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    std::int32_t m_priority;
    // The object the callback works for; borrowed.
    Object* m_owner;
    // A named id ("GameApp", "Graphics") or a run-time id; 0 = never subscribed.
    std::uint32_t m_id;
    Callback m_callback;
};

// Event code -> the list of that code's listeners (listener id -> listener, by priority). It owns
// the lists, which come with a code's first subscription and go with its last unsubscription.
class ListenerTable final : public PriorityList {
public:
    ListenerTable();
    ~ListenerTable() override;
};

// The listener table in the engine's object directory, or null.
ListenerTable* findListenerTable();

// Both answer false when there is no listener table. A listener subscribed twice to one code is
// called twice.
bool subscribeListener(EventListener& listener, std::uint32_t eventId, std::int32_t priority);
// The codes in list order, up to the first 0.
bool subscribeListenerToList(EventListener& listener, const std::uint32_t* eventIds, std::int32_t priority);
void subscribeListenerIn(EventListener& listener, std::uint32_t eventId, std::int32_t priority,
                         ListenerTable& table);
// Whether a code's listener list should be indexed, and how: 0 declines (no code has enough
// listeners to need it).
std::int32_t chooseListenerIndexSize(std::uint32_t eventId, std::uint32_t& bucketHint,
                                     std::int32_t& entryBlocks);
// Takes the listener off every code it was subscribed to, as often as it was subscribed. A callback
// may unsubscribe other listeners of the code being delivered, but not its own listener.
void unsubscribeListener(EventListener& listener);

// Posts (code, a, b) into the frame clock's root group for the next full frame. False when nothing
// was posted: no block in the pool, or no frame clock.
bool postEvent(const Object* sender, std::uint32_t eventId, std::uint32_t targetId, std::int32_t a,
               std::int32_t b);
// Delivers (code, a, b) to the listeners at once. False when no block was had.
bool sendEvent(const Object* sender, std::uint32_t eventId, std::int32_t a, std::int32_t b);
