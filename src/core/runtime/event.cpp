/*
 * Delivers event codes through a two-level table: a code leads to a PriorityList, whose nodes are
 * keyed by listener id and point at borrowed EventListeners. subscribeListenerIn builds that
 * structure, unsubscribeListener prunes it and Event::dispatch walks it. The table is looked up
 * afresh through the current engine; without one, dispatch and unsubscribing do nothing and
 * subscribing answers false. postEvent leaves a message to the frame clock's root group, while
 * sendEvent ticks it on the spot.
 */
#include "core/runtime/event.h"

#include <algorithm>

#include "core/runtime/core_services.h"
#include "core/runtime/engine.h"
#include "core/runtime/frame_clock.h"

// EventMessage's constructor overwrites this type id, which is how intParam tells the two apart.
Event::Event() {
    m_typeId = TYPE_EVENT;
    m_repeatCount = 1;
    m_autoDelete = true;
}

// Being noexcept, a null return makes the new expression yield null without running the
// constructor, so callers must test the result.
void* Event::operator new(std::size_t size) noexcept {
    return allocEventBlock(size);
}

void Event::operator delete(void* block) noexcept {
    releaseEventBlock(block);
}

void Event::dispatch() {
    ListenerTable* table = findListenerTable();
    if (table == nullptr) return;
    const PriorityListNode* codeNode = table->find(0, m_eventId);
    if (codeNode == nullptr) return;
    const auto* listeners = static_cast<const PriorityList*>(codeNode->m_payload);

    // If the target has no subscription to this code, nobody is called; there is no fallback to
    // the whole list.
    if (m_targetId != 0) {
        if (const PriorityListNode* node = listeners->find(0, m_targetId)) {
            auto* listener = static_cast<EventListener*>(node->m_payload);
            listener->m_callback(*this, *listener);
        }
        return;
    }
    for (const PriorityListNode* node = listeners->head(); node != listeners->end();) {
        auto* listener = static_cast<EventListener*>(node->m_payload);
        // The listener being called must stay subscribed: its node is read next, and its presence
        // keeps unsubscribeListener from finding the list empty and deleting it.
        listener->m_callback(*this, *listener);
        // Read after the callback, which may have unsubscribed the listeners behind this one.
        node = node->m_next;
    }
}

std::int32_t Event::intParam(std::int32_t i) const {
    // The type id guards the downcast: a plain Event has no parameter array to read.
    if (m_typeId != TYPE_EVENT_MESSAGE) return 0;
    const auto& message = static_cast<const EventMessage&>(*this);
    return i >= 0 && i < message.m_paramCount ? message.m_params[static_cast<std::size_t>(i)].value : 0;
}

EventMessage::EventMessage(const Object* sender, std::uint32_t eventId, std::uint32_t targetId,
                           std::span<const EventParam> params) {
    m_typeId = TYPE_EVENT_MESSAGE;
    m_sender = sender;
    m_eventId = eventId;
    m_targetId = targetId;
    // Parameters beyond the array's eight are dropped: a span of ten stores the first eight and
    // sets m_paramCount to 8.
    const std::size_t count = std::min(params.size(), m_params.size());
    std::copy_n(params.begin(), count, m_params.begin());
    m_paramCount = static_cast<std::int32_t>(count);
}

EventMessage::EventMessage(const Object* sender, std::uint32_t eventId, std::uint32_t targetId,
                           std::int32_t a, std::int32_t b)
    : EventMessage(
          sender, eventId, targetId,
          std::array<EventParam, 2>{EventParam{PARAM_TYPE_INT, 0, a}, EventParam{PARAM_TYPE_INT, 0, b}}) {}

void* EventMessage::operator new(std::size_t size) noexcept {
    return allocMessageBlock(size);
}

// With the virtual destructor, a delete through a base pointer also ends up here and not in
// Event's version.
void EventMessage::operator delete(void* block) noexcept {
    freeMessageBlock(block);
}

EventListener::EventListener(std::uint32_t id, Object* owner, Callback callback, std::int32_t priority)
    : m_priority(priority), m_owner(owner), m_id(id), m_callback(callback) {
    m_typeId = TYPE_EVENT_LISTENER;
}

EventListener::~EventListener() {
    // Must come before the id is cleared, as unsubscribeListener matches on the id and ignores a
    // listener whose id is 0.
    if (m_id != 0) unsubscribeListener(*this);
    m_id = 0;
    m_owner = nullptr;
    m_callback = nullptr;
}

ListenerTable::ListenerTable() {
    attachIndex(
        std::make_unique<PriorityListIndex>(LISTENER_TABLE_BUCKET_HINT, LISTENER_TABLE_ENTRY_BLOCKS, true));
}

ListenerTable::~ListenerTable() {
    // Frees the per-code lists; the listeners in them are borrowed.
    for (PriorityListNode* node = head(); node != end(); node = node->m_next) delete node->m_payload;
}

ListenerTable* findListenerTable() {
    const Engine* engine = Engine::current();
    if (engine == nullptr || !engine->m_objectDirectory) return nullptr;
    const PriorityListNode* node = engine->m_objectDirectory->find(0, KEY_LISTENER_TABLE);
    return node != nullptr ? static_cast<ListenerTable*>(node->m_payload) : nullptr;
}

bool subscribeListener(EventListener& listener, std::uint32_t eventId, std::int32_t priority) {
    ListenerTable* table = findListenerTable();
    if (table == nullptr) return false;
    subscribeListenerIn(listener, eventId, priority, *table);
    return true;
}

// The array must end with 0, which therefore cannot be subscribed as a code.
bool subscribeListenerToList(EventListener& listener, const std::uint32_t* eventIds, std::int32_t priority) {
    ListenerTable* table = findListenerTable();
    if (table == nullptr) return false;
    for (const std::uint32_t* id = eventIds; *id != 0; ++id)
        subscribeListenerIn(listener, *id, priority, *table);
    return true;
}

// Finds or creates the code's list, then adds a node with a plain pointer to the listener. The
// listener needs a non-zero id, or unsubscribeListener will pass it over. Delivery order comes
// from the priority argument, not from the listener's m_priority.
void subscribeListenerIn(EventListener& listener, std::uint32_t eventId, std::int32_t priority,
                         ListenerTable& table) {
    PriorityListNode* codeNode = table.find(0, eventId);
    if (codeNode == nullptr) {
        auto* list = new PriorityList();
        std::uint32_t bucketHint = 0;
        std::int32_t entryBlocks = 0;
        if (chooseListenerIndexSize(eventId, bucketHint, entryBlocks) != 0) {
            list->attachIndex(std::make_unique<PriorityListIndex>(bucketHint, entryBlocks, true));
        }
        codeNode = table.insert(table.createNodeFull(eventId, list, 0, PRIORITY_DEFAULT));
    }
    auto* list = static_cast<PriorityList*>(codeNode->m_payload);
    // The listener id is the key that dispatch searches for when an event has a target.
    list->insert(list->createNodeFull(listener.m_id, &listener, listener.typeId(), priority));
}

std::int32_t chooseListenerIndexSize(std::uint32_t /*eventId*/, std::uint32_t& bucketHint,
                                     std::int32_t& entryBlocks) {
    bucketHint = 0;
    entryBlocks = 0;
    return 0;
}

// A listener keeps no record of its codes, so the whole table is walked.
void unsubscribeListener(EventListener& listener) {
    if (listener.m_id == 0) return;
    ListenerTable* table = findListenerTable();
    if (table == nullptr) return;
    for (PriorityListNode* codeNode = table->head(); codeNode != table->end();) {
        PriorityListNode* nextCode = codeNode->m_next;
        auto* list = static_cast<PriorityList*>(codeNode->m_payload);
        // Every subscription of this listener goes: one subscribed twice to a code is there twice,
        // and a node left behind would deliver to a listener that is gone.
        for (PriorityListNode* node = list->head(); node != list->end();) {
            PriorityListNode* next = node->m_next;
            // The address is compared as well as the id, so another listener with the same id
            // keeps its subscription.
            if (node->m_key == listener.m_id && node->m_payload == &listener) list->remove(node);
            node = next;
        }
        if (list->empty()) {
            table->remove(codeNode);
            delete list;
        }
        codeNode = nextCode;
    }
}

bool postEvent(const Object* sender, std::uint32_t eventId, std::uint32_t targetId, std::int32_t a,
               std::int32_t b) {
    TaskGroup* root = currentRootGroup();
    if (root == nullptr) return false;
    auto* message = new EventMessage(sender, eventId, targetId, a, b);
    if (message == nullptr) return false;
    IdCounterService* ids = getIdCounterService();
    if (ids == nullptr) {
        // The group does not hold the message yet, so it is freed here.
        delete message;
        return false;
    }
    root->insert(root->createNodeFull(ids->nextId(), message, TYPE_EVENT_MESSAGE, PRIORITY_EVENT));
    return true;
}

// The target id is 0, so the code's whole list is called before this returns.
bool sendEvent(const Object* sender, std::uint32_t eventId, std::int32_t a, std::int32_t b) {
    auto* message = new EventMessage(sender, eventId, 0, a, b);
    if (message == nullptr) return false;
    // One run, after which the message frees itself.
    Task::tick(message);
    return true;
}
