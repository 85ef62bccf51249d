// The challenge menu's arrows and options under taps, the ending ticker's scroll and the key that
// ends it, and the loading screen's bar and language titles, over the fixture's rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/config/device_config.h"
#include "game/hud/hud_fixture.h"
#include "game/saves/prefs.h"

namespace {

using namespace hud_test;

// Tests of three full-screen states, each driven through the world the fixture builds and judged
// by single pixels and the world's own fields. The challenge menu takes its taps while being
// painted, whereas the ticker and the load move on only through update, so the order of touch,
// paint and update matters in each test. Derived fixtures change the languages, title images or
// font in their constructors, which gtest runs before SetUp.
class HudScreensTest : public HudTest {};

// A null chars() becomes an empty string, because building a u16string from a null pointer is
// undefined. Other text must end in a zero.
std::u16string textOf(const String& text) {
    return text.chars() != nullptr ? std::u16string(text.chars()) : std::u16string();
}

TEST_F(HudScreensTest, TheChallengeMenusArrowsAndOptionsAnswerTaps) {
    play();
    m_world->openChallengeMenu();
    EXPECT_TRUE(m_world->hud().challengeMenuShown);
    EXPECT_EQ(m_world->hud().challengeMenuOption, 1) << "the first option";
    paint();
    // The text box from (60, 120), 120 wide; 6-pixel lines: the title, one line of description,
    // target, reward, best score, then the options at y 150 and 156, centred at x 132.
    EXPECT_EQ(pixel(60, 121), (Rgb{240, 240, 240}.packed())) << "the left arrow, mirrored, left of x 63";
    EXPECT_EQ(pixel(178, 121), (Rgb{240, 240, 240}.packed())) << "the right arrow from x 177";
    EXPECT_EQ(pixel(122, 152), (Rgb{240, 240, 240}.packed())) << "the arrow before the first option";
    EXPECT_EQ(pixel(119, 120), 0xFFFF) << "the title's 'A', centred on the view";

    // The tap lands 10 pixels left of the drawn arrow and 8 above it, so the arrow's touch area is
    // larger than its picture. No update runs in this test: the paint alone turns the tap into
    // input bits.
    touch(50, 112);
    paint();
    EXPECT_EQ(m_world->inputFlags() & INPUT_BIT_LEFT_PRESSED, INPUT_BIT_LEFT_PRESSED);
    EXPECT_FALSE(m_world->input().pointerIsDown());
    EXPECT_EQ(m_world->hud().timersMs[0], 200);
    // The pointer is already up, so the lit colour in this second paint comes from the timer and
    // not from the tap.
    paint();
    EXPECT_EQ(pixel(60, 121), (Rgb{240, 0, 232}.packed())) << "lit while its timer runs";

    touch(190, 138);
    paint();
    // The mask is needed because the input has not been cleared since the left arrow's tap.
    EXPECT_EQ(m_world->inputFlags() & INPUT_BIT_RIGHT_PRESSED, INPUT_BIT_RIGHT_PRESSED);
    EXPECT_EQ(m_world->hud().timersMs[1], 200);

    m_world->clearInput();
    touch(135, 158);
    paint();
    EXPECT_EQ(m_world->hud().challengeMenuOption, 0) << "the second option's line";
    EXPECT_EQ(m_world->inputFlags() & INPUT_BIT_ACTION, INPUT_BIT_ACTION);
    m_world->clearInput();
    // The options are centred at x 132, so this tap is 7 pixels off the centre and misses, while
    // the one at 134 is 2 off and hits. The first option is number 1 and the second number 0, so a
    // hit here would have changed the option to 1.
    touch(139, 151);
    paint();
    EXPECT_EQ(m_world->hud().challengeMenuOption, 0) << "past half the chosen option's width (\"AA\", 7)";
    EXPECT_EQ(m_world->inputFlags(), 0U);
    touch(134, 151);
    paint();
    EXPECT_EQ(m_world->hud().challengeMenuOption, 1);
}

TEST_F(HudScreensTest, TheTickerScrollsItsWholeWayBeforeAKeyEndsIt) {
    play();
    m_world->setState(WORLD_STATE_TICKER);
    ASSERT_EQ(textOf(m_world->ticker().text), u"AAAA");
    ASSERT_EQ(m_world->ticker().textWidth, 15);
    // 15 + 240 pixels at 2 an update, whatever the update's length.
    for (std::int32_t i = 0; i < 127; ++i) {
        // A key is sent before every update to show that none is kept for later: the ticker must
        // still be there after the press-key text appears.
        m_world->handleEvent(ACTION_SELECT, 0, 0);
        m_world->update(i % 2 == 0 ? kFrameMs : 1);
    }
    EXPECT_EQ(m_world->state(), WORLD_STATE_TICKER) << "a key while it scrolls does nothing";
    EXPECT_EQ(textOf(m_world->ticker().text), u"AAAA");
    // The 127 updates moved the text 254 of its 255 pixels; this one takes it past the end.
    m_world->update(kFrameMs);
    EXPECT_EQ(textOf(m_world->ticker().text), u"i") << "then the press-key text";
    m_world->update(kFrameMs);
    EXPECT_EQ(m_world->state(), WORLD_STATE_TICKER);
    touch(10, 10);
    m_world->update(kFrameMs);
    EXPECT_EQ(m_world->state(), WORLD_STATE_FINISHED) << "a tap ends it";
}

TEST_F(HudScreensTest, TheTickerTakesThePressKeyTextOfTheDevice) {
    play();
    // Two dashes and the closing zero that textOf needs to find the end.
    m_app->m_deviceOptions.m_controlTexts[CONTROL_TEXT_PRESS_KEY] = OwnedText(new char16_t[3]{u'-', u'-', 0});
    m_world->setState(WORLD_STATE_TICKER);
    // 255 pixels at 2 an update take 128 updates, the last one covering the odd pixel.
    for (std::int32_t i = 0; i < 128; ++i) m_world->update(kFrameMs);
    EXPECT_EQ(textOf(m_world->ticker().text), u"--");
    m_world->handleEvent(ACTION_BACK, 0, 0);
    m_world->update(kFrameMs);
    EXPECT_EQ(m_world->state(), WORLD_STATE_FINISHED);
}

TEST_F(HudScreensTest, TheLoadingBarFillsFromStepSixAndIsFullFromStepEleven) {
    addArea(0, area_test::area({area_test::player(120, 160)}));
    m_world->changeArea(area_test::kTileset, 0, 120, 160, -1, -1);
    const std::uint16_t back = Rgb{56, 56, 56}.packed();
    const std::uint16_t fill = kFill.packed();
    // The bar's window from x 44, 152 wide, at y 240 (three quarters down).
    while (m_world->state() == WORLD_STATE_LOADING) {
        // Raised again before each paint, so that finding it down afterwards proves this paint
        // lowered it.
        m_app->m_loadingHeld = true;
        paint();
        EXPECT_FALSE(m_app->m_loadingHeld) << "drawn, the load may go on";
        // Read before the update below moves the load on, so it is the step just painted.
        const std::int32_t step = m_world->loadingStep();
        // Six steps fill the bar, multiplied before dividing to keep the fraction: step 6 gives
        // 152 / 6 = 25 pixels, step 8 gives 76 and step 11 all 152. The clamp holds earlier steps
        // at 0 and later ones at 152.
        const std::int32_t filled = std::clamp(step - 5, 0, 6) * 152 / 6;
        // With nothing filled, the last filled pixel would be x 43, outside the bar; likewise a
        // full bar has no background pixel to test, as x 196 is past its end.
        if (filled > 0) {
            EXPECT_EQ(pixel(44 + filled - 1, 244), fill) << step;
        }
        if (filled < 152) {
            EXPECT_EQ(pixel(44 + filled, 244), back) << step;
        }
        // The empty and full ends are also checked at fixed pixels, independently of the formula
        // above.
        if (step <= 5) {
            EXPECT_EQ(pixel(44, 244), back) << "empty at step " << step;
        }
        if (step >= 11) {
            EXPECT_EQ(pixel(195, 244), fill) << "full at step " << step;
        }
        EXPECT_EQ(pixel(120, 3), (Rgb{16, 16, 16}.packed())) << "English's second title at the top";
        EXPECT_EQ(pixel(120, 35), (Rgb{32, 32, 32}.packed())) << "its first at y 34";
        EXPECT_EQ(pixel(120, 84), (Rgb{24, 24, 24}.packed())) << "its third at y 83";
        EXPECT_EQ(pixel(1, 1), (Rgb{0, 248, 0}.packed())) << "the loading animation at the top left";
        EXPECT_EQ(pixel(10, 10), 0x457E) << "the page's blue";
        m_world->update(kFrameMs);
    }
    EXPECT_EQ(m_world->state(), WORLD_STATE_READY);
    EXPECT_FALSE(m_world->loadingScreen().loaded) << "let go at the end of the load";
}

class OtherLanguagesTest : public HudTest {
protected:
    OtherLanguagesTest() {
        m_otherLanguages = {"ptbr", "nl"};
        // The ids do not follow the titles' order: 526 is the second title, 527 the third and 528
        // the first. The differing reds tell them apart.
        m_images[526] = {100, 20, {40, 0, 0}};
        m_images[527] = {100, 20, {80, 0, 0}};
        m_images[528] = {100, 20, {120, 0, 0}};
    }
    // The title pixels at y 2, 34 and 83 on entering the load with the settings' language.
    std::array<std::uint16_t, 3> titlesIn(std::int32_t language) {
        // The language must be set first, since entering the load picks the titles. Later calls
        // enter the state again from itself, and the titles still change.
        getPrefs()->setLanguageIndex(language);
        m_world->setState(WORLD_STATE_LOADING);
        paint();
        return {pixel(120, 3), pixel(120, 35), pixel(120, 84)};
    }
};

TEST_F(OtherLanguagesTest, TheLoadingScreenShowsTheTitlesOfTheSettingsLanguage) {
    const std::uint16_t blue = 0x457E;
    using Titles = std::array<std::uint16_t, 3>;
    EXPECT_EQ(titlesIn(1), (Titles{Rgb{40, 0, 0}.packed(), Rgb{120, 0, 0}.packed(), Rgb{80, 0, 0}.packed()}))
        << "ptbr: its second at the top, its first under it, its third last";
    // Asked for after ptbr on purpose: a title left over from that language would show its red
    // instead of the page's blue.
    EXPECT_EQ(titlesIn(2), (Titles{blue, blue, blue}))
        << "a code the table lacks: none, the last ones let go";
    EXPECT_EQ(titlesIn(0),
              (Titles{Rgb{16, 16, 16}.packed(), Rgb{32, 32, 32}.packed(), Rgb{24, 24, 24}.packed()}));
}

class NoFontTest : public HudTest {
protected:
    NoFontTest() { m_font = false; }
};

TEST_F(NoFontTest, WithoutTheFontTheScreensWriteNothing) {
    play();
    m_world->openChallengeMenu();
    paint();
    // Where the title's 'A' would stand, centred on the view at the text box's top.
    const std::uint16_t panel = Rgb{0x20, 0x30, 0x70}.packed();
    for (std::int32_t x = 118; x <= 122; ++x) EXPECT_EQ(pixel(x, 120), panel) << x;
    // Closes the menu by its flag alone, so that it does not stay up over the ticker.
    m_world->hud().challengeMenuShown = false;
    m_world->setState(WORLD_STATE_TICKER);
    EXPECT_EQ(m_world->ticker().textWidth, 0);
    // With no text width, 240 pixels at 2 an update take 120 updates instead of 128.
    for (std::int32_t i = 0; i < 120; ++i) m_world->update(kFrameMs);
    EXPECT_EQ(textOf(m_world->ticker().text), u"i") << "the view's width alone to scroll";
    // Nothing is compared after this paint; it only has to get through the ticker's screen without
    // a font.
    paint();
}

}  // namespace
