// The tower's top as packed, run through the world with fixed frames: the Warden's crown hovers
// over the spring and must go where the Warden goes, up into phase two and along its chase, while
// Mira still stops at the dam's foot; once the Warden falls no stone can fell her before the
// ending.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "game/actors/actor.h"
#include "game/actors/boss/boss_state.h"
#include "game/actors/fixed_point.h"
#include "game/scripts/script_runner.h"
#include "game/scripts/scripted_world_fixture.h"

namespace {

using fixed_point::fromPixels;
using fixed_point::wholePixels;

constexpr std::int32_t kArrival = 1;
constexpr std::int32_t kWardenFalls = 2;
constexpr std::int32_t kWarden = 500;
constexpr std::int32_t kCrown = 501;
constexpr std::int32_t kFallingStone = 510;
// Off the trigger at the head of the stairs, so that no dialogue holds her.
constexpr std::int32_t kMiraX = 40;
constexpr std::int32_t kMiraY = 250;
// The dam's foot: the first row of the floor below it.
constexpr std::int32_t kDamFootY = 128;
constexpr std::int32_t kSpringTopY = 64;

class TowerTopTest : public world_test::ScriptedWorldTest {
protected:
    void SetUp() override {
        ScriptedWorldTest::SetUp();
        m_world->changeArea(3, 5, kMiraX, kMiraY, 120, 160);
        ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }));
        m_world->setState(WORLD_STATE_PLAYING);
        frame();
        m_warden = m_world->findObject(kWarden);
        m_crown = m_world->findObject(kCrown);
        ASSERT_NE(m_warden, nullptr);
        ASSERT_NE(m_crown, nullptr);
    }
    std::pair<std::int32_t, std::int32_t> crownOffset() const {
        return {wholePixels(m_crown->x()) - wholePixels(m_warden->x()),
                wholePixels(m_crown->y()) - wholePixels(m_warden->y())};
    }
    BossState wardenState() const { return static_cast<BossState>(m_warden->state()); }

    Actor* m_warden = nullptr;
    Actor* m_crown = nullptr;
};

TEST_F(TowerTopTest, TheCrownStaysOverTheWardenAsItRisesAndChases) {
    const auto above = crownOffset();
    EXPECT_LT(above.second, 0) << "placed above it";

    const std::int32_t startY = wholePixels(m_warden->y());
    m_warden->setState(static_cast<std::int32_t>(BossState::PhaseChange));
    ASSERT_TRUE(framesUntil([&] { return wardenState() == BossState::Hovering; }, 50));
    EXPECT_LE(wholePixels(m_warden->y()), startY - 25) << "it rose";
    EXPECT_EQ(crownOffset(), above) << "and its crown with it, over the spring";

    m_warden->setState(static_cast<std::int32_t>(BossState::Chasing));
    ASSERT_TRUE(framesUntil(
        [&] { return wholePixels(m_warden->x()) == wholePixels(m_world->player()->x()); }, 100));
    EXPECT_EQ(crownOffset().first, 0) << "the crown went along the dam with it";
}

TEST_F(TowerTopTest, MiraStopsAtTheDamsFootButWalksUpBesideTheSpring) {
    Actor* mira = m_world->player();
    ASSERT_NE(mira, nullptr);
    // (x, the highest y she may reach): below the dam, and the floor beside the spring.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{100, kDamFootY}, {140, kDamFootY}, {60, kSpringTopY}};
    for (const auto& [x, top] : cases) {
        mira->setFixedPosition(fromPixels(x), fromPixels(200));
        frame();
        for (int step = 0; step < 160; ++step) mira->move(0, -fromPixels(1));
        EXPECT_GE(wholePixels(mira->y()), top) << "at x " << x;
        EXPECT_LE(wholePixels(mira->y()), top + 8) << "at x " << x;
    }
}

// A stone that struck her on her last heart while the Warden fades would end the game there and
// then, a game over in place of the ending.
TEST_F(TowerTopTest, TheStonesStopOnceTheWardenFalls) {
    m_world->triggerScript(kArrival);
    while (framesUntil([&] { return m_world->dialogueOpen(); }, 5)) pageThroughDialogue();
    Actor* stone = m_world->findObject(kFallingStone);
    ASSERT_NE(stone, nullptr);
    ASSERT_TRUE(framesUntil([&] { return stone->isEnabled(); }));
    // Once the arrival's round is over, the fall is watched for.
    const ScriptRunner& scripts = m_world->scripts();
    const auto& watch = scripts.states[static_cast<std::size_t>(scripts.findById(kWardenFalls))];
    ASSERT_TRUE(framesUntil([&] { return watch.active; }));

    m_warden->setState(static_cast<std::int32_t>(BossState::Dying));
    ASSERT_TRUE(framesUntil([&] { return !stone->isEnabled(); }, 5));
    bool stoneFell = false;
    ASSERT_TRUE(framesUntil(
        [&] {
            stoneFell = stoneFell || stone->isEnabled();
            return m_world->state() == WORLD_STATE_TICKER;
        },
        400));
    EXPECT_FALSE(stoneFell) << "no stone falls while the Warden fades";
}

}  // namespace
