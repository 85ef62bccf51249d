// The dialogue and message boxes: wrapping into their frames' text boxes, paging on the action or
// a tap, closing, the control names of the dialogues that name one, and their drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/config/device_config.h"
#include "core/config/device_options.h"
#include "game/boxes/box_fixture.h"
#include "game/sprites/anim_player.h"
#include "ui/widgets/frame_check.h"

namespace {

using namespace box_test;

constexpr std::uint16_t kFiveWords = 0x150;
constexpr std::uint16_t kShort = 0x151;
constexpr std::uint16_t kExtra = 0x152;
constexpr std::uint16_t kAmmoDialogue = 0x113;
constexpr std::uint16_t kShootDialogue = 0x112;
constexpr std::uint16_t kPlainWithPlaceholder = 0x153;
constexpr std::uint16_t kCentred = 0x3A3;
constexpr std::uint16_t kAmmoDefault = 0x40A;
constexpr std::uint16_t kShootDefault = 0x414;
constexpr std::uint16_t kChallengeLabel = 0x1CC;
constexpr std::uint16_t kSecondChallenge = 0x1CE;

// "AAAA" is 15 pixels and two do not fit the 30-pixel box: one word a line.
std::vector<pack::TextItem> boxTexts() {
    return {{kFiveWords, "AAAA AAAi AAAA AAAi AAAA"},
            {kShort, "Ai"},
            {kExtra, "iA"},
            {kAmmoDialogue, "A %0s A"},
            {kShootDialogue, "%0s"},
            {kPlainWithPlaceholder, "A %0s"},
            {kCentred, "i"},
            {kAmmoDefault, "ii"},
            {kShootDefault, "AiA"},
            {kChallengeLabel, "AAAA"},
            {kSecondChallenge, "AAAA AAAA AAAA"}};
}

class Boxes : public BoxTest {
protected:
    Boxes() { m_archive.texts = boxTexts(); }
};

using Lines = std::vector<std::u16string>;

TEST_F(Boxes, ADialogueWrapsToItsTextBoxAndPagesAPageAPressUntilItsEnd) {
    m_world->openDialogue(static_cast<std::int32_t>(text(kFiveWords)));
    const TextBox& dialogue = m_world->boxes().dialogue;
    ASSERT_TRUE(m_world->dialogueOpen());
    EXPECT_EQ(dialogue.lineCount, 5);
    EXPECT_EQ(dialogue.linesPerPage, 2) << "12 pixels of 6-pixel lines";
    EXPECT_EQ(page(dialogue), (Lines{u"AAAA", u"AAAi"}));

    // Nothing pressed: the page stays.
    EXPECT_FALSE(m_world->pageDialogue());
    EXPECT_EQ(dialogue.firstLine, 0);

    // The press is used up, so the player neither fires nor acts on it.
    m_world->handleEvent(ACTION_FIRE, 0, 0);
    pressAction();
    EXPECT_FALSE(m_world->pageDialogue());
    EXPECT_EQ(m_world->inputFlags() & (INPUT_BIT_ACTION | INPUT_BIT_FIRE), 0u);
    EXPECT_EQ(m_world->actionGuard(), 2);
    EXPECT_EQ(dialogue.firstLine, 2);
    EXPECT_EQ(page(dialogue), (Lines{u"AAAA", u"AAAi"}));

    // A tap pages as the action does.
    m_world->onPointerDown(10 | 10 << 16);
    EXPECT_FALSE(m_world->pageDialogue());
    EXPECT_FALSE(m_world->input().pointerIsDown());
    EXPECT_EQ(page(dialogue), (Lines{u"AAAA"}));
    pressAction();
    EXPECT_TRUE(m_world->pageDialogue()) << "past the last line";

    m_world->closeDialogue();
    EXPECT_FALSE(m_world->dialogueOpen());
    EXPECT_EQ(dialogue.lines, nullptr);
}

TEST_F(Boxes, ATextShorterThanAPageEndsAtTheFirstPressAndAMissingTextHasNoLines) {
    m_world->openDialogue(static_cast<std::int32_t>(text(kShort)));
    EXPECT_EQ(m_world->boxes().dialogue.linesPerPage, 1);
    pressAction();
    EXPECT_TRUE(m_world->pageDialogue());

    m_world->openDialogue(static_cast<std::int32_t>(text(0x1FF)));
    EXPECT_TRUE(m_world->dialogueOpen());
    EXPECT_EQ(m_world->boxes().dialogue.lineCount, 0);
    pressAction();
    EXPECT_TRUE(m_world->pageDialogue());
}

TEST_F(Boxes, TheControlDialoguesNameTheirControlFromDeviceConfOrByDefault) {
    DeviceOptions& options = *getDeviceOptions();
    const std::u16string configured = u"AiiA";
    options.m_controlTexts[CONTROL_TEXT_AMMO] = std::make_unique<char16_t[]>(configured.size() + 1);
    std::memcpy(options.m_controlTexts[CONTROL_TEXT_AMMO].get(), configured.c_str(),
                (configured.size() + 1) * sizeof(char16_t));

    const struct {
        std::uint16_t dialogue;
        std::u16string shown;
    } cases[] = {
        {kAmmoDialogue, u"A AiiA A"},       // the "device.conf" text
        {kShootDialogue, u"AiA"},           // none set: the default text
        {kPlainWithPlaceholder, u"A %0s"},  // not a control dialogue: left as it is
    };
    for (const auto& c : cases) {
        m_world->openDialogue(static_cast<std::int32_t>(text(c.dialogue)));
        EXPECT_EQ(dialogueText(), c.shown) << std::hex << c.dialogue;
    }
    options.m_controlTexts[CONTROL_TEXT_AMMO].reset();
    m_world->openDialogue(static_cast<std::int32_t>(text(kAmmoDialogue)));
    EXPECT_EQ(dialogueText(), u"A ii A");
}

TEST_F(Boxes, OnlyTheHealPointsDialogueIsCentred) {
    m_world->openDialogue(static_cast<std::int32_t>(text(kCentred)));
    EXPECT_TRUE(m_world->boxes().centredLines);
    m_world->openDialogue(static_cast<std::int32_t>(text(kShort)));
    EXPECT_FALSE(m_world->boxes().centredLines);
}

TEST_F(Boxes, OneMessageBoxShowsAtATimeAndStaysOpenOnItsLastPage) {
    m_world->showMessage(0, 1, static_cast<std::int32_t>(text(kFiveWords)));
    ASSERT_TRUE(m_world->messageBoxOpen(0));
    EXPECT_EQ(m_world->boxes().messageStyles[0]->animation(), 4) << "(style + 1) x 2";

    m_world->openMessageBox(1, 1, static_cast<std::int32_t>(text(kShort)),
                            static_cast<std::int32_t>(text(kExtra)));
    EXPECT_FALSE(m_world->messageBoxOpen(0));
    ASSERT_TRUE(m_world->messageBoxOpen(1));
    EXPECT_EQ(m_world->boxes().messageStyles[1]->animation(), 5) << "style x 2 + 3";
    const TextBox& box = m_world->boxes().messages[1];
    EXPECT_EQ(std::u16string(box.text.chars()), u"Ai iA") << "the extra text after a space";

    m_world->showMessage(0, 0, static_cast<std::int32_t>(text(kFiveWords)));
    const TextBox& message = m_world->boxes().messages[0];
    EXPECT_FALSE(m_world->messageBoxOpen(1));
    EXPECT_FALSE(m_world->pageMessageBox()) << "nothing pressed";
    // Five lines two a page: the third page is the last, and the box stays on it.
    for (const std::int32_t first : {2, 4}) {
        pressAction();
        EXPECT_FALSE(m_world->pageMessageBox());
        EXPECT_EQ(message.firstLine, first);
    }
    m_world->onPointerDown(0);
    EXPECT_TRUE(m_world->pageMessageBox());
    EXPECT_EQ(message.firstLine, 4);
    EXPECT_TRUE(m_world->messageBoxOpen(0));
    EXPECT_EQ(m_world->actionGuard(), 2);

    m_world->closeMessageBox(0);
    EXPECT_FALSE(m_world->messageBoxOpen(0));
}

TEST_F(Boxes, TheChallengesDescriptionWrapsBesideItsLabel) {
    // The popup's 60 pixels less the label's 15 hold two words of the three.
    m_world->hud().challengeChosen = 1;
    m_world->openChallengeText();
    const TextBox& description = m_world->boxes().challenge;
    EXPECT_EQ(page(description), (Lines{u"AAAA AAAA", u"AAAA"}));
    EXPECT_FALSE(m_world->dialogueOpen()) << "the dialogue's own box is left alone";
    m_world->freeChallengeText();
    EXPECT_EQ(description.lines, nullptr);
}

// Frames whose text box is lower than a line, or missing: every box still comes to its end.
class BoxesWithoutRoom : public BoxTest {
protected:
    BoxesWithoutRoom() {
        m_archive.texts = boxTexts();
        m_archive.dialogue.h = 3;
        m_archive.message0 = Rect16{};
    }
};

TEST_F(BoxesWithoutRoom, ABoxLowerThanALinePagesALineAndOneWithoutATextBoxEndsAtOnce) {
    m_world->openDialogue(static_cast<std::int32_t>(text(kFiveWords)));
    EXPECT_EQ(m_world->boxes().dialogue.linesPerPage, 1);
    std::int32_t presses = 0;
    for (bool ended = false; !ended && presses < 10; ++presses) {
        pressAction();
        ended = m_world->pageDialogue();
    }
    EXPECT_EQ(presses, 5);

    m_world->showMessage(0, 0, static_cast<std::int32_t>(text(kFiveWords)));
    EXPECT_EQ(m_world->boxes().messages[0].lineCount, 0);
    pressAction();
    EXPECT_TRUE(m_world->pageMessageBox());
}

class BoxesWithoutAFont : public BoxTest {
protected:
    BoxesWithoutAFont() {
        m_archive.texts = boxTexts();
        m_archive.font = false;
    }
};

TEST_F(BoxesWithoutAFont, ADialogueShowsNoLinesEndsAtTheFirstPressAndDrawsItsFrame) {
    m_world->openDialogue(static_cast<std::int32_t>(text(kFiveWords)));
    EXPECT_EQ(m_world->boxes().dialogue.lineCount, 0);
    m_world->setState(WORLD_STATE_PLAYING);
    ASSERT_EQ(m_world->paint(), 1);
    pressAction();
    EXPECT_TRUE(m_world->pageDialogue());
}

// The colour at (x, y) of the drawn frame, as 0xRRGGBB.
std::uint32_t colourAt(Surface& frame, std::int32_t x, std::int32_t y) {
    const ui_test::RgbImage pixel =
        ui_test::capture(frame, Rect16{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1, 1});
    if (pixel.rgb.size() != 3) return 0;
    return static_cast<std::uint32_t>(pixel.rgb[0]) << 16 | static_cast<std::uint32_t>(pixel.rgb[1]) << 8 |
           pixel.rgb[2];
}

// An 0xRRGGBB colour as the r5g6b5 frame keeps it.
constexpr std::uint32_t shownAs(std::uint32_t rgb) {
    const std::uint32_t r = rgb >> 19 & 0x1F;
    const std::uint32_t g = rgb >> 10 & 0x3F;
    const std::uint32_t b = rgb >> 3 & 0x1F;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

TEST_F(Boxes, TheBoxesDrawTheirFrameAndPageOverTheScene) {
    m_world->setState(WORLD_STATE_PLAYING);
    m_world->showMessage(1, 0, static_cast<std::int32_t>(text(kShort)));
    m_world->openDialogue(static_cast<std::int32_t>(text(kFiveWords)));
    ASSERT_EQ(m_world->paint(), 1);
    Surface& shown = *frame();
    const std::int32_t centreX = m_world->viewWidth() / 2;
    const std::int32_t quarterY = m_world->viewHeight() / 4;
    // The panel about (view width / 2, view height / 4), its first line's 'A' at the text box's
    // top-left corner with its grey centre, and nothing of the third line on this page.
    EXPECT_EQ(colourAt(shown, centreX + 40, quarterY), shownAs(0x203070));
    EXPECT_EQ(colourAt(shown, centreX - 40, quarterY - 8), shownAs(0xFFFFFF));
    EXPECT_EQ(colourAt(shown, centreX - 39, quarterY - 7), shownAs(0x808080));
    EXPECT_EQ(colourAt(shown, centreX - 40, quarterY + 4), shownAs(0x203070));
    // Box 1 from the bottom-right corner with its style mark, its line at its text box.
    const std::int32_t right = m_world->viewWidth();
    const std::int32_t bottom = m_world->viewHeight();
    EXPECT_EQ(colourAt(shown, right - 2, bottom - 2), shownAs(0x207020));
    EXPECT_EQ(colourAt(shown, right - 3, bottom - 22), shownAs(0x909090));
    EXPECT_EQ(colourAt(shown, right - 34, bottom - 20), shownAs(0xFFFFFF));

    // The heal point's one-pixel 'i' centred on the view, a row below its line's top; box 0 from
    // the bottom-left corner.
    m_world->openDialogue(static_cast<std::int32_t>(text(kCentred)));
    m_world->showMessage(0, 0, static_cast<std::int32_t>(text(kShort)));
    ASSERT_EQ(m_world->paint(), 1);
    EXPECT_EQ(colourAt(shown, centreX, quarterY - 7), shownAs(0xFFFFFF));
    EXPECT_EQ(colourAt(shown, centreX - 40, quarterY - 8), shownAs(0x203070)) << "no longer at the left";
    EXPECT_EQ(colourAt(shown, 4, bottom - 20), shownAs(0xFFFFFF));
    EXPECT_EQ(colourAt(shown, 1, bottom - 2), shownAs(0x702020));
}

}  // namespace
