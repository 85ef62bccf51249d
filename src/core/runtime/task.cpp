/*
 * Runs delayed, counted work and keeps the sorted lists it hangs in. A group's run walks its nodes
 * from the head and hands each task to Task::tick, which answers whether the node must go; a group
 * is itself a task, so groups nest. With an index attached, the list's insert, remove, clear and
 * find go through it, and it calls back into link, unlink and dropAll, so the chain is handled by
 * the same code either way.
 */
#include "core/runtime/task.h"

#include <iterator>

#include "core/resources/resource.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/engine.h"
#include "core/runtime/event.h"
#include "core/runtime/frame_clock.h"
#include "core/runtime/wrapping.h"

Task::Task() {
    m_typeId = TYPE_TASK;
}

// Time gathers tick by tick until it reaches the delay. With a delay of 0x10000 (one second) and
// frames of 0x6000, the sums are 0x6000, 0xC000 and 0x12000, so the third tick runs the task.
// Without a clock no time is added, yet a task with delay 0 still runs.
Task::TickResult Task::tick(Task* task) {
    if (task->m_repeatCount != 0) {
        task->m_running = true;
        const FrameClock* clock = currentFrameClock();
        bool ran = false;
        if (clock != nullptr && clock->m_renderPending) {
            // A render-only frame measures no time, so delays cannot be honoured in it.
            task->run();
            ran = true;
        } else {
            task->m_elapsed = wrappingAdd(task->m_elapsed, clock != nullptr ? clock->m_frameTime : 0);
            if (task->m_elapsed >= task->m_delay) {
                task->run();
                // The overshoot is dropped, not carried into the next period: 0x2000 in the
                // example above.
                task->m_elapsed = 0;
                ran = true;
            }
        }
        // A run may set its own count to 0 to finish early; without the > 0 test that would drop
        // to -1, which means forever.
        if (ran && task->m_repeatCount > 0) --task->m_repeatCount;
        task->m_running = false;
    }
    // Also reached by a task whose count was already 0 on entry: it is deleted without running.
    // Nothing may touch the task after the delete.
    if (task->m_autoDelete && task->m_repeatCount == 0) {
        delete task;
        return TickResult::Deleted;
    }
    return task->m_repeatCount == 0 ? TickResult::Finished : TickResult::Continues;
}

PriorityListNode::PriorityListNode(std::uint32_t key, Object* payload, std::uint32_t type,
                                   std::int32_t priority)
    : m_priority(priority), m_key(key), m_type(type), m_payload(payload) {
    m_typeId = TYPE_PRIORITY_LIST_NODE;
}

PriorityList::PriorityList() {
    m_typeId = TYPE_PRIORITY_LIST;
}

PriorityList::~PriorityList() {
    // The map holds bare pointers to the nodes, so it goes before they do.
    m_index.reset();
    dropAll();
}

std::unique_ptr<PriorityListNode> PriorityList::createNode(std::uint32_t key, std::int32_t priority) {
    return createNodeFull(key, nullptr, 0, priority);
}

std::unique_ptr<PriorityListNode> PriorityList::createNodeFull(std::uint32_t key, Object* payload,
                                                               std::uint32_t type, std::int32_t priority) {
    return std::make_unique<PriorityListNode>(key, payload, type, priority);
}

PriorityListNode* PriorityList::insert(std::unique_ptr<PriorityListNode> node) {
    if (m_index) return m_index->insert(std::move(node));
    return link(std::move(node));
}

std::unique_ptr<PriorityListNode> PriorityList::remove(PriorityListNode* node) {
    if (m_index) return m_index->remove(node);
    return unlink(node);
}

void PriorityList::clear() {
    if (m_index) {
        m_index->clear();
    } else {
        dropAll();
    }
}

PriorityListNode* PriorityList::find(std::uint32_t type, std::uint32_t key) const {
    if (m_index) return m_index->find(type, key);
    return findLinear(type, key);
}

PriorityListNode* PriorityList::findLinear(std::uint32_t type, std::uint32_t key) const {
    // Without this test a search for 0 and 0 would fall through to findByKey and match a node
    // whose key really is 0.
    if (type == 0 && key == 0) return nullptr;
    if (type == 0) return findByKey(key);
    if (key == 0) return findByType(type);
    return findByKeyAndType(key, type);
}

PriorityListNode* PriorityList::findByType(std::uint32_t type) const {
    for (PriorityListNode* node = m_head; node != end(); node = node->m_next) {
        if (node->m_type == type) return node;
    }
    return nullptr;
}

PriorityListNode* PriorityList::findByKey(std::uint32_t key) const {
    for (PriorityListNode* node = m_head; node != end(); node = node->m_next) {
        if (node->m_key == key) return node;
    }
    return nullptr;
}

PriorityListNode* PriorityList::findByKeyAndType(std::uint32_t key, std::uint32_t type) const {
    for (PriorityListNode* node = m_head; node != end(); node = node->m_next) {
        if (node->m_key == key && node->m_type == type) return node;
    }
    return nullptr;
}

// Passing null drops the index and returns the list to plain walks.
void PriorityList::attachIndex(std::unique_ptr<PriorityListIndex> index) {
    m_index = std::move(index);
    if (m_index) m_index->attach(this);
}

// Walks from the tail towards the head past lower priorities. In a list of 30, 20, 20, a new 25
// passes both 20s and lands behind the 30; a new 20 stops at the tail at once; a new 40 passes the
// head and becomes the new one.
PriorityListNode* PriorityList::link(std::unique_ptr<PriorityListNode> owned) {
    PriorityListNode* node = owned.release();
    if (empty()) {
        node->m_prev = nullptr;
        node->m_next = &m_sentinel;
        m_head = m_tail = node;
        return node;
    }
    // From the tail: appending at the lowest (or an equal) priority costs one step.
    PriorityListNode* current = m_tail;
    while (current->m_priority < node->m_priority) {
        if (current == m_head) {
            node->m_prev = nullptr;
            node->m_next = m_head;
            m_head->m_prev = node;
            m_head = node;
            return node;
        }
        current = current->m_prev;
    }
    node->m_prev = current;
    node->m_next = current->m_next;
    current->m_next->m_prev = node;
    current->m_next = node;
    if (node->m_next == &m_sentinel) m_tail = node;
    return node;
}

// Needs a node that is linked here: its m_next is then another node or the sentinel, never null.
// The caller receives ownership, so ignoring the result deletes the node.
std::unique_ptr<PriorityListNode> PriorityList::unlink(PriorityListNode* node) {
    if (node->m_prev != nullptr) {
        node->m_prev->m_next = node->m_next;
    } else {
        m_head = node->m_next;
    }
    node->m_next->m_prev = node->m_prev;
    // Removing the only node leaves head and tail both on the sentinel, which is the empty state.
    if (m_tail == node) m_tail = node->m_prev != nullptr ? node->m_prev : &m_sentinel;
    node->m_prev = nullptr;
    node->m_next = nullptr;
    return std::unique_ptr<PriorityListNode>(node);
}

void PriorityList::dropAll() {
    PriorityListNode* node = m_head;
    while (node != end()) {
        PriorityListNode* next = node->m_next;
        delete node;
        node = next;
    }
    m_head = m_tail = &m_sentinel;
    m_sentinel.m_prev = nullptr;
}

PriorityListIndex::PriorityListIndex(std::uint32_t bucketHint, std::int32_t entryBlocks, bool grow) {
    m_typeId = TYPE_PRIORITY_LIST_INDEX;
    m_map.init(bucketHint, entryBlocks, grow);
}

// Needs attach first, since m_list is null until then.
PriorityListNode* PriorityListIndex::insert(std::unique_ptr<PriorityListNode> node) {
    PriorityListNode* linked = m_list->link(std::move(node));
    m_map.insert(linked->m_key, linked);
    return linked;
}

std::unique_ptr<PriorityListNode> PriorityListIndex::remove(PriorityListNode* node) {
    // The returned pointer keeps the node alive while its key is read for the map.
    std::unique_ptr<PriorityListNode> unlinked = m_list->unlink(node);
    // Several nodes may share a key: only this node's entry goes.
    m_map.remove(unlinked->m_key, unlinked.get());
    return unlinked;
}

void PriorityListIndex::clear() {
    m_list->dropAll();
    m_map.clear();
}

PriorityListNode* PriorityListIndex::find(std::uint32_t type, std::uint32_t key) const {
    if (key != 0) return findIndexed(type, key);
    if (type != 0) return m_list->findByType(type);
    return nullptr;
}

PriorityListNode* PriorityListIndex::findIndexed(std::uint32_t type, std::uint32_t key) const {
    void* found = nullptr;
    if (!m_map.find(key, &found)) return nullptr;
    auto* node = static_cast<PriorityListNode*>(found);
    if (type != 0 && node->m_type != type) return nullptr;
    return node;
}

void PriorityListIndex::attach(PriorityList* list) {
    m_list = list;
    for (PriorityListNode* node = list->head(); node != list->end(); node = node->m_next) {
        m_map.insert(node->m_key, node);
    }
}

TaskGroup::TaskGroup() {
    m_typeId = TYPE_TASK_GROUP;
}

namespace {

// A node without a payload names, by its key, the resource that carries its task: one already
// loaded, else one acquired from the archive (and then found on every later run). Null when
// there is no such resource.
Task* resourceTask(std::uint32_t id) {
    Engine* engine = Engine::current();
    ResourceManager* resources = engine != nullptr ? engine->m_resourceManager.get() : nullptr;
    if (resources == nullptr) return nullptr;
    Resource* resource = nullptr;
    if (!resources->find(id, resource)) resources->acquireById(id, resource);
    // The cast is unchecked, so the id must name a resource whose payload is a Task.
    return resource != nullptr ? static_cast<Task*>(resource->payload()) : nullptr;
}

}  // namespace

void TaskGroup::run() {
    PriorityListNode* node = head();
    while (node != end()) {
        Task* task =
            node->m_payload != nullptr ? static_cast<Task*>(node->m_payload) : resourceTask(node->m_key);
        if (task == nullptr) {
            // Nothing to run: the node stays for a later run.
            node = node->m_next;
            continue;
        }
        // The node must outlive its own tick, because its next link is read afterwards.
        const TickResult result = Task::tick(task);
        // Read after the tick: a task may have added nodes behind this one.
        PriorityListNode* next = node->m_next;
        // Discarding the result of remove deletes the node, so next had to be read before. A
        // Finished task keeps its node and is ticked again without running.
        if (result == TickResult::Deleted) remove(node);
        node = next;
    }
}

OwningTaskGroup::OwningTaskGroup() {
    m_typeId = TYPE_OWNING_TASK_GROUP;
}

OwningTaskGroup::~OwningTaskGroup() {
    // Must happen here: the base destructor drops the nodes alone and would leak the tasks.
    deleteAll();
}

void OwningTaskGroup::deleteAll() {
    while (!empty()) {
        PriorityListNode* node = head();
        // The payload's destructor must leave this node linked, as remove still needs it. A null
        // payload is fine to delete.
        delete node->m_payload;
        remove(node);
    }
}

namespace {

struct GroupSlot {
    std::uint32_t key;
    bool owning;
};

// In run order; destroyTaskGroups takes them down in reverse.
constexpr GroupSlot ROOT_GROUPS[] = {
    {GROUP_TASKS, false},
    {GROUP_MENU_BINDINGS, true},
    {GROUP_GAME_BINDINGS, true},
};

}  // namespace

// Equal priorities keep insertion order, which is what makes the table's order the run order.
void createTaskGroups(FrameClock& clock) {
    TaskGroup& root = *clock.m_rootGroup;
    for (const GroupSlot& slot : ROOT_GROUPS) {
        TaskGroup* group = slot.owning ? new OwningTaskGroup() : new TaskGroup();
        root.insert(root.createNodeFull(slot.key, group, group->typeId(), PRIORITY_DEFAULT));
    }
}

void destroyTaskGroups(FrameClock& clock) {
    TaskGroup& root = *clock.m_rootGroup;
    for (PriorityListNode* node = root.head(); node != root.end();) {
        PriorityListNode* next = node->m_next;
        const Object* payload = node->m_payload;
        if (payload != nullptr &&
            (payload->typeId() == TYPE_EVENT || payload->typeId() == TYPE_EVENT_MESSAGE)) {
            delete node->m_payload;
            root.remove(node);
        }
        node = next;
    }
    // Nodes only borrow their payload, so the group is deleted explicitly, then its node. The
    // general group is a plain TaskGroup: its nodes die with it, its tasks do not. An absent group
    // is skipped.
    for (auto slot = std::rbegin(ROOT_GROUPS); slot != std::rend(ROOT_GROUPS); ++slot) {
        if (PriorityListNode* node = root.find(0, slot->key)) {
            delete node->m_payload;
            root.remove(node);
        }
    }
}
