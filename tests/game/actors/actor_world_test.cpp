// Actors in a world, on the program itself: an area drawn in text and loaded as a script's change
// of area loads it, then played. What the actor core asks of its world: the player a hazard hurts,
// the camera start a checkpoint gives, the context hint a usable sets, the boss's shot values, and
// the debug boxes drawn with the cheats on.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/config/device_options.h"
#include "game/actors/actor.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/area_data.h"
#include "game/world/game_world.h"
#include "game/world/world_app_fixture.h"
#include "graphics/pixels/surface.h"
#include "pack/writers/area_source.h"
#include "support/memory_blob.h"

namespace {

// An area no archive entry uses.
constexpr std::int32_t kArea = 9;
constexpr std::int32_t kVillageTiles = 36;
constexpr std::int32_t kFrameMs = 60;
constexpr std::int32_t kPlayerX = 100;
constexpr std::int32_t kPlayerY = 120;
constexpr std::int32_t kPlayerHealth = 5;

// A screen of 15 x 20 tiles of 16 pixels: ground, a free collision layer, nothing drawn over it,
// then the sprite layer holding the objects.
std::string areaText(const std::string& objects) {
    std::string grid;
    for (int row = 0; row < 20; ++row) grid += "...............\n";
    return "tiles 16 16\nlegend . 0\ngrid\n" + grid + "\ncollision 16 16\nlegend . free\ngrid\n" + grid +
           "\ntiles 16 16\nlegend . empty\ngrid\n" + grid + "\nsprites 240 320\n" +
           "object player 100 120\n sprite 6 0\n speed 25\n max_health 5\n ride 0\n slide_speed 50\n"
           " carry_speed 15\n ride_level 0\n dash_speed 0\n" +
           objects;
}

// The r5g6b5 of a debug outline's 0xAARRGGBB colour.
constexpr std::uint16_t rgb565(std::uint32_t argb) {
    return static_cast<std::uint16_t>((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F));
}

class ActorWorldTest : public world_test::WorldAppTest {
protected:
    void TearDown() override {
        if (DeviceOptions* options = getDeviceOptions()) options->m_cheatsEnabled = false;
        WorldAppTest::TearDown();
    }

    // Loads the area of these objects besides the player, a step a frame, and starts playing it.
    void play(const std::string& objects) {
        std::string error;
        const std::optional<pack::Area> area =
            pack::parseAreaSource(areaText(objects), kVillageTiles, &error);
        ASSERT_TRUE(area) << error;
        const std::optional<pack::Bytes> bytes = pack::areaResource(*area, &error);
        ASSERT_TRUE(bytes) << error;
        ASSERT_TRUE(
            fake::addMemoryBlob(*Engine::current()->m_resourceManager, RES_AREA_BASE + kArea, *bytes));
        m_world->changeArea(0, kArea, kPlayerX, kPlayerY, -1, -1);
        for (int frame = 0; frame < 100 && m_world->state() == WORLD_STATE_LOADING; ++frame) {
            m_world->update(kFrameMs);
        }
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
        ASSERT_NE(m_world->player(), nullptr);
        m_world->setState(WORLD_STATE_PLAYING);
    }

    Actor& object(std::int32_t id) {
        Actor* found = m_world->findObject(id);
        EXPECT_NE(found, nullptr) << id;
        return found != nullptr ? *found : *m_world->player();
    }

    std::uint16_t pixel(std::int32_t x, std::int32_t y) {
        const SurfaceLock lock(*frame());
        return reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch())[x];
    }
};

TEST_F(ActorWorldTest, AHazardHurtsThePlayerItTouchesOnce) {
    play(
        "object hazard 100 120\n sprite 6 0\n id 5\n hit_box -4 -12 8 8\n"
        "object hazard 200 300\n sprite 6 0\n id 6\n hit_box -4 -12 8 8\n");
    Actor& player = *m_world->player();
    EXPECT_EQ(player.state(), ACTOR_STATE_HURT);
    EXPECT_EQ(player.health(), kPlayerHealth - 1);
    m_world->update(kFrameMs);
    m_world->update(kFrameMs);
    EXPECT_EQ(player.health(), kPlayerHealth - 1) << "a hurt player is not touched";
    // Moved onto the other hazard once it stands again.
    player.setStateValue(ACTOR_STATE_IDLE);
    player.setPosition(200, 300);
    m_world->update(kFrameMs);
    m_world->update(kFrameMs);
    EXPECT_EQ(player.health(), kPlayerHealth - 2);
}

// A held actor is not updated, nor, while the cheats' freeze is on, is any but the player.
TEST_F(ActorWorldTest, NeitherAHeldHazardNorAFrozenOneHurtsThePlayer) {
    play("object hazard 200 300\n sprite 6 0\n id 6\n hit_box -4 -12 8 8\n");
    Actor& player = *m_world->player();
    Actor& hazard = object(6);
    player.setPosition(200, 300);
    hazard.setHeld(true);
    m_world->update(kFrameMs);
    m_world->update(kFrameMs);
    EXPECT_EQ(player.health(), kPlayerHealth) << "held";
    hazard.setHeld(false);
    m_world->debugSwitches().freeze = true;
    getDeviceOptions()->m_cheatsEnabled = true;
    m_world->update(kFrameMs);
    EXPECT_EQ(player.health(), kPlayerHealth) << "frozen";
    getDeviceOptions()->m_cheatsEnabled = false;
    m_world->update(kFrameMs);
    EXPECT_EQ(player.health(), kPlayerHealth - 1) << "the freeze needs the cheats";
}

TEST_F(ActorWorldTest, ACheckpointStartedWithTheAreaIsWhereTheCameraStarts) {
    play(
        "object checkpoint 120 160\n sprite 6 0\n id 8\n start_state 1\n linked_id 9\n"
        " zone_box 0 0 16 16\n side_speed 0\n second_speed 0\n script_id 0\n");
    Actor& checkpoint = object(8);
    EXPECT_EQ(checkpoint.state(), ACTOR_STATE_ACTIVE);
    EXPECT_EQ(m_world->camera().followed(), &checkpoint);
    // The hit box is the view it was read in.
    EXPECT_EQ(checkpoint.boxes().hit.width, m_world->viewWidth());
    EXPECT_EQ(checkpoint.boxes().hit.height, m_world->viewHeight());
    // Resting again frees the player of its home rectangle.
    Actor& player = *m_world->player();
    player.home().rect = {0, 0, 50, 50, 0, 0};
    checkpoint.setState(ACTOR_STATE_IDLE);
    EXPECT_FALSE(player.home().rect.present());
}

TEST_F(ActorWorldTest, AUsableTheCarryingPlayerStandsAtShowsTheUseHint) {
    // Its hurt box (Mira's frame: 10 x 16 above the feet) lies 4 pixels lower than the player's,
    // round the player's feet; the first two hold their blocks already, the third is empty.
    play(
        "object usable 100 124\n sprite 6 0\n id 10\n script_id 0\n state0_script_id 0\n linked_id 3\n"
        "object usable 180 124\n sprite 6 0\n id 11\n script_id 0\n state0_script_id 0\n linked_id 3\n"
        "object usable 40 204\n sprite 6 0\n id 12\n script_id 0\n state0_script_id 0\n linked_id -1\n");
    if (DeviceOptions* options = getDeviceOptions()) options->m_touchscreenEnabled = true;
    m_world->setContextHint(0);
    m_world->update(kFrameMs);
    EXPECT_EQ(m_world->contextHint(), 2);
    m_world->setContextHint(0);
    m_world->player()->setPosition(180, 60);
    m_world->update(kFrameMs);
    EXPECT_EQ(m_world->contextHint(), 0) << "not standing at one";
    // At the empty one, only while a block is carried in the area.
    m_world->player()->setPosition(40, 200);
    m_world->update(kFrameMs);
    EXPECT_EQ(m_world->contextHint(), 0) << "nothing to take or give";
    m_world->setAreaCarriedBlock(2);
    m_world->update(kFrameMs);
    EXPECT_EQ(m_world->contextHint(), 2);
}

TEST_F(ActorWorldTest, TheBossGroupsShotsKeepTheirValuesAndEndOneAnimationOn) {
    Actor shot(m_world.get(), &m_world->map());
    shot.spawn(ACTOR_PROJECTILE, -1, FACING_DOWN, 0, 0);
    EXPECT_EQ(shot.extraBlock(), nullptr);
    m_world->setProjectileGroupFlag(true);
    shot.spawn(ACTOR_PROJECTILE, -1, FACING_DOWN, 0, 0);
    ASSERT_NE(shot.extraBlock(), nullptr);
    EXPECT_EQ((*shot.extraBlock())[16], 0);
    shot.setAnimation(6, 0, 0, false, 0);
    shot.setKind(2);
    shot.setState(ACTOR_STATE_ACTIVE);
    EXPECT_EQ(shot.animation()->animation(), 3 * (2 + 1));
    shot.releaseAnimation();
    EXPECT_EQ(shot.extraBlock(), nullptr);
    EXPECT_TRUE(shot.hasAnimation());
}

TEST_F(ActorWorldTest, AnEnemyTakesTheSubtypeItsRecordGives) {
    play(
        "object enemy 40 40\n sprite 6 0\n id 12\n subtype 5\n timer_b_limit 0\n flag 0\n timer1_limit 0\n"
        " timer2_limit 0\n grab_zone 0 0 8 8\n near_zone 0 0 8 8\n side1_zone 0 0 8 8\n side2_zone 0 0 8 "
        "8\n");
    EXPECT_EQ(object(12).subtype(), ENEMY_GATE);
}

// With the cheats on and the show-boxes switch set, each box is outlined in its colour over the
// actor.
TEST_F(ActorWorldTest, DrawsTheBoxesOnlyWithTheCheatsAndTheSwitch) {
    play("object hazard 60 60\n sprite 6 0\n id 5\n hit_box -20 -30 40 10\n");
    Actor& hazard = object(5);
    const std::int32_t left = 60 - 20 - m_world->cameraX();
    const std::int32_t top = 60 - 30 - m_world->cameraY();
    const auto drawn = [&] {
        m_world->paint();
        return pixel(left + 5, top) == rgb565(0xFFFF00FFU) &&
               pixel(left + 40, top + 10) == rgb565(0xFFFF00FFU);
    };
    ASSERT_TRUE(hazard.isOnScreen());
    EXPECT_FALSE(drawn());
    m_world->debugSwitches().showBoxes = true;
    EXPECT_FALSE(drawn()) << "not without the cheats";
    getDeviceOptions()->m_cheatsEnabled = true;
    EXPECT_TRUE(drawn());
    // The player's solid box (its feet) in its own colour, below the hurt box.
    const ActorBox& feet = m_world->player()->boxes().solid;
    ASSERT_TRUE(feet.present());
    EXPECT_EQ(pixel(feet.x + feet.width - m_world->cameraX(), feet.y + feet.height - m_world->cameraY()),
              rgb565(0xFF00FFFFU));
}

}  // namespace
