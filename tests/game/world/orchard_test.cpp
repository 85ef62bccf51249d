// The orchard's block and socket, from the packed archive: the block of stone carried up the road
// and set into the socket before the fence swings the gate open. A player with the arrow keys
// stops a few pixels either side of where the route does, so the ring takes the block from
// anywhere near its middle.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_state.h"
#include "game/scripts/scripted_world_fixture.h"

namespace {

constexpr std::int32_t kOrchard = 1;
constexpr std::int32_t kGate = 410;
constexpr std::int32_t kSocket = 411;
constexpr std::int32_t kBlock = 412;
constexpr std::int32_t kGateOpen = 1;
constexpr std::int32_t kCarrying = static_cast<std::int32_t>(PlayerState::Carrying);
// Where the route stands to set the block in, facing the socket from below.
constexpr std::int32_t kBelowSocketX = 200;
constexpr std::int32_t kBelowSocketY = 302;

class OrchardTest : public world_test::ScriptedWorldTest {
protected:
    void enterOrchard() {
        ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }));
        m_world->changeArea(0, kOrchard, 240, 616, -1, -1);
        ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }));
        m_world->setState(WORLD_STATE_PLAYING);
    }
    void put(std::int32_t x, std::int32_t y, std::uint8_t facing) {
        Actor& mira = *m_world->player();
        mira.setFixedPosition(fixed_point::fromPixels(x), fixed_point::fromPixels(y));
        mira.setFacing(facing);
        m_world->followObject(&mira, true);
        frame();
    }
};

struct Stand {
    const char* where;
    std::int32_t dx, dy;
};
void PrintTo(const Stand& stand, std::ostream* out) {
    *out << stand.where;
}

class OrchardSocketTest : public OrchardTest, public ::testing::WithParamInterface<Stand> {};

TEST_P(OrchardSocketTest, TheBlockSetInNearTheSocketsMiddleOpensTheGate) {
    enterOrchard();
    Actor* block = m_world->findObject(kBlock);
    Actor* socket = m_world->findObject(kSocket);
    Actor* gate = m_world->findObject(kGate);
    ASSERT_TRUE(block != nullptr && socket != nullptr && gate != nullptr);
    // Lifted from its right side.
    put(fixed_point::wholePixels(block->x()) + 12, fixed_point::wholePixels(block->y()), FACING_LEFT);
    press();
    ASSERT_TRUE(framesUntil([&] { return m_world->player()->state() == kCarrying; }, 20));

    put(kBelowSocketX + GetParam().dx, kBelowSocketY + GetParam().dy, FACING_UP);
    frame();
    press();
    EXPECT_TRUE(framesUntil([&] { return socket->state() == ACTOR_STATE_ACTIVE; }, 40));
    EXPECT_TRUE(framesUntil([&] { return gate->state() == kGateOpen; }, 20));
}

INSTANTIATE_TEST_SUITE_P(Stands, OrchardSocketTest,
                         ::testing::Values(Stand{"WhereTheRouteStands", 0, 0}, Stand{"SixPixelsLeft", -6, 0},
                                           Stand{"SixPixelsRight", 6, 0}, Stand{"TenPixelsLower", 0, 10}),
                         [](const ::testing::TestParamInfo<Stand>& info) {
                             return std::string(info.param.where);
                         });

}  // namespace
