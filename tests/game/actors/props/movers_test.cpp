// What moves by itself, through the world with the seeded random service: the moving checkpoint
// that carries the view and pushes the player along, spawners crossing the view, random hazards
// striking in their zone, and the trail a trail mover leaves.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/runtime/core_services.h"
#include "game/actors/player_fixture.h"
#include "game/actors/props/prop_states.h"
#include "game/scripts/opcodes.h"

namespace player_test {
namespace {

using fixed_point::fromPixels;
using fixed_point::wholePixels;

constexpr std::uint32_t kSeed = 1234;
constexpr std::int16_t kMoverId = 80;
constexpr std::int16_t kLinkedId = 81;
constexpr std::int16_t kScriptId = 4;

// The checkpoint starts where the view's middle is 80 pixels right of the area's left edge and
// goes 50 pixels right, 6 an update, to the actor it hands over to, which stands lower.
constexpr std::int16_t kCheckpointX = 200;
constexpr std::int16_t kCheckpointY = 160;
constexpr std::int16_t kCheckpointRun = 50;
constexpr std::int32_t kCheckpointStep = 6;

pack::AreaObject checkpoint(std::int16_t sideSpeed = 25, std::int16_t secondSpeed = 0) {
    // Start moving, the linked id, one zone box, four values not used, the side speed (25: 6
    // pixels), the second speed, the script.
    return area_test::actor(ACTOR_CHECKPOINT, kCheckpointX, kCheckpointY, kMoverId,
                            {1, kLinkedId, -8, -8, 16, 16, 0, 0, 0, 0, sideSpeed, secondSpeed, kScriptId});
}

pack::AreaObject withFacing(pack::AreaObject object, std::uint8_t facing) {
    object.facing = facing;
    return object;
}

// Its script counts its runs in the player's item 0 (the script's 1): taking -1 adds one.
pack::ScriptRecord countsRuns() {
    pack::ScriptRecord script;
    script.id = kScriptId;
    script.commands = {{OP_TAKE_ITEM, {1, -1}, std::nullopt}};
    return script;
}

class MoversTest : public PlayerTest {
protected:
    Actor& mover() { return *actorWithId(kMoverId); }
    std::int32_t moverX() { return wholePixels(mover().x()); }
    std::int32_t moverY() { return wholePixels(mover().y()); }
    RandomService& random() { return *getRandomService(); }
};

TEST_F(MoversTest, ACheckpointCarriesTheViewToItsLinkedActorPushingThePlayerAlong) {
    addScripts({countsRuns()});
    play({checkpoint(), area_test::actor(ACTOR_TRIGGER, kCheckpointX + kCheckpointRun, kCheckpointY + 10,
                                         kLinkedId, {0, 0, 1, 1, -1})});
    Actor& anchor = mover();
    Actor& linked = *actorWithId(kLinkedId);
    // The first update, as play started, set it going.
    EXPECT_EQ(anchor.state(), propState(CheckpointState::Moving));
    EXPECT_EQ(anchor.linkedSlot(), linked.slotIndex());
    EXPECT_EQ(m_world->camera().followed(), &anchor);
    EXPECT_EQ(m_world->camera().speed(), kCheckpointStep + 1);
    EXPECT_EQ(m_world->cameraX(), kCheckpointX - 120);
    frame();
    EXPECT_EQ(moverX(), kCheckpointX + kCheckpointStep);
    EXPECT_EQ(m_world->cameraX(), kCheckpointX + kCheckpointStep - 120);
    EXPECT_EQ(anchor.boxes().hit.x, m_world->cameraX()) << "its hit box is the view";
    for (std::int32_t i = 0; i < 10 && anchor.state() == propState(CheckpointState::Moving); ++i) frame();
    // The last step is cut short to end on the linked actor's x.
    EXPECT_EQ(moverX(), kCheckpointX + kCheckpointRun);
    EXPECT_EQ(anchor.state(), propState(CheckpointState::Arrived));
    EXPECT_EQ(linked.state(), ACTOR_STATE_ACTIVE);
    // The player, 24 pixels inside the view's left edge as it started, was pushed along by it.
    EXPECT_EQ(m_world->cameraX(), kCheckpointX + kCheckpointRun - 120);
    EXPECT_GT(px(), kPlayerX);
    EXPECT_GE(px(), m_world->cameraX());
    EXPECT_EQ(player().player().itemCounts[0], 1) << "its script ran once";
}

struct CameraSpeedCase {
    std::int16_t sideSpeed;
    std::int16_t secondSpeed;
    std::int32_t cameraSpeed;
};

TEST_F(MoversTest, ACheckpointsCameraSpeedIsItsFasterSpeedInWholePixelsPlusOneEitherWay) {
    // 5 is 1.2 pixels an update, 13 is 3.12.
    constexpr CameraSpeedCase cases[] = {{5, 0, 2}, {-5, 0, 2}, {0, -13, 4}, {-5, 13, 4}};
    for (const CameraSpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "speeds " << c.sideSpeed << ", " << c.secondSpeed);
        play({checkpoint(c.sideSpeed, c.secondSpeed)});
        EXPECT_EQ(m_world->camera().speed(), c.cameraSpeed);
    }
}

struct CrossingCase {
    std::uint8_t facing;
    std::int32_t margin;
    bool startsOnLeftEdge;
};

TEST_F(MoversTest, ASpawnerCrossesTheViewFromARandomPlaceOnItsEdgeAndWaitsAgainOffScreen) {
    constexpr CrossingCase cases[] = {{FACING_RIGHT, 30, true}, {FACING_DOWN, 50, false}};
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << int{c.facing});
        // 96 pixels an update, a crossing each update it waits.
        play({withFacing(area_test::actor(ACTOR_SPAWNER, 0, 0, kMoverId, {400, 1000}), c.facing)});
        Actor& spawner = mover();
        ASSERT_EQ(spawner.state(), propState(SpawnerState::Crossing));
        spawner.setState(propState(SpawnerState::Waiting));
        // The draws it takes: the chance, then the place along the edge.
        random().seed(kSeed);
        random().range(0, 999);
        const std::int32_t along = c.startsOnLeftEdge
                                       ? random().range(c.margin, m_world->viewHeight() - c.margin - 1)
                                       : random().range(c.margin, m_world->viewWidth() - c.margin - 1);
        random().seed(kSeed);
        frame();
        EXPECT_EQ(spawner.state(), propState(SpawnerState::Crossing));
        EXPECT_FALSE(spawner.neverOnScreen());
        // It starts half its size off the view's edge, and its margin lets it count as on screen.
        const ActorBox& hurt = spawner.boxes().hurt;
        const std::int32_t half = c.startsOnLeftEdge ? hurt.width / 2 : hurt.height / 2;
        EXPECT_EQ(spawner.onScreenMargin(), half);
        if (c.startsOnLeftEdge) {
            EXPECT_EQ(moverX(), m_world->cameraX() - half);
            EXPECT_EQ(moverY(), m_world->cameraY() + along);
        } else {
            EXPECT_EQ(moverX(), m_world->cameraX() + along);
            EXPECT_EQ(moverY(), m_world->cameraY() - half);
        }
        const std::int32_t x = spawner.x();
        const std::int32_t y = spawner.y();
        frame();
        EXPECT_EQ(spawner.x() - x, c.startsOnLeftEdge ? fromPixels(96) : 0);
        EXPECT_EQ(spawner.y() - y, c.startsOnLeftEdge ? 0 : fromPixels(96));
        for (std::int32_t i = 0; i < 8 && spawner.state() == propState(SpawnerState::Crossing); ++i) frame();
        EXPECT_EQ(spawner.state(), propState(SpawnerState::Waiting));
        EXPECT_TRUE(spawner.neverOnScreen());
    }
    // Facing left or up, and without a chance, nothing crosses.
    play({withFacing(area_test::actor(ACTOR_SPAWNER, 0, 0, kMoverId, {400, 1000}), FACING_LEFT),
          withFacing(area_test::actor(ACTOR_SPAWNER, 0, 0, kLinkedId, {400, 0}), FACING_RIGHT)});
    frames(5);
    EXPECT_EQ(mover().state(), propState(SpawnerState::Waiting));
    EXPECT_EQ(actorWithId(kLinkedId)->state(), propState(SpawnerState::Waiting));
}

TEST_F(MoversTest, ARandomHazardWaitsItsRandomTimeThenStrikesAtRandomPointsOfItsZone) {
    // Its zone: 40 x 30 pixels from 20 left and 10 above where it is placed.
    constexpr std::int16_t kHazardX = kPlayerX + 60;
    play({area_test::actor(ACTOR_RANDOM_HAZARD, kHazardX, kPlayerY, kMoverId, {-20, -10, 40, 30})});
    Actor& hazard = mover();
    EXPECT_FALSE(hazard.isEnabled()) << "until a script enables it";
    hazard.setEnabled(true);
    random().seed(kSeed);
    const std::int32_t wait = random().range(0, 1999);
    random().seed(kSeed);
    hazard.setState(propState(RandomHazardState::Waiting));
    EXPECT_EQ(hazard.timerLimit(), wait);
    const std::int32_t waitFrames = (wait + kFrameMs - 1) / kFrameMs;
    frames(waitFrames - 1);
    EXPECT_EQ(hazard.state(), propState(RandomHazardState::Waiting));
    EXPECT_TRUE(hazard.neverOnScreen());
    frame();
    EXPECT_EQ(hazard.state(), propState(RandomHazardState::Striking));
    EXPECT_FALSE(hazard.neverOnScreen());

    // Each time its strike has played it moves within its zone.
    for (std::int32_t strike = 0; strike < 3; ++strike) {
        const std::int32_t x = hazard.x();
        const std::int32_t y = hazard.y();
        for (std::int32_t i = 0; i < 30 && hazard.x() == x && hazard.y() == y; ++i) frame();
        EXPECT_TRUE(hazard.x() != x || hazard.y() != y);
        EXPECT_GE(moverX(), kHazardX - 20);
        EXPECT_LE(moverX(), kHazardX + 20);
        EXPECT_GE(moverY(), kPlayerY - 10);
        EXPECT_LE(moverY(), kPlayerY + 20);
    }
    // Touching the player, it hurts.
    hazard.boxes().fixed = true;
    hazard.boxes().hit = {kPlayerX - 4, kPlayerY - 12, 8, 8, ACTOR_BOX_HIT, 0};
    frame();
    EXPECT_EQ(player().state(), stateOf(PlayerState::Hurt));
}

TEST_F(MoversTest, ATrailMoverLeavesAPoolObjectEvery18PixelsThatPlaysOnceAndGoes) {
    play({withFacing(area_test::actor(ACTOR_TRAIL_MOVER, kPlayerX + 60, kPlayerY, kMoverId, {25, 1}),
                     FACING_LEFT)});
    Actor& trailMover = mover();
    ASSERT_EQ(trailMover.state(), propState(TrailMoverState::Walking));
    ASSERT_EQ(m_world->trailPool().size(), static_cast<std::size_t>(TRAIL_POOL_SIZE));
    const auto enabledTrail = [this] {
        std::int32_t count = 0;
        for (const Actor* trail : m_world->trailPool()) count += trail->isEnabled() ? 1 : 0;
        return count;
    };
    // What a script's walk does: moves of 6.5 pixels.
    constexpr std::int32_t kStep = fromPixels(6) + fixed_point::ONE_PIXEL / 2;
    for (std::int32_t i = 0; i < 2; ++i) {
        trailMover.move(kStep, 0);
        frame();
    }
    EXPECT_EQ(enabledTrail(), 0) << "13 pixels";
    trailMover.move(kStep, 0);
    frame();
    ASSERT_EQ(enabledTrail(), 1) << "19.5 pixels";
    const Actor& trail = *m_world->trailPool()[0];
    EXPECT_EQ(trail.type(), ACTOR_BACKDROP_EFFECT);
    EXPECT_EQ(trail.x(), trailMover.x()) << "exactly where the mover stands";
    EXPECT_EQ(trail.y(), trailMover.y());
    EXPECT_EQ(trail.facing(), FACING_LEFT);
    EXPECT_EQ(trailMover.prop().trailDistance, 0);
    // Standing still it leaves nothing; the one it left plays and goes.
    trailMover.move(0, 0);
    for (std::int32_t i = 0; i < 60 && trail.isEnabled(); ++i) frame();
    EXPECT_FALSE(trail.isEnabled());
    EXPECT_EQ(enabledTrail(), 0);
}

}  // namespace
}  // namespace player_test
