// The actor core on the packed tessak.big's player group: spawning from area object records, the
// per-type parameters, state changes and their side effects, the choice of animation, and the
// blink. Actors here belong to no world; what they ask of one is tested with the world's areas.
#include "game/actors/actor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/runtime/core_services.h"
#include "core/runtime/service.h"
#include "game/map/map_fixture.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/area_data.h"
#include "graphics/draw/render_context.h"

namespace {

// Animations are numbered in rows of three, one row to a state: facing down, up, then sideways.
// Walking is state 4, so walking down is 3 x 4 + 0 = 12, and standing down, state 0, is 0.
constexpr std::int32_t kPlayerGroup = 6;
constexpr std::int32_t kStandDown = 0;
constexpr std::int32_t kWalkDown = 12;
// The spot where make() spawns an actor, in whole pixels. The expected boxes below are this point
// plus the offsets in the parameters, so a change here moves them all.
constexpr std::int32_t kX = 100;
constexpr std::int32_t kY = 80;

// Positions and speeds are compared in fixed point with 16 fraction bits: fixed(3) is 196608. It
// multiplies instead of shifting because negative pixels are passed too. The result fits a 32-bit
// integer from -32768 to 32767 pixels and would overflow beyond that.
constexpr std::int32_t fixed(std::int32_t pixels) {
    return pixels * 65536;
}

// Adds the sprite bank and a list of owned actors to the map fixture. The actors get the fixture's
// map but a null world, so a test here must stay with calls that manage without one.
class ActorTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The bank has to be ready before a test gives an actor an animation, and the base fixture
        // must be set up before it.
        getSpriteBank()->init();
        m_context->enable(RenderState::ColorKeyTest);
        // The visible part of the map starts at (0, 0) and is 240 by 320 pixels. The on-screen and
        // drawing tests choose their positions against it.
        m_map.setView(0, 0, 240, 320);
    }
    void TearDown() override {
        // The actors go first, while the sprite bank and the map they were built on still exist.
        // Left to the fixture's destructor, they would be destroyed after both had been torn down.
        m_actors.clear();
        getSpriteBank()->unloadAll();
        MapTest::TearDown();
    }

    // As area loading makes an object: spawned, given its first animation, then its parameters.
    Actor& make(ActorType type, const std::vector<std::int16_t>& params, std::uint8_t facing = FACING_DOWN,
                std::int32_t animation = kStandDown) {
        // The first argument is the world, null here; the second is the map.
        m_actors.push_back(std::make_unique<Actor>(nullptr, &m_map));
        Actor& actor = *m_actors.back();
        actor.spawn(type, 7, facing, kX, kY);
        // The animation is set before the parameters are read because loading can change the
        // state, and a state change can choose another animation from the one in place.
        actor.setAnimation(kPlayerGroup, animation, 0, false, 0);
        ParamStream stream(params);
        actor.loadParams(&stream);
        // Catches a parameter list that is too short for its type. Values left over at the end go
        // unnoticed here; the test that compares counts with the area reader looks for those.
        EXPECT_FALSE(stream.overran()) << "type " << static_cast<int>(type);
        return actor;
    }

    // Held by pointer so that the references make() returns stay valid when a later make() grows
    // the vector. Tests that hold several actors at once rely on this.
    std::vector<std::unique_ptr<Actor>> m_actors;
};

// A fresh actor must be inert before its first spawn: disabled, in state 0, without animation. The
// boxes checked are a sample, with the first and last extra box standing for that array.
TEST_F(ActorTest, IsConstructedDisabledWithEveryBoxAbsent) {
    Actor actor(nullptr, &m_map);
    EXPECT_FALSE(actor.isEnabled());
    EXPECT_EQ(actor.state(), 0);
    EXPECT_FALSE(actor.hasAnimation());
    for (const ActorBox* box :
         {&actor.boxes().hit, &actor.boxes().hurt, &actor.boxes().solid, &actor.home().rect,
          &actor.boxes().extra[0], &actor.boxes().extra[4], &actor.enemy().sideZones[1]}) {
        EXPECT_FALSE(box->present());
    }
    EXPECT_EQ(actor.extraBlock(), nullptr);
}

// Each record shape: the type's parameters, in order, and the fields they set. Boxes are given
// about the position (100, 80).
TEST_F(ActorTest, SpawnsAndReadsTheParametersOfEachType) {
    struct Case {
        ActorType type;
        std::vector<std::int16_t> params;
        std::function<void(const Actor&)> check;
    };
    // Compares the position, size and kind of a box but not its extra field, which the toggle case
    // checks by itself. The lambdas below capture this helper by reference, which works because it
    // lives until the loop at the end of the test is done.
    const auto box = [](const ActorBox& b, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                        std::int32_t kind) {
        EXPECT_EQ(b.x, x);
        EXPECT_EQ(b.y, y);
        EXPECT_EQ(b.width, w);
        EXPECT_EQ(b.height, h);
        EXPECT_EQ(b.kind, kind);
    };
    const std::vector<Case> cases = {
        {ACTOR_PLAYER,
         {7, 5, 0, 7, 100, 2, -50},
         [](const Actor& a) {
             // Scaled speeds keep the fraction (7 x 24 / 100 = 1.68), whole ones drop it.
             EXPECT_EQ(a.speed(), 110100);
             EXPECT_EQ(a.maxHealth(), 5);
             EXPECT_EQ(a.health(), 5);
             EXPECT_FALSE(a.player().ride);
             // The same parameter value, 7, as the walking speed above, but this field drops the
             // fraction: 1.68 becomes 1 whole pixel.
             EXPECT_EQ(a.player().slideSpeed, fixed(1));
             EXPECT_EQ(a.player().carrySpeed, fixed(24));
             EXPECT_EQ(a.player().rideLevel, 2);
             // Negative percentages keep their sign: -50 x 24 / 100 = -12.
             EXPECT_EQ(a.player().dashSpeed, -fixed(12));
             // No parameter sets the range. It comes from the spawn itself, as the test of
             // repeated spawns shows by checking it without loading any.
             EXPECT_EQ(a.range(), fixed(84));
             EXPECT_TRUE(a.player().attackAllowed);
             EXPECT_TRUE(a.boxes().latchRequest);
             EXPECT_FALSE(a.home().rect.present());
             for (const std::uint8_t entry : a.player().itemList) EXPECT_EQ(entry, ITEM_LIST_EMPTY);
         }},
        {ACTOR_ENEMY,
         {ENEMY_DROPPER, 0, 0, 0},
         [](const Actor& a) { EXPECT_EQ(a.subtype(), ENEMY_DROPPER); }},
        {ACTOR_PROJECTILE,
         {},
         [](const Actor& a) {
             EXPECT_EQ(a.speed(), 0xA147A);
             EXPECT_EQ(a.onScreenMargin(), 15);
             EXPECT_EQ(a.extraBlock(), nullptr) << "only the boss's shots have one";
         }},
        {ACTOR_PICKUP,
         {1, 2, 44},
         [](const Actor& a) {
             EXPECT_TRUE(a.pickup().keepAnimation);
             EXPECT_EQ(a.state(), ACTOR_STATE_HURT) << "lying at once";
             EXPECT_EQ(a.pickup().itemKind, 2);
             EXPECT_EQ(a.scriptId(), 44) << "a weapon starts a script";
             EXPECT_TRUE(a.boxes().once);
         }},
        {ACTOR_PICKUP,
         {0, 6},
         [](const Actor& a) {
             EXPECT_EQ(a.state(), 0);
             EXPECT_EQ(a.pickup().itemKind, 6);
             // Item kind 6 ends its record after two values. A third read, for a script, would
             // overrun the list and fail inside make().
             EXPECT_EQ(a.scriptId(), -1) << "an item has no script";
         }},
        {ACTOR_HIDDEN_PICKUP,
         {0, 15, 9, 1, 12},
         [](const Actor& a) {
             // Loading turns the hidden pickup into an ordinary one, so from here on the actor's
             // type differs from the type in its record.
             EXPECT_EQ(a.type(), ACTOR_PICKUP);
             EXPECT_EQ(a.scriptId(), 9);
             EXPECT_TRUE(a.pickup().shotProof);
             EXPECT_EQ(a.linkedId(), 12);
         }},
        {ACTOR_LIFT,
         {-40, 3},
         [](const Actor& a) {
             EXPECT_EQ(a.prop().liftTargetY, -fixed(40));
             // Lift speeds are plain pixels, not percentages of 24: 3 stays 3, where the player's
             // scaling would give 0.72.
             EXPECT_EQ(a.speed(), fixed(3));
             EXPECT_TRUE(a.boxes().ignoreTiles);
             EXPECT_TRUE(a.boxes().once);
         }},
        {ACTOR_TRIGGER,
         {-4, -6, 8, 12, 31},
         [&box](const Actor& a) {
             // Offsets are added to the spawn point: 100 - 4 = 96 and 80 - 6 = 74. Width and
             // height are taken as they are.
             box(a.boxes().hit, 96, 74, 8, 12, ACTOR_BOX_HIT);
             EXPECT_EQ(a.scriptId(), 31);
             EXPECT_TRUE(a.boxes().fixed);
             EXPECT_TRUE(a.boxes().once);
         }},
        {ACTOR_SAVE_POINT,
         {0, 0, 16, 16, 2},
         [&box](const Actor& a) { box(a.boxes().hit, 100, 80, 16, 16, ACTOR_BOX_HIT); }},
        {ACTOR_PASSAGE,
         {0b1010, -8, -8, 16, 16, 1},
         [&box](const Actor& a) {
             // Up and left allowed, one word per facing.
             EXPECT_EQ(a.boxes().hit.x, 1);
             EXPECT_EQ(a.boxes().hit.y, 0);
             EXPECT_EQ(a.boxes().hit.width, 1);
             EXPECT_EQ(a.boxes().hit.height, 0);
             box(a.boxes().hurt, 92, 72, 16, 16, ACTOR_BOX_HURT);
             EXPECT_TRUE(a.prop().automatic);
         }},
        {ACTOR_ANIMATED_PROP,
         {4, 17},
         [](const Actor& a) {
             EXPECT_EQ(a.kind(), 4);
             EXPECT_EQ(a.scriptId(), 17);
         }},
        {ACTOR_USABLE,
         {5, -1, 3},
         [](const Actor& a) {
             EXPECT_EQ(a.scriptId(), 5);
             EXPECT_EQ(a.state0ScriptId(), -1);
             EXPECT_EQ(a.linkedId(), 3);
             // The linked id decides this. With 3 the usable loads as active, while the same
             // scripts with a linked id of -1 load into state 0, as the state change test below
             // expects.
             EXPECT_EQ(a.state(), ACTOR_STATE_ACTIVE) << "it holds its block already";
             // Calling setState() with the active state on a usable that has a script and no
             // state-0 script marks it as held. Loading reaches the same state without that mark,
             // or the object would be spent before its first use.
             EXPECT_FALSE(a.isHeld()) << "and is not used up by the load";
         }},
        {ACTOR_CARRY_BLOCK,
         {0},
         [](const Actor& a) {
             EXPECT_FALSE(a.isEnabled());
             // The block is disabled after loading, yet its solid box is already filled in, so the
             // box cannot be left to a later update.
             EXPECT_TRUE(a.boxes().solid.present()) << "its boxes are refreshed at once";
         }},
        {ACTOR_TOGGLE,
         {1, -8, -4, 16, 8, 1},
         [&box](const Actor& a) {
             EXPECT_EQ(a.state(), 1);
             box(a.boxes().solid, 92, 76, 16, 8, ACTOR_BOX_SOLID);
             // The solid box carries its kind a second time in the extra field, which the box
             // helper does not look at.
             EXPECT_EQ(a.boxes().solid.extra, ACTOR_BOX_SOLID);
             EXPECT_TRUE(a.boxes().isSolid);
             EXPECT_TRUE(a.prop().toggle);
         }},
        {ACTOR_TOGGLE_ALT,
         {1, 0, 0, 4, 4},
         [](const Actor& a) {
             EXPECT_EQ(a.state(), 1);
             // The alternate toggle works the other way round: state 1 makes the plain toggle
             // solid and this one passable.
             EXPECT_FALSE(a.boxes().isSolid);
         }},
        {ACTOR_KEY_ZONE,
         {8, 1, 2, 3, 4},
         [&box](const Actor& a) {
             EXPECT_EQ(a.scriptId(), 8);
             box(a.boxes().hit, 101, 82, 3, 4, ACTOR_BOX_HIT);
             EXPECT_TRUE(a.boxes().fixed);
         }},
        {ACTOR_CHECKPOINT,
         {1, 40, 0, 0, 30, 20, 9, 9, 9, 9, 100, 50, 6},
         [](const Actor& a) {
             EXPECT_EQ(a.state(), ACTOR_STATE_ACTIVE);
             EXPECT_EQ(a.prop().checkpointLinkedId, 40);
             // An assertion, since the next line reads the first box of the zone. A failure leaves
             // this lambda only, and the loop goes on to the shared checks of the next case.
             ASSERT_EQ(a.zone1().count, 1);
             EXPECT_EQ(a.zone1().boxes[0].width, 30);
             // Both speeds are percentages of 24 pixels: 100 gives 24 and 50 gives 12.
             EXPECT_EQ(a.prop().sideSpeed, fixed(24));
             EXPECT_EQ(a.prop().secondSpeed, fixed(12));
             EXPECT_EQ(a.scriptId(), 6);
             EXPECT_TRUE(a.boxes().noCollision);
         }},
        {ACTOR_HAZARD,
         {-2, -2, 4, 4},
         [&box](const Actor& a) {
             box(a.boxes().hit, 98, 78, 4, 4, ACTOR_BOX_HIT);
             EXPECT_TRUE(a.boxes().fixed);
             EXPECT_FALSE(a.boxes().once);
         }},
        {ACTOR_SPAWNER,
         {50, 300},
         [](const Actor& a) {
             // 50 percent of 24 pixels is 12.
             EXPECT_EQ(a.speed(), fixed(12));
             EXPECT_EQ(a.prop().spawnChance, 300);
             EXPECT_EQ(a.onScreenMargin(), 50);
             EXPECT_TRUE(a.boxes().noCollision);
             EXPECT_TRUE(a.neverOnScreen());
         }},
        {ACTOR_SOLID_BLOCK,
         {0, 0, 16, 16},
         [&box](const Actor& a) {
             box(a.boxes().solid, 100, 80, 16, 16, ACTOR_BOX_SOLID);
             EXPECT_TRUE(a.boxes().isSolid);
             EXPECT_TRUE(a.boxes().once);
         }},
        {ACTOR_VALUE_ZONE,
         {3, -4, 0, 0, 8, 8},
         [](const Actor& a) {
             EXPECT_FALSE(a.isEnabled());
             EXPECT_EQ(a.prop().zoneValues[0], fixed(3));
             EXPECT_EQ(a.prop().zoneValues[1], -fixed(4));
             EXPECT_EQ(a.boxes().hit.width, 8);
         }},
        {ACTOR_STILL_PROP, {}, [](const Actor& a) { EXPECT_TRUE(a.isEnabled()); }},
        {ACTOR_CHAIN_PROP,
         {1, 0, 0, 8, 8, 21},
         [](const Actor& a) {
             EXPECT_EQ(a.state(), 1);
             EXPECT_TRUE(a.boxes().isSolid);
             EXPECT_EQ(a.linkedId(), 21);
         }},
        {ACTOR_RANDOM_HAZARD,
         {0, 0, 40, 10},
         [](const Actor& a) {
             EXPECT_FALSE(a.isEnabled());
             ASSERT_EQ(a.zone1().count, 1);
             EXPECT_EQ(a.zone1().boxes[0].height, 10);
             // The limit is a random number modulo 2000, so without a fixed seed just its upper
             // bound can be checked here. The exact draws have their own test.
             EXPECT_LE(a.timerLimit(), 1999);
         }},
        {ACTOR_TRAIL_MOVER,
         {100, 1},
         [](const Actor& a) {
             EXPECT_EQ(a.speed(), fixed(24));
             EXPECT_EQ(a.state(), ACTOR_STATE_WALKING);
         }},
        {ACTOR_TRAIL_MOVER, {100, 2}, [](const Actor& a) { EXPECT_EQ(a.state(), 0); }},
        {ACTOR_ONE_SHOT,
         {1},
         [](const Actor& a) {
             EXPECT_EQ(a.state(), 1);
             EXPECT_FALSE(a.isEnabled());
         }},
        {ACTOR_HIT_AREA,
         {1, 1, 2, 2},
         [](const Actor& a) {
             EXPECT_TRUE(a.boxes().fixed);
             EXPECT_TRUE(a.boxes().frozen);
         }},
        {ACTOR_WALKER_PROP, {-100}, [](const Actor& a) { EXPECT_EQ(a.speed(), -fixed(24)); }},
        {ACTOR_CHALLENGE_GIVER,
         {1, 2, 10, 11, 12, 13, 0, 0, 20, 20},
         [&box](const Actor& a) {
             EXPECT_EQ(a.prop().zoneValues[1], fixed(2));
             EXPECT_EQ(a.prop().challengeScripts[2], 12);
             EXPECT_EQ(a.scriptId(), 13);
             box(a.boxes().hit, 100, 80, 20, 20, ACTOR_BOX_HIT);
             EXPECT_TRUE(a.boxes().frozen);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // Placed with animation 12 instead of the default 0, so that a base animation left at zero
        // would show up in the check below.
        const Actor& actor = make(c.type, c.params, FACING_DOWN, kWalkDown);
        EXPECT_EQ(actor.id(), 7);
        EXPECT_EQ(actor.x(), fixed(kX));
        EXPECT_EQ(actor.y(), fixed(kY));
        EXPECT_EQ(actor.baseAnimation(), kWalkDown) << "the animation it was placed with";
        // A spawn starts the timer at 500. The random hazard is the exception, because coming to
        // rest in state 0 sets it back to 0.
        EXPECT_EQ(actor.timer(), c.type == ACTOR_RANDOM_HAZARD ? 0 : 500);
        c.check(actor);
    }
}

// Pool actors are spawned again and again: each spawn starts afresh what an earlier life left.
TEST_F(ActorTest, ASpawnStartsAfreshWhatAnEarlierLifeLeft) {
    // A usable is the starting point because its second parameter fills the state-0 script, the
    // one trace that leaveTraces() does not leave. That field is therefore checked after the first
    // new spawn alone.
    Actor& actor = make(ACTOR_USABLE, {5, 6, -1});
    ASSERT_EQ(actor.state0ScriptId(), 6);
    // Puts a value different from the spawn default into each of these fields. It has to run again
    // before every spawn, since the spawn before has just cleared them.
    const auto leaveTraces = [&actor] {
        actor.setSubtype(ENEMY_GATE);
        actor.setLinkedSlot(4);
        actor.player().snapZoneSlot = 5;
        actor.setLinkedId(6);
        actor.boxes().hit = {1, 2, 3, 4, ACTOR_BOX_HIT, 0};
        actor.boxes().hurt = {1, 2, 3, 4, ACTOR_BOX_HURT, 0};
        actor.setTimer(7);
        actor.setScriptId(8);
        actor.setRange(9);
        actor.setTravelled(10);
        actor.prop().challengeScripts = {11, 12, 13};
    };
    leaveTraces();
    actor.spawn(ACTOR_PROJECTILE, 1, FACING_LEFT, kX, kY);
    EXPECT_EQ(actor.state0ScriptId(), -1);
    EXPECT_EQ(actor.subtype(), SUBTYPE_NONE);
    EXPECT_EQ(actor.linkedSlot(), -1);
    EXPECT_EQ(actor.player().snapZoneSlot, -1);
    EXPECT_EQ(actor.linkedId(), -1);
    EXPECT_FALSE(actor.boxes().hit.present());
    EXPECT_FALSE(actor.boxes().hurt.present());
    EXPECT_EQ(actor.timer(), 500);
    EXPECT_EQ(actor.scriptId(), -1);
    EXPECT_EQ(actor.range(), 0);
    leaveTraces();
    actor.spawn(ACTOR_PLAYER, 1, FACING_LEFT, kX, kY);
    EXPECT_EQ(actor.travelled(), 0);
    // The range goes by type: the projectile above starts at 0, the player at 84 pixels, whatever
    // the earlier life left there.
    EXPECT_EQ(actor.range(), fixed(84));
    leaveTraces();
    actor.spawn(ACTOR_CHALLENGE_GIVER, 1, FACING_LEFT, kX, kY);
    EXPECT_EQ(actor.prop().challengeScripts, (std::array<std::int16_t, 3>{0, 0, 0}));
}

// Area loading hands each object as many values as the area reader counts for it; the actor reads
// exactly those, an enemy's by its subtype.
TEST_F(ActorTest, ReadsExactlyAsManyValuesAsTheAreaReaderCountsForEachType) {
    const std::vector<std::int16_t> ones(64, 1);
    // The count can depend on the values themselves. With all ones a pickup has item kind 1, which
    // brings a script; a second list with kind 6 covers the shorter record.
    std::vector<std::vector<std::int16_t>> shapes = {ones};
    // Pickups of an item kind without a script.
    std::vector<std::int16_t> item = ones;
    item[1] = 6;
    shapes.push_back(item);
    for (std::int32_t type = 0; type < ACTOR_TYPE_COUNT; ++type) {
        // Enemies differ by subtype and get their own loop below.
        if (type == ACTOR_ENEMY) continue;
        for (const std::vector<std::int16_t>& values : shapes) {
            const std::int32_t wanted = actorParamCount(type, SUBTYPE_NONE, values);
            // Stops the test on a negative count, which would put the end of the range before its
            // beginning in the next line.
            ASSERT_GE(wanted, 0) << "type " << type;
            // Cut to exactly the counted length, so both mistakes show: a read too many overruns
            // the stream, and a read too few leaves consumed() below the size.
            const std::vector<std::int16_t> given(values.begin(), values.begin() + wanted);
            Actor actor(nullptr, &m_map);
            actor.spawn(static_cast<ActorType>(type), 1, FACING_DOWN, kX, kY);
            actor.setAnimation(kPlayerGroup, kStandDown, 0, false, 0);
            ParamStream stream(given);
            actor.loadParams(&stream);
            EXPECT_EQ(stream.consumed(), given.size()) << "type " << type << ", item kind " << values[1];
            EXPECT_FALSE(stream.overran()) << "type " << type;
        }
    }
    // Relies on the subtypes being numbered without gaps between these two ends. A new subtype
    // inside the range is tested without any change here.
    for (std::int16_t subtype = ENEMY_CHARGER; subtype <= ENEMY_GRABBER_ALT; ++subtype) {
        // The boss's values join with the boss.
        if (subtype == ENEMY_BOSS) continue;
        std::vector<std::int16_t> values = ones;
        // An enemy's record begins with its subtype. The count function is passed SUBTYPE_NONE, so
        // it has to find the subtype in this first value.
        values[0] = subtype;
        const std::int32_t wanted = actorParamCount(ACTOR_ENEMY, SUBTYPE_NONE, values);
        ASSERT_GT(wanted, 1) << "subtype " << subtype;
        const std::vector<std::int16_t> given(values.begin(), values.begin() + wanted);
        Actor enemy(nullptr, &m_map);
        enemy.spawn(ACTOR_ENEMY, 1, FACING_DOWN, kX, kY);
        ParamStream stream(given);
        enemy.loadParams(&stream);
        EXPECT_EQ(stream.consumed(), given.size()) << "subtype " << subtype;
        EXPECT_FALSE(stream.overran()) << "subtype " << subtype;
        EXPECT_EQ(enemy.subtype(), subtype);
    }
}

TEST_F(ActorTest, ALastHitKillsAndEveryStateChangeRunsItsEffectsAgain) {
    // The second parameter is the health, 3 here. The three hits below take it to 2, 1 and 0.
    Actor& player = make(ACTOR_PLAYER, {10, 3, 0, 0, 0, 0, 0});
    player.setState(ACTOR_STATE_HURT);
    player.setState(ACTOR_STATE_HURT);
    EXPECT_EQ(player.health(), 1) << "each hit costs one, also in the state it is in";
    EXPECT_EQ(player.state(), ACTOR_STATE_HURT);
    // The state asked for is hurt, but with one health left the actor ends up dying. Callers
    // therefore cannot assume that setState() leaves the state they passed.
    player.setState(ACTOR_STATE_HURT);
    EXPECT_EQ(player.health(), 0);
    EXPECT_EQ(player.state(), ACTOR_STATE_DYING);
    EXPECT_EQ(player.animation()->animation(), 3 * ACTOR_STATE_DYING) << "the dying animation, not the hit";

    // Toggles: the solid flag follows the state.
    Actor& toggle = make(ACTOR_TOGGLE, {0, 0, 0, 8, 8, 0});
    EXPECT_FALSE(toggle.boxes().isSolid);
    toggle.setState(1);
    EXPECT_TRUE(toggle.boxes().isSolid);
    // State 2 follows state 1 here, so solid must still be set from before.
    toggle.setState(2);
    EXPECT_TRUE(toggle.boxes().isSolid) << "switching keeps it";
    EXPECT_TRUE(toggle.prop().toggle) << "switching on sets the toggle flag";
    toggle.setState(0);
    EXPECT_FALSE(toggle.boxes().isSolid);
    Actor& alternate = make(ACTOR_TOGGLE_ALT, {0, 0, 0, 8, 8});
    // Solid in state 0 already, the reverse of the plain toggle above.
    EXPECT_TRUE(alternate.boxes().isSolid);
    alternate.setState(1);
    EXPECT_FALSE(alternate.boxes().isSolid);
    alternate.setState(3);
    EXPECT_TRUE(alternate.boxes().isSolid);

    // A usable with a script and no state-0 script is used up by its first use.
    Actor& socket = make(ACTOR_USABLE, {5, -1, -1});
    EXPECT_EQ(socket.state(), 0);
    socket.setState(ACTOR_STATE_ACTIVE);
    EXPECT_TRUE(socket.isHeld());
    Actor& lever = make(ACTOR_USABLE, {5, 6, -1});
    lever.setState(ACTOR_STATE_ACTIVE);
    EXPECT_FALSE(lever.isHeld()) << "its state-0 script can undo it";
}

TEST_F(ActorTest, ARandomHazardDrawsItsWaitFromTheRandomServiceEachTimeItRests) {
    constexpr std::uint32_t kSeed = 20240613;
    // The service is a Mersenne twister.
    std::mt19937 expected(kSeed);
    // Must come before make(), because loading the hazard already draws a number. Seeding later
    // would leave the two generators out of step.
    getRandomService()->seed(kSeed);
    Actor& hazard = make(ACTOR_RANDOM_HAZARD, {0, 0, 8, 8});
    // One call of expected() stands for one draw by the hazard. The remainder lies between 0 and
    // 1999.
    EXPECT_EQ(hazard.timerLimit(), static_cast<std::int32_t>(expected() % 2000));
    // Any value but zero will do; it shows that resting again resets the timer.
    hazard.setTimer(700);
    hazard.setState(0);
    EXPECT_EQ(hazard.timer(), 0);
    EXPECT_EQ(hazard.timerLimit(), static_cast<std::int32_t>(expected() % 2000)) << "the next number";
    hazard.setState(1);
    EXPECT_EQ(hazard.timer(), 0) << "only resting draws";
}

// The animation chosen for a type, state and facing, from a current animation of 5 and a base
// animation of 20.
TEST_F(ActorTest, ChoosesTheAnimationByTypeStateAndFacing) {
    struct Case {
        const char* what;
        ActorType type;
        std::int32_t state;
        std::uint8_t facing;
        // The common rule is 3 x state + column, with down 0, up 1 and sideways 2: hurt (2) facing
        // up is 3 x 2 + 1 = 7. Pop-ups and the backdrop effect have four columns, so a pop-up in
        // state 2 facing right is 4 x 2 + 3 = 11. Flying shots of kind 2 use the kind in place of
        // the state: up is 3 x 2 + 1 = 7.
        std::int32_t animation;
        bool loop;
        // Left and right share a column, and most mirrored cases here flip for left. The toggle is
        // the odd one out and flips for right.
        std::uint8_t transform;
        // Runs after the spawn, since a spawn resets fields such as the subtype and would wipe
        // what was set earlier.
        std::function<void(Actor&)> setUp;
    };
    const auto subtype = [](std::int32_t s) { return [s](Actor& a) { a.setSubtype(s); }; };
    const auto kind = [](std::int32_t k) { return [k](Actor& a) { a.setKind(k); }; };
    const auto ride = [](Actor& a) { a.player().ride = true; };
    const auto none = [](Actor&) {};
    // The current 5 and the base 20 are kept apart so that a result tells which one was used: the
    // usable gives 20 + 1 = 21 from the base, the chain prop 5 + 1 = 6 from the current animation.
    // For lying pickups the number is the item kind plus 2: kind 7 gives 9 and loops, kind 1 gives
    // 3 and plays once.
    const std::vector<Case> cases = {
        {"standing facing down", ACTOR_PLAYER, 0, FACING_DOWN, 0, true, 0, none},
        {"standing facing up", ACTOR_PLAYER, 0, FACING_UP, 1, true, 0, none},
        {"standing facing right", ACTOR_PLAYER, 0, FACING_RIGHT, 2, true, 0, none},
        {"left is right mirrored", ACTOR_PLAYER, 0, FACING_LEFT, 2, true, TRANSFORM_FLIP_X, none},
        {"walking left", ACTOR_PLAYER, 4, FACING_LEFT, 14, true, TRANSFORM_FLIP_X, none},
        {"hurt plays once", ACTOR_PLAYER, 2, FACING_UP, 7, false, 0, none},
        {"the collect pose loops on foot", ACTOR_PLAYER, 14, FACING_DOWN, 42, true, 0, none},
        {"a state past 16 keeps the number", ACTOR_PLAYER, 17, FACING_DOWN, 15, false, 0, none},
        {"riding: walking steers left", ACTOR_PLAYER, 4, FACING_LEFT, 1, false, 0, ride},
        {"riding: steering up", ACTOR_PLAYER, 4, FACING_UP, 0, false, 0, ride},
        {"riding: standing", ACTOR_PLAYER, 0, FACING_LEFT, 0, true, 0, ride},
        {"riding: attacking", ACTOR_PLAYER, 1, FACING_RIGHT, 4, true, 0, ride},
        {"riding: a fixed pose", ACTOR_PLAYER, 7, FACING_RIGHT, 7, false, 0, ride},
        {"riding: the collect pose is the state", ACTOR_PLAYER, 14, FACING_RIGHT, 14, false, 0, ride},
        {"a charger's attack loops", ACTOR_ENEMY, 1, FACING_DOWN, 3, true, 0, subtype(ENEMY_CHARGER)},
        {"a wanderer's attack plays once", ACTOR_ENEMY, 1, FACING_DOWN, 3, false, 0, subtype(ENEMY_WANDERER)},
        {"pop-ups face four ways", ACTOR_ENEMY, 2, FACING_LEFT, 10, false, 0, subtype(ENEMY_POP_UP)},
        {"pop-ups face right apart", ACTOR_ENEMY, 2, FACING_RIGHT, 11, false, 0, subtype(ENEMY_POP_UP)},
        {"a holding grabber", ACTOR_ENEMY, 5, FACING_UP, 13, true, 0, subtype(ENEMY_GRABBER_ALT)},
        {"the boss hovering", ACTOR_ENEMY, 7, FACING_LEFT, 3, true, TRANSFORM_FLIP_X, subtype(ENEMY_BOSS)},
        {"the boss stunned", ACTOR_ENEMY, 9, FACING_DOWN, 4, false, 0, subtype(ENEMY_BOSS)},
        {"the boss keeps other states", ACTOR_ENEMY, 4, FACING_DOWN, 12, true, 0, subtype(ENEMY_BOSS)},
        {"a gate with both sides", ACTOR_ENEMY, 7, FACING_DOWN, 2, false, 0,
         [](Actor& a) {
             a.setSubtype(ENEMY_GATE);
             a.enemy().sideFlags = {1, 1};
         }},
        {"a gate with its first side only", ACTOR_ENEMY, 0, FACING_DOWN, 13, false, 0,
         [](Actor& a) {
             a.setSubtype(ENEMY_GATE);
             a.enemy().sideFlags = {1, 0};
         }},
        {"a gate with its second side only", ACTOR_ENEMY, 9, FACING_DOWN, 10, false, 0,
         [](Actor& a) {
             a.setSubtype(ENEMY_GATE);
             a.enemy().sideFlags = {0, 1};
         }},
        {"a shot flying up", ACTOR_PROJECTILE, 0, FACING_UP, 7, true, 0, kind(2)},
        {"a lobbed shot plays once", ACTOR_PROJECTILE, 0, FACING_DOWN, 12, false, 0, kind(PROJECTILE_LOBBED)},
        {"a shot ending", ACTOR_PROJECTILE, 1, FACING_LEFT, 23, false, TRANSFORM_FLIP_X, kind(2)},
        {"the ride shot", ACTOR_PROJECTILE, 0, FACING_UP, 1, true, 0, kind(PROJECTILE_RIDE)},
        {"the ride shot ending", ACTOR_PROJECTILE, 1, FACING_UP, 4, false, 0, kind(PROJECTILE_RIDE)},
        {"a bomb", ACTOR_PROJECTILE, 0, FACING_LEFT, 6, true, 0, kind(PROJECTILE_BOMB)},
        {"a bomb bursting", ACTOR_PROJECTILE, 1, FACING_LEFT, 7, false, 0, kind(PROJECTILE_BOMB)},
        {"a ring shot of code 5", ACTOR_PROJECTILE, 0, FACING_LEFT, 9, true, 0,
         [](Actor& a) {
             // The direction code picks a ring shot's animation, and the shot is not mirrored
             // although it faces left.
             a.setKind(PROJECTILE_RING);
             a.setDirectionCode(5);
         }},
        {"a ring shot ending keeps its animation", ACTOR_PROJECTILE, 1, FACING_LEFT, 5, false, 0,
         kind(PROJECTILE_RING)},
        {"a pickup opening", ACTOR_PICKUP, 1, FACING_DOWN, 6, false, 0, none},
        {"an item lying", ACTOR_PICKUP, 2, FACING_DOWN, 9, true, 0,
         [](Actor& a) { a.pickup().itemKind = 7; }},
        {"a weapon lying", ACTOR_PICKUP, 2, FACING_DOWN, 3, false, 0,
         [](Actor& a) { a.pickup().itemKind = 1; }},
        {"props play base + state", ACTOR_USABLE, 1, FACING_LEFT, 21, false, 0, none},
        {"toggle on upright", ACTOR_TOGGLE, 1, FACING_UP, 21, false, 0,
         [](Actor& a) { a.prop().toggle = true; }},
        {"toggle on sideways, flag clear", ACTOR_TOGGLE, 1, FACING_LEFT, 30, false, 0, none},
        {"toggle switching right", ACTOR_TOGGLE, 2, FACING_RIGHT, 27, false, TRANSFORM_FLIP_X, none},
        {"toggle switching up", ACTOR_TOGGLE, 2, FACING_UP, 23, false, 0, none},
        {"toggle switching off, flag clear", ACTOR_TOGGLE, 3, FACING_DOWN, 31, false, 0, none},
        {"snap zone", ACTOR_SNAP_ZONE, 1, FACING_DOWN, 21, false, 0, none},
        {"chain prop moving on", ACTOR_CHAIN_PROP, 1, FACING_DOWN, 6, false, 0, none},
        {"backdrop effect, four ways", ACTOR_BACKDROP_EFFECT, 3, FACING_RIGHT, 15, false, 0, none},
        {"trail mover walking", ACTOR_TRAIL_MOVER, 4, FACING_UP, 5, true, 0, none},
        {"heal point healing", ACTOR_HEAL_POINT, 1, FACING_DOWN, 1, true, 0, none},
        {"heal point done", ACTOR_HEAL_POINT, 3, FACING_DOWN, 0, false, 0, none},
        {"walker prop walking left", ACTOR_WALKER_PROP, 4, FACING_LEFT, 5, true, TRANSFORM_FLIP_X, none},
        {"one-shot playing", ACTOR_ONE_SHOT, 1, FACING_LEFT, 1, true, 0, none},
        {"one-shot done", ACTOR_ONE_SHOT, 3, FACING_LEFT, 2, false, 0, none},
        {"other types keep theirs", ACTOR_TRIGGER, 1, FACING_LEFT, 5, false, 0, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Actor actor(nullptr, &m_map);
        actor.spawn(c.type, 1, c.facing, kX, kY);
        // Set as not looping, so a case that expects a loop proves that the choice turned it on.
        actor.setAnimation(kPlayerGroup, 5, 0, false, 0);
        actor.setBaseAnimation(20);
        c.setUp(actor);
        // Called directly instead of through setState(), which keeps side effects such as lost
        // health or new solid flags out of this table.
        actor.chooseAnimation(c.state);
        EXPECT_EQ(actor.animation()->animation(), c.animation);
        EXPECT_EQ(actor.animation()->isLooping(), c.loop);
        EXPECT_EQ(actor.animation()->transform(), c.transform);
    }
}

TEST_F(ActorTest, LeavesScriptedLiftsAndPassagesAnimationsAlone) {
    // Looping, which a choice of the current animation would stop.
    for (const ActorType type : {ACTOR_LIFT, ACTOR_PASSAGE, ACTOR_PLAYER}) {
        Actor actor(nullptr, &m_map);
        actor.spawn(type, 1, FACING_DOWN, kX, kY);
        actor.setAnimation(kPlayerGroup, 5, 0, true, 0);
        // Lifts and passages are left alone in an ordinary state. The player is left alone in the
        // scripted state, where its usual rule would have picked another animation.
        actor.chooseAnimation(type == ACTOR_PLAYER ? ACTOR_STATE_SCRIPTED : 0);
        EXPECT_EQ(actor.animation()->animation(), 5) << static_cast<int>(type);
        EXPECT_TRUE(actor.animation()->isLooping()) << static_cast<int>(type);
    }
    // A dropper's and a still prop's state changes keep their animation (a still prop's would
    // stop its loop).
    Actor dropper(nullptr, &m_map);
    dropper.spawn(ACTOR_ENEMY, 1, FACING_DOWN, kX, kY);
    dropper.setAnimation(kPlayerGroup, 5, 0, false, 0);
    dropper.setSubtype(ENEMY_DROPPER);
    // By the common rule, state 0 facing down would switch to animation 0. Staying at 5 shows that
    // the dropper is exempt.
    dropper.setState(0);
    EXPECT_EQ(dropper.animation()->animation(), 5);
    Actor still(nullptr, &m_map);
    still.spawn(ACTOR_STILL_PROP, 1, FACING_DOWN, kX, kY);
    still.setAnimation(kPlayerGroup, 5, 0, true, 0);
    still.setState(1);
    EXPECT_TRUE(still.animation()->isLooping());
}

TEST_F(ActorTest, ABurstShotsDirectionCodeIsReducedToItsEightDirections) {
    struct Case {
        std::int32_t code, reduced;
    };
    // The eight large codes go in pairs to the odd directions: 23 and 78 to 1, 113 and 158 to 3,
    // 203 and 248 to 5, 293 and 338 to 7. Codes already between 0 and 7, such as 0 and 6, stay as
    // they are.
    for (const Case c : {Case{158, 3}, Case{23, 1}, Case{78, 1}, Case{113, 3}, Case{203, 5}, Case{248, 5},
                         Case{293, 7}, Case{338, 7}, Case{0, 0}, Case{6, 6}}) {
        Actor shot(nullptr, &m_map);
        // Facing left on purpose, because that is the facing for which other shots are mirrored.
        shot.spawn(ACTOR_PROJECTILE, -1, FACING_LEFT, kX, kY);
        shot.setAnimation(kPlayerGroup, 0, 0, false, 0);
        shot.setKind(PROJECTILE_BURST);
        shot.setDirectionCode(c.code);
        // Kind and code have to be in place before this call, which must reduce the code before it
        // chooses the animation: 158 becomes 3, and 11 + 3 gives animation 14.
        shot.setState(0);
        EXPECT_EQ(shot.directionCode(), c.reduced) << c.code;
        EXPECT_EQ(shot.animation()->animation(), 11 + c.reduced) << c.code;
        EXPECT_TRUE(shot.animation()->isLooping());
        EXPECT_EQ(shot.animation()->transform(), 0) << "burst shots are never mirrored";
    }
}

TEST_F(ActorTest, ALoopingAnimationThatPlaysAlreadyIsNotRestarted) {
    Actor& player = make(ACTOR_PLAYER, {10, 3, 0, 0, 0, 0, 0});
    player.setState(ACTOR_STATE_WALKING);
    ASSERT_EQ(player.animation()->animation(), kWalkDown);
    // Moves the walk on to its second frame, so that a restart would be visible as a return to
    // frame 0.
    player.animate(160);
    ASSERT_EQ(player.animation()->frameIndex(), 1);
    // Setting the same state again runs its effects again, the choice of animation among them.
    // Without this rule an actor told to walk on every tick would stay on its first frame.
    player.setState(ACTOR_STATE_WALKING);
    EXPECT_EQ(player.animation()->frameIndex(), 1) << "the walk goes on";
    player.setFacing(FACING_LEFT);
    player.setState(ACTOR_STATE_WALKING);
    // The sideways walk is 12 + 2. It loops too, but it is a different animation, so it starts
    // from its first frame.
    EXPECT_EQ(player.animation()->animation(), kWalkDown + 2);
    EXPECT_EQ(player.animation()->frameIndex(), 0) << "a new facing starts its walk";
}

TEST_F(ActorTest, AOneShotRestsWhenItsAnimationHasPlayed) {
    Actor& effect = make(ACTOR_ONE_SHOT, {0});
    // One-shots are disabled when loaded, so something has to enable them before they play.
    effect.setEnabled(true);
    effect.tick(10);
    EXPECT_EQ(effect.state(), 0);
    // animate() moves the animation forward, and tick() notices that it has ended. Both are
    // needed: the state changes in the second tick, once 1000 ms have carried the animation to its
    // end.
    effect.animate(1000);
    effect.tick(10);
    EXPECT_EQ(effect.state(), 3);
    EXPECT_EQ(effect.animation()->animation(), 2);
}

TEST_F(ActorTest, BlinksWhileInvulnerable) {
    Actor& player = make(ACTOR_PLAYER, {10, 3, 0, 0, 0, 0, 0});
    // Well inside the view, so a missing sprite can come from the blink or the disabled flag
    // alone.
    player.setFixedPosition(fixed(40), fixed(40));
    const auto drawn = [&] {
        // The target must be cleared before each drawing, or pixels from the previous one would
        // still be counted.
        clearTarget();
        player.draw(m_painter);
        return drawnCount() > 0;
    };
    EXPECT_TRUE(drawn());
    player.tick(200);
    EXPECT_EQ(player.invulnerability().blinkMs, 0) << "the blink runs only while invulnerable";
    player.invulnerability().active = true;
    struct Case {
        std::int32_t ms;
        bool shown;
    };
    std::int32_t total = 0;
    // The times fit a cycle of 300 ms: shown up to and including 150, hidden from 151 to 299,
    // shown again at 300. For example, 451 is 151 into its second cycle and so hidden.
    for (const Case c : {Case{150, true}, Case{151, false}, Case{160, false}, Case{299, false},
                         Case{300, true}, Case{310, true}, Case{451, false}}) {
        // The table holds total times while tick() takes the time passed, so the difference is
        // handed over: 150, then 1, then 9. The times must therefore be in ascending order.
        player.tick(c.ms - total);
        total = c.ms;
        EXPECT_EQ(player.invulnerability().blinkMs, c.ms);
        EXPECT_EQ(drawn(), c.shown) << c.ms << " ms";
    }
    // The blink stands at 451 ms, in a hidden phase. The player must reappear at once when
    // invulnerability ends, not at the next phase.
    player.invulnerability().active = false;
    EXPECT_TRUE(drawn());
    player.setEnabled(false);
    EXPECT_FALSE(drawn()) << "a disabled actor is not drawn";
}

TEST_F(ActorTest, IsOnScreenByItsOwnRule) {
    Actor& shot = make(ACTOR_PROJECTILE, {});
    shot.setFixedPosition(fixed(-20), fixed(100));
    shot.update();
    EXPECT_TRUE(shot.isOnScreen()) << "a shot's margin is 15 pixels";
    // The spawner stands at (100, 80), inside the view, so the result below comes from its type
    // and not from its place.
    Actor& spawner = make(ACTOR_SPAWNER, {10, 10});
    spawner.update();
    EXPECT_FALSE(spawner.isOnScreen()) << "never";
    Actor& effect = make(ACTOR_BACKDROP_EFFECT, {});
    // Far outside the view, so being on screen can only follow from the effect's own rule.
    effect.setFixedPosition(fixed(-500), fixed(-500));
    effect.update();
    EXPECT_TRUE(effect.isOnScreen()) << "always";

    // Most actors sort by their y position. The effect, the lift and a pop-up in state 5 have the
    // key 0 whatever their y; the lift here stands at 80 pixels.
    EXPECT_EQ(shot.depthKey(), shot.y());
    EXPECT_EQ(effect.depthKey(), 0);
    EXPECT_EQ(make(ACTOR_LIFT, {0, 0}).depthKey(), 0);
    Actor& popUp = make(ACTOR_ENEMY, {ENEMY_POP_UP, 0, 1, 0, 0, 0, 8, 8, 0, 0});
    EXPECT_EQ(popUp.depthKey(), popUp.y());
    popUp.setStateValue(5);
    EXPECT_EQ(popUp.depthKey(), 0) << "hidden under the others";
}

TEST_F(ActorTest, ReleasingFreesTheOwnedValuesAndKeepsTheAnimation) {
    Actor& hazard = make(ACTOR_RANDOM_HAZARD, {0, 0, 8, 8});
    // Loading fills the first zone only. The second is given a count by hand so that both have
    // something to release.
    hazard.zone2().count = 2;
    hazard.releaseAnimation();
    EXPECT_EQ(hazard.zone1().count, 0);
    EXPECT_EQ(hazard.zone2().count, 0);
    EXPECT_TRUE(hazard.hasAnimation());
}

// The player kept across an area change takes the old player's values but none of what it owns.
TEST_F(ActorTest, ACopyOfThePlayerTakesItsValuesButNoneOfItsOwnedParts) {
    // Held by pointer so that the test can destroy it halfway and go on with the copy.
    auto old = std::make_unique<Actor>(nullptr, &m_map);
    old->spawn(ACTOR_PLAYER, 721, FACING_LEFT, 30, 40);
    old->setAnimation(kPlayerGroup, kWalkDown, 0, true, 0);
    old->setMaxHealth(6);
    old->setHealth(4);
    old->player().itemCounts[3] = 2;
    // Gives the old player a zone of its own, so that the zero count in the copy shows it was left
    // behind and not just empty to begin with.
    old->zone1().count = 1;
    old->zone1().boxes[0].width = 99;

    Actor kept(nullptr, &m_map);
    kept.copyStateFrom(*old);
    EXPECT_EQ(kept.type(), ACTOR_PLAYER);
    EXPECT_EQ(kept.id(), 721);
    EXPECT_EQ(kept.health(), 4);
    EXPECT_EQ(kept.maxHealth(), 6);
    EXPECT_EQ(kept.facing(), FACING_LEFT);
    EXPECT_EQ(kept.x(), fixed(30));
    EXPECT_EQ(kept.player().itemCounts[3], 2);
    EXPECT_TRUE(kept.isEnabled());
    EXPECT_FALSE(kept.hasAnimation());
    EXPECT_EQ(kept.zone1().count, 0);

    // The old player goes with its area; the copy is whole without it.
    old.reset();
    // The copy came without an animation, so it gets its own before the state change, which
    // chooses a new one.
    kept.setAnimation(kPlayerGroup, kStandDown, 0, true, 0);
    kept.setState(ACTOR_STATE_HURT);
    // One less than the 4 that was copied, so the hit works on the copy's own health after the old
    // player is gone.
    EXPECT_EQ(kept.health(), 3);
}

}  // namespace
