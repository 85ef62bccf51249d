/*
 * Steps a camera one update at a time and checks where its top left corner goes. The target is the
 * followed sprite's position less half the view, clamped to the bounds; the corner then moves
 * toward it by the speed on each axis, or jumps there when a snap is due or the camera is locked.
 * Following sets up the target, but the position changes only on the next update. Locking is
 * reserved for the player, whose pointer is therefore passed to both calls.
 */
#include "game/world/camera.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/actors/scene_sprite.h"

namespace {

// Half of the view, 120 by 160, is the offset between a sprite and the camera's corner in the sums
// below.
constexpr std::int32_t kViewWidth = 240;
constexpr std::int32_t kViewHeight = 320;

class CameraTest : public testing::Test {
protected:
    void SetUp() override {
        m_camera.reset();
        // The bounds limit the camera's corner, not the sprite: x and y may each run from 0 to
        // 1000.
        m_camera.setBounds(0, 0, 1000, 1000);
    }

    void step() { m_camera.update(kViewWidth, kViewHeight, &m_player); }

    Camera m_camera;
    SceneSprite m_player{nullptr, nullptr};
    SceneSprite m_other{nullptr, nullptr};
};

TEST_F(CameraTest, FollowsAnActorBySpeedAndLandsExactlyOnTheTarget) {
    EXPECT_EQ(m_camera.speed(), CAMERA_START_SPEED);
    m_other.setPosition(120 + 50, 160 + 30);  // target (50, 30)
    m_camera.follow(&m_other, false, &m_player);
    step();
    EXPECT_EQ(m_camera.targetX(), 50);
    EXPECT_EQ(m_camera.targetY(), 30);
    EXPECT_EQ(m_camera.x(), 24);
    EXPECT_EQ(m_camera.y(), 24);
    EXPECT_FALSE(m_camera.arrived());
    step();
    EXPECT_EQ(m_camera.x(), 48);
    EXPECT_EQ(m_camera.y(), 30) << "a speed larger than the distance lands on the target";
    step();
    EXPECT_EQ(m_camera.x(), 50);
    EXPECT_TRUE(m_camera.arrived());
    EXPECT_FALSE(m_camera.locked()) << "only the player locks the camera";

    // Back toward a smaller target, by the speed again.
    m_camera.setSpeed(7);
    // The target's x is now 40. From 50 a step of 7 gives 43, and the 3 left over are less than
    // the speed, so the next step lands on 40.
    m_other.setPosition(120 + 40, 160 + 30);
    step();
    EXPECT_EQ(m_camera.x(), 43);
    step();
    EXPECT_EQ(m_camera.x(), 40);
}

TEST_F(CameraTest, ClampsTheTargetToTheBoundsBeforeItSteps) {
    struct Case {
        std::int32_t actorX, actorY;
        std::int32_t targetX, targetY;
    };
    // An actor at y 1400 wants the corner at 1400 - 160 = 1240, which is cut to 1000.
    const Case cases[] = {
        {0, 0, 0, 0},               // left and top of the area
        {2000, 2000, 1000, 1000},   // past the right and bottom
        {-500, 700, 0, 700 - 160},  // left of the area
        {500, 1400, 500 - 120, 1000},
    };
    for (const Case& c : cases) {
        m_camera.reset();
        m_camera.setBounds(0, 0, 1000, 1000);
        m_other.setPosition(c.actorX, c.actorY);
        m_camera.follow(&m_other, true, &m_player);
        step();
        EXPECT_EQ(m_camera.targetX(), c.targetX) << c.actorX << ", " << c.actorY;
        EXPECT_EQ(m_camera.targetY(), c.targetY) << c.actorX << ", " << c.actorY;
        EXPECT_EQ(m_camera.x(), c.targetX);
        EXPECT_EQ(m_camera.y(), c.targetY);
    }
}

TEST_F(CameraTest, SnapsOnceAndLocksOnThePlayerOnceArrived) {
    // A snap on another actor jumps once, then the camera steps again.
    m_other.setPosition(620, 660);
    m_camera.follow(&m_other, true, &m_player);
    EXPECT_FALSE(m_camera.locked());
    step();
    EXPECT_EQ(m_camera.x(), 500);
    EXPECT_EQ(m_camera.y(), 500);
    m_other.setPosition(720, 660);
    // The target has moved on to 600, but the snap is used up, so the camera goes from 500 by the
    // speed of 24.
    step();
    EXPECT_EQ(m_camera.x(), 524) << "no second snap";

    // Following the player without a snap locks once the camera has arrived.
    m_player.setPosition(120 + 530, 160 + 500);
    m_camera.follow(&m_player, false, &m_player);
    EXPECT_FALSE(m_camera.locked());
    // Only 6 pixels remain from 524 to 530, so one step arrives and locks.
    step();
    EXPECT_EQ(m_camera.x(), 530);
    EXPECT_TRUE(m_camera.locked());
    // Locked, it snaps to the player every frame, however far the player went.
    m_player.setPosition(120 + 900, 160 + 100);
    step();
    EXPECT_EQ(m_camera.x(), 900);
    EXPECT_EQ(m_camera.y(), 100);

    // A snap on the player locks at once.
    m_camera.follow(&m_other, false, &m_player);
    EXPECT_FALSE(m_camera.locked());
    m_camera.follow(&m_player, true, &m_player);
    EXPECT_TRUE(m_camera.locked());
}

TEST_F(CameraTest, StartsOnAPointWithoutFollowingAnyone) {
    m_camera.follow(&m_player, true, &m_player);
    // The point is the corner itself, with no half view taken off: x stays 300, and 2000 is
    // clamped on the next update.
    m_camera.startAt(300, 2000);
    EXPECT_EQ(m_camera.followed(), nullptr);
    EXPECT_FALSE(m_camera.locked());
    m_player.setPosition(0, 0);
    step();
    EXPECT_EQ(m_camera.x(), 300);
    EXPECT_EQ(m_camera.y(), 1000) << "snapped, within the bounds";
    step();
    EXPECT_EQ(m_camera.x(), 300) << "and stays without a followed actor";

    m_camera.follow(&m_other, false, &m_player);
    // Forgetting a sprite that is not the followed one leaves the camera as it is.
    m_camera.forget(&m_player);
    EXPECT_EQ(m_camera.followed(), &m_other);
    m_camera.forget(&m_other);
    EXPECT_EQ(m_camera.followed(), nullptr);
}

}  // namespace
