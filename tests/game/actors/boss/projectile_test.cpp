// The shots: the player's attack firing its shot, the direction tables of the boss's shots, the
// lobbed shot's flight whatever the frame time, and what a shot does to what it hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "game/actors/boss/boss_fixture.h"
#include "ui/bindings.h"

namespace boss_test {
namespace {

using ProjectileTest = BossTest;

// Follows one shot update by update: the first starts the attack, the second fires, the third is
// still spent waiting and the fourth brings the first step. The firing update already counts as
// one of the two waits, which is why only one more motionless update follows it.
TEST_F(ProjectileTest, ThePlayersAttackFiresAShotThatWaitsTwoUpdatesThenFliesOffTheView) {
    play({});
    player().player().abilities[0] = 1;
    m_world->onAction(ACTION_FIRE);
    frame();
    ASSERT_EQ(player().state(), ACTOR_STATE_ACTIVE);
    EXPECT_TRUE(shots().empty()) << "the attack frame's hit box comes with the next tick";
    frame();
    ASSERT_EQ(shots().size(), 1U);
    Actor& shot = *shots().front();
    EXPECT_EQ(shot.kind(), 0);
    EXPECT_FALSE(shot.isHostile());
    EXPECT_EQ(shot.facing(), FACING_UP);
    EXPECT_EQ(wholePixels(shot.x()), kPlayerX + kPlayerAttackHit.x);
    // The shot starts at the hit box of the attack frame, an offset from the player's position,
    // and not at the position itself.
    const std::int32_t startY = fromPixels(kPlayerY + kPlayerAttackHit.y);
    EXPECT_EQ(shot.y(), startY);
    frame();
    EXPECT_EQ(shot.y(), startY) << "the second update of its wait";
    frame();
    EXPECT_EQ(shot.y(), startY - kShotSpeed);
    frame();
    EXPECT_EQ(shot.y(), startY - 2 * kShotSpeed);
    frames(30);
    EXPECT_FALSE(shot.isEnabled()) << "off the view";
    // A shot that leaves the view gives up its slot with its distance cleared, so the next shot
    // from that slot does not start with part of its range used up.
    EXPECT_EQ(shot.travelled(), 0);
}

// Firing may find no free slot. The attack must then run its usual course, timer and animation
// included, rather than depend on getting a shot back.
TEST_F(ProjectileTest, WithThePoolTakenTheAttackStillPlaysWithoutAShot) {
    play({});
    player().player().abilities[0] = 1;
    for (Actor* shot : m_world->projectilePool()) {
        shot->setEnabled(true);
        shot->setHeld(true);
    }
    m_world->onAction(ACTION_FIRE);
    // The second update is the one in which the shot would be fired, so the timer is read just as
    // it restarts.
    frames(2);
    EXPECT_EQ(player().state(), ACTOR_STATE_ACTIVE);
    EXPECT_EQ(player().timer(), 0) << "the weapon's timer restarted";
    frames(6);
    EXPECT_EQ(player().state(), ACTOR_STATE_IDLE) << "the attack played out";
}

TEST_F(ProjectileTest, ARidingPlayerWithThePowerShootsStraightUpEvery500Ms) {
    play({}, {}, true);
    player().player().power = true;
    // Counts only this update's shots. Earlier ones may still be in flight, but their start delay
    // has run down below 1, so the count does not grow with the number of shots on the view.
    const auto justFired = [&]() {
        // A shot fired this update has waited one of its two updates.
        const std::vector<Actor*> flying = shots();
        return std::count_if(flying.begin(), flying.end(), [](const Actor* shot) {
            return shot->kind() == PROJECTILE_RIDE && shot->facing() == FACING_UP && shot->startDelay() == 1;
        });
    };
    // The first shot comes at once, without waiting out a period, and restarts the timer at 0.
    frame();
    EXPECT_EQ(justFired(), 1);
    // Stops one update short of the period. With a frame of 50 ms, for example, that is 9 updates
    // and a timer of 450; the tenth reaches 500 and fires.
    frames(500 / kFrameMs - 1);
    EXPECT_EQ(justFired(), 0);
    EXPECT_EQ(player().timer(), 500 - kFrameMs);
    frame();
    EXPECT_EQ(justFired(), 1);
}

// Shots fly over low walls and through the gates that face their way, and end at any other cell
// that blocks, on either of their two steps. Each flies up from row 10 toward its column's cell in
// row 8.
struct FlightCase {
    const char* what;
    // The collision value written into row 8 of the case's column.
    std::int16_t cell;
    // True when the shot must end in its impact before the cell, false when it must come out above
    // it.
    bool stops;
};

// Four shots fly side by side, one column per case, and are judged after the same five updates.
// Two ring shots then show the two steps of a slanting flight, one in the open and one against a
// wall.
TEST_F(ProjectileTest, AShotFliesOverWhatShotsPassAndEndsAtWhatBlocksThem) {
    // Gate values run in the order of the facings from COLLISION_SHOT_GATE_UP, so adding
    // FACING_LEFT gives the gate open to shots going left, which must stop one going up.
    const FlightCase cases[] = {
        {"a wall", COLLISION_WALL, true},
        {"a low wall", COLLISION_LOW_WALL, false},
        {"a gate shots pass going up", COLLISION_SHOT_GATE_UP, false},
        {"a gate shots pass going left", COLLISION_SHOT_GATE_UP + FACING_LEFT, true},
    };
    // Each entry is column, row, value. Case i stands in column 2i + 1, which the loop below
    // relies on when it places the shots; the extra wall at column 13, row 11 is for the last ring
    // shot.
    play({}, {{1, 8, cases[0].cell},
              {3, 8, cases[1].cell},
              {5, 8, cases[2].cell},
              {7, 8, cases[3].cell},
              {13, 11, COLLISION_WALL}});
    std::vector<Actor*> fired;
    // Half a cell is added to put each shot in the middle of its column, away from the
    // neighbouring cells. For i = 1 the column is 3, the low wall's.
    for (std::int16_t column = 1; column <= 7; column += 2)
        fired.push_back(&placeShot(0, column * kCell + kCell / 2, 10 * kCell + 8, FACING_UP));
    frames(5);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Actor& shot = *fired[i];
        EXPECT_EQ(shot.state(), static_cast<std::int32_t>(cases[i].stops ? ProjectileState::Impact
                                                                         : ProjectileState::Flying));
        if (cases[i].stops) {
            // Row 8 ends at 9 * kCell, so a stopped shot must not have entered the cell, while one
            // let through must be above the row's top edge at 8 * kCell.
            EXPECT_GE(wholePixels(shot.y()), 9 * kCell) << "short of the cell";
        } else {
            EXPECT_LT(wholePixels(shot.y()), 8 * kCell);
        }
    }
    // A ring shot steps along its facing, then sideways by its side speed; a wall ends it on either.
    Actor& slanting = placeShot(PROJECTILE_RING, 9 * kCell + 8, 10 * kCell + 8, FACING_UP, true);
    // Ring code 1 is up with a side speed equal to the full speed, so one update moves the shot by
    // the same amount right and up.
    slanting.setRingDirection(1);
    Actor& walled = placeShot(PROJECTILE_RING, 12 * kCell + 8, 10 * kCell + 8, FACING_UP, true);
    // Code 3 turns the shot down and to the right, whatever facing it was placed with. Column 12
    // is free below it, so the step down succeeds, and the wall diagonally ahead in column 13 is
    // met only by the side step.
    walled.setRingDirection(3);
    // Taken before the update, because both steps happen within a single one.
    const std::int32_t x = slanting.x();
    const std::int32_t y = slanting.y();
    frame();
    EXPECT_EQ(slanting.x(), x + kShotSpeed);
    EXPECT_EQ(slanting.y(), y - kShotSpeed);
    EXPECT_EQ(walled.state(), static_cast<std::int32_t>(ProjectileState::Impact))
        << "its side step met the wall";
    EXPECT_EQ(walled.y(), fromPixels(10 * kCell + 8) + kShotSpeed) << "after its step down";
}

// s = 0x50003: the shifts s >> 1 and s >> 2 drop its odd bits.
struct DirectionCase {
    // Chooses the setter, and with it the table: setRingDirection when true, setSpreadDirection
    // when false.
    bool ring;
    std::int32_t code;
    std::uint8_t facing;
    std::int32_t sideSpeed;
};

// The same code can mean different side speeds in the two tables: code 1 gives half the speed in
// the spread table and all of it in the ring's, and 158 a quarter against a half. Each case
// therefore names its table.
TEST_F(ProjectileTest, DirectionCodesSetTheFacingAndTheSideSpeedByTheirTable) {
    // Worked out, s is 327683, s >> 1 is 163841 and s >> 2 is 81920, so s + (s >> 2) is 409603.
    // The odd bits also fix the order of shift and negation: -(s >> 1) is -163841, whereas (-s) >>
    // 1 would be -163842.
    constexpr std::int32_t s = 0x50003;
    // A value none of the formulas gives. Finding it afterwards shows that the code left the side
    // speed alone, as the straight directions do, rather than setting it to zero.
    constexpr std::int32_t kept = 77;
    const DirectionCase cases[] = {
        {false, 0, FACING_UP, kept},
        {false, 1, FACING_UP, s >> 1},
        {false, 2, FACING_RIGHT, kept},
        {false, 3, FACING_DOWN, s >> 1},
        {false, 4, FACING_DOWN, kept},
        {false, 5, FACING_DOWN, -(s >> 1)},
        {false, 6, FACING_LEFT, kept},
        {false, 7, FACING_UP, -(s >> 1)},
        {false, 23, FACING_UP, s + (s >> 2)},
        {false, 78, FACING_UP, s >> 2},
        {false, 113, FACING_DOWN, s + (s >> 2)},
        {false, 158, FACING_DOWN, s >> 2},
        {false, 203, FACING_DOWN, -(s + (s >> 2))},
        {false, 248, FACING_DOWN, -(s >> 2)},
        {false, 293, FACING_UP, -(s + (s >> 2))},
        {false, 338, FACING_UP, -(s >> 2)},
        {true, 0, FACING_UP, kept},
        {true, 1, FACING_UP, s},
        {true, 2, FACING_RIGHT, kept},
        {true, 3, FACING_DOWN, s},
        {true, 4, FACING_DOWN, kept},
        {true, 5, FACING_DOWN, -s},
        {true, 6, FACING_LEFT, kept},
        {true, 7, FACING_UP, -s},
        {true, 150, FACING_DOWN, s >> 2},
        {true, 158, FACING_DOWN, s >> 1},
        {true, 195, FACING_DOWN, -(s >> 2)},
        {true, 203, FACING_DOWN, -(s >> 1)},
    };
    play({});
    // One slot serves for all the cases, and no update runs: the setters are checked by
    // themselves.
    Actor& shot = *m_world->projectilePool().front();
    for (const DirectionCase& c : cases) {
        // Speed comes first because the setters derive the side speed from it. Facing and side
        // speed are put back so that nothing carries over from the case before.
        shot.setSpeed(s);
        shot.setFacing(FACING_RIGHT);
        shot.prop().sideSpeed = kept;
        if (c.ring) {
            shot.setRingDirection(c.code);
        } else {
            shot.setSpreadDirection(c.code);
        }
        EXPECT_EQ(shot.directionCode(), c.code);
        EXPECT_EQ(shot.facing(), c.facing) << (c.ring ? "ring " : "spread ") << c.code;
        EXPECT_EQ(shot.prop().sideSpeed, c.sideSpeed) << (c.ring ? "ring " : "spread ") << c.code;
    }
}

// A wanderer's lobbed shot flies the distance to the player in 1200 ms at any frame time. A
// long frame over a long throw overflowed 32 bits (200 ms x 164 pixels), and the shot flew
// backwards.
struct LobCase {
    // Every value here divides 1200, so the flight is a whole number of updates: 60, 24, 10 or 6.
    std::int32_t frameMs;
    // How far right of the shot's start the player is put, which becomes the shot's range.
    std::int32_t rangePixels;
};

// The share of the range covered in an update depends on the frame time, so the sum over 1200 ms
// must not. At 200 ms and 164 pixels, the fixed-point range 10747904 times 200 is 2149580800, just
// over the signed 32-bit limit of 2147483647; 120 pixels at the same frame time still fits.
TEST_F(ProjectileTest, ALobbedShotCoversItsRangeIn1200MsWhateverTheFrameTime) {
    constexpr std::int16_t kWandererId = 40;
    constexpr std::int16_t kWandererX = 20;
    constexpr std::int16_t kWandererY = 100;
    // Speed, health, home, and three zone lists too small to see anyone.
    const std::vector<std::int16_t> wanderer = {17, 3, -40, -40, 80, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const LobCase c :
         {LobCase{20, 120}, LobCase{50, 120}, LobCase{120, 120}, LobCase{200, 120}, LobCase{200, 164}}) {
        SCOPED_TRACE(testing::Message() << c.frameMs << " ms, " << c.rangePixels << " px");
        play(
            {enemy(ENEMY_WANDERER, kWandererX, kWandererY, kWandererId, kBossGroup, wanderer, FACING_RIGHT)});
        Actor& thrower = actorWithId(kWandererId);
        // Held, the thrower does not act by itself, and the shot called for below is the one under
        // test.
        thrower.setHeld(true);
        // The shot starts from the thrower's hit box, and fireShot is called directly here instead
        // of from an update, so the boxes are brought up to date first.
        thrower.refreshBoxes();
        const std::int32_t startX = fromPixels(kWandererX + kBossHit.x);
        // Measured from the hit box and not from the wanderer's position, so that the range comes
        // out as exactly the case's pixels. This setter takes fixed-point values.
        player().setFixedPosition(startX + fromPixels(c.rangePixels), player().y());
        Actor* shot = thrower.fireShot();
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->kind(), PROJECTILE_LOBBED);
        EXPECT_TRUE(shot->isHostile());
        EXPECT_EQ(shot->startDelay(), 0) << "it leaves at once";
        EXPECT_EQ(shot->range(), fromPixels(c.rangePixels));
        EXPECT_EQ(shot->x(), startX);
        // The first step is checked alone, since a product that wrapped round would show here as a
        // move to the left.
        frame(c.frameMs);
        EXPECT_GT(shot->x(), startX) << "it flies toward the player";
        // Completes the 1200 ms, counting the update already run. At 20 ms and 120 pixels, 60
        // steps of 2 pixels make up the whole range, and the shot must still be flying.
        frames(1200 / c.frameMs - 1, c.frameMs);
        EXPECT_EQ(shot->state(), static_cast<std::int32_t>(ProjectileState::Flying));
        // Each step truncates its fraction.
        EXPECT_NEAR(shot->x() - startX, fromPixels(c.rangePixels), 1200 / c.frameMs);
        // Only the update that carries it beyond the range ends the flight.
        frame(c.frameMs);
        EXPECT_EQ(shot->state(), static_cast<std::int32_t>(ProjectileState::Impact)) << "past its range";
    }
}

// What a shot does to the target its hit box touches. Each target stands in a column of its own,
// drawn with the player's frame (a hurt box of 10 x 16 above its position), and a shot flies up
// into it from just below.
struct HitCase {
    const char* what;
    // Position and id are filled in by the at helper, so the builders pass zeros for them.
    pack::AreaObject target;
    // Counts from 0, so the first weapon is kind 0 and the fourth kind 3.
    std::int32_t kind;
    // Whose shot it is: true for an enemy's, which passes over enemies.
    bool hostile;
    // The state it is left in; kUnchanged for the one it had.
    std::int32_t targetState;
    // Independent of the target's state: a gate stops the shot without changing, and a lit toggle
    // changes while the shot flies on.
    bool shotStops;
};
// Marks a case whose target keeps its state. The comparison replaces it with the state recorded
// before the update.
constexpr std::int32_t kUnchanged = -1;

// All the cases share one area and one update, each target with its own shot. The 30 pixels
// between columns leave room beside hurt boxes 10 wide, so no shot reaches a neighbour's target.
TEST_F(ProjectileTest, AShotHitsWhatItsKindAndSideMayHit) {
    constexpr std::int16_t firstId = 30;
    std::int16_t column = 0;
    // Lays targets out in two rows of eight: the tenth, column 9, lands at 45, 220 with id 39. The
    // sixteen cases fill both rows, and a seventeenth would fall on the ninth's place.
    const auto at = [&](pack::AreaObject made) {
        made.x = static_cast<std::int16_t>(15 + 30 * (column % 8));
        made.y = static_cast<std::int16_t>(column < 8 ? 100 : 220);
        // Advances the column, so it has to come after the position, which uses the same value.
        made.id = static_cast<std::int16_t>(firstId + column++);
        return made;
    };
    // Both builders go through at, and a braced list is evaluated in order, so targets take their
    // columns and ids in the order of the cases.
    const auto target = [&](std::int16_t type, std::vector<std::int16_t> params) {
        return at(object(type, 0, 0, 0, kPlayerGroup, std::move(params)));
    };
    const auto foe = [&](std::int16_t subtype, std::vector<std::int16_t> params) {
        return at(enemy(subtype, 0, 0, 0, kPlayerGroup, std::move(params)));
    };
    // Charger: speed, health 3, home, a sight zone too small to see, charge speed and distance.
    const std::vector<std::int16_t> charger = {17, 3, -40, -40, 80, 80, 0, 0, 0, 0, 17, 100};
    // Grabber: speed, health 3, home, sight and grab zones too small to see.
    const std::vector<std::int16_t> grabber = {17, 3, -40, -40, 80, 80, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<std::int16_t> gate(20, 0);
    // A shot-proof pickup of item 5.
    const std::vector<std::int16_t> shotProof = {0, 5, 1, -1};
    // The leading parameter decides several of these. A prop with 2 answers only to kind 2. A
    // toggle starting at 0 is turned on, to state 2, by the third weapon; one starting at 1 is
    // turned off, to state 3, by the second.
    const std::vector<HitCase> cases = {
        {"an enemy is hurt", foe(ENEMY_CHARGER, charger), 0, false, ACTOR_STATE_HURT, true},
        {"an enemy's shot passes enemies", foe(ENEMY_CHARGER, charger), 0, true, kUnchanged, false},
        {"a gate only stops the shot", foe(ENEMY_GATE, gate), 0, false, kUnchanged, true},
        {"the first weapon passes a grabber", foe(ENEMY_GRABBER, grabber), 0, false, kUnchanged, false},
        {"the second weapon hurts a grabber", foe(ENEMY_GRABBER, grabber), 1, false, ACTOR_STATE_HURT, true},
        {"a shot-proof pickup stays shut", target(ACTOR_HIDDEN_PICKUP, shotProof), 0, false, kUnchanged,
         true},
        {"the fourth weapon opens it", target(ACTOR_HIDDEN_PICKUP, shotProof), 3, false, ACTOR_STATE_ACTIVE,
         true},
        {"a prop of another kind stays", target(ACTOR_ANIMATED_PROP, {2, 0}), 0, false, kUnchanged, true},
        {"a prop of the shot's kind switches", target(ACTOR_ANIMATED_PROP, {2, 0}), 2, false,
         ACTOR_STATE_ACTIVE, true},
        {"a chain prop stops other shots", target(ACTOR_CHAIN_PROP, {0, -5, -6, 10, 6, -1}), 1, false,
         kUnchanged, true},
        {"the fourth weapon starts it", target(ACTOR_CHAIN_PROP, {0, -5, -6, 10, 6, -1}), 3, false,
         ACTOR_STATE_ACTIVE, true},
        {"a carry block stops the shot", target(ACTOR_CARRY_BLOCK, {1}), 0, false, kUnchanged, true},
        {"a shut alternate toggle stops it", target(ACTOR_TOGGLE_ALT, {0, -5, -6, 10, 6}), 0, false,
         kUnchanged, true},
        {"an open one lets it by", target(ACTOR_TOGGLE_ALT, {1, -5, -6, 10, 6}), 0, false, kUnchanged, false},
        {"the third weapon turns a toggle", target(ACTOR_TOGGLE, {0, -5, -6, 10, 6, 1}), 2, false, 2, true},
        {"the second weapon switches a lit toggle off and flies on",
         target(ACTOR_TOGGLE, {1, -5, -6, 10, 6, 1}), 1, false, 3, false},
    };
    // The area needs its full object list before play starts it, so the targets are gathered from
    // the cases first.
    std::vector<pack::AreaObject> targets;
    for (const HitCase& c : cases) targets.push_back(c.target);
    play(targets);
    std::vector<Actor*> fired;
    std::vector<std::int32_t> before;
    for (const HitCase& c : cases) {
        Actor& hit = actorWithId(c.target.id);
        before.push_back(hit.state());
        // Two pixels below the target's position and flying up, so that the first update brings
        // the hit box into the hurt box above it.
        fired.push_back(&placeShot(c.kind, c.target.x, c.target.y + 2, FACING_UP, c.hostile));
    }
    std::vector<std::int16_t> health;
    // Read before the update, while no shot has yet done any damage.
    for (const HitCase& c : cases) health.push_back(actorWithId(c.target.id).health());
    frame();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const HitCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const Actor& hit = actorWithId(c.target.id);
        EXPECT_EQ(hit.state(), c.targetState == kUnchanged ? before[i] : c.targetState);
        // Health is compared only where an enemy is meant to be hurt, and must drop by exactly one
        // point, from 3 to 2 for the charger.
        if (hit.type() == ACTOR_ENEMY && c.targetState == ACTOR_STATE_HURT) {
            EXPECT_EQ(hit.health(), health[i] - 1);
        }
        EXPECT_EQ(fired[i]->state(),
                  static_cast<std::int32_t>(c.shotStops ? ProjectileState::Impact : ProjectileState::Flying));
    }
}

// Two like toggles get the same upward shot, one lying along its path and one across it. The first
// ends up facing down, toward where the shot came from; the second keeps both facing and state and
// does not even stop the shot.
TEST_F(ProjectileTest, AToggleTurnsToFaceTheShotOnlyAlongItsOwnAxis) {
    constexpr std::int16_t id = 30;
    play({object(ACTOR_TOGGLE, 60, 150, id, kPlayerGroup, {0, -5, -6, 10, 6, 1}, FACING_UP),
          object(ACTOR_TOGGLE, 160, 150, id + 1, kPlayerGroup, {0, -5, -6, 10, 6, 1}, FACING_LEFT)});
    Actor& upright = actorWithId(id);
    Actor& sideways = actorWithId(id + 1);
    // Kind 2 is the third weapon's, the one that turns a toggle on.
    placeShot(2, 60, 152, FACING_UP);
    Actor& across = placeShot(2, 160, 152, FACING_UP);
    frame();
    EXPECT_EQ(upright.facing(), FACING_DOWN);
    EXPECT_EQ(upright.state(), 2);
    EXPECT_EQ(sideways.facing(), FACING_LEFT);
    EXPECT_EQ(sideways.state(), ACTOR_STATE_IDLE);
    EXPECT_EQ(across.state(), static_cast<std::int32_t>(ProjectileState::Flying)) << "it flies on";
}

// Both shots have the same kind, place and direction, so the hostile flag alone accounts for the
// different outcome.
TEST_F(ProjectileTest, ThePlayersShotPassesThePlayerAndAnEnemysShotHurtsIt) {
    play({});
    Actor& own = placeShot(0, kPlayerX, kPlayerY + 2, FACING_UP);
    frame();
    EXPECT_EQ(player().state(), ACTOR_STATE_IDLE);
    EXPECT_EQ(own.state(), static_cast<std::int32_t>(ProjectileState::Flying));
    // Taken away first, so that the hostile shot is the only one near the player when the damage
    // is checked.
    own.setEnabled(false);
    Actor& hostile = placeShot(0, kPlayerX, kPlayerY + 2, FACING_UP, true);
    frame();
    EXPECT_EQ(player().state(), ACTOR_STATE_HURT);
    EXPECT_EQ(player().health(), kPlayerHealth - 1);
    EXPECT_EQ(hostile.state(), static_cast<std::int32_t>(ProjectileState::Impact));
    // The impact lasts one animation, and the slot is given up by the update after it.
    frames(kShotAnimationMs / kFrameMs + 1);
    EXPECT_FALSE(hostile.isEnabled()) << "its impact played out";
}

// Where the boss is, every pool shot carries a block for a bomb's burst; firing takes no memory,
// so a shot fired again from its slot has the same block, cleared of the last shot's values.
TEST_F(ProjectileTest, AShotFiredAgainFromItsSlotKeepsItsBlockCleared) {
    // The boss has to be in the area: it is what gives the pool's shots their blocks.
    play({boss()});
    Actor& first = placeShot(PROJECTILE_BOMB, 120, 200, FACING_DOWN, true);
    // Kept as an address, to tell the same block reused from an equal one newly allocated.
    const ActorExtraBlock* block = first.extraBlock();
    ASSERT_NE(block, nullptr);
    (*first.extraBlock())[SHOT_BURST_MODE] = 1;
    (*first.extraBlock())[SHOT_BURST_SPEED] = fromPixels(2);
    // Disabling the shot frees its slot, and the next one placed takes that same slot, which the
    // test asserts before comparing blocks.
    first.setEnabled(false);
    Actor& again = placeShot(PROJECTILE_BURST, 120, 200, FACING_DOWN, true);
    ASSERT_EQ(&again, &first);
    EXPECT_EQ(again.extraBlock(), block);
    // Compares the whole block with an empty one, so any value left by the bomb would show, not
    // just the two set above.
    EXPECT_EQ(*again.extraBlock(), ActorExtraBlock{});
}

// A burst takes as many shots as there are free slots and does not wait for more. The bomb still
// holds its own slot while bursting, so three free slots give three shots, not four.
TEST_F(ProjectileTest, ABombWithTooFewFreeSlotsBurstsIntoTheShotsThatFoundOne) {
    play({boss()});
    Actor& bomb = placeShot(PROJECTILE_BOMB, 120, 200, FACING_DOWN, true);
    // A short range brings the bomb down within the few updates allowed below.
    bomb.setRange(fromPixels(5));
    (*bomb.extraBlock())[SHOT_BURST_MODE] = 1;
    (*bomb.extraBlock())[SHOT_BURST_SPEED] = fromPixels(2);
    const std::span<Actor* const> pool = m_world->projectilePool();
    // Leaves the last three slots free: in a pool of 10 it fills 0 to 6. Adding 3 to i, instead of
    // taking it from the unsigned size, avoids wrapping round in a pool of fewer than three.
    for (std::size_t i = 0; i + 3 < pool.size(); ++i) {
        // The bomb already has a slot in the pool, and holding it would keep it from falling.
        if (pool[i]->isEnabled()) continue;
        pool[i]->setEnabled(true);
        pool[i]->setHeld(true);
    }
    for (std::int32_t i = 0; i < 20 && bomb.isEnabled(); ++i) frame();
    ASSERT_FALSE(bomb.isEnabled());
    std::vector<Actor*> burst;
    for (Actor* shot : pool) {
        if (shot->isEnabled() && !shot->isHeld()) burst.push_back(shot);
    }
    ASSERT_EQ(burst.size(), 3U) << "three of its eight";
    for (const Actor* shot : burst) {
        EXPECT_EQ(shot->kind(), PROJECTILE_BURST);
        // The speed set in the bomb's block reaches its shots even when the burst is cut short.
        EXPECT_EQ(shot->speed(), fromPixels(2));
    }
}

}  // namespace
}  // namespace boss_test
