// The touch controls turning taps into input bits: the action button, the soft-key corners with
// and without the reversed labels, the weapon bar, the direction from the player with its
// pressed-then-held latch, and the cheats' band.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/config/properties.h"
#include "game/actors/actor.h"
#include "game/hud/hud_fixture.h"

namespace {

using namespace hud_test;

class TouchControlsTest : public HudTest {
protected:
    // The bits one frame's test makes of a tap held at (x, y), from no bits.
    std::uint32_t tap(std::int32_t x, std::int32_t y) {
        m_world->clearInput();
        touch(x, y);
        m_world->hitTestTouch();
        return m_world->inputFlags();
    }
};

TEST_F(TouchControlsTest, TheActionButtonActsAtAUsablePropAndFiresElsewhere) {
    play();
    // 24 x 24 with its right edge at 210 and its bottom at 310.
    m_world->setContextHint(2);
    EXPECT_EQ(tap(200, 300), INPUT_BIT_ACTION) << "standing at a usable prop";
    EXPECT_FALSE(m_world->input().pointerIsDown()) << "the tap is used up";
    EXPECT_EQ(m_world->contextHint(), 0) << "the hint is the actors' to set again";

    EXPECT_EQ(tap(200, 300), INPUT_BIT_FIRE);
    EXPECT_TRUE(m_world->input().pointerIsDown()) << "holding the button";
    EXPECT_EQ(tap(200, 300), INPUT_BIT_FIRE) << "fires every frame";
    m_world->setContextHint(4);
    EXPECT_EQ(tap(200, 300), INPUT_BIT_FIRE) << "the ride's hint fires too";

    m_world->player()->setHeld(true);
    EXPECT_EQ(tap(200, 300), 0U) << "nothing while a script holds the player";
    m_world->player()->setHeld(false);
    m_world->clearInput();
    m_world->hitTestTouch();
    EXPECT_EQ(m_world->inputFlags(), 0U) << "nothing without the pointer";
}

TEST_F(TouchControlsTest, TheSoftKeyCornersAnswerOnlyWhileTheirLabelsShow) {
    play();
    // Labels 20 x 12: each corner 30 wide at the bottom. In play only the right label (pause) shows.
    const std::uint32_t back = INPUT_BIT_BACK | INPUT_BIT_SOFTKEY_RIGHT;
    EXPECT_EQ(tap(235, 315) & back, back);
    EXPECT_FALSE(m_world->input().pointerIsDown());
    EXPECT_EQ(tap(5, 315) & (INPUT_BIT_ACTION | INPUT_BIT_SELECT), 0U) << "no left label";

    m_world->setSoftkeyLabels(0, SOFTKEY_LABEL_NONE);
    EXPECT_EQ(tap(235, 315) & back, 0U) << "the right corner does nothing without its label";
    EXPECT_EQ(tap(25, 310) & (INPUT_BIT_ACTION | INPUT_BIT_SELECT), INPUT_BIT_ACTION | INPUT_BIT_SELECT);
    EXPECT_EQ(tap(35, 315) & INPUT_BIT_SELECT, 0U) << "past one and a half labels";

    // Reversed, each label stands in the other's corner, and so do their zones.
    ASSERT_TRUE(getPropertiesService()->m_table.add(PROPERTY_SOFTKEY_REVERSE, "true"));
    m_world->setSoftkeyLabels(SOFTKEY_LABEL_NONE, TEXT_LABEL_PAUSE);
    EXPECT_EQ(tap(235, 315) & back, 0U);
    EXPECT_EQ(tap(5, 315) & (INPUT_BIT_ACTION | INPUT_BIT_SELECT), INPUT_BIT_ACTION | INPUT_BIT_SELECT)
        << "the pause label's corner, now at the left";
    m_world->setSoftkeyLabels(0, SOFTKEY_LABEL_NONE);
    EXPECT_EQ(tap(235, 315) & back, INPUT_BIT_BACK) << "without a right label, back alone";
}

TEST_F(TouchControlsTest, TheWeaponBarPicksAWeapon) {
    play();
    // The band from x 12 (240 / 20), 89 wide, between y 290 and 310: four weapons across it.
    for (const auto& [x, weapon] :
         {std::pair{13, 0}, std::pair{35, 1}, std::pair{60, 2}, std::pair{100, 3}}) {
        tap(x, 300);
        EXPECT_EQ(m_world->hud().touchWeapon, weapon) << x;
    }
    tap(60, 200);
    EXPECT_EQ(m_world->hud().touchWeapon, -1) << "elsewhere: none";
}

TEST_F(TouchControlsTest, InPlayATapReachesThePlayerInItsOwnFrame) {
    play();
    m_world->player()->player().abilities = {1, 1, 1, 1};
    touch(60, 300);
    m_world->update(kFrameMs);
    EXPECT_EQ(m_world->player()->kind(), 2) << "the weapon bar's third weapon, taken in the same update";
    release();
    m_world->handleEvent(ACTION_KEY0, 0, 0);
    m_world->update(kFrameMs);
    m_world->update(kFrameMs);
    EXPECT_EQ(m_world->player()->kind(), 3) << "the tap let go, the key's choice stands";
    touch(235, 315);
    m_world->update(kFrameMs);
    EXPECT_EQ(m_world->state(), WORLD_STATE_PAUSED) << "the pause label's corner";
}

TEST_F(TouchControlsTest, ATapSteersFromThePlayerPressingASideFirstThenHoldingIt) {
    play(5, 120, 160);
    ASSERT_EQ(m_world->cameraX(), 0);
    ASSERT_EQ(m_world->cameraY(), 0);
    EXPECT_EQ(tap(200, 170), INPUT_BIT_RIGHT_PRESSED);
    EXPECT_EQ(tap(200, 170), INPUT_BIT_RIGHT) << "held";
    EXPECT_EQ(tap(40, 150), INPUT_BIT_LEFT_PRESSED) << "each side has its own latch";
    EXPECT_EQ(tap(200, 160), INPUT_BIT_RIGHT);
    release();
    EXPECT_EQ(tap(200, 160), INPUT_BIT_RIGHT_PRESSED) << "the latches go with the pointer";
    EXPECT_EQ(tap(130, 40), INPUT_BIT_UP);
    EXPECT_EQ(tap(110, 250), INPUT_BIT_DOWN);
    EXPECT_EQ(tap(120, 160), INPUT_BIT_DOWN) << "on the player: down";
}

TEST_F(TouchControlsTest, TheCheatsBandIsOnlyThereWithTheCheats) {
    play();
    EXPECT_EQ(tap(10, 3) & INPUT_BIT_KEY7, 0U);
    m_app->m_deviceOptions.m_cheatsEnabled = true;
    // Above the font's line (6 pixels).
    EXPECT_EQ(tap(10, 3), INPUT_BIT_KEY7);
    EXPECT_FALSE(m_world->input().pointerIsDown());
    EXPECT_EQ(tap(230, 3), INPUT_BIT_KEY9);
    EXPECT_EQ(tap(125, 3), INPUT_BIT_STAR);
    EXPECT_EQ(tap(125, 7) & INPUT_BIT_STAR, 0U) << "below the band";
}

}  // namespace
