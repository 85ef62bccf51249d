// The world's camera over a loaded area: locked on the player within layer 3's bounds, stepping
// toward another actor it is told to follow, and moving the map's view with it.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/world/area_fixture.h"

namespace {

using namespace area_test;

constexpr std::int32_t kPostId = 5;
// The farthest the camera goes: layer 3's size less the view.
constexpr std::int32_t kMaxX = kAreaWidth - 240;
constexpr std::int32_t kMaxY = kAreaHeight - 320;

class WorldCameraTest : public AreaWorldTest {
protected:
    void expectCamera(std::int32_t x, std::int32_t y) {
        EXPECT_EQ(m_world->cameraX(), x);
        EXPECT_EQ(m_world->cameraY(), y);
        EXPECT_EQ(m_world->map().viewX(), x) << "the map's view is the camera";
        EXPECT_EQ(m_world->map().viewY(), y);
    }
};

TEST_F(WorldCameraTest, LocksOnThePlayerWithinTheAreaAndStepsTowardAnotherActor) {
    addArea(0, area({player(100, 120), actor(ACTOR_INERT, 300, 400, kPostId, {})}));
    changeTo(0, 100, 120);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    m_world->setState(WORLD_STATE_PLAYING);
    Actor* player = m_world->player();
    Actor* post = m_world->findObject(kPostId);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(m_world->findObject(721), player);
    EXPECT_EQ(m_world->findObject(6), nullptr);

    expectCamera(0, 0);
    EXPECT_TRUE(m_world->camera().locked());
    // Locked, the camera jumps with the player, and stops at the area's far corner.
    player->setPosition(kAreaWidth - 10, kAreaHeight - 10);
    m_world->update(kFrameMs);
    expectCamera(kMaxX, kMaxY);
    player->setPosition(200, 300);
    m_world->update(kFrameMs);
    expectCamera(200 - 120, 300 - 160);

    // Another actor is followed a step of 24 pixels an update on each axis, and never locks.
    m_world->followObject(post, false);
    EXPECT_FALSE(m_world->camera().locked());
    expectCamera(80 + 24, 140 + 24);
    m_world->update(kFrameMs);
    expectCamera(80 + 48, 140 + 48);
    EXPECT_FALSE(m_world->cameraArrived());
    // A speed beyond the distance lands exactly on the target.
    m_world->setCameraSpeed(1000);
    m_world->update(kFrameMs);
    expectCamera(300 - 120, 400 - 160);
    EXPECT_TRUE(m_world->cameraArrived());
    EXPECT_FALSE(m_world->camera().locked());

    // A snap on the player locks it again at once.
    m_world->followObject(player, true);
    expectCamera(80, 140);
    EXPECT_TRUE(m_world->camera().locked());
}

TEST_F(WorldCameraTest, StartsOnThePointAChangeOfAreaGivesWithoutFollowingAnyone) {
    addArea(0, area({player(100, 120)}));
    changeTo(0, 100, 120, 300, 400);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    EXPECT_EQ(m_world->camera().followed(), nullptr);
    EXPECT_FALSE(m_world->camera().locked());
    // The point is the middle of the view, reached by a snap at the first camera update.
    m_world->setState(WORLD_STATE_PLAYING);
    expectCamera(300 - 120, 400 - 160);
    m_world->player()->setPosition(400, 600);
    m_world->update(kFrameMs);
    expectCamera(300 - 120, 400 - 160);

    // A point with a negative coordinate is none: the camera starts on the player again.
    changeTo(0, 100, 120, 300, -1);
    EXPECT_EQ(m_world->camera().followed(), m_world->player());
    EXPECT_TRUE(m_world->camera().locked());
    expectCamera(0, 0);
}

}  // namespace
