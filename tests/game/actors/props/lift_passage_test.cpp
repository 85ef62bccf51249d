// Lifts and passages through the world: a lift carries the player standing on it to its target
// and stops at a container in its way; a passage takes the player facing a way out through to
// the next screen, and a hit during the walk still hands the view back to the player.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/actors/player_fixture.h"
#include "game/actors/props/prop_states.h"

namespace player_test {
namespace {

using fixed_point::wholePixels;

constexpr std::int16_t kLiftId = 50;
constexpr std::int16_t kPickupId = 51;
constexpr std::int16_t kPassageId = 52;
// The lift stands just above the player's feet: the two hurt boxes overlap, the footprints
// (whose solid boxes push each other back) do not.
constexpr std::int16_t kLiftY = kPlayerY - 16;
constexpr std::int16_t kLiftRise = 20;
constexpr std::int16_t kLiftSpeed = 2;

pack::AreaObject lift(std::int16_t targetY, std::int16_t x = kPlayerX) {
    return area_test::actor(ACTOR_LIFT, x, kLiftY, kLiftId, {targetY, kLiftSpeed});
}

// A passage on the player's right that lets it out to the right only. Its frame's hurt box ends
// 2 pixels above its position: the player stands in it a little higher.
constexpr std::int16_t kPassageX = kPlayerX + 40;
constexpr std::int16_t kInPassageY = kPlayerY - 4;
constexpr std::int16_t kRightOnly = 1;

pack::AreaObject passage(bool automatic, std::int16_t mask = kRightOnly) {
    return area_test::actor(ACTOR_PASSAGE, kPassageX, kPlayerY, kPassageId,
                            {mask, -8, -16, 16, 16, static_cast<std::int16_t>(automatic ? 1 : 0)});
}

class LiftPassageTest : public PlayerTest {
protected:
    Actor& theLift() { return *actorWithId(kLiftId); }
    std::int32_t liftY() { return wholePixels(theLift().y()); }
};

TEST_F(LiftPassageTest, ALiftCarriesThePlayerToItsTargetAndRestsThere) {
    play({lift(kLiftY - kLiftRise)});
    // The first update, as play started, found the player on it.
    EXPECT_EQ(theLift().state(), propState(LiftState::Moving));
    EXPECT_TRUE(player().home().rect.present());
    frame();
    EXPECT_EQ(liftY(), kLiftY - kLiftSpeed);
    EXPECT_EQ(py(), kPlayerY - kLiftSpeed);
    EXPECT_TRUE(player().player().onLift);
    const ActorBox& hurt = theLift().boxes().hurt;
    const ActorBox& home = player().home().rect;
    EXPECT_EQ(home.x, hurt.x);
    EXPECT_EQ(home.y, hurt.y) << "the home rectangle went up with the lift";
    EXPECT_EQ(home.height, hurt.height);
    frames(kLiftRise / kLiftSpeed);
    EXPECT_EQ(liftY(), kLiftY - kLiftRise);
    EXPECT_EQ(py(), kPlayerY - kLiftRise);
    EXPECT_EQ(theLift().state(), propState(LiftState::Resting));
    EXPECT_FALSE(player().player().onLift);
    // At its target it stays where it is, the player on it or not.
    frames(3);
    EXPECT_EQ(liftY(), kLiftY - kLiftRise);
    EXPECT_EQ(theLift().state(), propState(LiftState::Resting));
}

TEST_F(LiftPassageTest, ALiftAtItsTargetDoesNotMoveWhenThePlayerStepsOn) {
    play({lift(kLiftY, kPlayerX + 60)});
    player().setPosition(kPlayerX + 60, kPlayerY);
    frames(3);
    EXPECT_EQ(liftY(), kLiftY);
    EXPECT_EQ(theLift().state(), propState(LiftState::Resting));
    EXPECT_TRUE(player().home().rect.present()) << "but holds the player on it";
}

TEST_F(LiftPassageTest, ALiftKnocksAClosedContainerOpenAndStopsUntilThePlayerRecovers) {
    // The container's hurt box ends 12 pixels above the lift's.
    play({lift(kLiftY - 40),
          area_test::actor(ACTOR_HIDDEN_PICKUP, kPlayerX, kLiftY - 28, kPickupId, {0, 7, 0, -1})});
    Actor& container = *actorWithId(kPickupId);
    for (std::int32_t i = 0; i < 10 && theLift().state() == propState(LiftState::Moving); ++i) frame();
    EXPECT_EQ(theLift().state(), propState(LiftState::Stopped));
    EXPECT_EQ(liftY(), kLiftY - 12);
    EXPECT_EQ(container.state(), propState(PickupState::Opening));
    EXPECT_EQ(player().state(), stateOf(PlayerState::Hurt));
    EXPECT_EQ(player().health(), kHealth - 1);
    // It waits while the player is hurt, then goes on.
    frame();
    EXPECT_EQ(theLift().state(), propState(LiftState::Stopped));
    playOut(PlayerState::Hurt);
    frame();
    EXPECT_EQ(theLift().state(), propState(LiftState::Moving));
}

TEST_F(LiftPassageTest, APassageTakesThePlayerFacingAWayOutThatItAllows) {
    play({passage(false)});
    Actor& p = player();
    p.setPosition(kPassageX, kInPassageY);
    p.setFacing(FACING_LEFT);
    frame({ACTION_HOLD_LEFT});
    EXPECT_NE(p.state(), stateOf(PlayerState::Passage)) << "not a way out";
    p.setPosition(kPassageX, kInPassageY);
    p.setFacing(FACING_RIGHT);
    frame();
    EXPECT_NE(p.state(), stateOf(PlayerState::Passage)) << "no key asks for it";
    p.player().onLift = true;
    frame({ACTION_PRESS_RIGHT});
    EXPECT_NE(p.state(), stateOf(PlayerState::Passage)) << "on a lift";
    p.player().onLift = false;
    frame({ACTION_PRESS_RIGHT});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Passage));
    EXPECT_EQ(p.x(), actorWithId(kPassageId)->x());
    EXPECT_EQ(m_world->camera().followed(), nullptr) << "the walk scrolls the view itself";

    // A held key asks for it as well as a press: walking into it.
    play({passage(false)});
    player().setPosition(kPassageX - 2, kInPassageY);
    player().setFacing(FACING_RIGHT);
    frames(2, {ACTION_HOLD_RIGHT});
    EXPECT_EQ(player().state(), stateOf(PlayerState::Passage));

    // An automatic passage needs no key.
    play({passage(true)});
    player().setPosition(kPassageX, kInPassageY);
    player().setFacing(FACING_RIGHT);
    frame();
    EXPECT_EQ(player().state(), stateOf(PlayerState::Passage));
}

// A hit in the passage used to leave the camera following nobody, the movement lock on and the
// home rectangle in place: the player walked off screen in a view that no longer moved.
TEST_F(LiftPassageTest, AHitDuringThePassageWalkHandsTheViewBackToThePlayer) {
    play({passage(true), area_test::actor(ACTOR_HAZARD, kPassageX + 100, kPlayerY, 53, {-4, -12, 8, 8})});
    Actor& p = player();
    // A flag zone's lock and a lift's hold, which the end of the walk lifts.
    p.player().movementLock = true;
    p.home().rect = {0, 0, 300, 300, ACTOR_BOX_HURT, 0};
    p.setPosition(kPassageX, kInPassageY);
    p.setFacing(FACING_RIGHT);
    frame();
    ASSERT_EQ(p.state(), stateOf(PlayerState::Passage));
    ASSERT_EQ(m_world->camera().followed(), nullptr);
    // The hazard stands in the way of the walk.
    Actor& hazard = *actorWithId(53);
    hazard.setPosition(kPassageX, kInPassageY);
    hazard.boxes().hit = {kPassageX - 4, kPlayerY - 12, 8, 8, ACTOR_BOX_HIT, 0};
    frame();
    EXPECT_EQ(p.state(), stateOf(PlayerState::Hurt));
    EXPECT_EQ(m_world->camera().followed(), &p);
    EXPECT_FALSE(p.player().movementLock);
    EXPECT_FALSE(p.home().rect.present());
    // The view goes with the player again.
    const std::int32_t cameraX = m_world->cameraX();
    p.setPosition(kPassageX + 100, kPlayerY);
    frame();
    EXPECT_GT(m_world->cameraX(), cameraX);
}

}  // namespace
}  // namespace player_test
