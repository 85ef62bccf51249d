// The village's own scripts, from the packed archive, run through the world with fixed frames: the
// autostart loads area 0 on tile set 0 with the view on Mira, and the well scene its trigger starts
// shows Mira's line, pans to the elder's house for the elder's, comes back to her for his word on
// the basin, sets the next objective and leaves the elder's call in message box 0; the gate in the
// wall waits to be opened once she comes up to it. Oren's challenges end with Mira back before him
// and his word on how it went.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/runtime/event_codes.h"
#include "game/actors/actor.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/actors/fixed_point.h"
#include "game/actors/props/prop_states.h"
#include "game/scripts/scripted_world_fixture.h"

namespace {

constexpr std::int32_t kWellScene = 1;
constexpr std::int32_t kStaffFound = 5;
// The objectives (text 0x100 + n): a new game's, and the one the well scene leaves.
constexpr std::int32_t kFirstObjective = 71;
constexpr std::int32_t kStaffObjective = 0x40;
// The view centred on Mira at (232, 320), and on the elder's house, held inside the area.
constexpr std::int32_t kOnMiraX = 232 - 120;
constexpr std::int32_t kOnMiraY = 320 - 160;
constexpr std::int32_t kOnHouseX = 240;
constexpr std::int32_t kOnHouseY = 0;
// The gate in the village wall, its leaves at its id + 1 and + 2, and the ground in front of its
// first (left) side.
constexpr std::int32_t kGate = 100;
constexpr std::int32_t kBeforeLeftSideX = 224;
constexpr std::int32_t kBeforeLeftSideY = 64;

using VillageScriptsTest = world_test::ScriptedWorldTest;

TEST_F(VillageScriptsTest, TheAutostartLoadsTheVillageAndTheWellSceneRunsToItsMessage) {
    ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }));
    EXPECT_EQ(m_world->currentArea(), 0);
    EXPECT_EQ(m_world->currentTileset(), 0);
    m_world->setState(WORLD_STATE_PLAYING);
    frame();
    EXPECT_EQ(m_world->cameraX(), kOnMiraX);
    EXPECT_EQ(m_world->cameraY(), kOnMiraY);
    // The view follows her from the start, or she could not walk out of it.
    EXPECT_EQ(m_world->camera().followed(), m_world->player());

    m_world->triggerScript(kWellScene);
    ASSERT_TRUE(m_world->dialogueOpen());
    EXPECT_GE(pageThroughDialogue(), 1);

    // The pan to the house, then the elder's line over it.
    ASSERT_TRUE(framesUntil([&] { return m_world->dialogueOpen(); }));
    EXPECT_EQ(m_world->cameraX(), kOnHouseX);
    EXPECT_EQ(m_world->cameraY(), kOnHouseY);
    EXPECT_GE(pageThroughDialogue(), 1);

    // Back on Mira for the word on the basin, then the next objective, and the call stays in the
    // corner.
    ASSERT_TRUE(framesUntil([&] { return m_world->dialogueOpen(); }));
    EXPECT_EQ(m_world->cameraX(), kOnMiraX);
    EXPECT_EQ(m_world->cameraY(), kOnMiraY);
    EXPECT_EQ(m_world->scripts().objectiveText, kFirstObjective);
    EXPECT_GE(pageThroughDialogue(), 1);
    ASSERT_TRUE(framesUntil([&] { return m_world->messageBoxOpen(0); }));
    EXPECT_FALSE(m_world->dialogueOpen());
    EXPECT_EQ(m_world->scripts().objectiveText, kStaffObjective);

    // Read, the call lets her go, and stays in the corner.
    ASSERT_TRUE(m_world->player()->isHeld());
    for (int presses = 0; presses < 5 && m_world->player()->isHeld(); ++presses) {
        press();
        frame();
    }
    EXPECT_FALSE(m_world->player()->isHeld());
    EXPECT_TRUE(m_world->messageBoxOpen(0));

    // At the elder's door she finds the staff; his call, answered, leaves the corner.
    m_world->triggerScript(kStaffFound);
    ASSERT_TRUE(framesUntil([&] { return m_world->dialogueOpen(); }, 5));
    EXPECT_GE(pageThroughDialogue(), 1);
    EXPECT_FALSE(m_world->messageBoxOpen(0));
}

// Placed with the area, the gate stands in its looping picture; once Mira comes up to it, it
// closes and waits, and she opens its left side with the action key.
TEST_F(VillageScriptsTest, TheGateWaitsOnceMiraComesUpToItAndItsSideOpens) {
    ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }));
    m_world->setState(WORLD_STATE_PLAYING);
    Actor* gate = m_world->findObject(kGate);
    Actor* leftLeaf = m_world->findObject(kGate + 1);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(leftLeaf, nullptr);
    Actor& mira = *m_world->player();
    mira.setFixedPosition(fixed_point::fromPixels(kBeforeLeftSideX),
                          fixed_point::fromPixels(kBeforeLeftSideY));
    // The view with her, as if she had walked there.
    m_world->followObject(&mira, true);
    ASSERT_TRUE(
        framesUntil([&] { return gate->state() == static_cast<std::int32_t>(GateState::Waiting); }, 20));
    ASSERT_TRUE(framesUntil([&] { return mira.enemy().sideFlags[0] != 0; }, 2));
    EXPECT_EQ(mira.player().gateSlot, gate->slotIndex());

    press();
    ASSERT_TRUE(framesUntil([&] { return !leftLeaf->isEnabled(); }, 40));
    EXPECT_EQ(gate->enemy().sideFlags, (std::array<std::uint8_t, 2>{0, 1})) << "the right side is left";
    EXPECT_TRUE(m_world->findObject(kGate + 2)->isEnabled());
}

// A side opened on the way out is closed again when she comes back from the orchard (a gate
// keeps its state, not which sides are left), so each side opens from the scree beyond the wall
// too: coming down to the gate and pressing the action key lets her home.
TEST_F(VillageScriptsTest, MiraComingBackFromTheOrchardOpensTheGateFromTheScree) {
    constexpr std::int32_t kBeforeRightSideX = 256;
    ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }));
    m_world->setState(WORLD_STATE_PLAYING);
    Actor* mira = m_world->player();
    mira->setFixedPosition(fixed_point::fromPixels(kBeforeRightSideX),
                           fixed_point::fromPixels(kBeforeLeftSideY));
    m_world->followObject(mira, true);
    ASSERT_TRUE(framesUntil([&] { return mira->enemy().sideFlags[1] != 0; }, 40));
    press();
    ASSERT_TRUE(framesUntil([&] { return !m_world->findObject(kGate + 2)->isEnabled(); }, 40));

    // Up to the orchard and back down its road, as their scripts put her.
    for (const auto& [area, x, y] : {std::array{1, 240, 616}, std::array{0, 240, 28}}) {
        m_world->changeArea(0, area, x, y, -1, -1);
        ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; })) << area;
        m_world->setState(WORLD_STATE_PLAYING);
    }
    mira = m_world->player();
    // Down to the gate; where a side waits for her, the action key opens it.
    for (int k = 0; k < 80 && fixed_point::wholePixels(mira->y()) < 80; ++k) {
        // The action key opens a side only while no direction is held.
        if (mira->enemy().sideFlags[0] != 0 || mira->enemy().sideFlags[1] != 0)
            press();
        else
            m_world->onAction(ACTION_HOLD_DOWN);
        frame();
    }
    EXPECT_GE(fixed_point::wholePixels(mira->y()), 80)
        << "held at the wall, at y " << fixed_point::wholePixels(mira->y());
}

TEST_F(VillageScriptsTest, AChallengeOverBringsMiraBackBeforeOrenForHisWordOnIt) {
    constexpr std::int32_t kOren = 300;
    constexpr std::size_t kShell = 5;
    constexpr std::int32_t kChallengeFrames = 60000 / kFrameMs + 10;
    ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }));
    m_world->setState(WORLD_STATE_PLAYING);
    frame();
    ASSERT_NE(m_world->findObject(kOren), nullptr);
    Actor& oren = *m_world->findObject(kOren);
    Actor& mira = *m_world->player();
    const auto orenIs = [&](ChallengeGiverState state) { return oren.state() == propState(state); };
    // A shell for the first challenge, the menu's first option, and the challenge runs.
    mira.player().itemCounts[kShell] = 1;
    mira.setPosition(282, 424);
    mira.setFacing(FACING_RIGHT);
    for (const ChallengeGiverState next :
         {ChallengeGiverState::Unlocking, ChallengeGiverState::Menu, ChallengeGiverState::Running}) {
        press();
        frame();
        ASSERT_TRUE(orenIs(next)) << oren.state();
    }
    ASSERT_TRUE(framesUntil([&] { return m_world->challengeRunning() != 0; }, 5));
    // Away from Oren when the time runs out.
    mira.setPosition(200, 400);
    ASSERT_TRUE(framesUntil([&] { return m_world->challengeRunning() == 0; }, kChallengeFrames));
    ASSERT_TRUE(framesUntil([&] { return orenIs(ChallengeGiverState::Ended); }, 5));
    EXPECT_TRUE(m_world->messageBoxOpen(0));
    EXPECT_TRUE(mira.isHeld());
    EXPECT_EQ(mira.facing(), FACING_RIGHT);
    EXPECT_TRUE(
        pointInBox(fixed_point::wholePixels(mira.x()), fixed_point::wholePixels(mira.y()), oren.boxes().hit))
        << "before Oren";
    press();
    frame();
    EXPECT_TRUE(orenIs(ChallengeGiverState::Waiting));
    EXPECT_FALSE(m_world->messageBoxOpen(0));
    EXPECT_FALSE(mira.isHeld());
}

}  // namespace
