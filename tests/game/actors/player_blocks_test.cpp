// The player's blocks through the world: taken up only when it faces them, put down in front of
// it where 24 pixels are free, onto a socket that takes it, and taken off a socket again.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/actors/player_fixture.h"

namespace player_test {
namespace {

constexpr std::int32_t kBlockId = 60;
constexpr std::int32_t kSocketId = 61;

pack::AreaObject block(std::int16_t x, std::int16_t y, bool lying = true) {
    return area_test::actor(ACTOR_CARRY_BLOCK, x, y, kBlockId, {static_cast<std::int16_t>(lying ? 1 : 0)});
}

// A socket with no script; holding the actor with the id from the start, or empty.
pack::AreaObject socket(std::int16_t x, std::int16_t y, std::int16_t holds = -1) {
    return area_test::actor(ACTOR_USABLE, x, y, kSocketId, {0, 0, holds});
}

class PlayerBlocksTest : public PlayerTest {
protected:
    // The action, then frames until the lifting pose has ended.
    void takeUp() {
        frame({ACTION_SELECT});
        EXPECT_EQ(player().state(), stateOf(PlayerState::Lifting));
        playOut(PlayerState::Lifting);
    }
    void expectCarrying(std::int32_t slot) {
        EXPECT_EQ(player().state(), stateOf(PlayerState::Carrying));
        EXPECT_EQ(m_world->areaCarriedBlock(), slot);
        EXPECT_EQ(player().linkedSlot(), slot);
    }
    void expectCarryingNothing() {
        EXPECT_EQ(m_world->areaCarriedBlock(), NO_SLOT);
        EXPECT_EQ(player().linkedSlot(), NO_SLOT);
    }
};

TEST_F(PlayerBlocksTest, ABlockIsTakenUpOnlyWhenThePlayerFacesIt) {
    // Below the player, overlapping it; the player faces down as placed.
    play({block(kPlayerX, kPlayerY + 14)});
    Actor& lying = *actorWithId(kBlockId);
    player().setFacing(FACING_UP);
    frame({ACTION_SELECT});
    EXPECT_EQ(player().state(), stateOf(PlayerState::Standing)) << "behind the player";
    EXPECT_TRUE(lying.isEnabled());
    player().setFacing(FACING_DOWN);
    takeUp();
    expectCarrying(slotOf(kBlockId));
    EXPECT_FALSE(lying.isEnabled());
    // On a touch screen the HUD hints that the block may be put down.
    getDeviceOptions()->m_touchscreenEnabled = true;
    m_world->setContextHint(0);
    frame();
    EXPECT_EQ(m_world->contextHint(), 2);
    // Carrying, a direction walks at the carry speed and letting go stands again.
    frames(2, {ACTION_HOLD_RIGHT});
    EXPECT_EQ(player().state(), stateOf(PlayerState::CarryWalking));
    EXPECT_EQ(px(), kPlayerX + 6);
    frame();
    expectCarrying(slotOf(kBlockId));
}

struct PlaceCase {
    std::uint8_t facing;
    std::int32_t x;
    std::int32_t y;
};

TEST_F(PlayerBlocksTest, ABlockIsPutDownJustClearOfTheFeetOnTheSideFaced) {
    // Feet and block footprints are 10 x 6 above the position; a block settles 2 pixels down,
    // less where the player's footprint stops it.
    constexpr PlaceCase cases[] = {{FACING_DOWN, kPlayerX, kPlayerY + 6 + 1 + 2},
                                   {FACING_UP, kPlayerX, kPlayerY - 6 - 2 + 1},
                                   {FACING_LEFT, kPlayerX - 5 - 5 - 2, kPlayerY + 2},
                                   {FACING_RIGHT, kPlayerX - 5 + 10 + 5 + 1, kPlayerY + 2}};
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << int{c.facing});
        play({block(kPlayerX, kPlayerY + 14)});
        takeUp();
        player().setFacing(c.facing);
        frame({ACTION_SELECT});
        ASSERT_EQ(player().state(), stateOf(PlayerState::PuttingDown));
        playOut(PlayerState::PuttingDown);
        EXPECT_EQ(player().state(), stateOf(PlayerState::Standing));
        expectCarryingNothing();
        const Actor& put = *actorWithId(kBlockId);
        EXPECT_TRUE(put.isEnabled());
        EXPECT_EQ(fixed_point::wholePixels(put.x()), c.x);
        EXPECT_EQ(fixed_point::wholePixels(put.y()), c.y);
    }
}

TEST_F(PlayerBlocksTest, AWallWithin24PixelsKeepsTheBlockCarried) {
    // The cell below the player's starts 8 pixels below its feet.
    play({block(kPlayerX, kPlayerY + 14)}, {{6, 8, COLLISION_WALL}});
    takeUp();
    frame({ACTION_SELECT});
    expectCarrying(slotOf(kBlockId));
    EXPECT_FALSE(actorWithId(kBlockId)->isEnabled());
    // Facing right, the way is free.
    player().setFacing(FACING_RIGHT);
    frame({ACTION_SELECT});
    EXPECT_EQ(player().state(), stateOf(PlayerState::PuttingDown));
}

TEST_F(PlayerBlocksTest, ABlockPutDownAtAnEmptySocketGoesOntoItAndComesOffAgain) {
    // The socket's hurt box (x 99..109, y 116..134) takes a block put down below the player.
    play({block(kPlayerX + 40, kPlayerY), socket(kPlayerX, kPlayerY + 14)});
    Actor& put = *actorWithId(kBlockId);
    Actor& holder = *actorWithId(kSocketId);
    ASSERT_EQ(holder.state(), ACTOR_STATE_IDLE);
    player().setFacing(FACING_RIGHT);
    player().setPosition(kPlayerX + 30, kPlayerY);
    takeUp();
    expectCarrying(slotOf(kBlockId));

    player().setPosition(kPlayerX, kPlayerY);
    player().setFacing(FACING_DOWN);
    frame({ACTION_SELECT});
    ASSERT_EQ(player().state(), stateOf(PlayerState::PuttingDown));
    EXPECT_EQ(holder.linkedSlot(), slotOf(kBlockId));
    playOut(PlayerState::PuttingDown);
    EXPECT_EQ(holder.state(), ACTOR_STATE_ACTIVE);
    EXPECT_FALSE(put.isEnabled()) << "the socket shows it";
    EXPECT_EQ(put.x(), holder.x());
    EXPECT_EQ(put.y(), holder.y());
    expectCarryingNothing();

    // Standing in the socket, the action takes it off.
    player().setPosition(kPlayerX, kPlayerY + 12);
    takeUp();
    expectCarrying(slotOf(kBlockId));
    EXPECT_EQ(holder.state(), ACTOR_STATE_IDLE);
    EXPECT_EQ(holder.linkedSlot(), NO_SLOT);
}

TEST_F(PlayerBlocksTest, ASocketPlacedHoldingABlockHandsItOverByItsId) {
    play({block(kPlayerX + 60, kPlayerY, false), socket(kPlayerX, kPlayerY + 14, kBlockId)});
    Actor& holder = *actorWithId(kSocketId);
    ASSERT_EQ(holder.state(), ACTOR_STATE_ACTIVE);
    player().setPosition(kPlayerX, kPlayerY + 12);
    takeUp();
    expectCarrying(slotOf(kBlockId));
    EXPECT_EQ(holder.linkedId(), -1);
    EXPECT_EQ(holder.state(), ACTOR_STATE_IDLE);
}

// A socket lit with nothing on it (by a script or a saved game) still takes the action, but the
// player, with nothing taken, stands again rather than carrying nothing.
TEST_F(PlayerBlocksTest, ALitSocketHoldingNothingLeavesThePlayerEmptyHanded) {
    play({socket(kPlayerX, kPlayerY + 14)});
    Actor& holder = *actorWithId(kSocketId);
    holder.setStateValue(ACTOR_STATE_ACTIVE);
    player().setPosition(kPlayerX, kPlayerY + 12);
    takeUp();
    EXPECT_EQ(holder.state(), ACTOR_STATE_IDLE);
    EXPECT_EQ(player().state(), stateOf(PlayerState::Standing));
    expectCarryingNothing();
}

}  // namespace
}  // namespace player_test
