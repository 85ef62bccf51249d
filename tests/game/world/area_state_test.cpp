// What an area keeps of its actors once it is left, and how it comes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/sprites/anim_player.h"
#include "game/world/area_fixture.h"

namespace {

using namespace area_test;

constexpr std::int32_t kUsableA = 80;
constexpr std::int32_t kUsableB = 81;
constexpr std::int32_t kBlockA = 90;
constexpr std::int32_t kBlockB = 91;
constexpr std::int32_t kHazard = 50;
constexpr std::int32_t kCheckpoint = 70;
constexpr std::int32_t kCheckpointReached = 4;

// Script, state-0 script and linked id; none links to anything.
std::vector<std::int16_t> usableParams() {
    // The -1 is why an untouched usable reports a linked id of -1 in the tests below.
    return {0, 0, -1};
}

// Two usable props, two carry blocks, a hazard and a checkpoint far from the player.
pack::Area propsArea() {
    // Records are kept by order within a kind, not by id or slot: kUsableA is entry 0 and kUsableB
    // entry 1 of the usables, although a block and a hazard stand between them. The carry blocks
    // count the same way, so reordering this list changes the expected vectors.
    return area({
        player(40, 40),
        actor(ACTOR_USABLE, 100, 100, kUsableA, usableParams()),
        actor(ACTOR_CARRY_BLOCK, 120, 100, kBlockA, {1}),
        actor(ACTOR_HAZARD, 140, 100, kHazard, {0, 0, 8, 8}),
        actor(ACTOR_USABLE, 160, 100, kUsableB, usableParams()),
        actor(ACTOR_CARRY_BLOCK, 180, 100, kBlockB, {1}),
        actor(ACTOR_CHECKPOINT, 300, 500, kCheckpoint, {0, -1, -4, -4, 8, 8, 0, 0, 0, 0, 0, 0, 0}),
    });
}

class AreaStateTest : public AreaWorldTest {
protected:
    void SetUp() override {
        AreaWorldTest::SetUp();
        // Area 0 is the one under test; area 1 holds just a player and serves as somewhere to go,
        // since records are written on leaving.
        addArea(0, propsArea());
        addArea(1, area({player(40, 40)}));
        changeTo(0);
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    }

    // Object states are indexed by slot, not by id. The actor must be in the loaded area, so ask
    // before leaving it.
    std::int32_t slotOf(std::int32_t id) const { return actorWithId(id)->slotIndex(); }
};

TEST_F(AreaStateTest, TheFirstVisitMakesEmptyRecordsAndLeavesThePropsWhereTheAreaPutThem) {
    const PropRecords& usables = records().usables[0];
    EXPECT_EQ(usables.count, 2);
    EXPECT_EQ(usables.first, (std::vector<std::int16_t>{-1, -1}));
    EXPECT_EQ(usables.second, (std::vector<std::int16_t>{-1, -1}));
    EXPECT_EQ(records().carryBlocks[0].count, 2);
    EXPECT_EQ(records().carryBlocks[0].first, (std::vector<std::int16_t>{-1, -1}));
    EXPECT_EQ(records().usables[1].count, -1) << "not visited";
    // Positions are 16.16 fixed point while setPosition and the area data take whole pixels; the
    // shift gives the pixels back.
    EXPECT_EQ(actorWithId(kBlockB)->x() >> 16, 180);
    EXPECT_EQ(actorWithId(kUsableA)->linkedId(), -1);
    for (std::int32_t slot = 0; slot < MAX_AREA_ACTORS; ++slot)
        ASSERT_EQ(records().objectStates[0][static_cast<std::size_t>(slot)], OBJECT_STATE_NONE);
}

TEST_F(AreaStateTest, LeavingKeepsStatesLinksAndPlacesAndComingBackRestoresThem) {
    Actor& hazard = *actorWithId(kHazard);
    // Three changes that share one byte in the record: state, held and enabled.
    hazard.setStateValue(3);
    hazard.setHeld(true);
    hazard.setEnabled(false);
    actorWithId(kUsableB)->setLinkedSlot(5);
    actorWithId(kUsableB)->setLinkedId(kBlockA);
    actorWithId(kBlockA)->setPosition(222, 233);
    // Taken now, because after the change the hazard is no longer there to ask.
    const std::int32_t hazardSlot = slotOf(kHazard);

    changeTo(1);
    // Being disabled shows as a flag that is absent: the byte is exactly the state and the held
    // bit, with nothing added for enabled.
    EXPECT_EQ(records().objectStates[0][static_cast<std::size_t>(hazardSlot)], 3 | OBJECT_STATE_HELD)
        << "held, disabled, state 3";
    // For usables, first keeps the linked slot and second the linked id. Only the second usable
    // was linked, so entry 0 stays -1 in both.
    EXPECT_EQ(records().usables[0].first, (std::vector<std::int16_t>{-1, 5}));
    EXPECT_EQ(records().usables[0].second,
              (std::vector<std::int16_t>{-1, static_cast<std::int16_t>(kBlockA)}));
    // For carry blocks the same two arrays hold x and y in whole pixels: the moved block gives 222
    // and 233, the other its starting 180 and 100.
    EXPECT_EQ(records().carryBlocks[0].first, (std::vector<std::int16_t>{222, 180}));
    EXPECT_EQ(records().carryBlocks[0].second, (std::vector<std::int16_t>{233, 100}));

    changeTo(0);
    const Actor& back = *actorWithId(kHazard);
    EXPECT_EQ(back.state(), 3);
    EXPECT_TRUE(back.isHeld());
    EXPECT_FALSE(back.isEnabled());
    EXPECT_EQ(actorWithId(kUsableB)->linkedSlot(), 5);
    EXPECT_EQ(actorWithId(kUsableB)->linkedId(), kBlockA);
    EXPECT_EQ(actorWithId(kUsableA)->linkedId(), -1);
    EXPECT_EQ(actorWithId(kBlockA)->x() >> 16, 222);
    EXPECT_EQ(actorWithId(kBlockA)->y() >> 16, 233);
    EXPECT_TRUE(actorWithId(kUsableA)->isEnabled()) << "saved enabled";
}

TEST_F(AreaStateTest, AStateByteOfNoneKeepsWhatTheSpawnGave) {
    actorWithId(kHazard)->setStateValue(3);
    const std::int32_t hazardSlot = slotOf(kHazard);
    changeTo(1);
    // Has to come between the two changes: leaving writes state 3 into this byte, and coming back
    // reads it.
    records().objectStates[0][static_cast<std::size_t>(hazardSlot)] = OBJECT_STATE_NONE;
    changeTo(0);
    EXPECT_EQ(actorWithId(kHazard)->state(), ACTOR_STATE_IDLE);
    EXPECT_TRUE(actorWithId(kHazard)->isEnabled());
}

TEST_F(AreaStateTest, ACheckpointRestoredAsReachedStartsTheCameraOnIt) {
    actorWithId(kCheckpoint)->setStateValue(kCheckpointReached);
    changeTo(1);
    changeTo(0);
    // Checkpoint at (300, 500): the camera is centred on it, clamped to the area.
    EXPECT_EQ(m_world->camera().followed(), static_cast<const SceneSprite*>(actorWithId(kCheckpoint)));
    // Across, the view fits around x = 300 unclamped. Down, centring on 500 would run past the
    // area's foot, so the camera stops at the last position that still shows only the area.
    EXPECT_EQ(m_world->cameraX(), 300 - m_world->viewWidth() / 2);
    EXPECT_EQ(m_world->cameraY(), kAreaHeight - m_world->viewHeight());

    // Not reached, the camera starts on the player again.
    actorWithId(kCheckpoint)->setStateValue(ACTOR_STATE_IDLE);
    // Leaving again overwrites the reached state in the record with the idle one.
    changeTo(1);
    changeTo(0);
    EXPECT_EQ(m_world->camera().followed(), static_cast<const SceneSprite*>(m_world->player()));
}

TEST_F(AreaStateTest, ShorterSavedRecordsAreReadAndWrittenOnlyAsFarAsTheyGo) {
    // A saved game keeps fewer entries than the area has props.
    PropRecords& usables = records().usables[0];
    PropRecords& blocks = records().carryBlocks[0];
    // Leave first: this writes both entries of each kind, and the shortened arrays then replace
    // them as a saved game would.
    changeTo(1);
    // Arrays of their own, as long as the saved count: an entry past them is outside any array.
    usables.count = 1;
    usables.first = std::vector<std::int16_t>{7};
    usables.second = std::vector<std::int16_t>{8};
    blocks.count = 1;
    blocks.first = std::vector<std::int16_t>{50};
    blocks.second = std::vector<std::int16_t>{60};

    changeTo(0);
    EXPECT_EQ(actorWithId(kUsableA)->linkedSlot(), 7);
    EXPECT_EQ(actorWithId(kUsableA)->linkedId(), 8);
    EXPECT_EQ(actorWithId(kUsableB)->linkedId(), -1) << "past the saved entries";
    EXPECT_EQ(actorWithId(kBlockA)->x() >> 16, 50);
    EXPECT_EQ(actorWithId(kBlockB)->x() >> 16, 180);

    // A link on the usable that has no entry: leaving must neither grow the arrays nor put the 9
    // into the entry of the first.
    actorWithId(kUsableB)->setLinkedId(9);
    changeTo(1);
    EXPECT_EQ(usables.first.size(), 1u);
    EXPECT_EQ(usables.second, std::vector<std::int16_t>{8});
    EXPECT_EQ(blocks.first.size(), 1u);
}

TEST_F(AreaStateTest, AreaTwoPlaysTheAnimationsScriptsGaveItsTwoActors) {
    addArea(2, area({player(40, 40), actor(ACTOR_HAZARD, 60, 60, 666, {0, 0, 8, 8}),
                     actor(ACTOR_HAZARD, 80, 60, 333, {0, 0, 8, 8})}));
    // Entry 0 belongs to actor 666 and entry 1 to actor 333. They are set before the change
    // because loading area 2 applies them.
    records().rememberedAnimations = {12, NO_REMEMBERED_ANIMATION};
    changeTo(2);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    const AnimPlayer& remembered = *actorWithId(666)->animation();
    EXPECT_EQ(remembered.animation(), 12);
    EXPECT_TRUE(remembered.isLooping());
    EXPECT_EQ(actorWithId(333)->animation()->animation(), 0) << "none remembered";
}

}  // namespace
