/*
 * Checks how services enter and leave the engine's registry, and what the random, id counter,
 * null, session and pool services answer. The accessors take no engine argument but reach the
 * current one, so a test needs a live TestEngine before it can look a service up. Tests on
 * ServiceTest get one that is initialised and shut down around them. The plain TEST cases make
 * their own, build parts of one by hand, or do without. Services are created on first request,
 * register themselves, and drop their entry when deleted, so a test may delete one directly and
 * leave the rest to the teardown.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/runtime/core_services.h"
#include "core/runtime/session_state.h"
#include "runtime_fixture.h"

TEST(ServiceAccessors, AnswerNullWithoutAnEngine) {
    EXPECT_EQ(getIdCounterService(), nullptr);
    EXPECT_EQ(getRandomService(), nullptr);
    EXPECT_EQ(getNullService(), nullptr);
    EXPECT_EQ(getSessionState(), nullptr);
    EXPECT_EQ(getEventMessagePool(), nullptr);
    EXPECT_EQ(allocMessageBlock(sizeof(EventMessage)), nullptr);

    // And again once the engine has gone.
    {
        TestEngine engine;
        ASSERT_TRUE(engine.init());
        EXPECT_NE(getRandomService(), nullptr);
        // The shut-down and the destructor at the closing brace both come before the checks below.
        engine.shutdown();
    }
    EXPECT_EQ(getRandomService(), nullptr);
    EXPECT_EQ(getIdCounterService(), nullptr);
}

using ServiceTest = RuntimeTest;

TEST_F(ServiceTest, LookupCreatesOnceAndRegistersUnderTheId) {
    RandomService* random = getRandomService();
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(getRandomService(), random);
    // findService only looks up and does not create, which is why it can show null after the
    // deletion below, where the accessor would make a new service.
    EXPECT_EQ(findService(SERVICE_RANDOM), random);
    EXPECT_EQ(random->typeId(), SERVICE_RANDOM);

    // Deleting it here is not a double deletion later: its entry goes with it, so
    // deleteAllServices in the teardown no longer finds it.
    delete random;
    EXPECT_EQ(findService(SERVICE_RANDOM), nullptr);
}

TEST_F(ServiceTest, ALeavingServiceTakesOnlyItsOwnEntryOutOfTheRegistry) {
    // Two live services under one id (the second made outside the accessor): the one that goes
    // first must leave the other registered, not a pointer to itself.
    auto* older = new RandomService();
    auto* newer = new RandomService();
    delete older;
    EXPECT_EQ(findService(SERVICE_RANDOM), newer);
    delete newer;
    EXPECT_EQ(findService(SERVICE_RANDOM), nullptr);
}

TEST_F(ServiceTest, DeletingACachedServiceClearsItsEngineField) {
    IdCounterService* ids = getIdCounterService();
    NullService* null = getNullService();
    ASSERT_NE(ids, nullptr);
    ASSERT_NE(null, nullptr);
    // These two services are held in engine fields as well as in the registry, so their deletion
    // has two places to clear.
    EXPECT_EQ(m_engine->m_idCounter, ids);
    EXPECT_EQ(m_engine->m_nullService, null);

    delete ids;
    delete null;
    // A field left set would make the accessor hand out a freed object.
    EXPECT_EQ(m_engine->m_idCounter, nullptr);
    EXPECT_EQ(m_engine->m_nullService, nullptr);

    IdCounterService* fresh = getIdCounterService();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(m_engine->m_idCounter, fresh);
    EXPECT_EQ(findService(SERVICE_ID_COUNTER), fresh);
    // A fresh counter starts again.
    EXPECT_EQ(fresh->nextId(), ID_RUNTIME_FLAG | 1);
}

TEST_F(ServiceTest, RunTimeIdsCountFromOneUnderTheRunTimeFlag) {
    IdCounterService* ids = getIdCounterService();
    // The flag is bit 30, so the first id is 0x40000000 | 1.
    EXPECT_EQ(ids->nextId(), 0x40000001u);
    EXPECT_EQ(ids->nextId(), 0x40000002u);
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t id = ids->nextId();
        // The mask covers the top two bits: bit 30 must stay set and bit 31 clear while the count
        // grows, here up to 0x400003ea.
        EXPECT_EQ(id & 0xc0000000u, ID_RUNTIME_FLAG);
    }
}

TEST_F(ServiceTest, NullServiceAnswersNothingInParticular) {
    NullService* null = getNullService();
    EXPECT_EQ(null->queryA(), 0);
    EXPECT_EQ(null->passValue(-17), -17);
    EXPECT_EQ(null->queryB(), 0);
}

TEST(RandomService, MatchesTheReferenceGenerator) {
    // Outside an engine the service is simply not registered.
    for (const std::uint32_t seed : {5489u, 0u, 0xdeadbeefu}) {
        RandomService random;
        // The explicit seed replaces whatever the constructor chose, so the comparison does not
        // depend on the clock.
        random.seed(seed);
        std::mt19937 reference(seed);
        // Past two regenerations of the state.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(random.next(), reference()) << "seed " << seed << " output " << i;
    }
}

TEST_F(ServiceTest, NewGeneratorsSeedWithTheWallClockSecond) {
    // The time must be set before the generators are made, because they take their seed on
    // construction.
    m_platform.clock.setCurrentTime(1234567);
    RandomService first;
    RandomService second;
    std::mt19937 reference(1234567);
    // More than the 624 words of generator state, so a regeneration is crossed. The interleaved
    // calls also show that the two instances share no state.
    for (int i = 0; i < 700; ++i) {
        const std::uint32_t expected = reference();
        EXPECT_EQ(first.next(), expected);
        EXPECT_EQ(second.next(), expected);
    }
}

TEST_F(ServiceTest, RangeStaysWithinItsBounds) {
    RandomService* random = getRandomService();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(random->range(5, 5), 5);

    std::set<std::int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t value = random->range(-3, 6);
        EXPECT_GE(value, -3);
        EXPECT_LE(value, 6);
        seen.insert(value);
    }
    // Both bounds are included: 6 - (-3) + 1 = 10 values. With 1000 draws, missing one of them is
    // practically impossible.
    EXPECT_EQ(seen.size(), 10u);

    random->seed(77);
    // The reference advances once for each range call, so the second comparison also needs the
    // first call to have used exactly one output.
    std::mt19937 reference(77);
    EXPECT_EQ(random->range(0, 9), static_cast<std::int32_t>(reference() % 10));
    // The whole 32-bit range has no modulus to take.
    EXPECT_EQ(random->range(INT32_MIN, INT32_MAX), static_cast<std::int32_t>(INT32_MIN + reference()));
}

TEST(EventPools, AnUnsizedPoolIsRegisteredEmptyAndSizedLater) {
    TestEngine engine;
    // The registry is set up by hand, without createBlockPools, to reach the state in which a pool
    // can be looked up but has no blocks.
    engine.m_services = std::make_unique<ServiceRegistry>();
    engine.m_services->init(SERVICE_REGISTRY_BUCKET_HINT, SERVICE_REGISTRY_ENTRY_BLOCKS, true);

    EXPECT_EQ(allocMessageBlock(sizeof(EventMessage)), nullptr);
    EventMessagePool* empty = getEventMessagePool();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->blockCount(), 0);

    createBlockPools();
    // Sizing works on the pool already registered, so pointers taken earlier stay valid.
    EXPECT_EQ(getEventMessagePool(), empty);
    EXPECT_EQ(empty->blockCount(), EVENT_MESSAGE_POOL_BLOCKS);
    EXPECT_EQ(getEventPool()->blockCount(), EVENT_POOL_BLOCKS);

    // Ten messages fit; the eleventh grows the pool instead of failing.
    std::vector<void*> blocks;
    // The <= is deliberate: it makes one allocation more than the pool has blocks.
    for (int i = 0; i <= EVENT_MESSAGE_POOL_BLOCKS; ++i) {
        blocks.push_back(allocMessageBlock(sizeof(EventMessage)));
        EXPECT_NE(blocks.back(), nullptr);
    }
    EXPECT_NE(empty->overflow(), nullptr);
    for (void* block : blocks) freeMessageBlock(block);
    // Once every block is back, the extra pool is released too.
    EXPECT_EQ(empty->overflow(), nullptr);

    destroyBlockPools();
    EXPECT_EQ(findService(SERVICE_EVENT_MESSAGE_POOL), nullptr);
    EXPECT_EQ(findService(SERVICE_EVENT_POOL), nullptr);
    engine.m_services.reset();
}

namespace {

// A service whose deletion asks for another one, as the effect player's clean-up does with the
// sound service late in the shut-down.
class NeedyService final : public Service {
public:
    static constexpr std::uint32_t ID = 0x00000001;
    NeedyService() : Service(ID) {}
    // The accessor creates the session state while deleteAllServices is already running, so a
    // single pass over the services present at the start would leave it behind.
    ~NeedyService() override { getSessionState(); }
};

}  // namespace

TEST_F(ServiceTest, DeletingAllServicesAlsoTakesThoseMadeOnTheWay) {
    // The pointer is not kept, since the constructor registers the service and deleteAllServices
    // frees it.
    new NeedyService();
    getRandomService();
    deleteAllServices(*m_engine->m_services);
    // Looking at each bucket, rather than at known ids, catches an entry of any kind that was
    // left.
    for (std::uint32_t i = 0; i < m_engine->m_services->bucketCount(); ++i) {
        EXPECT_EQ(m_engine->m_services->bucket(i), nullptr);
    }
}

TEST_F(ServiceTest, NewSessionStateIsBlank) {
    SessionState* session = getSessionState();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->m_sessionBlock, nullptr);
    EXPECT_FALSE(session->m_continueSavedGame);
    EXPECT_EQ(session->m_sessionScore, 0);
    EXPECT_EQ(getSessionState(), session);
}

TEST(EngineBase, DestructorDeletesWhatShutDownLeft) {
    {
        TestEngine engine;
        engine.m_services = std::make_unique<ServiceRegistry>();
        engine.m_services->init(SERVICE_REGISTRY_BUCKET_HINT, SERVICE_REGISTRY_ENTRY_BLOCKS, true);
        createBlockPools();
        engine.m_frameClock = std::make_unique<FrameClock>(engine);
        engine.m_frameClock->init();
        getIdCounterService();
        getNullService();
        getRandomService();
        // Leaves an undelivered message in the frame clock's root group, so the destructor has
        // that to free as well.
        postEvent(nullptr, EVENT_REDRAW, 0, 0, 0);
        // Leak checking holds the rest: nothing may outlive the engine.
    }
    // A current engine left set would send the accessors into a destroyed object.
    EXPECT_EQ(Engine::current(), nullptr);
    EXPECT_EQ(getIdCounterService(), nullptr);
}
