// Actor movement: the collision layer's rules for walkers and shots, the flags that lift them, the
// home rectangle, the push-back from solid actors, the step by facing, the walk to a point and the
// facings toward others.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/config/device_options.h"
#include "game/actors/actor.h"
#include "game/actors/actor_fixture.h"
#include "game/map/tile_map.h"
#include "game/world/area_fixture.h"
#include "game/world/game_world.h"

namespace {

using actor_test::ActorTest;
using actor_test::ANIM_ALL_BOXES;
using actor_test::kCell;
using actor_test::kPixel;
using actor_test::kSolidBox;

constexpr ActorType kWalker = ACTOR_ENEMY;

// The centre of cell (column, row), whole pixels.
constexpr std::int32_t centre(std::int32_t cell) {
    return cell * kCell + kCell / 2;
}

class ActorMoveTest : public ActorTest {};

TEST_F(ActorMoveTest, EachCollisionValueStopsWalkersAndLetsShotsThroughByItsRule) {
    // The cell in the middle of a free 3 x 3 grid holds the value; each actor steps into it from
    // the cell behind it.
    struct Case {
        std::int16_t value;
        bool walkerPasses;
        // Bit f: a shot facing f passes.
        std::uint8_t shotFacings;
    };
    constexpr std::uint8_t kAll = 0x0F;
    const Case cases[] = {
        {COLLISION_EMPTY, true, kAll},
        {COLLISION_WALL, false, 0},
        {COLLISION_LOW_WALL, false, kAll},
        {COLLISION_SLIDE, true, kAll},
        {COLLISION_SHOT_GATE_UP, false, 1 << FACING_UP},
        {COLLISION_SHOT_GATE_DOWN, false, 1 << FACING_DOWN},
        {COLLISION_SHOT_GATE_LEFT, false, 1 << FACING_LEFT},
        {COLLISION_SHOT_GATE_RIGHT, false, 1 << FACING_RIGHT},
        {7, false, 0},
        {-2, false, 0},
        {0x7FFF, false, 0},
    };
    // Where an actor facing f starts: the neighbour of the middle cell it faces away from.
    const std::int32_t startX[] = {centre(1), centre(1), centre(2), centre(0)};
    const std::int32_t startY[] = {centre(2), centre(0), centre(1), centre(1)};
    for (const Case& c : cases) {
        const std::int16_t e = COLLISION_EMPTY;
        setCollision({{e, e, e}, {e, c.value, e}, {e, e, e}});
        for (std::uint8_t facing = FACING_UP; facing <= FACING_RIGHT; ++facing) {
            Actor& walker = make(kWalker, startX[facing], startY[facing], facing);
            EXPECT_EQ(walker.walkStep(kCell * kPixel), c.walkerPasses)
                << c.value << " facing " << int{facing};
            Actor& shot = make(ACTOR_PROJECTILE, startX[facing], startY[facing], facing);
            const bool shotPasses = (c.shotFacings >> facing & 1) != 0;
            EXPECT_EQ(shot.walkStep(kCell * kPixel), shotPasses) << c.value << " shot facing " << int{facing};
            EXPECT_EQ(shot.x() >> 16, shotPasses ? centre(1) : startX[facing]);
            EXPECT_EQ(shot.y() >> 16, shotPasses ? centre(1) : startY[facing]);
            // Ignoring tiles, anything passes.
            Actor& ghost = make(kWalker, startX[facing], startY[facing], facing);
            ghost.boxes().ignoreTiles = true;
            EXPECT_TRUE(ghost.walkStep(kCell * kPixel)) << c.value;
        }
    }
}

TEST_F(ActorMoveTest, OnlyThePositionIsTestedAndWithBothStepsTheVerticalTestDecides) {
    const std::int16_t e = COLLISION_EMPTY;
    const std::int16_t w = COLLISION_WALL;
    // A wall right of cell (0, 0), free below it.
    setCollision({{e, w}, {e, e}});
    Actor& walker = make(kWalker, 15, 8, FACING_RIGHT);
    EXPECT_FALSE(walker.move(kPixel, 0)) << "into the wall";
    EXPECT_TRUE(walker.move(kPixel, kPixel)) << "the y test, at the old x, is free";
    EXPECT_EQ(walker.x(), 16 * kPixel);
    EXPECT_EQ(walker.y(), 9 * kPixel);

    // A wall below cell (0, 0), free to its right: the y test fails the move.
    setCollision({{e, e}, {w, e}});
    Actor& other = make(kWalker, 8, 15, FACING_RIGHT);
    EXPECT_FALSE(other.move(kPixel, kPixel));
    EXPECT_EQ(other.x(), 8 * kPixel);
    EXPECT_EQ(other.y(), 15 * kPixel);
    // Half a pixel on, the position is still in the free cell.
    EXPECT_TRUE(other.move(0, kPixel / 2));
}

TEST_F(ActorMoveTest, ASuccessfulMoveRemembersItselfAndRefreshesTheBoxes) {
    Actor& actor = make(kWalker, 50, 50, FACING_RIGHT, ANIM_ALL_BOXES);
    ASSERT_TRUE(actor.move(3 * kPixel, -2 * kPixel));
    EXPECT_EQ(actor.enemy().lastDx, 3 * kPixel);
    EXPECT_EQ(actor.enemy().lastDy, -2 * kPixel);
    EXPECT_EQ(actor.boxes().hurt.x, 53 + actor_test::kHurtBox.x);
    EXPECT_EQ(actor.boxes().hurt.y, 48 + actor_test::kHurtBox.y);

    // Without collision the move neither remembers itself nor moves the boxes, and a wall is no
    // wall.
    setCollision({{COLLISION_WALL}});
    Actor& free = make(kWalker, 50, 50, FACING_RIGHT, ANIM_ALL_BOXES);
    free.boxes().noCollision = true;
    ASSERT_TRUE(free.move(3 * kPixel, -2 * kPixel));
    EXPECT_EQ(free.x(), 53 * kPixel);
    EXPECT_EQ(free.y(), 48 * kPixel);
    EXPECT_EQ(free.enemy().lastDx, 0);
    EXPECT_EQ(free.boxes().hurt.x, 50 + actor_test::kHurtBox.x);
}

TEST_F(ActorMoveTest, TheHomeRectangleHoldsAStepThatStartsInsideIt) {
    // The rectangle spans x 10 to 30 and y 10 to 30, edges included.
    struct Case {
        const char* what;
        std::int32_t x, y, dx, dy;  // 16.16
        bool moved;
        std::int32_t endX, endY;
    };
    const Case cases[] = {
        {"well inside", 15 * kPixel, 15 * kPixel, 2 * kPixel, 0, true, 17 * kPixel, 15 * kPixel},
        {"past the right edge", 28 * kPixel, 15 * kPixel, 5 * kPixel, 0, true, 30 * kPixel, 15 * kPixel},
        {"a fraction short of it", 29 * kPixel + kPixel / 2, 15 * kPixel, kPixel, 0, true, 30 * kPixel,
         15 * kPixel},
        {"on the right edge", 30 * kPixel, 15 * kPixel, kPixel, 0, false, 30 * kPixel, 15 * kPixel},
        {"on the left edge", 10 * kPixel, 15 * kPixel, -kPixel, 0, false, 10 * kPixel, 15 * kPixel},
        {"past the left edge", 12 * kPixel, 15 * kPixel, -5 * kPixel, 0, true, 10 * kPixel, 15 * kPixel},
        {"past the bottom", 15 * kPixel, 28 * kPixel, 0, 5 * kPixel, true, 15 * kPixel, 30 * kPixel},
        {"on the top edge", 15 * kPixel, 10 * kPixel, 0, -kPixel, false, 15 * kPixel, 10 * kPixel},
        {"held on one axis, free on the other", 30 * kPixel, 15 * kPixel, kPixel, kPixel, false, 30 * kPixel,
         15 * kPixel},
        {"outside is not held", 35 * kPixel, 15 * kPixel, 3 * kPixel, 0, true, 38 * kPixel, 15 * kPixel},
        {"nor is walking in", 5 * kPixel, 15 * kPixel, 30 * kPixel, 0, true, 35 * kPixel, 15 * kPixel},
    };
    for (const Case& c : cases) {
        Actor& actor = make(kWalker, 0, 0);
        actor.home().rect = {10, 10, 20, 20, ACTOR_BOX_HURT, 0};
        actor.setFixedPosition(c.x, c.y);
        EXPECT_EQ(actor.move(c.dx, c.dy), c.moved) << c.what;
        EXPECT_EQ(actor.x(), c.endX) << c.what;
        EXPECT_EQ(actor.y(), c.endY) << c.what;
    }
    // Without one, nothing holds it.
    Actor& actor = make(kWalker, 30, 15);
    EXPECT_TRUE(actor.move(kPixel, 0));
}

// Moves among the actors of a loaded area, on the packed player group: every frame of it has
// a solid box of 10 x 6 pixels left of and above the feet by 5 and 6, so an actor at (x, y) is
// solid over x - 5 to x + 5 and y - 6 to y. The player stands at (100, 120).
class AreaActorMoveTest : public area_test::AreaWorldTest {
protected:
    static constexpr std::int16_t kBlockId = 40;

    // A solid block (its box the frame's) at (x, y), the id kBlockId + n.
    static pack::AreaObject block(std::int16_t x, std::int16_t y, std::int16_t n = 0) {
        return area_test::actor(ACTOR_SOLID_BLOCK, x, y, static_cast<std::int16_t>(kBlockId + n),
                                {-5, -6, 10, 6});
    }

    // A new world with the area of the player and the objects after it, in that slot order, on a
    // floor of one collision value, loaded as area n and played one frame, in which the actors on screen take
    // their frames' boxes; its player.
    Actor& load(std::int32_t n, std::vector<pack::AreaObject> objects,
                std::int16_t collision = COLLISION_EMPTY) {
        objects.insert(objects.begin(), area_test::player(kPlayerX, kPlayerY));
        pack::Area area;
        area.layers.emplace_back(area_test::tileLayer(pack::areaTileCell(3, 0)));
        area.layers.emplace_back(area_test::tileLayer(collision));
        area.layers.emplace_back(area_test::tileLayer(TILE_EMPTY));
        area.layers.emplace_back(
            pack::AreaSpriteLayer{area_test::kAreaWidth, area_test::kAreaHeight, objects});
        addArea(n, area);
        m_world = std::make_unique<GameWorld>();
        changeTo(n, kPlayerX, kPlayerY);
        m_world->setState(WORLD_STATE_PLAYING);
        m_world->update(area_test::kFrameMs);
        Actor* player = m_world->player();
        EXPECT_NE(player, nullptr);
        EXPECT_TRUE(player->boxes().solid.present());
        return *player;
    }

    Actor& blockAt(std::int16_t n = 0) {
        Actor* found = actorWithId(kBlockId + n);
        EXPECT_NE(found, nullptr);
        EXPECT_TRUE(found->boxes().isSolid);
        return *found;
    }

    static constexpr std::int16_t kPlayerX = 100;
    static constexpr std::int16_t kPlayerY = 120;
};

TEST_F(AreaActorMoveTest, ThePlayersFramesGiveItsBoxes) {
    const Actor& player = load(0, {});
    const ActorBoxes& boxes = player.boxes();
    using Rect = std::array<std::int32_t, 4>;
    EXPECT_EQ((Rect{boxes.solid.x, boxes.solid.y, boxes.solid.width, boxes.solid.height}),
              (Rect{95, 114, 10, 6}));
    EXPECT_EQ((Rect{boxes.hurt.x, boxes.hurt.y, boxes.hurt.width, boxes.hurt.height}),
              (Rect{95, 102, 10, 16}));
    EXPECT_TRUE(boxes.offsetLatched) << "the player's footprint is fixed from its first frame";
    EXPECT_FALSE(boxes.hit.present()) << "no frame of it hits";
}

TEST_F(AreaActorMoveTest, AStepIntoASolidActorShrinksToTheLastFreePixel) {
    struct Case {
        const char* what;
        std::vector<pack::AreaObject> objects;
        std::int32_t dx, dy;  // 16.16
        bool moved;
        std::int32_t endX, endY;  // 16.16
    };
    // A block whose solid box begins 3 pixels past the player's: of a step of 5, 2 are left, as
    // touching edges overlap.
    const Case cases[] = {
        {"right", {block(113, 120)}, 5 * kPixel, 0, true, 102 * kPixel, 120 * kPixel},
        {"left, a negative step", {block(87, 120)}, -5 * kPixel, 0, true, 98 * kPixel, 120 * kPixel},
        {"down", {block(100, 129)}, 0, 5 * kPixel, true, 100 * kPixel, 122 * kPixel},
        {"up", {block(100, 111)}, 0, -5 * kPixel, true, 100 * kPixel, 118 * kPixel},
        {"short of it", {block(113, 120)}, 2 * kPixel, 0, true, 102 * kPixel, 120 * kPixel},
        {"touching already", {block(111, 120)}, 3 * kPixel, 0, false, 100 * kPixel, 120 * kPixel},
        // The first actor that shrinks the step ends the search, even with a nearer one after it.
        {"first of two",
         {block(113, 120), block(111, 120, 1)},
         5 * kPixel,
         0,
         true,
         102 * kPixel,
         120 * kPixel},
        {"the nearer first",
         {block(111, 120), block(113, 120, 1)},
         5 * kPixel,
         0,
         false,
         100 * kPixel,
         120 * kPixel},
        // A step takes the position's fraction into its whole pixels, and moves whole pixels.
        {"a pixel and a half", {block(113, 120)}, 3 * kPixel / 2, 0, true, 101 * kPixel, 120 * kPixel},
        // Less than a pixel back has no whole pixel to push: it moves as asked.
        {"half a pixel back",
         {block(87, 120)},
         -kPixel / 2,
         0,
         true,
         100 * kPixel - kPixel / 2,
         120 * kPixel},
    };
    for (const Case& c : cases) {
        Actor& player = load(static_cast<std::int32_t>(&c - cases), c.objects);
        EXPECT_EQ(player.move(c.dx, c.dy), c.moved) << c.what;
        EXPECT_EQ(player.x(), c.endX) << c.what;
        EXPECT_EQ(player.y(), c.endY) << c.what;
    }
}

// Pushed back or not, a step of a pixel or more, or back, moves the whole pixels it carries the
// solid box: the position's fraction added to a step forward and taken from a step back.
TEST_F(AreaActorMoveTest, AStepTakesThePositionsFractionIntoItsWholePixels) {
    struct Case {
        std::int32_t dx, endX;  // 16.16, from 100.5
    };
    const Case cases[] = {
        {3 * kPixel / 2, 102 * kPixel + kPixel / 2},
        {-3 * kPixel / 4, 99 * kPixel + kPixel / 2},
        {-3 * kPixel / 2, 98 * kPixel + kPixel / 2},
        {kPixel / 4, 100 * kPixel + 3 * kPixel / 4},
    };
    for (const Case& c : cases) {
        Actor& player = load(static_cast<std::int32_t>(&c - cases), {});
        player.setFixedPosition(100 * kPixel + kPixel / 2, kPlayerY * kPixel);
        EXPECT_TRUE(player.move(c.dx, 0)) << c.dx;
        EXPECT_EQ(player.x(), c.endX) << c.dx;
    }
}

TEST_F(AreaActorMoveTest, NeitherTheSameTypeNorARiderNorAShotIsPushed) {
    Actor& player = load(0, {block(113, 120), block(150, 120, 1), block(163, 120, 2)});
    // The second block moves into the third as if it were not there: they are of one type.
    Actor& second = blockAt(1);
    EXPECT_TRUE(second.move(5 * kPixel, 0));
    EXPECT_EQ(second.x(), 155 * kPixel);
    // A block moving into the player is pushed back: they are of two types.
    Actor& first = blockAt(0);
    EXPECT_TRUE(first.move(-10 * kPixel, 0));
    EXPECT_EQ(first.x(), 111 * kPixel);

    player.player().ride = true;
    EXPECT_TRUE(player.move(5 * kPixel, 0)) << "riding";
    EXPECT_EQ(player.x(), 105 * kPixel);
    player.player().ride = false;
    player.setType(ACTOR_PROJECTILE);
    EXPECT_TRUE(player.move(5 * kPixel, 0)) << "a shot";
    player.setType(ACTOR_PLAYER);
    // Nor does an actor without the solid flag, as a toggle that is off leaves it, nor a disabled
    // one.
    EXPECT_FALSE(player.move(kPixel, 0)) << "in the block's solid box";
    first.boxes().isSolid = false;
    EXPECT_TRUE(player.move(5 * kPixel, 0));
    EXPECT_EQ(player.x(), 115 * kPixel);
    first.boxes().isSolid = true;
    first.setEnabled(false);
    EXPECT_TRUE(player.move(5 * kPixel, 0));
    EXPECT_EQ(player.x(), 120 * kPixel);
}

TEST_F(AreaActorMoveTest, FrozenByTheCheatsAnActorMovesThroughEverything) {
    Actor& player = load(0, {block(113, 120)}, COLLISION_WALL);
    EXPECT_FALSE(player.move(5 * kPixel, 0));
    m_world->debugSwitches().freeze = true;
    EXPECT_FALSE(player.move(5 * kPixel, 0)) << "not without the cheats";
    getDeviceOptions()->m_cheatsEnabled = true;
    EXPECT_TRUE(player.move(5 * kPixel, 0));
    EXPECT_EQ(player.x(), 105 * kPixel) << "through the wall and the block";
    EXPECT_EQ(player.enemy().lastDx, 5 * kPixel);

    // Nor does a slide take it.
    Actor& sliding = load(1, {}, COLLISION_SLIDE);
    EXPECT_TRUE(sliding.isOnSlide());
    m_world->debugSwitches().freeze = true;
    EXPECT_FALSE(sliding.isOnSlide());
    getDeviceOptions()->m_cheatsEnabled = false;
}

TEST_F(ActorMoveTest, WalkStepMovesTheWayTheActorFaces) {
    struct Case {
        std::uint8_t facing;
        std::int32_t x, y;
    };
    const Case cases[] = {
        {FACING_UP, 40, 37}, {FACING_DOWN, 40, 43}, {FACING_LEFT, 37, 40}, {FACING_RIGHT, 43, 40}};
    for (const Case& c : cases) {
        Actor& actor = make(kWalker, 40, 40, c.facing);
        EXPECT_TRUE(actor.walkStep(3 * kPixel));
        EXPECT_EQ(actor.x(), c.x * kPixel) << int{c.facing};
        EXPECT_EQ(actor.y(), c.y * kPixel) << int{c.facing};
    }
    // Blocked, it stays.
    setCollision({{COLLISION_EMPTY, COLLISION_WALL}});
    Actor& actor = make(kWalker, 14, 8, FACING_RIGHT);
    EXPECT_FALSE(actor.walkStep(3 * kPixel));
    EXPECT_EQ(actor.x(), 14 * kPixel);
}

TEST_F(ActorMoveTest, WalkToGoesAxisByAxisAndStopsOnTheTarget) {
    Actor& actor = make(kWalker, 10, 10, FACING_RIGHT);
    actor.setSpeed(4 * kPixel);
    struct Step {
        std::int32_t x, y;
        std::uint8_t facing;
        std::int32_t state;
    };
    // Along x at full speed, the last step shortened onto the target's x, then down to its y.
    const Step steps[] = {
        {14, 10, FACING_RIGHT, ACTOR_STATE_WALKING}, {18, 10, FACING_RIGHT, ACTOR_STATE_WALKING},
        {20, 10, FACING_RIGHT, ACTOR_STATE_WALKING}, {20, 14, FACING_DOWN, ACTOR_STATE_WALKING},
        {20, 17, FACING_DOWN, ACTOR_STATE_WALKING},  {20, 17, FACING_DOWN, ACTOR_STATE_IDLE},
    };
    for (const Step& s : steps) {
        actor.walkTo(20 * kPixel, 17 * kPixel);
        EXPECT_EQ(actor.x(), s.x * kPixel) << &s - steps;
        EXPECT_EQ(actor.y(), s.y * kPixel) << &s - steps;
        EXPECT_EQ(actor.facing(), s.facing) << &s - steps;
        EXPECT_EQ(actor.state(), s.state) << &s - steps;
    }

    // Within a pixel on both axes it is there at once.
    Actor& near = make(kWalker, 10, 10, FACING_UP);
    near.setSpeed(4 * kPixel);
    near.setStateValue(ACTOR_STATE_WALKING);
    near.walkTo(10 * kPixel + kPixel - 1, 10 * kPixel - kPixel + 1);
    EXPECT_EQ(near.x(), 10 * kPixel + kPixel - 1);
    EXPECT_EQ(near.y(), 10 * kPixel - kPixel + 1);
    EXPECT_EQ(near.state(), ACTOR_STATE_IDLE);
}

// Facing away from its target on the axis it walks, the walker turns round on that axis rather
// than stepping away by the distance, which would double it every frame.
TEST_F(ActorMoveTest, WalkToATargetBehindTurnsRound) {
    Actor& actor = make(kWalker, 40, 40, FACING_UP);
    actor.setSpeed(4 * kPixel);
    actor.walkTo(40 * kPixel, 46 * kPixel);
    EXPECT_EQ(actor.facing(), FACING_DOWN);
    EXPECT_EQ(actor.y(), 44 * kPixel);
    actor.walkTo(40 * kPixel, 46 * kPixel);
    EXPECT_EQ(actor.y(), 46 * kPixel);

    Actor& sideways = make(kWalker, 40, 40, FACING_RIGHT);
    sideways.setSpeed(4 * kPixel);
    sideways.walkTo(30 * kPixel, 40 * kPixel);
    EXPECT_EQ(sideways.facing(), FACING_LEFT);
    EXPECT_EQ(sideways.x(), 36 * kPixel);
}

TEST_F(ActorMoveTest, ABlockedWalkTurnsToTheOtherAxisOrEndsOnTheTarget) {
    const std::int16_t e = COLLISION_EMPTY;
    const std::int16_t w = COLLISION_WALL;
    // A wall in cell (1, 0); below it all is free.
    setCollision({{e, w, e}, {e, e, e}});

    // Blocked on x with y still to go: it turns down, its probe step is taken back, and it walks
    // down from the next frame on.
    Actor& turner = make(kWalker, 12, 8, FACING_RIGHT);
    turner.setSpeed(4 * kPixel);
    turner.walkTo(centre(2) * kPixel, centre(1) * kPixel);
    EXPECT_EQ(turner.facing(), FACING_DOWN);
    EXPECT_EQ(turner.state(), ACTOR_STATE_WALKING);
    EXPECT_EQ(turner.x(), 12 * kPixel);
    EXPECT_EQ(turner.y(), 8 * kPixel);
    turner.walkTo(centre(2) * kPixel, centre(1) * kPixel);
    EXPECT_EQ(turner.y(), 12 * kPixel);
    // Its boxes are taken back with it (on a type whose walk keeps the frame, which has boxes).
    Actor& boxed = make(ACTOR_TRIGGER, 12, 8, FACING_RIGHT, ANIM_ALL_BOXES);
    boxed.setSpeed(4 * kPixel);
    boxed.walkTo(centre(2) * kPixel, centre(1) * kPixel);
    EXPECT_EQ(boxed.y(), 8 * kPixel);
    EXPECT_EQ(boxed.boxes().hurt.y, 8 + actor_test::kHurtBox.y);

    // Behind the wall on its own row there is no way round: the walk ends on the target.
    Actor& stuck = make(kWalker, 12, 8, FACING_RIGHT);
    stuck.setSpeed(4 * kPixel);
    stuck.walkTo(centre(2) * kPixel, 8 * kPixel);
    EXPECT_EQ(stuck.x(), centre(2) * kPixel);
    EXPECT_EQ(stuck.y(), 8 * kPixel);
    EXPECT_EQ(stuck.state(), ACTOR_STATE_IDLE);

    // The turned step blocked too: on the target as well.
    setCollision({{e, w, e}, {w, w, e}});
    Actor& boxedIn = make(kWalker, 12, 14, FACING_RIGHT);
    boxedIn.setSpeed(4 * kPixel);
    boxedIn.walkTo(centre(2) * kPixel, centre(1) * kPixel);
    EXPECT_EQ(boxedIn.x(), centre(2) * kPixel);
    EXPECT_EQ(boxedIn.y(), centre(1) * kPixel);
    EXPECT_EQ(boxedIn.state(), ACTOR_STATE_IDLE);
}

TEST_F(ActorMoveTest, IsOnSlideReadsTheCellAtTheWholePosition) {
    setCollision({{COLLISION_SLIDE, COLLISION_LOW_WALL}});
    Actor& actor = make(ACTOR_PLAYER, 15, 4);
    EXPECT_TRUE(actor.isOnSlide());
    actor.setFixedPosition(15 * kPixel + kPixel - 1, 4 * kPixel);
    EXPECT_TRUE(actor.isOnSlide()) << "the fraction does not count";
    actor.setFixedPosition(16 * kPixel, 4 * kPixel);
    EXPECT_FALSE(actor.isOnSlide());
}

TEST_F(ActorMoveTest, FacingTowardTakesTheAxisThatDiffersMoreTiesHorizontal) {
    struct Case {
        std::int32_t dx, dy;  // 16.16
        std::uint8_t facing;
    };
    const Case cases[] = {
        {0, 5 * kPixel, FACING_DOWN},           {0, -5 * kPixel, FACING_UP},
        {5 * kPixel, 0, FACING_RIGHT},          {-5 * kPixel, 0, FACING_LEFT},
        {3 * kPixel, 3 * kPixel, FACING_RIGHT}, {-3 * kPixel, 3 * kPixel, FACING_LEFT},
        {-3 * kPixel, -4 * kPixel, FACING_UP},  {0, 0, FACING_RIGHT},
    };
    for (const Case& c : cases) {
        Actor& self = make(kWalker, 50, 50);
        Actor& other = make(kWalker, 0, 0);
        other.setFixedPosition(self.x() + c.dx, self.y() + c.dy);
        EXPECT_EQ(self.facingToward(other), c.facing) << c.dx << ", " << c.dy;
        EXPECT_EQ(self.facingTowardPoint(other.x(), other.y()), c.facing) << c.dx << ", " << c.dy;
    }
    // Toward an actor only whole pixels count; toward a point the fraction does.
    Actor& self = make(kWalker, 50, 50);
    Actor& other = make(kWalker, 0, 0);
    other.setFixedPosition(self.x() + kPixel / 2, self.y() - kPixel / 4);
    EXPECT_EQ(self.facingToward(other), FACING_UP) << "dx 0, dy -1 in whole pixels";
    EXPECT_EQ(self.facingTowardPoint(other.x(), other.y()), FACING_RIGHT);
}

}  // namespace
