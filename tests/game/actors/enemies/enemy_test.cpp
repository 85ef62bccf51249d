// The enemies in a world on the program itself: areas written with the packer's area writer, the
// player at (104, 120) and enemies drawn with the player's own frames (the attacking frames reach
// out with a hit box, every frame has a hurt box), played a fixed frame at a time over the seeded
// random service.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/runtime/core_services.h"
#include "game/actors/actor.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_fixture.h"
#include "game/actors/player_state.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"
#include "ui/bindings.h"

namespace enemy_test {
namespace {

using player_test::kPlayerX;
using player_test::kPlayerY;
using player_test::stateOf;

constexpr std::uint32_t kSeed = 16;
constexpr std::int32_t kPixel = fixed_point::ONE_PIXEL;
constexpr std::int16_t kEnemyId = 60;

// Speeds are given in 24/100 pixel per update: these make whole pixels.
constexpr std::int16_t k6Pixels = 25;
constexpr std::int16_t k12Pixels = 50;
constexpr std::int16_t k24Pixels = 100;

std::int32_t xOf(const Actor& actor) {
    return fixed_point::wholePixels(actor.x());
}
std::int32_t yOf(const Actor& actor) {
    return fixed_point::wholePixels(actor.y());
}
template <typename State>
constexpr std::int32_t value(State state) {
    return static_cast<std::int32_t>(state);
}

pack::AreaObject enemy(std::int16_t subtype, std::int16_t x, std::int16_t y, std::vector<std::int16_t> params,
                       std::int16_t facing = FACING_LEFT, std::int16_t id = kEnemyId,
                       std::int8_t animation = 0) {
    pack::AreaObject object = area_test::actor(ACTOR_ENEMY, x, y, id, std::move(params), animation);
    object.subtype = subtype;
    object.facing = facing;
    return object;
}

// Each subtype's values, with a home rectangle and zones wide enough to hold the player where
// the tests put it; the charger's charge is 12 pixels a step for 24.
std::vector<std::int16_t> chargerParams(std::int16_t chargeDistance = k24Pixels) {
    return {k6Pixels, 3, -150, -30, 200, 60, 0, 0, 240, 30, k12Pixels, chargeDistance};
}
std::vector<std::int16_t> popUpParams(std::int16_t period, std::int16_t mode) {
    return {period, 2, 300, 0, 0, 100, 100, 5000, mode};
}
std::vector<std::int16_t> wandererParams(std::int16_t sight, std::int16_t grab, std::int16_t near) {
    return {k6Pixels, 2, -150, -100, 300, 200, 0, 0, sight, sight, 0, 0, grab, grab, 0, 0, near, near};
}
std::vector<std::int16_t> grabberParams(std::int16_t grab, std::int16_t patrolX = -1,
                                        std::int16_t patrolY = -1) {
    std::vector<std::int16_t> params = {k6Pixels, 2, -100, -100, 200, 200, 0, 0, 200, 200, 0, 0, grab, grab};
    if (patrolX >= 0) {
        params.push_back(patrolX);
        params.push_back(patrolY);
    }
    return params;
}

class EnemyTest : public player_test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        getRandomService()->seed(kSeed);
    }

    Actor& foe(std::int32_t id = kEnemyId) { return *actorWithId(id); }

    // Frames until the actor is in the state; false when it is not within the frames.
    bool playUntil(const Actor& actor, std::int32_t state, std::int32_t frames = 60) {
        for (std::int32_t i = 0; i < frames && actor.state() != state; ++i) frame();
        return actor.state() == state;
    }

    // The states the actor passes through over the frames, each once in a row.
    std::vector<std::int32_t> statesOver(const Actor& actor, std::int32_t frames) {
        std::vector<std::int32_t> seen = {actor.state()};
        for (std::int32_t i = 0; i < frames; ++i) {
            frame();
            if (actor.state() != seen.back()) seen.push_back(actor.state());
        }
        return seen;
    }
};

TEST_F(EnemyTest, EachSubtypeReadsItsValues) {
    struct Case {
        const char* what;
        pack::AreaObject object;
        std::function<void(const Actor&)> check;
    };
    const auto box = [](const ActorBox& b, std::array<std::int32_t, 4> rect) {
        EXPECT_EQ((std::array<std::int32_t, 4>{b.x, b.y, b.width, b.height}), rect);
        EXPECT_TRUE(b.present());
    };
    const Case cases[] = {
        {"charger", enemy(ENEMY_CHARGER, 200, 100, chargerParams()),
         [&](const Actor& a) {
             EXPECT_EQ(a.speed(), 6 * kPixel);
             EXPECT_EQ(a.health(), 3);
             box(a.home().rect, {50, 70, 200, 60});
             EXPECT_EQ(a.home().x, 200 * kPixel) << "home is where it stands";
             EXPECT_EQ(a.zone1().count, 2);
             EXPECT_EQ(a.zone1().boxes[1].width, 30) << "the second box is the first turned";
             EXPECT_EQ(a.enemy().chargeSpeed, 12 * kPixel);
             EXPECT_EQ(a.enemy().chargeDistance, 24 * kPixel);
         }},
        {"pop-up with a period", enemy(ENEMY_POP_UP, 200, 100, popUpParams(1, 1)),
         [](const Actor& a) {
             EXPECT_EQ(a.state(), value(PopUpState::Hidden)) << "hidden at once";
             EXPECT_EQ(a.enemy().timer2Limit, 300);
             EXPECT_EQ(a.timerLimit(), 5000);
             EXPECT_EQ(a.enemy().mode, 1);
             EXPECT_EQ(a.kind(), 0) << "its shot";
             EXPECT_FALSE(a.home().rect.present());
         }},
        {"pop-up without", enemy(ENEMY_POP_UP, 200, 100, popUpParams(0, 0)),
         [](const Actor& a) { EXPECT_EQ(a.state(), value(PopUpState::Up)); }},
        {"dropper", enemy(ENEMY_DROPPER, 200, -40, {k6Pixels, 1, k24Pixels}),
         [](const Actor& a) {
             EXPECT_EQ(a.state(), value(DropperState::Falling)) << "the start state as stored";
             EXPECT_EQ(a.animation()->animation(), 0) << "which keeps the animation it was placed with";
             EXPECT_EQ(a.enemy().triggerDistance, 24 * kPixel);
         }},
        {"wanderer", enemy(ENEMY_WANDERER, 200, 100, wandererParams(40, 20, 60)),
         [&](const Actor& a) {
             EXPECT_EQ(a.kind(), PROJECTILE_LOBBED);
             box(a.home().rect, {50, 0, 300, 200});
             EXPECT_EQ(a.zone3().boxes[0].width, 60);
             EXPECT_EQ(a.zone2().count, 2);
         }},
        {"grabber", enemy(ENEMY_GRABBER, 200, 100, grabberParams(20)),
         [](const Actor& a) {
             EXPECT_EQ(a.zone1().count, 1);
             EXPECT_EQ(a.zone2().count, 2);
             EXPECT_EQ(a.enemy().patrolDistance, (std::array<std::int32_t, 2>{0, 0}));
         }},
        {"patrolling grabber", enemy(ENEMY_GRABBER_ALT, 200, 100, grabberParams(20, k12Pixels, k24Pixels)),
         [](const Actor& a) {
             EXPECT_EQ(a.enemy().patrolDistance, (std::array<std::int32_t, 2>{12 * kPixel, 24 * kPixel}));
         }},
        {"gate", enemy(ENEMY_GATE, 200, 100, {100, 7, 300, 400, 0,  0,  8,  8, 0,  0,
                                              9,   9, -30, 0,   20, 20, 30, 0, 20, 20}),
         [&](const Actor& a) {
             EXPECT_EQ(a.enemy().sideFlags, (std::array<std::uint8_t, 2>{1, 1})) << "both sides shut";
             EXPECT_EQ(a.enemy().timerLimits, (std::array<std::int32_t, 2>{300, 400}));
             EXPECT_EQ(a.enemy().gateBytes[0], 7);
             box(a.enemy().sideZones[0], {170, 100, 20, 20});
             box(a.enemy().sideZones[1], {230, 100, 20, 20});
             EXPECT_EQ(a.zone3().count, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play({c.object});
        c.check(foe());
    }
}

// A charger that sees the player gathers itself, then charges by its charge speed until it has
// gone its charge distance, is blocked, or runs into the player; then it recovers and rests.
TEST_F(EnemyTest, AChargerChargesItsDistanceOrIntoThePlayer) {
    struct Case {
        const char* what;
        std::int16_t x;
        std::int16_t chargeDistance;
        std::int32_t endX;
        std::int16_t playerHealth;
    };
    const Case cases[] = {
        {"its whole distance", 200, k24Pixels, 176, 5},
        {"a distance of 0: one step", 200, 0, 188, 5},
        {"into the player", 130, k24Pixels, 118, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play({enemy(ENEMY_CHARGER, c.x, kPlayerY, chargerParams(c.chargeDistance))});
        Actor& charger = foe();
        frame();
        EXPECT_EQ(charger.state(), value(ChargerState::Preparing));
        EXPECT_EQ(charger.facing(), FACING_LEFT) << "toward the player";
        ASSERT_TRUE(playUntil(charger, value(ChargerState::Charging)));
        EXPECT_FALSE(charger.home().rect.present()) << "lifted for the charge";
        ASSERT_TRUE(playUntil(charger, value(ChargerState::Recovering)));
        EXPECT_EQ(xOf(charger), c.endX);
        EXPECT_EQ(player().health(), c.playerHealth);
        ASSERT_TRUE(playUntil(charger, value(ChargerState::Idle)));
        EXPECT_EQ(charger.home().rect.x, c.endX - 150) << "the home rectangle goes with it";
        EXPECT_TRUE(charger.enemy().chasing);
        // Having charged, it wanders off in a direction of its own after a while.
        ASSERT_TRUE(playUntil(charger, value(ChargerState::Walking), 20));
    }
}

// A tracked charger waits a random while, then crosses the view with the charge speed, but only
// with another tracked charger on its row that is not crossing itself; a view's width from home
// and off screen, it is home again, and waits afresh for the next crossing.
TEST_F(EnemyTest, ATrackedChargerCrossesWithAnotherOnItsRow) {
    struct Case {
        const char* what;
        std::int16_t partnerY;
        bool crosses;
    };
    const Case cases[] = {{"with a partner on its row", 400, true}, {"alone on its row", 420, false}};
    // Below the view, one left of the player and one right of it: each crosses toward the
    // player's side.
    const std::array<std::int16_t, 2> homeX = {60, 460};
    constexpr std::int32_t kLongestWaitFrames = 10000 / area_test::kFrameMs + 1;
    // Its home rectangle holds it, so it spans the area's width.
    std::vector<std::int16_t> crossing = chargerParams();
    crossing[2] = -480;
    crossing[4] = 960;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play({enemy(ENEMY_CHARGER, homeX[0], 400, crossing),
              enemy(ENEMY_CHARGER, homeX[1], c.partnerY, crossing, FACING_LEFT, kEnemyId + 1)});
        const std::array<Actor*, 2> chargers = {&foe(), &foe(kEnemyId + 1)};
        Challenge& challenge = m_world->challenge();
        for (Actor* charger : chargers) {
            charger->setTracked(true);
            challenge.tracked[static_cast<std::size_t>(challenge.trackedCount++)] = charger;
        }
        const auto crosser = [&]() -> std::int32_t {
            for (std::int32_t i = 0; i < 2; ++i)
                if (chargers[static_cast<std::size_t>(i)]->state() == value(ChargerState::Walking)) return i;
            return -1;
        };
        for (std::int32_t round = 0; round < 2; ++round) {
            std::int32_t frame = 0;
            for (; frame < 2 * kLongestWaitFrames && crosser() < 0; ++frame) this->frame();
            ASSERT_EQ(crosser() >= 0, c.crosses);
            if (!c.crosses) break;
            const std::size_t one = static_cast<std::size_t>(crosser());
            Actor& walker = *chargers[one];
            const Actor& other = *chargers[1 - one];
            EXPECT_EQ(walker.facing(), homeX[one] < kPlayerX ? FACING_RIGHT : FACING_LEFT);
            std::int32_t farthest = 0;
            for (frame = 0; frame < 60 && walker.state() == value(ChargerState::Walking); ++frame) {
                this->frame();
                farthest = std::max<std::int32_t>(farthest, std::abs(xOf(walker) - homeX[one]));
                EXPECT_NE(other.state(), value(ChargerState::Walking)) << "one at a time";
            }
            // The step beyond a view's width from home sends it home in the same update.
            EXPECT_EQ(farthest, 240);
            EXPECT_EQ(walker.state(), value(ChargerState::Idle));
            EXPECT_EQ(xOf(walker), homeX[one]);
        }
    }
}

TEST_F(EnemyTest, APopUpAppearsBitesAndHidesAgain) {
    // Below the player and a little left of it, so that it comes up facing up and its bite reaches.
    play({enemy(ENEMY_POP_UP, 100, 128, popUpParams(1, 0))});
    Actor& popUp = foe();
    // With the player in sight it is coming up from the start.
    const std::vector<std::int32_t> seen = statesOver(popUp, 40);
    const std::vector<std::int32_t> expected = {value(PopUpState::Appearing), value(PopUpState::Attacking),
                                                value(PopUpState::Up),        value(PopUpState::Hiding),
                                                value(PopUpState::Hidden),    value(PopUpState::Appearing)};
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<std::int32_t>(seen.begin(), seen.begin() + 6), expected);
    EXPECT_EQ(player().health(), player_test::kHealth - 1) << "one bite";
}

// A tracked pop-up keeps a beat of its own: hidden past its B limit, it comes up facing down
// with a new random limit, and up it leaves the player it sees alone.
TEST_F(EnemyTest, ATrackedPopUpComesUpOnItsOwnBeat) {
    play({enemy(ENEMY_POP_UP, 100, 128, popUpParams(0, 0))});
    Actor& popUp = foe();
    popUp.setTracked(true);
    popUp.setState(PopUpState::Hidden);
    // Its limit of 300 ms from its values: the sixth update passes it.
    frames(5);
    EXPECT_EQ(popUp.state(), value(PopUpState::Hidden)) << "though the player is in sight";
    frame();
    EXPECT_EQ(popUp.state(), value(PopUpState::Appearing));
    EXPECT_EQ(popUp.facing(), FACING_DOWN);
    EXPECT_GE(popUp.enemy().timer2Limit, 1000);
    EXPECT_LE(popUp.enemy().timer2Limit, 2999);
    ASSERT_TRUE(playUntil(popUp, value(PopUpState::Up)));
    // Longer than an untracked pop-up's A limit (5000 ms) between bites.
    frames(5000 / area_test::kFrameMs + 2);
    EXPECT_EQ(popUp.state(), value(PopUpState::Up));
    EXPECT_EQ(player().health(), player_test::kHealth);
}

// A pop-up that shoots fires on every update its attack frame reaches out, toward the player.
TEST_F(EnemyTest, AShootingPopUpFiresWhileItsFrameReachesOut) {
    play({enemy(ENEMY_POP_UP, 100, 128, popUpParams(1, 1))});
    Actor& popUp = foe();
    ASSERT_TRUE(playUntil(popUp, value(PopUpState::Attacking)));
    std::int32_t fired = 0;
    while (popUp.state() == value(PopUpState::Attacking)) {
        fired = std::max(fired, static_cast<std::int32_t>(std::count_if(
                                    m_world->projectilePool().begin(), m_world->projectilePool().end(),
                                    [](const Actor* shot) { return shot->isEnabled(); })));
        frame();
    }
    EXPECT_GE(fired, 2) << "a shot an update";
    const Actor& shot = *m_world->projectilePool()[0];
    EXPECT_TRUE(shot.isHostile());
    EXPECT_EQ(shot.kind(), 0);
    EXPECT_EQ(shot.facing(), FACING_UP) << "its own facing, toward the player";
    EXPECT_EQ(player().health(), player_test::kHealth - 1) << "a shot reached it; one, as it then blinks";
}

TEST_F(EnemyTest, ADropperFallsOnceNearTheViewAndIsGoneOnceThrough) {
    struct Case {
        const char* what;
        std::int16_t x, y, speed;
        bool power;
        bool enabled;
        std::int32_t state;
        std::int16_t playerHealth;
    };
    const Case cases[] = {
        {"far above the view", 200, -40, k24Pixels, false, true, value(DropperState::Waiting), 5},
        {"through the view", 200, 10, k24Pixels, false, false, value(DropperState::Falling), 5},
        {"onto the player", 100, 10, k6Pixels, false, true, value(DropperState::Falling), 4},
        {"against the player's power", 200, 10, k6Pixels, true, false, value(DropperState::Falling), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Placed with a looping animation whose first frame reaches out.
        play({enemy(ENEMY_DROPPER, c.x, c.y, {c.speed, 0, 0}, FACING_DOWN, kEnemyId, 3)});
        player().player().power = c.power;
        frames(30);
        Actor& dropper = foe();
        EXPECT_EQ(dropper.isEnabled(), c.enabled);
        EXPECT_EQ(dropper.state(), c.state);
        EXPECT_EQ(player().health(), c.playerHealth);
        EXPECT_EQ(dropper.animation()->animation(), 3) << "its own animation all along";
    }
}

TEST_F(EnemyTest, AWandererWandersShootsAndGrabs) {
    // Wandering: from rest it walks off in a random direction, and back to rest.
    play({enemy(ENEMY_WANDERER, 200, 250, wandererParams(10, 10, 10))});
    Actor& wanderer = foe();
    const std::uint8_t facing = wanderer.facing();
    ASSERT_TRUE(playUntil(wanderer, value(WandererState::Walking)));
    EXPECT_NE(wanderer.facing(), facing);
    EXPECT_TRUE(playUntil(wanderer, value(WandererState::Idle), 20));

    // A player in its near zone is shot at, with a lobbed shot that comes down where it stands.
    play({enemy(ENEMY_WANDERER, 180, kPlayerY, wandererParams(10, 10, 200))});
    ASSERT_TRUE(playUntil(foe(), value(WandererState::Shooting)));
    EXPECT_EQ(foe().facing(), FACING_LEFT);
    // The player's frames for this state do not reach out: its attack's do.
    foe().animation()->setAnimation(3 * ACTOR_STATE_ACTIVE + 2, 0, TRANSFORM_FLIP_X);
    const Actor& shot = *m_world->projectilePool()[0];
    // Fired when its timer starts again; the shot, with no frames of its own here, is gone at once,
    // but keeps what it was fired with.
    frame();
    ASSERT_LT(foe().timer(), area_test::kFrameMs);
    ASSERT_TRUE(shot.isHostile());
    EXPECT_EQ(shot.kind(), PROJECTILE_LOBBED);
    EXPECT_EQ(shot.facing(), FACING_LEFT);
    EXPECT_EQ(shot.startDelay(), 0) << "it leaves at once";
    EXPECT_EQ(shot.range(), (foe().boxes().hit.x + foe().boxes().hit.width - kPlayerX) * kPixel)
        << "to the player, along x";

    // In sight it is chased, and within reach grabbed: the player turns to face it and is hurt.
    play({enemy(ENEMY_WANDERER, 150, kPlayerY, wandererParams(200, 30, 0))});
    Actor& grabber = foe();
    ASSERT_TRUE(playUntil(grabber, value(WandererState::Grabbing)));
    EXPECT_LT(xOf(grabber), 150) << "it came closer";
    EXPECT_EQ(player().facing(), FACING_RIGHT);
    ASSERT_TRUE(playUntil(player(), stateOf(PlayerState::Hurt), 10));
    EXPECT_EQ(player().health(), player_test::kHealth - 1);
}

TEST_F(EnemyTest, AHurtWandererCannotBeHurtAgainForTwoSeconds) {
    play({enemy(ENEMY_WANDERER, 200, 250, wandererParams(10, 10, 10))});
    Actor& wanderer = foe();
    wanderer.setState(WandererState::Hurt);
    ASSERT_TRUE(playUntil(wanderer, value(WandererState::Idle)));
    EXPECT_TRUE(wanderer.invulnerability().active);
    EXPECT_EQ(wanderer.health(), 1);
    // What a shot asks before it hits.
    EXPECT_FALSE(player().touches(wanderer));
    frames(2000 / area_test::kFrameMs + 1);
    EXPECT_FALSE(wanderer.invulnerability().active);
    EXPECT_EQ(wanderer.invulnerability().timeMs, 0);
}

// The player's shots take a point at a time; a wanderer then blinks, and the next shot within two
// seconds costs it nothing; the grabbers feel only the second weapon's.
TEST_F(EnemyTest, ThePlayersShotsHurtEnemiesAPointAtATime) {
    struct Case {
        const char* what;
        pack::AreaObject object;
        std::int32_t weapon;
        std::int16_t healthLeft;
    };
    const Case cases[] = {
        {"a wanderer, once", enemy(ENEMY_WANDERER, 150, kPlayerY, wandererParams(4, 4, 4)), 0, 2},
        {"a grabber, never by the first weapon", enemy(ENEMY_GRABBER, 150, kPlayerY, grabberParams(4)), 0, 3},
        {"a grabber, twice by the second", enemy(ENEMY_GRABBER, 150, kPlayerY, grabberParams(4)), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play({c.object});
        Actor& target = foe();
        // Blind to the player, so that it stands and takes the shots.
        target.zone1().clear();
        target.setMaxHealth(3);
        target.setHealth(3);
        player().player().abilities = {1, 1, 1, 1};
        player().setKind(c.weapon);
        player().setFacing(FACING_RIGHT);
        for (std::int32_t shot = 0; shot < 2; ++shot) {
            frame({ACTION_SELECT});
            // The shot's flight, and the weapon ready again.
            frames(10);
        }
        EXPECT_EQ(target.health(), c.healthLeft) << "of 3, after two shots";
    }
}

// A grabber chases a player it sees in its home rectangle and catches one within reach while
// its frame reaches out.
TEST_F(EnemyTest, AGrabberChasesAndCatchesThePlayer) {
    play({enemy(ENEMY_GRABBER, 160, kPlayerY, grabberParams(30))});
    Actor& grabber = foe();
    frame();
    EXPECT_EQ(grabber.state(), value(GrabberState::Walking));
    EXPECT_TRUE(grabber.enemy().chasing);
    ASSERT_TRUE(playUntil(grabber, value(GrabberState::Grabbing)));
    EXPECT_LT(xOf(grabber), 160);
    ASSERT_TRUE(playUntil(player(), stateOf(PlayerState::Caught), 5));
    playOut(PlayerState::Caught);
    EXPECT_EQ(player().health(), player_test::kHealth - 1);
    EXPECT_TRUE(player().invulnerability().active);
    // While the player blinks the grabber's reach does not catch it again.
    frames(20);
    EXPECT_NE(player().state(), stateOf(PlayerState::Caught));
    EXPECT_EQ(player().health(), player_test::kHealth - 1);

    // A grab whose frames do not reach out catches nothing.
    play({enemy(ENEMY_GRABBER, 160, kPlayerY, grabberParams(30))});
    ASSERT_TRUE(playUntil(foe(), value(GrabberState::Grabbing)));
    foe().animation()->setAnimation(0, 0, 0);
    EXPECT_TRUE(playUntil(foe(), value(GrabberState::Walking), 20));
    EXPECT_EQ(player().health(), player_test::kHealth);
    EXPECT_NE(player().state(), stateOf(PlayerState::Caught));
}

// A wall between a grabber and the player it chases turns it aside, and the chase goes on round
// the wall rather than home.
TEST_F(EnemyTest, AGrabberChasesRoundAWallInItsWay) {
    // The wall's cell is just left of the grabber: its first step toward the player is blocked.
    play({enemy(ENEMY_GRABBER, 162, kPlayerY, grabberParams(30))}, {{9, 7, COLLISION_WALL}});
    Actor& grabber = foe();
    ASSERT_TRUE(playUntil(grabber, value(GrabberState::Grabbing), 30));
    EXPECT_LT(xOf(grabber), 144) << "past the wall";
    EXPECT_GT(yOf(grabber), kPlayerY) << "round its lower side";
}

TEST_F(EnemyTest, APatrollingGrabberKeepsToItsDistanceFromHome) {
    struct Case {
        const char* what;
        std::int16_t patrolX, patrolY;
        bool vertical;
    };
    const Case cases[] = {
        {"up and down", 0, k24Pixels, true},
        {"left and right", k24Pixels, 0, false},
        {"up and down first", k12Pixels, k24Pixels, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Far from the player, which it does not see.
        play({enemy(ENEMY_GRABBER_ALT, 200, 250,
                    {k6Pixels, 2, -100, -100, 200, 200, 0, 0, 10, 10, 0, 0, 10, 10, c.patrolX, c.patrolY})});
        Actor& grabber = foe();
        std::int32_t low = 1000;
        std::int32_t high = -1000;
        for (std::int32_t i = 0; i < 40; ++i) {
            frame();
            EXPECT_EQ(grabber.state(), value(GrabberState::Patrolling));
            const std::int32_t along = c.vertical ? yOf(grabber) - 250 : xOf(grabber) - 200;
            EXPECT_EQ(c.vertical ? xOf(grabber) : yOf(grabber), c.vertical ? 200 : 250) << "one axis only";
            low = std::min(low, along);
            high = std::max(high, along);
        }
        // It turns once past the distance, by less than a step.
        EXPECT_EQ(low, -30);
        EXPECT_EQ(high, 30);
        // Its patrol plays the walk's set, which follows the facing.
        EXPECT_EQ(grabber.animation()->animation(),
                  c.vertical ? 3 * 4 + (grabber.facing() == FACING_UP ? 1 : 0) : 3 * 4 + 2);
    }
}

// Tracked enemies belong to the challenge: each defeat counts, and they come back.
TEST_F(EnemyTest, ATrackedEnemyCountsForTheChallengeAndComesBack) {
    struct Case {
        const char* what;
        pack::AreaObject object;
        bool tracked;
        bool comesBack;
        std::int32_t backState;
        bool goesHome;
    };
    const Case cases[] = {
        {"charger", enemy(ENEMY_CHARGER, 200, 250, chargerParams()), true, true, value(ChargerState::Idle),
         true},
        {"pop-up, where it is", enemy(ENEMY_POP_UP, 200, 250, popUpParams(0, 0)), true, true,
         value(PopUpState::Hidden), false},
        {"grabber", enemy(ENEMY_GRABBER, 200, 250, grabberParams(20)), true, true, value(GrabberState::Idle),
         true},
        {"patrolling grabber", enemy(ENEMY_GRABBER_ALT, 200, 250, grabberParams(20, 0, 0)), true, true,
         value(GrabberState::Idle), true},
        {"wanderer", enemy(ENEMY_WANDERER, 200, 250, wandererParams(10, 10, 10)), true, false, 0, false},
        {"untracked charger", enemy(ENEMY_CHARGER, 200, 250, chargerParams()), false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play({c.object});
        Actor& tracked = foe();
        tracked.setTracked(c.tracked);
        const std::int32_t movedX = tracked.x() + 10 * kPixel;
        tracked.setFixedPosition(movedX, tracked.y());
        tracked.setHealth(1);
        tracked.setState(ACTOR_STATE_HURT);
        ASSERT_EQ(tracked.state(), ACTOR_STATE_DYING) << "the last point";
        for (std::int32_t i = 0; i < 40 && tracked.isEnabled() && tracked.state() == ACTOR_STATE_DYING; ++i)
            frame();
        EXPECT_EQ(tracked.isEnabled(), c.comesBack);
        EXPECT_EQ(m_world->challenge().count, c.comesBack ? 1 : 0);
        if (!c.comesBack) continue;
        EXPECT_EQ(tracked.state(), c.backState);
        EXPECT_EQ(tracked.health(), tracked.maxHealth());
        EXPECT_EQ(tracked.x(), c.goesHome ? 200 * kPixel : movedX);
    }
}

// A tracked grabber crosses the area while its challenge runs; the challenge actor that reaches
// it ends the challenge.
TEST_F(EnemyTest, TheChallengeActorEndsTheChallengeWhenItReachesATrackedGrabber) {
    play({enemy(ENEMY_GRABBER, 200, 150, grabberParams(20), FACING_DOWN),
          area_test::actor(ACTOR_HIT_AREA, 200, 250, 70, {-20, -5, 40, 10})});
    Actor& grabber = foe();
    grabber.setTracked(true);
    grabber.setFacing(FACING_DOWN);
    m_world->setChallengeRunning(1);
    m_world->setChallengeCountdown(60000);
    grabber.setState(GrabberState::Walking);
    for (std::int32_t i = 0; i < 30 && m_world->challengeRunning() != 0; ++i) frame();
    EXPECT_EQ(m_world->challengeRunning(), 0);
    EXPECT_EQ(m_world->challenge().countdownMs, 0);
    EXPECT_EQ(m_world->challenge().trackedCount, 0);
    EXPECT_TRUE(grabber.boxes().noCollision) << "it crosses whatever is in the way";
    const std::int32_t stopped = yOf(grabber);
    EXPECT_GE(stopped, 220);
    frames(3);
    EXPECT_EQ(yOf(grabber), stopped) << "with the challenge over it stands";
}

// With two waiting gates in one area each offers its own side, and the other does not take the
// offer back: either gate can be opened, a side at a time, until it is open.
TEST_F(EnemyTest, EachOfTwoGatesOpensASideAtATime) {
    // Side 1 left of the gate, side 2 right of it, each 20 pixels square.
    const std::vector<std::int16_t> gate = {0, 0, 0,   0,   0,  0,  1,  1,   0,  0,
                                            1, 1, -30, -10, 20, 20, 10, -10, 20, 20};
    std::vector<pack::AreaObject> objects = {enemy(ENEMY_GATE, 134, 120, gate, FACING_DOWN, 80),
                                             enemy(ENEMY_GATE, 200, 250, gate, FACING_DOWN, 90)};
    for (const std::int16_t id : {81, 82, 91, 92})
        objects.push_back(area_test::actor(ACTOR_INERT, 20, 300, id, {}));
    play(objects);
    Actor& first = foe(80);
    Actor& second = foe(90);
    for (Actor* each : {&first, &second}) {
        each->setState(GateState::Closing);
        ASSERT_TRUE(playUntil(*each, value(GateState::Waiting)));
    }
    // The player stands in the first gate's side 1, and the second gate, later in slot order,
    // leaves its offer alone.
    frame();
    EXPECT_EQ(player().enemy().sideFlags, (std::array<std::uint8_t, 2>{1, 0}));
    EXPECT_EQ(player().player().gateSlot, first.slotIndex());

    frame({ACTION_SELECT});
    EXPECT_EQ(player().state(), stateOf(PlayerState::OpeningGate));
    playOut(PlayerState::OpeningGate);
    EXPECT_FALSE(foe(81).isEnabled()) << "side 1's companion goes";
    EXPECT_TRUE(playUntil(first, value(GateState::Closing), 10)) << "side 2 is left";
    ASSERT_TRUE(playUntil(first, value(GateState::Waiting)));
    EXPECT_TRUE(foe(82).isEnabled());

    // Side 2 now.
    player().setFixedPosition(fixed_point::fromPixels(154), fixed_point::fromPixels(120));
    frame();
    EXPECT_EQ(player().enemy().sideFlags, (std::array<std::uint8_t, 2>{0, 1}));
    frame({ACTION_SELECT});
    playOut(PlayerState::OpeningGate);
    ASSERT_TRUE(playUntil(first, value(GateState::Open)));
    EXPECT_FALSE(foe(82).isEnabled());
    EXPECT_EQ(player().enemy().sideFlags, (std::array<std::uint8_t, 2>{0, 0}));

    // And the second gate's side, where the player goes next.
    player().setFixedPosition(fixed_point::fromPixels(180), fixed_point::fromPixels(250));
    frame();
    EXPECT_EQ(player().player().gateSlot, second.slotIndex());
    EXPECT_EQ(player().enemy().sideFlags, (std::array<std::uint8_t, 2>{1, 0}));
    // Stepping out of it takes the offer back.
    player().setFixedPosition(fixed_point::fromPixels(104), fixed_point::fromPixels(200));
    frame();
    EXPECT_EQ(player().player().gateSlot, NO_SLOT);
    EXPECT_EQ(player().enemy().sideFlags, (std::array<std::uint8_t, 2>{0, 0}));
}

}  // namespace
}  // namespace enemy_test
