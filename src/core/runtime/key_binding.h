// Key bindings turn presses of one game key into action events: on the press, while the key is
// held (after a delay, every period) and on the release. A binding is a task in one of the two
// binding groups of the frame clock's root group; it listens to the key events itself and posts its
// actions into the root group, which delivers them at the start of a frame, before its update.
#pragma once

#include <cstdint>
#include <memory>

#include "core/runtime/event.h"
#include "core/runtime/task.h"

inline constexpr std::uint32_t TYPE_EVENT_SOURCE = 0x0bf096f5;
inline constexpr std::uint32_t TYPE_KEY_BINDING = 0x764a96e1;

// When a binding fires; any combination.
inline constexpr std::uint8_t TRIGGER_ON_PRESS = 1;
inline constexpr std::uint8_t TRIGGER_WHILE_HELD = 2;
inline constexpr std::uint8_t TRIGGER_ON_RELEASE = 4;

// A task that runs on every tick of its group and posts events.
class EventSource : public Task {
public:
    EventSource();

    // 0 = its events go to every listener of their code.
    std::uint32_t m_targetId = 0;
};

class KeyBinding final : public EventSource {
public:
    KeyBinding();
    ~KeyBinding() override;

    // The hold timing of one full frame.
    void run() override;
    // Makes the listener and subscribes it to the key events and to the events that end a press.
    bool init();
    void shutdown();

    void onKeyEvent(std::uint32_t code, std::int32_t key, std::int32_t second);
    // Posts the action with (key, tick count) into the root group.
    void fireAction();

    std::unique_ptr<EventListener> m_listener;
    std::int32_t m_key = 0;
    std::uint8_t m_triggers = 0;
    // 0 = post nothing.
    std::uint32_t m_action = 0;
    // Milliseconds of holding before the first hold fire, and between hold fires (<= 0: none).
    std::int32_t m_delay = 0;
    std::int32_t m_period = 0;
    // False: at most one hold fire per press.
    bool m_repeat = true;
    bool m_held = false;
    // Milliseconds held, counted in frames.
    std::int32_t m_heldTime = 0;
    // The held time past the delay at which the next hold fire is due; 0 = none yet in this press.
    std::int32_t m_nextFire = 0;
};

std::int32_t keyBindingEventCallback(Event& event, EventListener& listener);

// False when the group is not in the root group. Bindings of a group run in the order bound.
bool bindKey(std::uint32_t groupKey, std::uint32_t action, std::int32_t key, std::uint8_t triggers,
             std::int32_t delayMs, std::int32_t periodMs, bool repeat);
// Deletes the group's bindings of this action and key; 0 matches any.
void unbindKeys(std::uint32_t groupKey, std::uint32_t action, std::int32_t key);
void unbindAllKeys(std::uint32_t groupKey);
