/*
 * Exercises the priority list, the tasks that run from it, and the root group that the frame clock
 * drives. The list tests turn a list into a string of its keys, walked from both ends, so that one
 * wrong link shows as a wrong string. The task tests count runs through Counted, or through a
 * global for tasks that a resource creates. Task::tick reads the frame time from the current
 * engine's clock, so these tests run on the engine fixture and write the clock's fields directly
 * instead of advancing the platform's time. The last test adds an archive and a resource manager,
 * which have to be taken down in a fixed order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/resources/archive.h"
#include "core/resources/resource_handler_factory.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resource.h"
#include "core/runtime/key_binding.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/index_writer.h"
#include "runtime_fixture.h"

namespace {

// Each key becomes one character, so the keys used with it must fit in a char. The walk ends at
// end(), which is also what head() gives for an empty list.
std::string order(const PriorityList& list) {
    std::string keys;
    for (const PriorityListNode* node = list.head(); node != list.end(); node = node->m_next) {
        keys += static_cast<char>(node->m_key);
    }
    return keys;
}

// The same, walked from the tail, so that the back links are checked too.
std::string reverseOrder(const PriorityList& list) {
    std::string keys;
    // Stops at null as well as at end(): the tail of an empty list is end(), and the walk must
    // stop before the head whichever of the two is there.
    for (const PriorityListNode* node = list.tail(); node != nullptr && node != list.end();
         node = node->m_prev) {
        // Inserting at the front restores forward order, so both walks can be compared with the
        // same expected string.
        keys.insert(keys.begin(), static_cast<char>(node->m_key));
    }
    return keys;
}

// The count lives outside the task, so it can still be read after the task has deleted itself.
struct Counted final : Task {
    explicit Counted(int& runs) : m_runs(runs) {}
    void run() override { ++m_runs; }
    int& m_runs;
};

// A resource whose payload is a task, for the nodes that name their task by a resource id.
int g_resourceTaskRuns = 0;

// Counts in a global because the resource makes the task itself, leaving the test no chance to
// pass in a counter.
struct ResourceTask final : Task {
    void run() override { ++g_resourceTaskRuns; }
};

constexpr std::uint32_t kTaskResourceType = 0x7a5c0001;

class TaskResource final : public TypedResource<ResourceTask> {
public:
    // The class's own type id. The archive entry and the factory go by kTaskResourceType instead.
    static constexpr std::uint32_t kTypeId = 0x7a5c0002;

    TaskResource() : TypedResource(kTypeId) {}
    ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t /*resourceType*/) override {
        // The loader accepts the payload without reading the stream, so the content of the
        // archived entry does not matter.
        return loadPayload(id, stream, [](ResourceTask&, InputStream&) { return true; });
    }
    std::uint32_t memorySize() const override { return sizeof(ResourceTask); }
};

class TaskResourceFactory final : public ResourceHandlerFactory {
public:
    bool create(std::uint32_t resourceType, std::unique_ptr<Resource>& out) override {
        // Cleared first, so that an unknown type returns false with an empty pointer and not with
        // whatever the caller had in it.
        out.reset();
        if (resourceType == kTaskResourceType) out = std::make_unique<TaskResource>();
        return out != nullptr;
    }
};

ResourceHandlerFactory* taskResourceFactory() {
    // Registered as a service, the factory is freed with the others at the teardown. The resource
    // manager that uses it must be gone by then.
    return findOrCreateService<TaskResourceFactory>(SERVICE_RESOURCE_HANDLER_FACTORY);
}

}  // namespace

TEST(PriorityList, KeepsDescendingPriorityAndInsertionOrderAmongEquals) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, std::int32_t>> inserts;
        const char* expected;
    };
    // A new node goes behind those of equal or higher priority. In "into the middle", A(9) and
    // B(1) stand first, C(5) goes between them, and D(5) goes after C, which gives ACDB.
    const Case cases[] = {
        {"equal then higher", {{'A', 5}, {'B', 5}, {'C', 5}, {'D', 9}}, "DABC"},
        {"lower at the tail", {{'A', 5}, {'B', 3}, {'C', 1}}, "ABC"},
        {"into the middle", {{'A', 9}, {'B', 1}, {'C', 5}, {'D', 5}}, "ACDB"},
        {"new head twice", {{'A', 1}, {'B', 2}, {'C', 3}}, "CBA"},
        {"negative priorities", {{'A', -5}, {'B', 0}, {'C', -5}}, "BAC"},
    };
    for (const Case& c : cases) {
        PriorityList list;
        for (const auto& [key, priority] : c.inserts) list.insert(list.createNode(key, priority));
        EXPECT_EQ(order(list), c.expected) << c.name;
        EXPECT_EQ(reverseOrder(list), c.expected) << c.name;
    }
}

TEST(PriorityList, RemovingKeepsTheLinksWhole) {
    PriorityList list;
    PriorityListNode* only = list.insert(list.createNode('A', 1));
    EXPECT_EQ(list.head(), only);
    EXPECT_EQ(list.tail(), only);
    EXPECT_EQ(only->m_next, list.end());
    // The returned pointer owns the node and is dropped here, so the node is freed and must not be
    // used again.
    list.remove(only);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.tail(), list.end());

    PriorityListNode* a = list.insert(list.createNode('A', 3));
    PriorityListNode* b = list.insert(list.createNode('B', 2));
    PriorityListNode* c = list.insert(list.createNode('C', 1));
    // The owner is kept this time, so that b is still a live node when it is compared.
    std::unique_ptr<PriorityListNode> removed = list.remove(b);
    EXPECT_EQ(removed.get(), b);
    EXPECT_EQ(order(list), "AC");
    EXPECT_EQ(reverseOrder(list), "AC");
    // Taking out the last node has to move the tail back to the one before it.
    list.remove(c);
    EXPECT_EQ(list.tail(), a);
    list.remove(a);
    EXPECT_TRUE(list.empty());
}

TEST(PriorityList, FindsByKeyTypeOrBothWithOrWithoutAnIndex) {
    for (const bool indexed : {false, true}) {
        PriorityList list;
        // Goes in before the index is attached, so the index must also take in the nodes already
        // in the list.
        list.insert(list.createNodeFull('A', nullptr, 7, 1));
        if (indexed) list.attachIndex(std::make_unique<PriorityListIndex>(10, 4, true));
        PriorityListNode* b = list.insert(list.createNodeFull('B', nullptr, 8, 1));
        SCOPED_TRACE(indexed ? "indexed" : "linear");

        // Zero means "any" for the type (first argument) or the key (second), but two zeros find
        // nothing rather than the first node.
        EXPECT_EQ(list.find(0, 0), nullptr);
        EXPECT_EQ(list.find(0, 'B'), b);
        EXPECT_EQ(list.find(8, 0), b);
        EXPECT_EQ(list.find(8, 'B'), b);
        // With both given, both must match: 7 is the type of A, not of B.
        EXPECT_EQ(list.find(7, 'B'), nullptr);
        ASSERT_NE(list.find(0, 'A'), nullptr);  // inserted before the index came
        EXPECT_EQ(list.find(0, 'Z'), nullptr);

        list.remove(b);
        EXPECT_EQ(list.find(0, 'B'), nullptr);
        EXPECT_EQ(list.find(8, 0), nullptr);
        // Clearing has to empty the index along with the list, or the lookup of A below would
        // return a freed node.
        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.find(0, 'A'), nullptr);
    }
}

TEST(PriorityList, IndexForgetsOnlyTheRemovedNodeOfAKey) {
    PriorityList list;
    list.attachIndex(std::make_unique<PriorityListIndex>(10, 4, true));
    PriorityListNode* older = list.insert(list.createNodeFull('K', nullptr, 7, 1));
    PriorityListNode* newer = list.insert(list.createNodeFull('K', nullptr, 8, 1));
    // Frees the older node at once, so an index that still held it would answer with a dangling
    // pointer.
    list.remove(older);
    // The index must not go on answering with the node that was just taken out.
    ASSERT_EQ(list.find(0, 'K'), newer);
    EXPECT_EQ(list.find(8, 'K'), newer);
    list.remove(newer);
    EXPECT_EQ(list.find(0, 'K'), nullptr);
}

using TaskTest = RuntimeTest;

TEST_F(TaskTest, RepeatCountsDownAndAutoDeleteFreesTheTask) {
    int runs = 0;
    Counted task(runs);
    task.m_repeatCount = 3;
    EXPECT_EQ(Task::tick(&task), Task::TickResult::Continues);
    EXPECT_EQ(Task::tick(&task), Task::TickResult::Continues);
    // The run that uses up the count already reports Finished. A further tick gives the same
    // answer without running the task, so runs stays at 3.
    EXPECT_EQ(Task::tick(&task), Task::TickResult::Finished);
    EXPECT_EQ(Task::tick(&task), Task::TickResult::Finished);
    EXPECT_EQ(runs, 3);

    auto* once = new Counted(runs);
    once->m_repeatCount = 1;
    once->m_autoDelete = true;
    EXPECT_EQ(Task::tick(once), Task::TickResult::Deleted);  // ASan reports it if it was not freed
    EXPECT_EQ(runs, 4);
}

TEST_F(TaskTest, DelayCountsFrameTimeAndDropsTheSurplus) {
    int runs = 0;
    Counted task(runs);
    // Times are 16.16 fixed-point seconds: 0x8000 is 32768 of 65536.
    task.m_delay = 0x8000;                        // half a second
    m_engine->m_frameClock->m_frameTime = 13107;  // 0.2 s
    std::vector<int> runsAfter;
    for (int frame = 0; frame < 6; ++frame) {
        Task::tick(&task);
        runsAfter.push_back(runs);
    }
    // After three frames 3 * 13107 = 39321 passes 32768 and the task runs. Counting begins again
    // from zero, so the next run comes three frames later.
    EXPECT_EQ(runsAfter, (std::vector<int>{0, 0, 1, 1, 1, 2}));
    // This is the check that shows the surplus dropped. Carrying over 39321 - 32768 = 6553 would
    // give the same run list, but leave 13106 here after the sixth frame.
    EXPECT_EQ(task.m_elapsed, 0);

    // A render-only frame runs it at once, whatever the delay.
    m_engine->m_frameClock->m_renderPending = true;
    // Two ticks give two runs, where the delay would have asked for three frames each.
    Task::tick(&task);
    Task::tick(&task);
    EXPECT_EQ(runs, 4);
}

TEST_F(TaskTest, GroupTicksItsTasksAndDropsThoseThatDeletedThemselves) {
    int runs = 0;
    TaskGroup group;
    auto* once = new Counted(runs);
    once->m_repeatCount = 1;
    once->m_autoDelete = true;
    // Lives on the stack and is listed by address, so the group must not delete it.
    Counted forever(runs);
    group.insert(group.createNodeFull(1, once, TYPE_TASK, PRIORITY_DEFAULT));
    group.insert(group.createNodeFull(2, &forever, TYPE_TASK, PRIORITY_DEFAULT));

    group.run();
    EXPECT_EQ(runs, 2);
    // The node of the deleted task has to go in the same run. Left in the list, it would make the
    // next run call a freed object.
    EXPECT_EQ(order(group), "\x02");
    group.run();
    EXPECT_EQ(runs, 3);
}

TEST_F(TaskTest, RootGroupRunsEventsThenTheThreeGroups) {
    const TaskGroup& root = *m_engine->m_frameClock->m_rootGroup;
    std::vector<std::uint32_t> keys;
    for (const PriorityListNode* node = root.head(); node != root.end(); node = node->m_next) {
        keys.push_back(node->m_key);
    }
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{GROUP_TASKS, GROUP_MENU_BINDINGS, GROUP_GAME_BINDINGS}));
    EXPECT_EQ(root.find(0, GROUP_TASKS)->m_type, TYPE_TASK_GROUP);
    EXPECT_EQ(root.find(0, GROUP_GAME_BINDINGS)->m_type, TYPE_OWNING_TASK_GROUP);

    ASSERT_TRUE(postEvent(nullptr, EVENT_REDRAW, 0, 0, 0));
    // A posted event waits as a node of the root group. Its priority puts it ahead of the groups,
    // so it is delivered before their tasks run.
    EXPECT_EQ(root.head()->m_type, TYPE_EVENT_MESSAGE);
    EXPECT_EQ(root.head()->m_priority, PRIORITY_EVENT);
}

TEST_F(TaskTest, DestroyingTheGroupsDiscardsWaitingEventsUndelivered) {
    // The listener is there to show that nothing arrives: without it the empty delivery list would
    // prove nothing.
    listen(1, EVENT_REDRAW, PRIORITY_DEFAULT);
    postEvent(nullptr, EVENT_REDRAW, 0, 0, 0);
    postEvent(nullptr, EVENT_REDRAW, 0, 1, 0);
    ASSERT_TRUE(bindKey(GROUP_MENU_BINDINGS, ACTION_SELECT, GAME_KEY_SELECT, TRIGGER_ON_PRESS, 0, 0, true));

    destroyTaskGroups(*m_engine->m_frameClock);
    EXPECT_TRUE(m_engine->m_frameClock->m_rootGroup->empty());
    EXPECT_TRUE(deliveries().empty());
    // The messages went back to their pool: all ten blocks are free again.
    std::vector<void*> blocks;
    // Exactly as many as the pool holds. If one message had not come back, the last allocation
    // would spill into an overflow pool.
    for (int i = 0; i < EVENT_MESSAGE_POOL_BLOCKS; ++i)
        blocks.push_back(allocMessageBlock(sizeof(EventMessage)));
    EXPECT_EQ(getEventMessagePool()->overflow(), nullptr);
    for (void* block : blocks) freeMessageBlock(block);
}

TEST_F(TaskTest, NodeWithoutPayloadRunsTheTaskOfTheResourceItNames) {
    constexpr std::uint32_t kArchivedTask = 40;
    constexpr std::uint32_t kNowhere = 41;
    const std::optional<pack::Bytes> index = pack::indexResource({});
    ASSERT_TRUE(index);
    pack::ArchiveWriter writer;
    writer.add(RES_INDEX_TABLE, kTaskResourceType + 1, *index);
    writer.add(kArchivedTask, kTaskResourceType, pack::Bytes{1});
    m_platform.files.putFile(u"tessak.big", writer.build());
    ResourceArchive archive;
    ASSERT_TRUE(archive.open(u"tessak.big"));
    // The manager has to be in the engine before the group runs, because a node holds only an id
    // and no pointer to a manager.
    m_engine->m_resourceManager = {new ResourceManager(taskResourceFactory), deleteResourceManager};
    ResourceManager& resources = *m_engine->m_resourceManager;
    ASSERT_TRUE(resources.open(&archive, RESOURCE_MAP_BUCKET_HINT, RESOURCE_MAP_ENTRY_BLOCKS, true));

    // One task registered by code, one in the archive that nobody has acquired yet, and one id
    // that names nothing.
    const std::uint32_t madeByCode = resourceIdForName("madeTask");
    Resource* made = nullptr;
    // With no stream the resource is made empty, and it is held once from here on.
    ASSERT_EQ(
        loadAndAddResource(std::make_unique<TaskResource>(), madeByCode, nullptr, kTaskResourceType, made),
        ResourceResult::MadeEmpty);
    {
        TaskGroup group;
        // These nodes have no payload, so the key is read as the id of a resource.
        for (const std::uint32_t key : {madeByCode, kArchivedTask, kNowhere})
            group.insert(group.createNode(key, PRIORITY_DEFAULT));
        g_resourceTaskRuns = 0;
        group.run();
        group.run();
        // Two runs of the two tasks that can be found; the third node adds nothing.
        EXPECT_EQ(g_resourceTaskRuns, 4);

        Resource* archived = nullptr;
        // The lookup itself takes no reference, so the count read next is what the group's runs
        // left.
        ASSERT_TRUE(resources.find(kArchivedTask, archived));
        EXPECT_EQ(archived->refCount(), 1) << "acquired on the first run and found on the next";
        EXPECT_EQ(made->refCount(), 1) << "found, not acquired again";
        EXPECT_NE(group.find(0, kNowhere), nullptr) << "a node whose resource is missing stays";
    }
    // The manager was opened on the archive and uses the factory service, so it goes before the
    // archive is closed and before the teardown deletes the services.
    m_engine->m_resourceManager.reset();
    archive.close();
}
