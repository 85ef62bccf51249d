// The status HUD over the fixture's plain rectangles: health icons in rows of six and the gauge in
// their place, the weapon bar, the inventory with its counts, the action button and the challenge
// plates.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/config/properties.h"
#include "game/actors/actor.h"
#include "game/hud/hud_fixture.h"

namespace {

using namespace hud_test;

constexpr std::uint16_t kBlack = 0;
const std::uint16_t kGauge = Rgb{248, 248, 0}.packed();
const std::uint16_t kCount = Rgb{248, 248, 248}.packed();

class StatusHudTest : public HudTest {
protected:
    // The icon's top-left pixel for the health point: six a row from x 6 (240 / 40), 10 apart;
    // the first row's bottom at y 20 (320 >> 4), the next 10 lower.
    std::uint16_t healthPixel(std::int32_t point) {
        return pixel(6 + 10 * (point % 6) + 1, 20 - 8 + 10 * (point / 6) + 1);
    }
    PlayerValues& values() { return m_world->player()->player(); }
};

TEST_F(StatusHudTest, HealthIsDrawnInRowsOfSixAndTheGaugeTakesAnIconsPlace) {
    play(7);
    paint();
    for (std::int32_t point = 0; point < 7; ++point) EXPECT_EQ(healthPixel(point), kHealth.packed()) << point;
    EXPECT_EQ(healthPixel(7), kBlack) << "seven points: six, then one in the second row";

    HudState& hud = m_world->hud();
    hud.gaugeMode = HudState::GAUGE_ONCE;
    paint();
    EXPECT_EQ(healthPixel(5), kHealth.packed());
    EXPECT_EQ(healthPixel(6), kGauge) << "played once, the gauge stands for the last point";

    hud.gaugeMode = HudState::GAUGE_COUNTING;
    hud.gaugeCounter = 2;
    paint();
    EXPECT_EQ(healthPixel(1), kHealth.packed());
    EXPECT_EQ(healthPixel(2), kGauge) << "counting up, the gauge stands at the counter";
    for (std::int32_t point = 3; point < 7; ++point) EXPECT_EQ(healthPixel(point), kBlack) << "none after it";

    m_world->setChallengeRunning(1);
    paint();
    EXPECT_EQ(healthPixel(0), kBlack) << "no health while a challenge runs";
}

TEST_F(StatusHudTest, TheWeaponBarShowsTheWeaponsOwnedAndTheOneInHand) {
    play();
    values().abilities = {0, 1, 0, 1};
    paint();
    // The bar from x 12 (240 / 20) with its bottom at 310; the weapons 22 apart from x 23 at y 300.
    EXPECT_EQ(pixel(9, 305), (Rgb{80, 80, 80}.packed())) << "the left end, right of its anchor";
    EXPECT_EQ(pixel(50, 308), (Rgb{40, 40, 40}.packed())) << "the middle";
    EXPECT_EQ(pixel(73, 305), (Rgb{80, 80, 80}.packed())) << "the left end mirrored closes it";
    EXPECT_EQ(pixel(23, 300), (Rgb{248, 248, 248}.packed())) << "the frame over weapon 0, in hand";
    EXPECT_EQ(pixel(45, 300), (Rgb{8, 200, 8}.packed())) << "weapon 1 owned";
    EXPECT_EQ(pixel(67, 300), (Rgb{40, 40, 40}.packed())) << "weapon 2 not owned: the bar shows";
    EXPECT_EQ(pixel(89, 300), (Rgb{200, 200, 8}.packed())) << "weapon 3 owned, past the bar's end";

    values().ride = true;
    paint();
    EXPECT_EQ(pixel(50, 308), kBlack) << "no bar on the ride";
}

TEST_F(StatusHudTest, EmptyInventoryEntriesAreSkippedAndCountsAboveNineShowNine) {
    play();
    values().itemList.fill(ITEM_LIST_EMPTY);
    values().itemList[1] = 3;
    values().itemList[3] = 7;
    values().itemList[4] = 0;    // counted none
    values().itemList[5] = 200;  // no such item
    values().itemCounts[3] = 12;
    values().itemCounts[7] = 2;
    paint();
    // From x 216 (240 - 24) leftwards, 30 apart, at y 32; the count's bar a row under the item.
    EXPECT_EQ(pixel(216, 32), (Rgb{8 + 3 * 24, 0, 0}.packed())) << "item 3 first";
    EXPECT_EQ(pixel(216 + 8, 39), kCount) << "a count of 12 shows the ninth picture";
    EXPECT_EQ(pixel(216 + 9, 39), kBlack);
    EXPECT_EQ(pixel(186, 32), (Rgb{8 + 7 * 24, 0, 0}.packed())) << "the empty entries between take no place";
    EXPECT_EQ(pixel(187, 39), kCount);
    EXPECT_EQ(pixel(188, 39), kBlack) << "two";
    EXPECT_EQ(pixel(156, 32), kBlack) << "nothing for an item counted none or outside the table";
}

TEST_F(StatusHudTest, TheActionButtonShowsForAHintOrTheWeaponInHand) {
    play();
    // Right edge at 14 / 16 of the width (210), bottom at 310, 24 x 24.
    paint();
    EXPECT_EQ(pixel(200, 300), kBlack) << "no hint and no weapon";
    values().abilities[0] = 1;
    paint();
    EXPECT_EQ(pixel(200, 300), kButton.packed());
    values().abilities[0] = 0;
    m_world->setContextHint(2);
    paint();
    EXPECT_EQ(pixel(200, 300), kButtonUse.packed()) << "the hint's own picture";

    values().ride = true;
    paint();
    EXPECT_EQ(pixel(200, 300), kBlack) << "on the ride, only from ride level 1";
    values().rideLevel = 1;
    paint();
    EXPECT_EQ(pixel(200, 300), (Rgb{248, 0, 128}.packed()));
    EXPECT_EQ(m_world->contextHint(), 4) << "the ride's button fires";

    m_app->m_deviceOptions.m_touchscreenEnabled = false;
    paint();
    EXPECT_EQ(pixel(200, 300), kBlack) << "no touch screen, no button";
}

TEST_F(StatusHudTest, ARunningChallengeShowsItsPlates) {
    // The plates come with the area's first challenge actor.
    addArea(0, area_test::area(
                   {area_test::player(120, 160), area_test::actor(ACTOR_HIT_AREA, 50, 50, 9, {0, 0, 4, 4})}));
    changeTo(0, 120, 160);
    m_world->setState(WORLD_STATE_PLAYING);
    m_world->setChallengeRunning(1);
    paint();
    EXPECT_EQ(pixel(1, 1), (Rgb{72, 72, 72}.packed())) << "the time plate at the top left";
    EXPECT_EQ(pixel(238, 1), (Rgb{88, 88, 88}.packed())) << "the count plate at the top right";
    m_world->setChallengeRunning(0);
    paint();
    EXPECT_EQ(pixel(1, 1), kBlack);
}

TEST_F(StatusHudTest, TheSoftKeyLabelsStandInTheirCornersOrInEachOthers) {
    play();
    // Label n is the n-th third of the 60 x 12 image; in play only the right one (2, pause) shows.
    m_world->setSoftkeyLabels(0, TEXT_LABEL_PAUSE);
    paint();
    EXPECT_EQ(pixel(1, 318), kSoftkeyThirds[0].packed());
    EXPECT_EQ(pixel(19, 309), kSoftkeyThirds[0].packed());
    EXPECT_EQ(pixel(238, 318), kSoftkeyThirds[2].packed());
    EXPECT_EQ(pixel(220, 309), kSoftkeyThirds[2].packed());
    EXPECT_EQ(pixel(219, 318), kBlack) << "one label wide";

    ASSERT_TRUE(getPropertiesService()->m_table.add(PROPERTY_SOFTKEY_REVERSE, "true"));
    paint();
    EXPECT_EQ(pixel(1, 318), kSoftkeyThirds[2].packed());
    EXPECT_EQ(pixel(238, 318), kSoftkeyThirds[0].packed());

    // "softkey.conf" moves the right label's edge in from the view's.
    getPropertiesService()->m_table.clear();
    m_app->m_deviceOptions.m_softkeyX[SOFTKEY_RIGHT_PORTRAIT] = 30;
    paint();
    EXPECT_EQ(pixel(209, 318), kSoftkeyThirds[2].packed());
    EXPECT_EQ(pixel(211, 318), kBlack);

    m_app->m_deviceOptions.m_softkeysEnabled = false;
    paint();
    EXPECT_EQ(pixel(209, 318), kBlack) << "no labels without the soft keys";
}

TEST_F(StatusHudTest, TheWhiteVeilCoversTheHudButNotTheSoftKeyLabels) {
    play();
    m_world->setFadeLevel(0xFF0000);
    paint();
    EXPECT_EQ(healthPixel(0), 0xFFFF) << "the HUD under the veil";
    EXPECT_EQ(pixel(238, 318), kSoftkeyThirds[2].packed()) << "the labels over it";
}

class NoActionButtonTest : public StatusHudTest {
protected:
    NoActionButtonTest() { m_images.erase(506); }
};

TEST_F(NoActionButtonTest, WithoutTheActionButtonsPictureTheTouchScreenIsOff) {
    EXPECT_FALSE(m_app->m_deviceOptions.m_touchscreenEnabled);
    touch(100, 100);
    EXPECT_FALSE(m_world->input().pointerIsDown());
}

}  // namespace
