// The quarry caves from the packed archive, played through the world with fixed frames and real
// input: the orchard's north path leads in and the way out leads back, every passage carries Mira
// through the rock to where the next chamber begins, the two cage lifts carry her (one called up by
// its bell first), the crate hands out the sling, a slung stone throws the lever and the cart's
// scene runs to its end, its pictures coming back on the next visit, and the dock leads on to the
// river.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "core/runtime/event_codes.h"
#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/sprites/anim_player.h"
#include "game/world/area_fixture.h"

namespace {

using fixed_point::wholePixels;

constexpr std::int32_t kOrchard = 1;
constexpr std::int32_t kCaves = 2;
constexpr std::int32_t kRiver = 3;
constexpr std::int32_t kCavesTileset = 1;
constexpr std::int32_t kRideTileset = 2;
// Where the caves' ways in put Mira: the entrance hall's foot, and the step-in scene's end.
constexpr std::int32_t kInX = 120;
constexpr std::int32_t kInY = 600;
constexpr std::int32_t kSteppedInY = 568;
// The actors of caves.area the scenes drive.
constexpr std::int32_t kCrate = 210;
constexpr std::int32_t kThornbud = 220;
constexpr std::int32_t kHeart = 221;
constexpr std::int32_t kShaftCage = 230;
constexpr std::int32_t kScreeCage = 240;
constexpr std::int32_t kBoulder = 250;
constexpr std::int32_t kCart = 333;
constexpr std::int32_t kLever = 666;
constexpr std::int32_t kSling = 1;
// Their animations in group 1 once the scene has run.
constexpr std::uint16_t kCartWrecked = 5;
constexpr std::uint16_t kLeverDown = 2;
constexpr std::int32_t kPassageState = 5;

class CavesTest : public area_test::AreaWorldTest {
protected:
    void frame(std::initializer_list<std::uint32_t> actions = {}) {
        for (const std::uint32_t action : actions) m_world->onAction(action);
        m_world->update(area_test::kFrameMs);
    }
    template <typename Condition>
    bool framesUntil(Condition condition, int limit = 200,
                     std::initializer_list<std::uint32_t> actions = {}) {
        for (int k = 0; k < limit && !condition(); ++k) frame(actions);
        return condition();
    }
    bool loaded() {
        if (!framesUntil([&] { return m_world->state() == WORLD_STATE_READY; },
                         area_test::kLoadingUpdates + 5))
            return false;
        m_world->setState(WORLD_STATE_PLAYING);
        return true;
    }
    // Presses the action a frame at a time while a dialogue or message box waits on it, then gives
    // the script the frame that runs what follows.
    void pageThrough() {
        for (int k = 0; k < 10 && (m_world->dialogueOpen() || m_world->messageBoxOpen(0)); ++k)
            frame({ACTION_SELECT});
        frame();
    }
    // The village loads first, as a new game's does; then the caves, as the orchard's path asks,
    // and the step-in scene plays out.
    void enterCaves() {
        ASSERT_TRUE(loaded());
        m_world->changeArea(kCavesTileset, kCaves, kInX, kInY, -1, -1);
        ASSERT_TRUE(loaded());
        ASSERT_TRUE(framesUntil([&] { return m_world->dialogueOpen(); }, 40)) << "the step-in scene";
        pageThrough();
        ASSERT_FALSE(mira().isHeld());
    }
    Actor& mira() { return *m_world->player(); }
    Actor& actor(std::int32_t id) {
        Actor* found = m_world->findObject(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    std::int32_t px() { return wholePixels(mira().x()); }
    std::int32_t py() { return wholePixels(mira().y()); }
    void put(std::int32_t x, std::int32_t y, std::uint8_t facing) {
        mira().setPosition(x, y);
        mira().setFacing(facing);
        m_world->followObject(&mira(), true);
        frame();
    }
    // Holds the direction until a passage takes Mira, then lets her finish the walk through.
    bool throughPassage(std::uint32_t hold) {
        if (!framesUntil([&] { return mira().state() == kPassageState; }, 40, {hold})) return false;
        return framesUntil([&] { return mira().state() != kPassageState; }, 40);
    }
};

TEST_F(CavesTest, TheOrchardsNorthPathLeadsInAndTheDaylitPassageLeadsBack) {
    ASSERT_TRUE(loaded());
    m_world->changeArea(0, kOrchard, 240, 60, -1, -1);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_LOADING; }, 40, {ACTION_HOLD_UP}));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(m_world->currentArea(), kCaves);
    EXPECT_EQ(m_world->currentTileset(), kCavesTileset);
    EXPECT_EQ(px(), kInX);
    EXPECT_EQ(py(), kInY);
    // A step in, Mira looks about, and is let go.
    ASSERT_TRUE(framesUntil([&] { return m_world->dialogueOpen(); }, 40));
    EXPECT_EQ(py(), kSteppedInY);
    pageThrough();
    EXPECT_FALSE(mira().isHeld());

    ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_LOADING; }, 40, {ACTION_HOLD_DOWN}));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(m_world->currentArea(), kOrchard);
    EXPECT_EQ(px(), 240);
    EXPECT_EQ(py(), 24);
}

// Each door through the rock: where Mira stands before it, the way she asks, and where she comes
// out, in the next chamber, clear of the door back.
TEST_F(CavesTest, EveryPassageJoinsTwoChambers) {
    enterCaves();
    struct Door {
        const char* name;
        std::int32_t x, y;
        std::uint8_t facing;
        std::uint32_t hold;
        std::int32_t outX, outY;
    };
    const Door doors[] = {
        {"entrance hall to scree hall", 220, 488, FACING_RIGHT, ACTION_HOLD_RIGHT, 268, 488},
        {"scree hall to entrance hall", 258, 488, FACING_LEFT, ACTION_HOLD_LEFT, 200, 488},
        {"rail yard to lamp hall", 258, 232, FACING_LEFT, ACTION_HOLD_LEFT, 200, 232},
        {"lamp hall to rail yard", 220, 232, FACING_RIGHT, ACTION_HOLD_RIGHT, 268, 232},
        // Her head just under the arch, she still stands in the doorway.
        {"low in the entrance hall's door", 220, 503, FACING_RIGHT, ACTION_HOLD_RIGHT, 268, 488},
        {"low in the rail yard's door", 258, 247, FACING_LEFT, ACTION_HOLD_LEFT, 200, 232},
        {"lamp hall's landing down the shaft", 48, 290, FACING_DOWN, ACTION_HOLD_DOWN, 48, 360},
    };
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        put(door.x, door.y, door.facing);
        ASSERT_TRUE(throughPassage(door.hold));
        EXPECT_EQ(px(), door.outX);
        EXPECT_EQ(py(), door.outY);
        for (int k = 0; k < 3; ++k) frame();
        EXPECT_NE(mira().state(), kPassageState) << "standing clear of the door back";
    }
}

TEST_F(CavesTest, TheScreeCageCarriesMiraUpAndTheBellCallsTheShaftCage) {
    enterCaves();
    // Up the scree hall's shaft: the cage carries her to the top, where the door lets her out.
    put(432, 580, FACING_UP);
    Actor& scree = actor(kScreeCage);
    ASSERT_TRUE(framesUntil([&] { return scree.state() == 4; }, 20, {ACTION_HOLD_UP}));
    ASSERT_TRUE(framesUntil([&] { return scree.state() == 0; }, 80));
    EXPECT_EQ(wholePixels(scree.y()), 384);
    EXPECT_LE(py(), 402) << "carried up with it";
    ASSERT_TRUE(throughPassage(ACTION_HOLD_UP));
    EXPECT_EQ(px(), 432);
    EXPECT_EQ(py(), 280);

    // The bell at the lamp hall's landing: Mira waits while the cage comes up, ...
    Actor& shaft = actor(kShaftCage);
    put(48, 240, FACING_DOWN);
    ASSERT_TRUE(framesUntil([&] { return m_world->messageBoxOpen(0); }, 20, {ACTION_HOLD_DOWN}));
    EXPECT_TRUE(mira().isHeld());
    pageThrough();
    ASSERT_TRUE(framesUntil([&] { return !mira().isHeld(); }, 40));
    EXPECT_EQ(wholePixels(shaft.y()), 360);
    // ... then goes down onto it, rides it to the foot of the shaft, and out into the hall.
    ASSERT_TRUE(throughPassage(ACTION_HOLD_DOWN));
    EXPECT_EQ(px(), 48);
    ASSERT_TRUE(framesUntil([&] { return shaft.state() == 0 && wholePixels(shaft.y()) == 440; }, 40));
    EXPECT_GE(py(), 428) << "carried down with it";
    ASSERT_TRUE(throughPassage(ACTION_HOLD_DOWN));
    EXPECT_EQ(px(), 48);
    EXPECT_EQ(py(), 488);
}

TEST_F(CavesTest, TheSlingThrowsTheLeverAndTheCartsSceneIsRememberedOnTheNextVisit) {
    enterCaves();
    EXPECT_FALSE(actor(kHeart).isEnabled()) << "the heart waits for the thornbud";
    // The crate, opened from below: the sling.
    put(184, 396, FACING_UP);
    frame({ACTION_SELECT});
    ASSERT_TRUE(framesUntil([&] { return m_world->dialogueOpen(); }, 3));
    pageThrough();
    EXPECT_FALSE(mira().isHeld());
    EXPECT_NE(mira().player().abilities[kSling], 0);
    EXPECT_EQ(actor(kCrate).state(), 1);
    // Opened again, nothing more.
    frame({ACTION_SELECT});
    for (int k = 0; k < 3; ++k) frame();
    EXPECT_FALSE(m_world->dialogueOpen());
    // The thornbud struck down, its heart takes its place.
    Actor& bud = actor(kThornbud);
    bud.setEnabled(false);
    frame();
    EXPECT_TRUE(actor(kHeart).isEnabled());
    EXPECT_EQ(actor(kHeart).x(), bud.x());

    // The weapon key takes the sling up (after the staff, from the village); its stone throws the
    // lever across the yard.
    mira().player().abilities[0] = 1;
    frame({ACTION_KEY0});
    ASSERT_EQ(mira().kind(), kSling);
    put(312, 236, FACING_UP);
    ASSERT_TRUE(framesUntil([&] { return actor(kLever).state() == 1; }, 20, {ACTION_FIRE}));
    EXPECT_TRUE(framesUntil([&] { return mira().isHeld(); }, 3)) << "held for the scene";
    ASSERT_TRUE(framesUntil([&] { return m_world->messageBoxOpen(0); }, 100));
    EXPECT_FALSE(actor(kBoulder).isEnabled());
    EXPECT_EQ(actor(kCart).animation()->animation(), kCartWrecked);
    EXPECT_EQ(actor(kLever).animation()->animation(), kLeverDown);
    pageThrough();
    ASSERT_TRUE(framesUntil([&] { return !mira().isHeld(); }, 60)) << "the scene ends";
    EXPECT_FALSE(m_world->messageBoxOpen(0));

    // Out to the orchard and back: the lever down, the cart wrecked, the gap clear.
    m_world->changeArea(0, kOrchard, 240, 24, -1, -1);
    ASSERT_TRUE(loaded());
    m_world->changeArea(kCavesTileset, kCaves, 432, 200, -1, -1);
    ASSERT_TRUE(loaded());
    frame();
    EXPECT_EQ(actor(kCart).animation()->animation(), kCartWrecked);
    EXPECT_EQ(actor(kLever).animation()->animation(), kLeverDown);
    EXPECT_FALSE(actor(kBoulder).isEnabled());
    EXPECT_EQ(actor(kCrate).state(), 1);
}

TEST_F(CavesTest, TheBoulderBarsTheDockUntilItIsGoneAndTheRaftLeadsToTheRiver) {
    enterCaves();
    // Before it, what Mira makes of it; she cannot pass.
    put(432, 168, FACING_UP);
    ASSERT_TRUE(framesUntil([&] { return m_world->messageBoxOpen(0); }, 10, {ACTION_HOLD_UP}));
    pageThrough();
    ASSERT_TRUE(framesUntil([&] { return !mira().isHeld(); }, 10));
    for (int k = 0; k < 10; ++k) frame({ACTION_HOLD_UP});
    EXPECT_GE(py(), 128) << "held back by the boulder";

    actor(kBoulder).setEnabled(false);
    // Her word on the raft comes in the message box at the view's foot: the view is at the caves'
    // top there, and the dialogue box would cover her and the raft.
    ASSERT_TRUE(framesUntil([&] { return m_world->messageBoxOpen(0); }, 60, {ACTION_HOLD_UP}));
    EXPECT_FALSE(m_world->dialogueOpen());
    EXPECT_EQ(px(), 312) << "on the raft";
    pageThrough();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(m_world->currentArea(), kRiver);
    EXPECT_EQ(m_world->currentTileset(), kRideTileset);
    // On the ride's start, at the stream's foot.
    EXPECT_EQ(px(), 120);
    EXPECT_EQ(py(), 1436);
    EXPECT_FALSE(mira().isHeld());
}

}  // namespace
