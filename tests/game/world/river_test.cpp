// The river from the packed archive, driven with fixed frames and the seeded random service: the
// ride starts on Mira's raft (group 28, with group 3), the checkpoint carries the view up the
// stream while the water scrolls under it without a jump, what crosses the view and the
// whirlpools come, the raft's own shots take the pikes and the driftwood, the ferry stone saves
// the view's place and a continue rides on from there, and the water gate leads to area 4.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/config/device_options.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/session_state.h"
#include "game/actors/actor.h"
#include "game/actors/boss/boss_state.h"
#include "game/actors/fixed_point.h"
#include "game/actors/props/prop_states.h"
#include "game/saves/save_game.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/world_app_fixture.h"

namespace {

using fixed_point::wholePixels;

constexpr std::int32_t kFrameMs = 60;
constexpr std::int16_t kRiver = 3;
constexpr std::int16_t kRideTileset = 2;
constexpr std::uint8_t kRaftGroup = 28;
constexpr std::uint8_t kRiverGroup = 3;
// The HUD's items, released as the ride's tile set comes.
constexpr std::uint8_t kHudItemsGroup = 20;
// Where the ride starts and ends: the view's top, and the grid of the water that repeats.
constexpr std::int32_t kStartViewY = 1356 - 160;
constexpr std::int32_t kEndViewY = 320;
constexpr std::int32_t kWaterPeriod = 320;
constexpr std::int32_t kCurrent = -1;
constexpr std::int32_t kCheckpoint = 350;
constexpr std::int32_t kJam = 352;
constexpr std::int32_t kHeart = 360;
constexpr std::int32_t kFirstPike = 361;
constexpr std::int32_t kPikes = 5;
constexpr std::int32_t kPoolFootY = 1260;
constexpr std::int32_t kWhirlpool = 370;
constexpr std::int32_t kHeron = 380;
constexpr std::int32_t kFerryStone = 390;
// Every update the raft is carried this far (12 in 24/100 pixel), the checkpoint with it.
constexpr std::int32_t kCarry = 12 * fixed_point::ONE_PIXEL * 24 / 100;
// Enough health for a whole ride whatever strikes her.
constexpr std::int16_t kSturdy = 60;

class RiverTest : public world_test::WorldAppTest {
protected:
    void SetUp() override {
        WorldAppTest::SetUp();
        // The level select puts a new game on the river, as scripts/play's cheat does.
        getDeviceOptions()->m_cheatsEnabled = true;
        m_app->setLevelSelectCheat(true);
        m_app->setSelectedLevel(kRiver);
    }

    void startWorld() {
        m_world.reset();
        m_world = std::make_unique<GameWorld>();
        ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }, 100));
        m_world->setState(WORLD_STATE_PLAYING);
    }

    void frame() { m_world->update(kFrameMs); }
    void press() { m_world->handleEvent(ACTION_SELECT, 0, 0); }
    template <typename Condition>
    bool framesUntil(Condition condition, int limit = 400) {
        for (int k = 0; k < limit && !condition(); ++k) frame();
        return condition();
    }
    // Pages through the start's dialogue and message box: the raft pushes off.
    void pushOff() {
        for (int k = 0; k < 30 && !mira().player().ride; ++k) {
            if (m_world->dialogueOpen() || m_world->messageBoxOpen(0)) press();
            frame();
        }
        ASSERT_FALSE(m_world->dialogueOpen());
        ASSERT_FALSE(m_world->messageBoxOpen(0));
        mira().setMaxHealth(kSturdy);
        mira().setHealth(kSturdy);
    }

    Actor& mira() { return *m_world->player(); }
    Actor& object(std::int32_t id) {
        Actor* actor = m_world->findObject(id);
        EXPECT_NE(actor, nullptr) << id;
        return *actor;
    }
    bool ridesShot(const Actor& shot) {
        return shot.isEnabled() && shot.kind() == PROJECTILE_RIDE && !shot.isHostile();
    }
};

TEST_F(RiverTest, TheRideCarriesTheViewUpTheStreamToTheWaterGateAndOnToTheGallery) {
    startWorld();
    EXPECT_EQ(m_world->currentArea(), kRiver);
    EXPECT_EQ(m_world->currentTileset(), kRideTileset);
    ASSERT_NE(mira().animation(), nullptr);
    EXPECT_EQ(mira().animation()->group(), kRaftGroup);
    EXPECT_NE(getSpriteBank()->group(kRiverGroup), nullptr);
    EXPECT_NE(getSpriteBank()->group(kHudItemsGroup), nullptr) << "kept for the areas after the ride";
    EXPECT_EQ(m_world->cameraY(), kStartViewY);

    pushOff();
    EXPECT_FALSE(mira().isHeld());
    EXPECT_TRUE(mira().player().ride);
    EXPECT_EQ(mira().player().rideLevel, 2);
    EXPECT_TRUE(mira().player().power);
    EXPECT_FALSE(object(kHeart).isEnabled()) << "until the pikes have gone under";

    // The view goes up with the checkpoint, and the water a pixel an update faster: never a jump,
    // even once the view has stopped and the water's grid comes round again.
    const Actor& checkpoint = object(kCheckpoint);
    std::int32_t lastY = m_world->cameraY();
    std::int32_t lastWater = m_world->map().autoScrollOffset() + lastY;
    bool sawShot = false;
    for (int k = 0; k < 700; ++k) {
        frame();
        const std::int32_t viewY = m_world->cameraY();
        const std::int32_t water = m_world->map().autoScrollOffset() + viewY;
        ASSERT_GE(water, 0) << k;
        ASSERT_EQ((((water - viewY) - (lastWater - lastY)) % kWaterPeriod + kWaterPeriod) % kWaterPeriod,
                  kWaterPeriod + kCurrent)
            << k;
        ASSERT_LE(viewY, lastY) << "the view only goes up";
        lastY = viewY;
        lastWater = water;
        for (const Actor* shot : m_world->projectilePool()) sawShot = sawShot || ridesShot(*shot);
        if (m_world->state() != WORLD_STATE_PLAYING) break;
    }
    EXPECT_TRUE(sawShot) << "the raft shoots by itself";
    EXPECT_EQ(checkpoint.state(), propState(CheckpointState::Arrived));
    EXPECT_EQ(m_world->cameraY(), kEndViewY);
    EXPECT_FALSE(object(kJam).isEnabled()) << "the raft's shots broke the driftwood";

    // Past the driftwood the water gate's word, then the gallery on tile set 3.
    ASSERT_TRUE(m_world->messageBoxOpen(0));
    for (int k = 0; k < 10 && m_world->state() == WORLD_STATE_PLAYING; ++k) {
        press();
        frame();
    }
    EXPECT_EQ(m_world->state(), WORLD_STATE_LOADING);
    EXPECT_EQ(m_world->requestedArea(), 4);
    EXPECT_EQ(m_world->requestedTileset(), 3);
}

TEST_F(RiverTest, WhatCrossesTheViewAndTheWhirlpoolsComeAndTheRaftsShotsTakeThePikes) {
    startWorld();
    pushOff();
    Actor& checkpoint = object(kCheckpoint);
    // The ride held still over the pikes' pool, for the shots to find each pike in turn.
    checkpoint.setState(propState(CheckpointState::Resting));
    const Actor& heron = object(kHeron);
    Actor& whirlpool = object(kWhirlpool);
    whirlpool.setEnabled(true);
    EXPECT_TRUE(framesUntil([&] { return heron.state() == propState(SpawnerState::Crossing); }, 1000));
    EXPECT_TRUE(heron.isOnScreen());
    EXPECT_TRUE(framesUntil([&] { return whirlpool.state() == propState(RandomHazardState::Striking); }));

    // Across the foot of the pikes' pool, and the last of the five taken by a shot is where the
    // heart comes up.
    mira().setPosition(120, kPoolFootY);
    frame();
    for (std::int32_t id = kFirstPike + 1; id < kFirstPike + kPikes; ++id) {
        object(id).setState(ACTOR_STATE_DYING);
        object(id).setEnabled(false);
    }
    Actor& pike = object(kFirstPike);
    const std::int32_t pikeX = wholePixels(pike.x());
    const std::int32_t pikeY = wholePixels(pike.y());
    checkpoint.setPosition(120, pikeY);
    m_world->followObject(&checkpoint, true);
    frame();
    ASSERT_TRUE(framesUntil([&] {
        mira().setPosition(pikeX, pikeY + 90);
        return !pike.isEnabled();
    }));
    frame();
    Actor& heart = object(kHeart);
    EXPECT_TRUE(heart.isEnabled());
    EXPECT_EQ(wholePixels(heart.x()), pikeX);
    EXPECT_EQ(wholePixels(heart.y()), pikeY);
}

TEST_F(RiverTest, TheFerryStoneSavesTheViewsPlaceAndAContinueRidesOnFromThere) {
    startWorld();
    pushOff();
    const Actor& stone = object(kFerryStone);
    ASSERT_TRUE(framesUntil([&] { return stone.state() == propState(SavePointState::Saved); }));
    const std::int32_t savedX = object(kCheckpoint).x();
    const std::int32_t savedY = object(kCheckpoint).y();
    ASSERT_LT(savedY, fixed_point::fromPixels(1356)) << "the checkpoint had moved";

    // The next run continues the saved game, on the river again.
    delete getSaveGame();
    ASSERT_TRUE(getSaveGame()->load());
    m_app->setLevelSelectCheat(false);
    getSessionState()->m_continueSavedGame = true;
    startWorld();
    EXPECT_EQ(m_world->currentArea(), kRiver);
    const Actor& checkpoint = object(kCheckpoint);
    EXPECT_EQ(checkpoint.state(), propState(CheckpointState::Moving));
    // Put back where it was saved, in whole pixels, and carried on by the first playing update.
    EXPECT_EQ(checkpoint.x(), fixed_point::fromPixels(wholePixels(savedX)));
    EXPECT_EQ(checkpoint.y(), fixed_point::fromPixels(wholePixels(savedY)) - kCarry);
    EXPECT_EQ(m_world->cameraY(), wholePixels(checkpoint.y()) - 160);
    EXPECT_TRUE(mira().player().ride);
    EXPECT_EQ(mira().player().rideLevel, 2);
    frame();
    EXPECT_TRUE(mira().player().power) << "the zone over the stone gives the shots back";
    // The ride goes on up from there.
    const std::int32_t viewY = m_world->cameraY();
    frame();
    frame();
    EXPECT_LT(m_world->cameraY(), viewY);
    EXPECT_EQ(checkpoint.y(), fixed_point::fromPixels(wholePixels(savedY)) - 4 * kCarry);
}

}  // namespace
