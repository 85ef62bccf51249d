// Actor boxes: the boxes that follow the frame's box modules, the overlap tests with their
// inclusive edges, the zone lists centred on the actor, and the home rectangle and position.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/actors/actor.h"
#include "game/actors/actor_fixture.h"

namespace {

using actor_test::ActorTest;
using actor_test::ANIM_ALL_BOXES;
using actor_test::ANIM_NO_BOXES;
using actor_test::ANIM_SOLID_ELSEWHERE;
using actor_test::kBody;
using actor_test::kHitBox;
using actor_test::kHurtBox;
using actor_test::kOtherSolidBox;
using actor_test::kPixel;
using actor_test::kSolidBox;

constexpr std::int32_t kX = 100;
constexpr std::int32_t kY = 60;

// The box at the position, of the kind.
ActorBox placed(const ActorBox& relative, std::int32_t kind, std::int32_t x = kX, std::int32_t y = kY) {
    // The kind of the relative box is ignored in favour of the argument. Tests that move the actor
    // pass the new x, such as kX + 7.
    return {x + relative.x, y + relative.y, relative.width, relative.height, kind, 0};
}

// The extra field is not compared, so a test that cares about it checks it separately.
void expectBox(const ActorBox& box, const ActorBox& expected, const char* what) {
    EXPECT_EQ(box.x, expected.x) << what;
    EXPECT_EQ(box.y, expected.y) << what;
    EXPECT_EQ(box.width, expected.width) << what;
    EXPECT_EQ(box.height, expected.height) << what;
    EXPECT_EQ(box.kind, expected.kind) << what;
}

class ActorBoxesTest : public ActorTest {
protected:
    // Refreshes the boxes at once, so the result depends neither on a tick nor on whether the
    // actor is on screen.
    void play(Actor& actor, actor_test::TestAnimation animation) {
        actor.setAnimation(actor_test::kGroup, animation, 0, true, 0);
        actor.refreshBoxes();
    }
};

TEST(ActorBoxOverlap, TouchingEdgesCount) {
    // Spans 0 to 10 on both axes, with both ends counted.
    const ActorBox a{0, 0, 10, 10, ACTOR_BOX_HIT, 0};
    struct Case {
        ActorBox b;
        bool overlaps;
    };
    // A 5 wide box at x = 10 shares the edge and at 11 it does not. At -5 its right edge is 0 and
    // touches, while at -6 it ends at -1. A box of no size on the corner (10, 10) still counts.
    const Case cases[] = {
        {{10, 0, 5, 5}, true},  {{11, 0, 5, 5}, false},   {{-5, 0, 5, 5}, true}, {{-6, 0, 5, 5}, false},
        {{0, 10, 5, 5}, true},  {{0, 11, 5, 5}, false},   {{0, -5, 5, 5}, true}, {{0, -6, 5, 5}, false},
        {{10, 10, 0, 0}, true}, {{-2, -2, 20, 20}, true}, {{3, 3, 1, 1}, true},  {{11, 11, 1, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rectsOverlap(a, c.b), c.overlaps) << c.b.x << ", " << c.b.y;
        // The answer must not depend on the order of the arguments.
        EXPECT_EQ(rectsOverlap(c.b, a), c.overlaps) << "the other way round";
    }
    struct Point {
        std::int32_t x, y;
        bool inside;
    };
    // The far edge belongs to the box, so a width of 10 takes in the 11 positions from 0 to 10.
    const Point points[] = {{0, 0, true},   {10, 10, true}, {10, 0, true},  {0, 10, true}, {5, 5, true},
                            {-1, 5, false}, {11, 5, false}, {5, -1, false}, {5, 11, false}};
    for (const Point& p : points) EXPECT_EQ(pointInBox(p.x, p.y, a), p.inside) << p.x << ", " << p.y;
}

TEST_F(ActorBoxesTest, TheBoxesFollowTheFrame) {
    Actor& actor = make(ACTOR_ENEMY, kX, kY, FACING_DOWN, ANIM_ALL_BOXES);
    // A reference to the actor's live boxes, so the checks after each later change of animation
    // see the new values.
    const ActorBoxes& boxes = actor.boxes();
    expectBox(boxes.hit, placed(kHitBox, ACTOR_BOX_HIT), "hit");
    expectBox(boxes.hurt, placed(kHurtBox, ACTOR_BOX_HURT), "hurt");
    expectBox(boxes.solid, placed(kSolidBox, ACTOR_BOX_SOLID), "solid");
    // The solid box carries its kind in the extra field too, which expectBox does not look at.
    EXPECT_EQ(boxes.solid.extra, ACTOR_BOX_SOLID);
    EXPECT_TRUE(boxes.isSolid);
    for (std::int32_t i = 0; i < ACTOR_EXTRA_BOX_COUNT; ++i) {
        const ActorBox extra{actor_test::extraBoxX(i), actor_test::kExtraY, actor_test::kExtraSize,
                             actor_test::kExtraSize};
        expectBox(boxes.extra[static_cast<std::size_t>(i)], placed(extra, ACTOR_BOX_EXTRA_FIRST + i),
                  "extra");
    }

    // A frame without boxes: the hit and extra boxes go, the hurt box is the frame's bounds, and
    // the solid box stays where it was.
    actor.setFixedPosition((kX + 7) * kPixel, kY * kPixel);
    // The actor was moved before this refresh, so a box that is measured again appears at kX + 7
    // and one that is merely kept still shows kX.
    play(actor, ANIM_NO_BOXES);
    EXPECT_FALSE(boxes.hit.present());
    for (const ActorBox& extra : boxes.extra) EXPECT_FALSE(extra.present());
    expectBox(boxes.hurt, placed(kBody, ACTOR_BOX_HURT, kX + 7), "hurt from the bounds");
    // Still at the old x although the actor has moved: a frame with no solid box leaves the last
    // one untouched, position included.
    expectBox(boxes.solid, placed(kSolidBox, ACTOR_BOX_SOLID), "solid kept");
    // Back on the first frame, its boxes are measured for it again, at the new position.
    play(actor, ANIM_ALL_BOXES);
    expectBox(boxes.hit, placed(kHitBox, ACTOR_BOX_HIT, kX + 7), "hit again");

    // Fixed boxes keep the hit and extra boxes the parameters gave.
    Actor& fixed = make(ACTOR_HAZARD, kX, kY, FACING_DOWN, ANIM_ALL_BOXES);
    // Set after make has already filled the boxes from the frame, so those are the values that
    // have to survive the next animation.
    fixed.boxes().fixed = true;
    play(fixed, ANIM_NO_BOXES);
    expectBox(fixed.boxes().hit, placed(kHitBox, ACTOR_BOX_HIT), "fixed hit");
    EXPECT_TRUE(fixed.boxes().extra[0].present());

    // A passage keeps its parameter box, and takes no solid box from the frame.
    Actor& passage = make(ACTOR_PASSAGE, kX, kY, FACING_DOWN);
    // Deliberately far from the actor, so that replacing it with the frame's bounds, as happened
    // to the enemy above, would show.
    passage.boxes().hurt = {1, 2, 3, 4, ACTOR_BOX_HURT, 0};
    play(passage, ANIM_NO_BOXES);
    expectBox(passage.boxes().hurt, {1, 2, 3, 4, ACTOR_BOX_HURT, 0}, "passage");
    EXPECT_FALSE(passage.boxes().solid.present());
}

TEST_F(ActorBoxesTest, ThePlayersSolidOffsetLatchesOnItsFirstSolidFrame) {
    Actor& player = make(ACTOR_PLAYER, kX, kY, FACING_DOWN, ANIM_NO_BOXES);
    // The request stays open until a frame with a solid box comes along.
    EXPECT_TRUE(player.boxes().latchRequest) << "no solid box yet";
    play(player, ANIM_ALL_BOXES);
    EXPECT_TRUE(player.boxes().offsetLatched);
    EXPECT_FALSE(player.boxes().latchRequest);
    // Another frame's solid box gives its size, but not its place.
    play(player, ANIM_SOLID_ELSEWHERE);
    // The offset is the one latched from kSolidBox, and the size comes from the current frame's
    // kOtherSolidBox.
    expectBox(
        player.boxes().solid,
        {kX + kSolidBox.x, kY + kSolidBox.y, kOtherSolidBox.width, kOtherSolidBox.height, ACTOR_BOX_SOLID},
        "latched");

    // The counterpart: an enemy does not latch, so both place and size follow the second frame.
    Actor& other = make(ACTOR_ENEMY, kX, kY, FACING_DOWN, ANIM_ALL_BOXES);
    play(other, ANIM_SOLID_ELSEWHERE);
    expectBox(other.boxes().solid, placed(kOtherSolidBox, ACTOR_BOX_SOLID), "unlatched");
}

TEST_F(ActorBoxesTest, BoxesOnceAreFrozenAfterTheirFirstRefresh) {
    Actor& actor = make(ACTOR_LIFT, kX, kY, FACING_DOWN);
    // Must be set before the refresh, because it is the refresh that turns it into frozen.
    actor.boxes().once = true;
    play(actor, ANIM_ALL_BOXES);
    EXPECT_TRUE(actor.boxes().frozen);
    expectBox(actor.boxes().hurt, placed(kHurtBox, ACTOR_BOX_HURT), "refreshed once");
}

// A tick refreshes the boxes of an actor on screen (the fixture's view is 240 x 320) whose boxes
// are not frozen.
TEST_F(ActorBoxesTest, ATickRefreshesTheBoxesOnlyOnScreenAndUnfrozen) {
    Actor& actor = make(ACTOR_ENEMY, kX, kY, FACING_DOWN, ANIM_ALL_BOXES);
    // x = 500 is well outside the 240 wide view.
    actor.setFixedPosition(500 * kPixel, kY * kPixel);
    actor.update();
    actor.tick(10);
    // The box still lies at kX though the actor is at 500, so the tick left it alone.
    expectBox(actor.boxes().hurt, placed(kHurtBox, ACTOR_BOX_HURT), "off screen");
    actor.setFixedPosition((kX + 5) * kPixel, kY * kPixel);
    actor.update();
    // The actor is back on screen here, so the flag is the one thing that can hold the refresh
    // back.
    actor.boxes().frozen = true;
    actor.tick(10);
    expectBox(actor.boxes().hurt, placed(kHurtBox, ACTOR_BOX_HURT), "frozen");
    // Nothing but the flag changes before this tick, and the box then moves to kX + 5.
    actor.boxes().frozen = false;
    actor.tick(10);
    expectBox(actor.boxes().hurt, placed(kHurtBox, ACTOR_BOX_HURT, kX + 5), "refreshed");
}

TEST_F(ActorBoxesTest, TouchesNeedsAHitBoxOnAHurtBoxOfAnActorThatCanBeTouched) {
    struct Case {
        const char* what;
        ActorType type;
        std::int32_t subtype;
        std::int32_t state;
        bool invulnerable;
        bool touches;
    };
    // Which states rule out a touch depends on the type and subtype. ACTOR_STATE_ACTIVE does for
    // the wanderer but not for the player, walking does for the pop-up but not for the wanderer,
    // and state 5 does for the charger only.
    const Case cases[] = {
        {"player", ACTOR_PLAYER, SUBTYPE_NONE, ACTOR_STATE_IDLE, false, true},
        {"player walking", ACTOR_PLAYER, SUBTYPE_NONE, ACTOR_STATE_WALKING, false, true},
        {"player invulnerable", ACTOR_PLAYER, SUBTYPE_NONE, ACTOR_STATE_IDLE, true, false},
        {"player hurt", ACTOR_PLAYER, SUBTYPE_NONE, ACTOR_STATE_HURT, false, false},
        {"player dying", ACTOR_PLAYER, SUBTYPE_NONE, ACTOR_STATE_DYING, false, false},
        {"player in state 1", ACTOR_PLAYER, SUBTYPE_NONE, ACTOR_STATE_ACTIVE, false, true},
        {"enemy attacking", ACTOR_ENEMY, ENEMY_WANDERER, ACTOR_STATE_ACTIVE, false, false},
        {"enemy walking", ACTOR_ENEMY, ENEMY_WANDERER, ACTOR_STATE_WALKING, false, true},
        {"pop-up resting", ACTOR_ENEMY, ENEMY_POP_UP, ACTOR_STATE_IDLE, false, true},
        {"pop-up up", ACTOR_ENEMY, ENEMY_POP_UP, ACTOR_STATE_WALKING, false, false},
        {"charger preparing", ACTOR_ENEMY, ENEMY_CHARGER, 5, false, false},
        {"wanderer in state 5", ACTOR_ENEMY, ENEMY_WANDERER, 5, false, true},
    };
    for (const Case& c : cases) {
        Actor& hazard = make(ACTOR_HAZARD, kX, kY, FACING_DOWN, ANIM_ALL_BOXES);
        // Both actors stand on the same spot with the same animation, so their boxes overlap in
        // each case and the answer comes from type, subtype, state and invulnerability.
        Actor& other = make(c.type, kX, kY, FACING_DOWN, ANIM_ALL_BOXES);
        other.setSubtype(c.subtype);
        other.setStateValue(c.state);
        other.invulnerability().active = c.invulnerable;
        EXPECT_EQ(hazard.touches(other), c.touches) << c.what;
    }

    // Edge to edge counts; a pixel apart does not; without either box nothing touches.
    Actor& hazard = make(ACTOR_HAZARD, kX, kY);
    Actor& player = make(ACTOR_PLAYER, kX, kY);
    hazard.boxes().hit = {0, 0, 10, 10, ACTOR_BOX_HIT, 0};
    player.boxes().hurt = {10, 10, 4, 4, ACTOR_BOX_HURT, 0};
    // The boxes share just the point (10, 10).
    EXPECT_TRUE(hazard.touches(player));
    player.boxes().hurt.x = 11;
    EXPECT_FALSE(hazard.touches(player));
    // Put back to a touching position before the box is cleared, so that the next failure is due
    // to its absence and not to the distance.
    player.boxes().hurt.x = 10;
    player.boxes().hurt.clear();
    EXPECT_FALSE(hazard.touches(player));
    // Giving the box its kind makes it present again, which leaves the cleared hit box as the
    // reason for the next answer.
    player.boxes().hurt.kind = ACTOR_BOX_HURT;
    hazard.boxes().hit.clear();
    EXPECT_FALSE(hazard.touches(player));
    EXPECT_FALSE(player.touches(hazard)) << "the other way round, no hit box";
}

TEST_F(ActorBoxesTest, BoxPairsOverlapOnlyWhenBothArePresent) {
    Actor& a = make(ACTOR_ENEMY, kX, kY);
    Actor& b = make(ACTOR_PICKUP, kX, kY);
    a.boxes().hurt = {0, 0, 10, 10, ACTOR_BOX_HURT, 0};
    b.boxes().hurt = {10, 0, 5, 5, ACTOR_BOX_HURT, 0};
    b.boxes().solid = {0, 10, 5, 5, ACTOR_BOX_SOLID, 0};
    a.boxes().solid = {20, 0, 5, 5, ACTOR_BOX_SOLID, 0};
    // a's hurt box ends at x = 10, where b's begins. b's solid box begins at y = 10 and so touches
    // it from below.
    EXPECT_TRUE(a.hurtBoxesOverlap(b));
    EXPECT_TRUE(a.hurtOverlapsSolid(b)) << "a's hurt box, b's solid box";
    // b's hurt box reaches x = 15 and a's solid box starts at 20. The test is therefore not
    // symmetric: it takes the hurt box of the one and the solid box of the other.
    EXPECT_FALSE(b.hurtOverlapsSolid(a)) << "b's hurt box ends 5 short of a's solid box";
    EXPECT_FALSE(a.solidOverlapsAt(0, 0, b));
    // The shift moves a's solid box from (20, 0) to (5, 5), so it spans 5 to 10 on both axes and
    // meets b's, 0 to 5 by 10 to 15, at the point (5, 10). The box itself is not moved.
    EXPECT_TRUE(a.solidOverlapsAt(-15, 5, b)) << "shifted to touch it";
    // At y = 16 it starts one past b's lower edge, 15.
    EXPECT_FALSE(a.solidOverlapsAt(-15, 16, b));

    b.boxes().hurt.clear();
    b.boxes().solid.clear();
    EXPECT_FALSE(a.hurtBoxesOverlap(b));
    EXPECT_FALSE(a.hurtOverlapsSolid(b));
    // The same shift that touched above, so only the missing box can change the answer.
    EXPECT_FALSE(a.solidOverlapsAt(-15, 5, b));
}

// Three corners are enough for upright rectangles: they already hold both x values and both y
// values, so the fourth corner cannot lie outside when they are inside.
TEST_F(ActorBoxesTest, ContainsRectTestsThreeCornersInTheHurtBox) {
    Actor& socket = make(ACTOR_USABLE, kX, kY);
    socket.boxes().hurt = {0, 0, 20, 10, ACTOR_BOX_HURT, 0};
    struct Case {
        ActorBox box;
        bool contained;
    };
    // The edges count: the box at (19, 9) of size 1 ends at (20, 10) and is contained, while a
    // width of 21 or a height of 11 passes the far edge by one.
    const Case cases[] = {
        {{0, 0, 20, 10}, true},  {{5, 2, 4, 4}, true},   {{0, 0, 21, 10}, false},
        {{0, 0, 20, 11}, false}, {{-1, 0, 5, 5}, false}, {{19, 9, 1, 1}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(socket.containsRect(c.box), c.contained)
            << c.box.x << ", " << c.box.y << " " << c.box.width;
    }
}

TEST_F(ActorBoxesTest, ZoneListsAreReadOnceAndCentredOnTheActorWhenTested) {
    Actor& enemy = make(ACTOR_ENEMY, kX, kY);
    // (dx, dy, width, height): the first box 20 x 10, the second turned to 10 x 20.
    const std::vector<std::int16_t> values = {3, -4, 20, 10, 99};
    ParamStream stream(values);
    // The count has to be set before reading, because the stream holds only the offset and the
    // size.
    enemy.zone1().count = 2;
    enemy.readZoneList(enemy.zone1(), stream);
    // Both boxes come from the same four values, so the trailing 99 must be left for the next
    // reader.
    EXPECT_EQ(stream.consumed(), 4U);
    expectBox(enemy.zone1().boxes[0], {kX + 3, kY - 4, 20, 10, enemy.zone1().boxes[0].kind}, "first");
    expectBox(enemy.zone1().boxes[1], {kX + 3, kY - 4, 10, 20, enemy.zone1().boxes[1].kind}, "second");
    EXPECT_TRUE(enemy.zone1().boxes[0].present());

    // Wherever the enemy has gone, the boxes are centred on it.
    enemy.setFixedPosition(200 * kPixel + kPixel / 2, 150 * kPixel);
    // Around (200, 150) the first box covers 190 to 210 by 145 to 155, and the second 195 to 205
    // by 140 to 160. The offset (3, -4) plays no part here, and the half pixel in x is dropped.
    // (6, 6) is the telling case: it is too low for the first box and too far right for the
    // second, though it lies within the rectangle around both.
    struct Case {
        std::int32_t dx, dy;
        bool inside;
    };
    const Case cases[] = {
        {0, 0, true},   {10, 5, true},   {-10, -5, true}, {11, 0, false},  {0, 10, true},
        {5, -10, true}, {-5, 11, false}, {6, 6, false},   {-11, 0, false},
    };
    for (const Case& c : cases) {
        Actor& player = make(ACTOR_PLAYER, 200 + c.dx, 150 + c.dy);
        EXPECT_EQ(enemy.inSightZone(player), c.inside) << c.dx << ", " << c.dy;
        EXPECT_FALSE(enemy.inZone2(player)) << "an empty list holds nothing";
        EXPECT_FALSE(enemy.inZone3(player));
    }

    // Each list answers for its own boxes: one box of 4 x 4 in zone 3.
    const std::vector<std::int16_t> small = {0, 0, 4, 4};
    ParamStream smallStream(small);
    // One box of 4 x 4 reaches 2 to each side: 198 to 202 by 148 to 152. The near player stands
    // exactly on a corner, the far one a pixel outside.
    enemy.zone3().count = 1;
    enemy.readZoneList(enemy.zone3(), smallStream);
    Actor& near = make(ACTOR_PLAYER, 202, 148);
    Actor& far = make(ACTOR_PLAYER, 203, 150);
    EXPECT_TRUE(enemy.inZone3(near));
    EXPECT_FALSE(enemy.inZone3(far));
    // A player inside zone 3 is still outside the empty zone 2, so the lists are not mixed up.
    EXPECT_FALSE(enemy.inZone2(near));
}

TEST_F(ActorBoxesTest, HomeRectangleAndPosition) {
    Actor& enemy = make(ACTOR_ENEMY, kX, kY);
    enemy.home().offsetX = -10;
    enemy.home().offsetY = 5;
    enemy.home().rect = {0, 0, 30, 20, ACTOR_BOX_HURT, 0};
    // The half pixel checks the rounding: x is 104.5 and the rectangle is placed from 104, at 104
    // - 10 = 94.
    enemy.setFixedPosition((kX + 4) * kPixel + kPixel / 2, kY * kPixel);
    enemy.placeHomeRect();
    EXPECT_EQ(enemy.home().rect.x, kX + 4 - 10);
    EXPECT_EQ(enemy.home().rect.y, kY + 5);
    EXPECT_EQ(enemy.home().rect.width, 30) << "the size stays the parameters'";
    // Placing the rectangle also takes away the kind it was given above, so the kind has to be set
    // again before the inside tests that follow.
    EXPECT_FALSE(enemy.home().rect.present());

    enemy.saveHomePosition();
    EXPECT_EQ(enemy.home().x, enemy.x());
    EXPECT_EQ(enemy.home().y, enemy.y());

    // The other's whole position, edges included.
    enemy.home().rect.kind = ACTOR_BOX_HURT;
    // The placed rectangle runs from 94 to 124 by 65 to 85, edges included. The first two cases
    // are its opposite corners, and each of the others is one pixel past a different side.
    struct Case {
        std::int32_t x, y;
        bool inside;
    };
    const Case cases[] = {{kX - 6, kY + 5, true},   {kX + 24, kY + 25, true}, {kX + 25, kY + 10, false},
                          {kX - 7, kY + 10, false}, {kX, kY + 26, false},     {kX, kY + 4, false}};
    for (const Case& c : cases) {
        Actor& player = make(ACTOR_PLAYER, c.x, c.y);
        EXPECT_EQ(enemy.inHomeRect(player), c.inside) << c.x << ", " << c.y;
    }
}

}  // namespace
