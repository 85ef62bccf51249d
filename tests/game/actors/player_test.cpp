// The player driven through the world a fixed frame at a time: walking and facing, the view's
// edge and a lift's hold, the attack's 500 ms, the weapon key, the cheats, hurts and their
// blinking, death, pits, sliding, the ride's dash, passages and gates. Where an actor of its own
// (a hazard, a snap zone, a passage, a gate) acts on the player, the test does what it will do.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "game/actors/player_fixture.h"
#include "game/scripts/opcodes.h"
#include "game/scripts/script_runner.h"
#include "game/sprites/anim_player.h"

namespace player_test {
namespace {

using fixed_point::fromPixels;

struct WalkCase {
    std::uint32_t action;
    std::uint8_t facing;
    std::int32_t dx;
    std::int32_t dy;
};

TEST_F(PlayerTest, AHeldDirectionTurnsThenWalksByTheSpeedAndLettingGoStands) {
    constexpr WalkCase cases[] = {{ACTION_HOLD_LEFT, FACING_LEFT, -6, 0},
                                  {ACTION_HOLD_RIGHT, FACING_RIGHT, 6, 0},
                                  {ACTION_HOLD_UP, FACING_UP, 0, -6},
                                  {ACTION_HOLD_DOWN, FACING_DOWN, 0, 6}};
    play();
    for (const WalkCase& c : cases) {
        player().setPosition(kPlayerX, kPlayerY);
        frame({c.action});
        EXPECT_EQ(player().state(), stateOf(PlayerState::Walking));
        EXPECT_EQ(player().facing(), c.facing);
        EXPECT_EQ(px(), kPlayerX) << "the first frame turns";
        EXPECT_EQ(py(), kPlayerY);
        frame({c.action});
        EXPECT_EQ(px(), kPlayerX + c.dx);
        EXPECT_EQ(py(), kPlayerY + c.dy);
        frame();
        EXPECT_EQ(player().state(), stateOf(PlayerState::Standing));
    }
    // Left wins over up, and right over down.
    frame({ACTION_HOLD_UP, ACTION_HOLD_LEFT});
    EXPECT_EQ(player().facing(), FACING_LEFT);
    frame({ACTION_HOLD_DOWN, ACTION_HOLD_RIGHT});
    EXPECT_EQ(player().facing(), FACING_RIGHT);
}

TEST_F(PlayerTest, TheMovementLockOnlyTurnsAndALiftsHomeRectangleHoldsTheWalk) {
    play();
    player().player().movementLock = true;
    frames(2, {ACTION_HOLD_LEFT});
    EXPECT_EQ(player().facing(), FACING_LEFT);
    EXPECT_EQ(player().state(), stateOf(PlayerState::Standing));
    EXPECT_EQ(px(), kPlayerX);
    player().player().movementLock = false;
    // A lift makes its hurt box the player's home rectangle.
    player().home().rect = {kPlayerX - 8, kPlayerY - 20, 16, 24, ACTOR_BOX_HURT, 0};
    frames(6, {ACTION_HOLD_RIGHT});
    EXPECT_EQ(px(), kPlayerX + 8);
}

TEST_F(PlayerTest, WalkingStopsShortOfTheViewsEdge) {
    play();
    frames(30, {ACTION_HOLD_LEFT});
    // The camera stands at the area's left edge: x - speed must stay above half the footprint.
    EXPECT_EQ(m_world->cameraX(), 0);
    EXPECT_EQ(px(), 8);
    // At the area's foot (640) the camera stands still: y + speed must stay below 640 - 3.
    frames(100, {ACTION_HOLD_DOWN});
    EXPECT_EQ(m_world->cameraY() + m_world->viewHeight(), area_test::kAreaHeight);
    EXPECT_EQ(py(), 636);
}

TEST_F(PlayerTest, AnAttackNeeds500MsSinceTheLastShot) {
    play();
    Actor& p = player();
    p.player().abilities[0] = 1;
    // The attack pose's frame that throws the shot has a hit box.
    p.boxes().fixed = true;
    p.boxes().hit = {px(), py() - 8, 8, 8, ACTOR_BOX_HIT, 0};
    frame({ACTION_FIRE});
    ASSERT_EQ(p.state(), stateOf(PlayerState::Attacking));
    frame();
    EXPECT_EQ(p.timer(), 0) << "the shot restarts the timer";
    while (p.timer() < 240) frame();
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing)) << "the pose has ended";
    frame({ACTION_FIRE});
    EXPECT_EQ(p.timer(), 300);
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing)) << "300 ms after the shot";
    while (p.timer() < 440) frame();
    frame({ACTION_FIRE});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Attacking)) << "at 500 ms";
}

TEST_F(PlayerTest, NoAttackWithoutTheFirstWeaponNorWhileABoxGuardsTheAction) {
    play();
    Actor& p = player();
    frame({ACTION_FIRE});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing)) << "weapon 0 not owned";
    p.player().abilities[0] = 1;
    m_world->setActionGuard(1);
    frame({ACTION_SELECT});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing)) << "the press closed a box";
    EXPECT_EQ(m_world->actionGuard(), 0);
    frame({ACTION_SELECT});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Attacking));
}

TEST_F(PlayerTest, TheActionStartsTheKeyZonesScriptInsteadOfAnAttack) {
    pack::ScriptRecord offered;
    offered.id = 4;
    offered.commands = {{OP_SET_VAR_A, {7}, std::nullopt}};
    addScripts({offered});
    play();
    Actor& p = player();
    p.player().abilities[0] = 1;
    // A key zone offers its script.
    p.setScriptId(4);
    frame({ACTION_FIRE});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing)) << "fire waits while a script is offered";
    EXPECT_EQ(m_world->scripts().varA, 0);
    frame({ACTION_SELECT});
    EXPECT_EQ(m_world->scripts().varA, 7);
    EXPECT_EQ(p.scriptId(), -1);
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing));
}

struct WeaponCase {
    std::array<std::uint8_t, WEAPON_COUNT> owned;
    std::int32_t from;
    std::int32_t selected;
};

TEST_F(PlayerTest, TheWeaponKeyStepsToTheNextWeaponOrBackToTheFirst) {
    constexpr WeaponCase cases[] = {{{1, 0, 1, 0}, 0, 0},
                                    {{1, 1, 0, 0}, 0, 1},
                                    {{1, 1, 1, 1}, 3, 0},
                                    {{1, 0, 0, 1}, 2, 3},
                                    {{1, 1, 1, 0}, 2, 0}};
    play();
    for (const WeaponCase& c : cases) {
        player().player().abilities = c.owned;
        player().setKind(c.from);
        frame({ACTION_KEY0});
        EXPECT_EQ(player().kind(), c.selected) << "from " << c.from;
    }
    // The touch controls' choice, when owned.
    getDeviceOptions()->m_touchscreenEnabled = true;
    player().player().abilities = {1, 0, 1, 0};
    m_world->hud().touchWeapon = 2;
    frame();
    EXPECT_EQ(player().kind(), 2);
    m_world->hud().touchWeapon = 1;
    frame();
    EXPECT_EQ(player().kind(), 0);
}

TEST_F(PlayerTest, TheCheatKeysSwitchOnlyWithTheCheatsEnabled) {
    play({}, {{8, 7, COLLISION_WALL}});
    Actor& p = player();
    p.player().abilities = {1, 0, 1, 0};
    p.setHealth(2);
    frame({ACTION_STAR, ACTION_KEY7, ACTION_KEY9});
    EXPECT_FALSE(m_world->debugShowBoxes());
    EXPECT_FALSE(m_world->debugFreeze());
    EXPECT_EQ(p.player().abilities, (std::array<std::uint8_t, WEAPON_COUNT>{1, 0, 1, 0}));
    EXPECT_EQ(p.health(), 2);

    getDeviceOptions()->m_cheatsEnabled = true;
    frame({ACTION_STAR});
    EXPECT_TRUE(m_world->debugShowBoxes());
    frame({ACTION_KEY7});
    EXPECT_EQ(p.player().abilities, (std::array<std::uint8_t, WEAPON_COUNT>{1, 1, 1, 1}));
    p.setKind(3);
    frame({ACTION_KEY7});
    EXPECT_EQ(p.player().abilities, (std::array<std::uint8_t, WEAPON_COUNT>{1, 0, 1, 0}));
    EXPECT_EQ(p.kind(), 0);

    // Frozen, the player moves at twice its speed through the wall at column 8.
    frame({ACTION_KEY9});
    EXPECT_TRUE(m_world->debugFreeze());
    EXPECT_EQ(p.health(), kHealth);
    frames(5, {ACTION_HOLD_RIGHT});
    EXPECT_EQ(px(), kPlayerX + 5 * 12);
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing));
    frame({ACTION_KEY9});
    EXPECT_FALSE(m_world->debugFreeze());
}

TEST_F(PlayerTest, AHurtBlinksTwoSecondsInWhichNothingHurtsAgain) {
    // A hazard under the player hurts it whenever it touches it.
    play({area_test::actor(ACTOR_HAZARD, kPlayerX, kPlayerY, 30, {-4, -12, 8, 8})});
    Actor& p = player();
    frame();
    EXPECT_EQ(p.health(), kHealth - 1);
    while (p.state() == ACTOR_STATE_HURT) frame();
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing));
    ASSERT_TRUE(p.invulnerability().active);
    bool blinked = false;
    for (std::int32_t ms = 0; ms < 1900; ms += kFrameMs) {
        frame();
        blinked = blinked || p.invulnerability().hidden();
    }
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(p.invulnerability().active);
    EXPECT_EQ(p.health(), kHealth - 1) << "the second touch finds the player invulnerable";
    frames(3);
    EXPECT_EQ(p.health(), kHealth - 2) << "after 2000 ms";
}

TEST_F(PlayerTest, AGrabCostsOneHealthWhenItLetsGoAndTheLastOneKills) {
    play();
    Actor& p = player();
    // A grabbing enemy puts the player in its caught state.
    p.setState(stateOf(PlayerState::Caught));
    EXPECT_EQ(p.health(), kHealth) << "the grab costs nothing yet";
    playOut(PlayerState::Caught);
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing));
    EXPECT_EQ(p.health(), kHealth - 1);
    EXPECT_TRUE(p.invulnerability().active);
    p.invulnerability() = Invulnerability{};
    p.setHealth(1);
    p.setState(stateOf(PlayerState::Caught));
    playOut(PlayerState::Caught);
    EXPECT_EQ(p.state(), stateOf(PlayerState::Dying));
}

TEST_F(PlayerTest, DyingEndsTheGame) {
    play();
    player().setHealth(1);
    player().setState(ACTOR_STATE_HURT);
    EXPECT_EQ(player().state(), stateOf(PlayerState::Dying));
    for (std::int32_t i = 0; i < 60 && m_world->state() == WORLD_STATE_PLAYING; ++i) frame();
    EXPECT_EQ(m_world->state(), WORLD_STATE_GAME_OVER);
    EXPECT_EQ(player().state(), stateOf(PlayerState::Standing));
}

struct PitCase {
    std::uint8_t facing;
    std::int16_t health;
    bool slideBeside;
    std::int32_t state;
    std::int32_t x;
    std::int32_t y;
};

TEST_F(PlayerTest, APitCostsOneHealthAndPutsThePlayerBesideIt) {
    // The pit's zone is 184..216 each way; a player comes back on the side it came from.
    constexpr std::int32_t kSavedX = 60;
    constexpr std::int32_t kSavedY = 70;
    constexpr PitCase cases[] = {
        {FACING_UP, 2, false, stateOf(PlayerState::Reappearing), 200, 226},
        {FACING_DOWN, 2, false, stateOf(PlayerState::Reappearing), 200, 179},
        {FACING_LEFT, 2, false, stateOf(PlayerState::Reappearing), 226, 200},
        {FACING_RIGHT, 2, false, stateOf(PlayerState::Reappearing), 174, 200},
        {FACING_RIGHT, 2, true, stateOf(PlayerState::Reappearing), kSavedX, kSavedY},
        {FACING_RIGHT, 1, false, stateOf(PlayerState::Dying), 200, 200},
    };
    for (const PitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << int{c.facing} << " health " << c.health);
        // Column 10 row 12 holds the point right of the pit's left side.
        if (c.slideBeside) {
            play({area_test::actor(ACTOR_SNAP_ZONE, 200, 200, 40, {-16, -16, 32, 32})},
                 {{10, 12, COLLISION_SLIDE}});
        } else {
            play({area_test::actor(ACTOR_SNAP_ZONE, 200, 200, 40, {-16, -16, 32, 32})});
        }
        Actor& p = player();
        p.setPosition(200, 200);
        p.setFacing(c.facing);
        p.setHealth(c.health);
        p.player().savedX = fromPixels(kSavedX);
        p.player().savedY = fromPixels(kSavedY);
        // The snap zone sees the player step into the pit.
        p.player().snapZoneSlot = slotOf(40);
        p.setState(stateOf(PlayerState::Falling));
        playOut(PlayerState::Falling);
        EXPECT_EQ(p.health(), c.health - 1);
        EXPECT_EQ(p.state(), c.state);
        EXPECT_EQ(px(), c.x);
        EXPECT_EQ(py(), c.y);
        if (c.state == stateOf(PlayerState::Dying)) {
            EXPECT_TRUE(p.neverOnScreen());
            frame();
            EXPECT_EQ(m_world->state(), WORLD_STATE_GAME_OVER);
        } else {
            playOut(PlayerState::Reappearing);
            EXPECT_EQ(p.state(), stateOf(PlayerState::Standing));
        }
    }
}

TEST_F(PlayerTest, SlideFloorCarriesThePlayerOnUntilItEndsOrAWallStopsIt) {
    struct SlideCase {
        bool wallAfter;
        std::int32_t x;
    };
    // Slide floor in columns 7 to 9 of the player's row (x 112 to 159).
    for (const SlideCase& c : {SlideCase{false, 164}, SlideCase{true, 152}}) {
        if (c.wallAfter) {
            play({}, {{7, 7, COLLISION_SLIDE},
                      {8, 7, COLLISION_SLIDE},
                      {9, 7, COLLISION_SLIDE},
                      {10, 7, COLLISION_WALL}});
        } else {
            play({}, {{7, 7, COLLISION_SLIDE}, {8, 7, COLLISION_SLIDE}, {9, 7, COLLISION_SLIDE}});
        }
        frames(3, {ACTION_HOLD_RIGHT});
        EXPECT_EQ(px(), 116);
        frame();
        EXPECT_EQ(player().state(), stateOf(PlayerState::Sliding));
        EXPECT_EQ(player().player().savedX, fromPixels(116));
        frames(5);
        EXPECT_EQ(px(), c.x) << "wall " << c.wallAfter;
        EXPECT_EQ(player().state(), stateOf(PlayerState::Standing));
    }
}

// Against a wall on slide floor the player could never move again: the slide ends there too.
TEST_F(PlayerTest, ASlideWithABlockThatAWallStopsEndsCarrying) {
    play({}, {{6, 7, COLLISION_SLIDE}, {7, 7, COLLISION_SLIDE}, {8, 7, COLLISION_WALL}});
    player().setFacing(FACING_RIGHT);
    player().setState(stateOf(PlayerState::CarrySliding));
    frame();
    EXPECT_EQ(px(), kPlayerX + 12);
    EXPECT_EQ(player().state(), stateOf(PlayerState::CarrySliding));
    frame();
    EXPECT_EQ(px(), kPlayerX + 12);
    EXPECT_EQ(player().state(), stateOf(PlayerState::Carrying));
}

TEST_F(PlayerTest, RidingADoublePressDashes84PixelsAndStands) {
    play({}, {}, true);
    Actor& p = player();
    ASSERT_TRUE(p.player().ride);
    ASSERT_EQ(p.player().dashSpeed, kDashSpeed);
    frame({ACTION_PRESS_RIGHT});
    frame();
    frame({ACTION_PRESS_RIGHT});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Carrying)) << "dashing right";
    for (std::int32_t i = 0; i < 7; ++i) {
        EXPECT_NE(p.state(), stateOf(PlayerState::Standing)) << i;
        frame();
    }
    EXPECT_EQ(px(), kPlayerX + 84);
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing));
    EXPECT_EQ(p.travelled(), 0);
    // A single press, or two too far apart, does not dash.
    frame({ACTION_PRESS_LEFT});
    frames(9);
    frame({ACTION_PRESS_LEFT});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing));
}

TEST_F(PlayerTest, RidingFireHoldsTheFirePoseAndThePowerShootsByItself) {
    play({}, {}, true);
    Actor& p = player();
    // Fire held throughout: the pose starts, then holds.
    frame({ACTION_FIRE});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Passage)) << "the pose starts";
    for (std::int32_t i = 0; i < 10 && p.state() == stateOf(PlayerState::Passage); ++i) frame({ACTION_FIRE});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Attacking));
    frames(3, {ACTION_FIRE});
    EXPECT_EQ(p.state(), stateOf(PlayerState::Attacking)) << "held while fire is";
    frame();
    EXPECT_EQ(p.state(), stateOf(PlayerState::Lifting)) << "the pose ends";
    for (std::int32_t i = 0; i < 10 && p.state() == stateOf(PlayerState::Lifting); ++i) frame();
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing));

    EXPECT_EQ(p.timer(), 500);
    p.player().power = true;
    frame();
    EXPECT_EQ(p.timer(), 0);
    frames(8);
    EXPECT_EQ(p.timer(), 480);
    frame();
    EXPECT_EQ(p.timer(), 0) << "the next shot once 500 ms have passed";
    // Not while blinking.
    p.invulnerability().active = true;
    frames(9);
    EXPECT_EQ(p.timer(), 540);
}

TEST_F(PlayerTest, APassageScrollsTheViewThenLeavesThePlayerAtItsFarSide) {
    play();
    Actor& p = player();
    // What a passage does: the player stands on it, walks through, the camera stops following.
    p.setFacing(FACING_RIGHT);
    p.player().movementLock = true;
    p.home().rect = {0, 0, 300, 300, ACTOR_BOX_HURT, 0};
    p.boxes().fixed = true;
    p.boxes().hit = {150, 100, 8, 8, ACTOR_BOX_HIT, 0};
    p.setState(stateOf(PlayerState::Passage));
    m_world->followObject(nullptr, true);
    // A walk-through pose of 600 ms.
    p.animation()->setAnimation(12, 0, 0);
    const std::int32_t startX = m_world->camera().targetX();
    frame();
    // 60 ms at 52.8 pixels per 700 ms.
    EXPECT_EQ(m_world->camera().targetX(), startX + 4);
    EXPECT_EQ(p.state(), stateOf(PlayerState::Passage));
    for (std::int32_t i = 0; i < 12 && p.state() == stateOf(PlayerState::Passage); ++i) frame();
    EXPECT_EQ(p.state(), stateOf(PlayerState::Standing));
    EXPECT_EQ(px(), 150) << "the hit box's left edge";
    EXPECT_FALSE(p.player().movementLock);
    EXPECT_FALSE(p.home().rect.present());
    EXPECT_EQ(m_world->camera().followed(), &p);
}

struct GateCase {
    std::array<std::uint8_t, 2> gateSides;
    std::array<std::uint8_t, 2> playerSides;
    std::int32_t gateState;
    bool firstCompanionShown;
    bool secondCompanionShown;
    std::int32_t playerState;
};

TEST_F(PlayerTest, TheActionOpensTheGateSideThePlayerStandsAt) {
    constexpr std::int32_t kOpenOneSide = 7;
    constexpr std::int32_t kOpen = 8;
    constexpr GateCase cases[] = {
        {{1, 0}, {1, 0}, kOpen, false, true, stateOf(PlayerState::Standing)},
        {{1, 1}, {1, 0}, kOpenOneSide, false, true, stateOf(PlayerState::Standing)},
        // The first side still shut: the player waits with the gate.
        {{1, 1}, {0, 1}, kOpenOneSide, true, false, stateOf(PlayerState::OpeningGate)},
    };
    for (const GateCase& c : cases) {
        play({area_test::actor(ACTOR_INERT, 200, 200, 50, {}),
              area_test::actor(ACTOR_INERT, 220, 200, 51, {}),
              area_test::actor(ACTOR_INERT, 240, 200, 52, {})});
        // What the waiting gate does: its sides, the player's flags and its slot.
        Actor& gate = *actorWithId(50);
        gate.setStateValue(5);
        gate.enemy().sideFlags = c.gateSides;
        player().enemy().sideFlags = c.playerSides;
        player().player().gateSlot = slotOf(50);
        frame({ACTION_SELECT});
        EXPECT_EQ(player().state(), stateOf(PlayerState::OpeningGate));
        playOut(PlayerState::OpeningGate);
        EXPECT_EQ(gate.state(), c.gateState);
        EXPECT_EQ(actorWithId(51)->isEnabled(), c.firstCompanionShown);
        EXPECT_EQ(actorWithId(52)->isEnabled(), c.secondCompanionShown);
        EXPECT_EQ(player().state(), c.playerState);
        EXPECT_EQ(player().enemy().sideFlags, (std::array<std::uint8_t, 2>{0, 0}));
    }
    // A gate slot that names no actor, past the area's actors or none at all, leaves nothing to
    // wait for.
    for (const std::int32_t slot : {400, NO_SLOT}) {
        player().enemy().sideFlags = {1, 0};
        player().player().gateSlot = slot;
        frame({ACTION_SELECT});
        playOut(PlayerState::OpeningGate);
        EXPECT_EQ(player().state(), stateOf(PlayerState::Standing)) << slot;
        EXPECT_EQ(player().player().gateSlot, NO_SLOT);
    }
}

}  // namespace
}  // namespace player_test
