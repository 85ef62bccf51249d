// The tower's gallery (area 4) from the packed archive, driven with fixed frames and the keys a
// player would press: it loads where the river leaves Mira, a portrait's script shows its picture
// and closes it, the lamps an arrow lights raise the grate, the shrine opens the sealed door for
// the rune, the leaping stones carry her over the chasm, the bow and then the charm are hers in
// that order, and the stair leads to the tower's top.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/runtime/event_codes.h"
#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_state.h"
#include "game/actors/props/prop_states.h"
#include "game/world/world_app_fixture.h"

namespace {

constexpr std::int32_t kFrameMs = 60;
constexpr std::int32_t kTowerTileset = 3;
constexpr std::int32_t kGallery = 4;
constexpr std::int32_t kTowerTop = 5;
// Where the river leaves Mira, and where the tower's top takes her.
constexpr std::int32_t kEntryX = 120;
constexpr std::int32_t kEntryY = 296;
constexpr std::int32_t kTopX = 120;
constexpr std::int32_t kTopY = 280;
// The objective the gallery sets (text 0x100 + n), in place of the river's.
constexpr std::int32_t kGalleryObjective = 0x44;
// The gallery's actors and scripts (content/areas/gallery.area and .scripts).
constexpr std::int32_t kLampWest = 601;
constexpr std::int32_t kLampEast = 602;
constexpr std::int32_t kGrate = 610;
constexpr std::int32_t kSealedDoor = 611;
constexpr std::int32_t kDraught = 644;
constexpr std::int32_t kBow = 2;
constexpr std::int32_t kCharm = 3;
constexpr std::size_t kRuneStone = 8;

class GalleryTest : public world_test::WorldAppTest {
protected:
    void SetUp() override {
        WorldAppTest::SetUp();
        // Comes up from the river as its last script leaves her.
        m_world->changeArea(kTowerTileset, kGallery, kEntryX, kEntryY, kEntryX, kEntryY);
        ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }, 40));
        m_world->setState(WORLD_STATE_PLAYING);
        frame();
        // Her first look is paged through.
        ASSERT_TRUE(m_world->dialogueOpen());
        tap(ACTION_SELECT);
        ASSERT_FALSE(m_world->dialogueOpen());
    }

    Actor& mira() { return *m_world->player(); }
    Actor& actor(std::int32_t id) {
        Actor* found = m_world->findObject(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    void frame() { m_world->update(kFrameMs); }
    void tap(std::uint32_t action) {
        m_world->handleEvent(action, 0, 0);
        frame();
    }
    // Frames with the action held, at most limit of them, until the condition holds.
    template <typename Condition>
    bool holdUntil(std::uint32_t action, Condition condition, int limit = 100) {
        for (int k = 0; k < limit && !condition(); ++k) tap(action);
        return condition();
    }
    template <typename Condition>
    bool framesUntil(Condition condition, int limit = 100) {
        for (int k = 0; k < limit && !condition(); ++k) frame();
        return condition();
    }
    // Mira put at (x, y) facing the way given, the view with her, as if she had walked there.
    void standAt(std::int32_t x, std::int32_t y, std::uint8_t facing) {
        mira().setFixedPosition(fixed_point::fromPixels(x), fixed_point::fromPixels(y));
        mira().setFacing(facing);
        m_world->followObject(&mira(), true);
        frame();
    }
    // Frames until she stands at rest again (after the pose a pickup or a heal puts her in).
    void settle() {
        framesUntil([&] { return mira().state() == 0; }, 40);
    }
    // A press of the action, a frame at a time with a frame between (a second press at once would
    // use the zone or basin she stands at again), until the script lets her go.
    void pageThrough() {
        for (int k = 0; k < 10 && mira().isHeld(); ++k) {
            tap(ACTION_SELECT);
            frame();
        }
    }
    bool owns(std::int32_t weapon) {
        return mira().player().abilities[static_cast<std::size_t>(weapon)] != 0;
    }
    std::int32_t weapon() { return mira().kind(); }
};

TEST_F(GalleryTest, ItOpensWhereTheRiverLeavesMiraAndAPortraitShowsItsPicture) {
    EXPECT_EQ(m_world->currentArea(), kGallery);
    EXPECT_EQ(m_world->currentTileset(), kTowerTileset);
    EXPECT_EQ(fixed_point::wholePixels(mira().x()), kEntryX);
    EXPECT_EQ(fixed_point::wholePixels(mira().y()), kEntryY);
    EXPECT_EQ(m_world->cameraX(), 0) << "the view on her, held inside the area";
    EXPECT_EQ(m_world->cameraY(), kEntryY - 160);
    EXPECT_EQ(m_world->scripts().objectiveText, kGalleryObjective) << "the current task is the gallery's";

    // Before the portrait of the tower, facing it: its caption, then the picture.
    standAt(72, 214, FACING_UP);
    tap(ACTION_SELECT);
    ASSERT_TRUE(m_world->messageBoxOpen(0));
    tap(ACTION_SELECT);
    frame();
    ASSERT_TRUE(m_world->scripts().pictureShown);
    EXPECT_TRUE(mira().isHeld());
    const std::int32_t top = m_world->scripts().pictureY;
    tap(ACTION_HOLD_UP);
    EXPECT_EQ(m_world->scripts().pictureY, top - 1) << "it is taller than its window";
    tap(ACTION_SELECT);
    EXPECT_FALSE(m_world->scripts().pictureShown);
    frame();
    EXPECT_FALSE(m_world->messageBoxOpen(0)) << "the caption goes with it";
    EXPECT_FALSE(mira().isHeld());
}

// From the caves she brings the staff and the sling; the gallery hands out the bow, then the charm.
TEST_F(GalleryTest, TheBowLightsTheLampsThatRaiseTheGrateAndTheCharmIsFilledAtTheBasin) {
    mira().player().abilities = {1, 1, 0, 0};
    standAt(120, 400, FACING_UP);
    ASSERT_TRUE(owns(kBow));
    pageThrough();
    settle();
    EXPECT_TRUE(actor(kGrate).isEnabled());
    EXPECT_FALSE(m_world->messageBoxOpen(0)) << "the hint, read, leaves the weapon bar in sight";

    // The weapon key steps to the bow; an arrow shot up at each lamp lights it.
    tap(ACTION_KEY0);
    tap(ACTION_KEY0);
    ASSERT_EQ(weapon(), kBow);
    struct Lamp {
        std::int32_t id;
        std::int32_t y;
    };
    for (const Lamp lamp : {Lamp{kLampWest, 280}, Lamp{kLampEast, 384}}) {
        standAt(200, lamp.y + 48, FACING_UP);
        Actor& toggle = actor(lamp.id);
        ASSERT_TRUE(holdUntil(
            ACTION_FIRE, [&] { return toggle.state() != propState(ToggleState::Off); }, 20))
            << lamp.id;
        ASSERT_TRUE(framesUntil([&] { return toggle.state() == propState(ToggleState::On); }, 20)) << lamp.id;
    }
    ASSERT_TRUE(framesUntil([&] { return !actor(kGrate).isEnabled(); }, 5));
    EXPECT_TRUE(m_world->messageBoxOpen(0));
    pageThrough();

    // The charm is dry when she takes it, and hers once the basin has healed her and filled it.
    standAt(152, 140, FACING_UP);
    pageThrough();
    EXPECT_FALSE(owns(kCharm));
    ASSERT_TRUE(actor(kDraught).isEnabled()) << "the draught over the west bank wakes";
    // The founder's portrait read again on the way does not undo the charm's first step.
    settle();
    standAt(360, 214, FACING_UP);
    tap(ACTION_SELECT);
    ASSERT_TRUE(m_world->messageBoxOpen(0));
    pageThrough();
    ASSERT_FALSE(m_world->scripts().pictureShown);
    EXPECT_EQ(m_world->scripts().varB, 2);
    standAt(160, 100, FACING_UP);
    EXPECT_EQ(m_world->zoneValues()[0], fixed_point::fromPixels(1)) << "and gives the world its values";
    standAt(88, 144, FACING_UP);
    tap(ACTION_SELECT);
    ASSERT_TRUE(framesUntil([&] { return m_world->dialogueOpen(); }, 40)) << "the basin's word";
    for (int k = 0; k < 20 && !owns(kCharm); ++k) tap(ACTION_SELECT);
    EXPECT_TRUE(owns(kCharm));
    EXPECT_TRUE(mira().player().power);
}

TEST_F(GalleryTest, TheShrineTakesTheRuneOnceTheFounderHasToldHerAndTheStonesCarryHerOver) {
    const auto shrine = [&] {
        standAt(424, 240, FACING_UP);
        tap(ACTION_SELECT);
        // Its first command asks whether the rune is set already; the box comes a frame later.
        frame();
        pageThrough();
    };
    mira().player().itemCounts[kRuneStone] = 1;
    shrine();
    EXPECT_FALSE(framesUntil([&] { return !actor(kSealedDoor).isEnabled(); }, 5))
        << "not before the founder's word";
    EXPECT_EQ(mira().player().itemCounts[kRuneStone], 1);

    standAt(360, 214, FACING_UP);
    tap(ACTION_SELECT);
    pageThrough();
    ASSERT_FALSE(m_world->scripts().pictureShown) << "the founder's picture seen and closed";
    shrine();
    EXPECT_TRUE(framesUntil([&] { return !actor(kSealedDoor).isEnabled(); }, 5));
    EXPECT_EQ(mira().player().itemCounts[kRuneStone], 0);
    pageThrough();
    // Read again with the rune set in it, it no longer tells of a hollow for one.
    standAt(424, 240, FACING_UP);
    tap(ACTION_SELECT);
    frame();
    EXPECT_FALSE(m_world->messageBoxOpen(0));
    EXPECT_FALSE(mira().isHeld());

    // On the east stone she only turns; facing west she is carried to the far bank, free again.
    standAt(280, 104, FACING_DOWN);
    EXPECT_TRUE(mira().player().movementLock);
    tap(ACTION_HOLD_DOWN);
    EXPECT_EQ(fixed_point::wholePixels(mira().y()), 104) << "locked on the stone";
    ASSERT_TRUE(holdUntil(
        ACTION_HOLD_LEFT, [&] { return fixed_point::wholePixels(mira().x()) == 160; }, 5));
    ASSERT_TRUE(framesUntil([&] { return mira().state() == playerStateValue(PlayerState::Standing); }, 40));
    EXPECT_FALSE(mira().player().movementLock) << "the bank she lands on is off the west stone";
    EXPECT_EQ(fixed_point::wholePixels(mira().y()), 104);
}

TEST_F(GalleryTest, TheStairLeadsToTheTowersTop) {
    standAt(56, 48, FACING_UP);
    tap(ACTION_HOLD_UP);
    tap(ACTION_HOLD_UP);
    ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }, 40));
    EXPECT_EQ(m_world->currentArea(), kTowerTop);
    EXPECT_EQ(m_world->currentTileset(), kTowerTileset);
    EXPECT_EQ(fixed_point::wholePixels(mira().x()), kTopX);
    EXPECT_EQ(fixed_point::wholePixels(mira().y()), kTopY);
}

}  // namespace
