/*
 * Turns key events into action events. bindKey places a KeyBinding in a task group found under the
 * frame clock's root; its listener tracks whether the key is down and fires on press or release,
 * while run fires for a key held past its delay. The two paths share m_held, m_heldTime and
 * m_nextFire. Actions go out through postEvent, so their listeners are called from the root group
 * and not during the key event itself.
 */
#include "core/runtime/key_binding.h"

#include <algorithm>

#include "core/runtime/core_services.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/frame_clock.h"
#include "core/runtime/wrapping.h"

namespace {

// The key events, and the events after which a key that was down may have come up unseen.
constexpr std::uint32_t KEY_BINDING_EVENTS[] = {
    EVENT_INTERRUPT_END, EVENT_RESUME, EVENT_CLAMSHELL_OPENED, EVENT_KEY_DOWN, EVENT_KEY_UP, 0,
};

PriorityList* bindingGroup(std::uint32_t groupKey) {
    TaskGroup* root = currentRootGroup();
    if (root == nullptr) return nullptr;
    const PriorityListNode* node = root->find(0, groupKey);
    return node != nullptr ? static_cast<PriorityList*>(node->m_payload) : nullptr;
}

}  // namespace

EventSource::EventSource() {
    m_typeId = TYPE_EVENT_SOURCE;
}

KeyBinding::KeyBinding() {
    m_typeId = TYPE_KEY_BINDING;
}

KeyBinding::~KeyBinding() {
    shutdown();
}

bool KeyBinding::init() {
    IdCounterService* ids = getIdCounterService();
    if (ids == nullptr) return false;
    m_listener = std::make_unique<EventListener>(ids->nextId(), this, keyBindingEventCallback);
    subscribeListenerToList(*m_listener, KEY_BINDING_EVENTS, PRIORITY_DEFAULT);
    m_held = false;
    m_heldTime = 0;
    m_nextFire = 0;
    return true;
}

// The listener unsubscribes itself as it goes.
void KeyBinding::shutdown() {
    m_listener.reset();
}

std::int32_t keyBindingEventCallback(Event& event, EventListener& listener) {
    // init passed the binding as the listener's owner, which makes this cast valid.
    static_cast<KeyBinding*>(listener.m_owner)
        ->onKeyEvent(event.m_eventId, event.intParam(0), event.intParam(1));
    return 0;
}

void KeyBinding::onKeyEvent(std::uint32_t code, std::int32_t key, std::int32_t /*second*/) {
    switch (code) {
        case EVENT_KEY_DOWN:
            if (key != m_key) return;
            // A repeated key down fires again here but leaves the held time running.
            if ((m_triggers & TRIGGER_ON_PRESS) != 0) fireAction();
            m_held = true;
            break;
        case EVENT_KEY_UP:
            if (key != m_key) return;
            if ((m_triggers & TRIGGER_ON_RELEASE) != 0) fireAction();
            m_heldTime = 0;
            m_nextFire = 0;
            m_held = false;
            break;
        case EVENT_RESUME:
        case EVENT_INTERRUPT_END:
        case EVENT_CLAMSHELL_OPENED:
            // The release may have happened while the program was away: forget the press.
            m_heldTime = 0;
            m_nextFire = 0;
            m_held = false;
            break;
        default:
            break;
    }
}

// Fires once the delay has passed, then once per period if m_repeat is set. m_nextFire holds the
// last fire's time past the delay, 0 meaning none yet. With 60 ms frames, a delay of 100 and a
// period of 50, the second frame is 20 ms past the delay and fires, setting it to 20; the third is
// 80 past, and as 80 - 20 reaches 50 it fires again and moves on to 70.
void KeyBinding::run() {
    if ((m_triggers & TRIGGER_WHILE_HELD) == 0 || !m_held) return;
    const FrameClock* clock = currentFrameClock();
    const std::int32_t frameMs = clock != nullptr ? clock->m_frameMs : 0;
    const std::int32_t previous = m_heldTime;
    m_heldTime = wrappingAdd(m_heldTime, frameMs);
    // The frame of the press itself never fires.
    if (previous <= 0) return;
    const std::int32_t pastDelay = wrappingSub(m_heldTime, m_delay);
    // Zero has to stop here too: the loop below would add 0 to m_nextFire and never end.
    if (pastDelay <= 0) return;

    if (m_period > 0) {
        // One fire per whole period gained; a long frame catches up with several.
        while (m_nextFire == 0 || (m_repeat && wrappingSub(pastDelay, m_nextFire) >= m_period)) {
            fireAction();
            m_nextFire = wrappingAdd(m_nextFire, std::min(pastDelay, m_period));
        }
    } else if (m_nextFire == 0 || m_repeat) {
        fireAction();
        // Without a period this serves as a non-zero mark that the first fire has happened.
        m_nextFire = m_heldTime;
    }
}

void KeyBinding::fireAction() {
    if (m_action == 0) return;
    postEvent(this, m_action, m_targetId, m_key, static_cast<std::int32_t>(getTickCountMs()));
}

bool bindKey(std::uint32_t groupKey, std::uint32_t action, std::int32_t key, std::uint8_t triggers,
             std::int32_t delayMs, std::int32_t periodMs, bool repeat) {
    PriorityList* group = bindingGroup(groupKey);
    IdCounterService* ids = getIdCounterService();
    if (group == nullptr || ids == nullptr) return false;
    auto binding = std::make_unique<KeyBinding>();
    binding->init();
    binding->m_action = action;
    binding->m_key = key;
    binding->m_triggers = triggers;
    binding->m_delay = delayMs;
    binding->m_period = periodMs;
    binding->m_repeat = repeat;
    // The group's node takes over the released pointer, and unbindKeys later deletes the binding.
    group->insert(
        group->createNodeFull(ids->nextId(), binding.release(), TYPE_KEY_BINDING, PRIORITY_DEFAULT));
    return true;
}

// An action or key of 0 matches any, so (0, GAME_KEY_UP) removes the up key's bindings whatever
// their action.
void unbindKeys(std::uint32_t groupKey, std::uint32_t action, std::int32_t key) {
    PriorityList* group = bindingGroup(groupKey);
    if (group == nullptr) return;
    for (PriorityListNode* node = group->head(); node != group->end();) {
        PriorityListNode* next = node->m_next;
        if (node->m_payload != nullptr && node->m_payload->typeId() == TYPE_KEY_BINDING) {
            auto* binding = static_cast<KeyBinding*>(node->m_payload);
            if ((action == 0 || binding->m_action == action) && (key == 0 || binding->m_key == key)) {
                // The destructor also drops the binding's listener, which ends its subscriptions.
                delete binding;
                group->remove(node);
            }
        }
        node = next;
    }
}

void unbindAllKeys(std::uint32_t groupKey) {
    unbindKeys(groupKey, 0, 0);
}
