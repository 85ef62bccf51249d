// Scheduled work: a Task has a repeat count, a delay and an auto-delete flag, and the frame clock
// ticks it. Tasks live in PriorityLists, doubly linked lists of keyed nodes sorted by descending
// priority; a TaskGroup is such a list whose run ticks every task it holds. The same list, with an
// optional hash index on the keys, is the object directory and the listener table.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/hash_map.h"
#include "core/base/object.h"

inline constexpr std::uint32_t TYPE_TASK = 0x3422838b;
inline constexpr std::uint32_t TYPE_PRIORITY_LIST_NODE = 0xb79257b5;
// The family of keyed lists that PriorityList belongs to.
inline constexpr std::uint32_t TYPE_KEYED_COLLECTION = 0x364e423d;
inline constexpr std::uint32_t TYPE_PRIORITY_LIST = 0x431e438f;
inline constexpr std::uint32_t TYPE_PRIORITY_LIST_INDEX = 0x21d748ff;
inline constexpr std::uint32_t TYPE_TASK_GROUP = 0x773d40d7;
inline constexpr std::uint32_t TYPE_OWNING_TASK_GROUP = 0xf9720bb7;

inline constexpr std::int32_t PRIORITY_DEFAULT = 0x3fffffff;
// Posted events run before every group of the root group.
inline constexpr std::int32_t PRIORITY_EVENT = 0x73333308;
inline constexpr std::int32_t REPEAT_FOREVER = -1;

// Keys of the frame clock's root group.
inline constexpr std::uint32_t GROUP_TASKS = 0x957ce610;
inline constexpr std::uint32_t GROUP_MENU_BINDINGS = 0x92484fb2;
inline constexpr std::uint32_t GROUP_GAME_BINDINGS = 0xc84e9c27;

class FrameClock;

class Task : public Object {
public:
    enum class TickResult : std::uint8_t {
        Continues,  // more runs to come
        Finished,   // repeat count 0
        Deleted,    // the task deleted itself: the caller drops every reference to it
    };

    Task();

    // The task's work, once.
    virtual void run() = 0;

    // Runs the task when its delay has passed on the engine's frame clock (at once while the clock
    // only renders), counts its repeats down and deletes it when it is done and auto-deletes.
    static TickResult tick(Task* task);

    // Within a list the node's priority decides; this one is the task's own.
    std::int32_t m_priority = PRIORITY_DEFAULT;
    // Counts down by one per run unless REPEAT_FOREVER; 0 = finished.
    std::int32_t m_repeatCount = REPEAT_FOREVER;
    // 16.16 seconds between runs, and the time gathered toward it.
    std::int32_t m_delay = 0;
    std::int32_t m_elapsed = 0;
    bool m_running = false;
    bool m_autoDelete = false;
};

class PriorityListNode final : public Object {
public:
    PriorityListNode(std::uint32_t key, Object* payload, std::uint32_t type, std::int32_t priority);

    std::int32_t m_priority;
    // The node's identity within its list: a group key, an event code, a listener id, a run-time id.
    std::uint32_t m_key;
    // The payload's type id as the inserter declared it; 0 = none.
    std::uint32_t m_type;
    // Borrowed: a list does not own what its nodes carry.
    Object* m_payload;
    PriorityListNode* m_prev = nullptr;
    PriorityListNode* m_next = nullptr;
};

class PriorityListIndex;

// Nodes sorted by descending priority, first in first out among equals. The list owns its nodes:
// insert takes one, remove hands it back, and whatever is still linked dies with the list.
class PriorityList : public Task {
public:
    PriorityList();
    ~PriorityList() override;

    // A list on its own does no work; a TaskGroup's run ticks its payloads.
    void run() override {}

    virtual std::unique_ptr<PriorityListNode> createNode(std::uint32_t key, std::int32_t priority);
    virtual std::unique_ptr<PriorityListNode> createNodeFull(std::uint32_t key, Object* payload,
                                                             std::uint32_t type, std::int32_t priority);
    // Links the node behind every node of higher or equal priority and answers it.
    virtual PriorityListNode* insert(std::unique_ptr<PriorityListNode> node);
    // Unlinks a node of this list (membership is not checked).
    virtual std::unique_ptr<PriorityListNode> remove(PriorityListNode* node);
    // Drops every node (not their payloads).
    virtual void clear();
    // The first node from the head with this type and key; 0 matches any, but a search for type 0
    // and key 0 together finds nothing.
    virtual PriorityListNode* find(std::uint32_t type, std::uint32_t key) const;

    PriorityListNode* findByType(std::uint32_t type) const;
    PriorityListNode* findByKey(std::uint32_t key) const;
    PriorityListNode* findByKeyAndType(std::uint32_t key, std::uint32_t type) const;

    // Indexes the nodes by key from now on; the list owns the index.
    void attachIndex(std::unique_ptr<PriorityListIndex> index);

    PriorityListNode* head() const { return m_head; }
    PriorityListNode* tail() const { return m_tail; }
    // Ends the chain: the next link of the last node.
    const PriorityListNode* end() const { return &m_sentinel; }
    bool empty() const { return m_head == &m_sentinel; }

private:
    friend class PriorityListIndex;

    PriorityListNode* link(std::unique_ptr<PriorityListNode> node);
    std::unique_ptr<PriorityListNode> unlink(PriorityListNode* node);
    void dropAll();
    PriorityListNode* findLinear(std::uint32_t type, std::uint32_t key) const;

    PriorityListNode m_sentinel{0, nullptr, 0, 0};
    PriorityListNode* m_head = &m_sentinel;
    PriorityListNode* m_tail = &m_sentinel;
    std::unique_ptr<PriorityListIndex> m_index;
};

// A key -> node map beside a list. The list hands its insert, remove, clear and find to the index,
// which lets the list do the linking and keeps its map in step.
class PriorityListIndex : public Object {
public:
    PriorityListIndex(std::uint32_t bucketHint, std::int32_t entryBlocks, bool grow);

    virtual PriorityListNode* insert(std::unique_ptr<PriorityListNode> node);
    virtual std::unique_ptr<PriorityListNode> remove(PriorityListNode* node);
    virtual void clear();
    // With a key: one map lookup (a node of another type than a given one counts as absent); with a
    // type only: the list's own walk; with neither: nothing.
    virtual PriorityListNode* find(std::uint32_t type, std::uint32_t key) const;
    // Serves this list from now on and indexes the nodes already in it.
    virtual void attach(PriorityList* list);

    PriorityListNode* findIndexed(std::uint32_t type, std::uint32_t key) const;

private:
    PriorityList* m_list = nullptr;
    HashMap m_map;
};

// Ticks every task it holds, from the head. A node without a payload takes its task from the
// resource its key names (skipped while there is none). A task that answers Deleted loses its
// node here.
class TaskGroup : public PriorityList {
public:
    TaskGroup();
    void run() override;
};

// A task group that owns its tasks: destroying it deletes every payload.
class OwningTaskGroup final : public TaskGroup {
public:
    OwningTaskGroup();
    ~OwningTaskGroup() override;

    void deleteAll();
};

// Fills the clock's root group with the general group and the two key-binding groups.
void createTaskGroups(FrameClock& clock);
// Discards the posted events still waiting in the root group, undelivered, then deletes the three
// groups and everything they own.
void destroyTaskGroups(FrameClock& clock);
