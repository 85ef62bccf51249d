/*
 * Puts message, list and text entry pages on a flow, sends them key presses and checks their
 * results, their layout and what they draw. The fixture makes a page with its soft keys set; the
 * test adds the rest and then hands the page to push, which gives back a reference to use until
 * the page is popped. Expected positions are worked out from a 240 by 320 screen less one line of
 * text for the soft key bar. Some tests read single pixels, others pass a region of the frame to a
 * named picture check.
 */
#include "ui/pages/dialog_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/resources/resource_id.h"
#include "core/runtime/session_state.h"
#include "graphics/text/font_registry.h"
#include "ui/screen_fixture.h"
#include "ui/widgets/frame_check.h"
#include "ui/widgets/widget_drawing.h"

namespace {

using ui_test::ScreenTest;

constexpr std::uint32_t TEXT_YES = TEXT_ID_BASE + 0x3CE;
constexpr std::uint32_t TEXT_NO = TEXT_ID_BASE + 0x3D2;
constexpr std::uint32_t TEXT_TITLE = TEXT_ID_BASE + 0x3DB;  // "Tessak"
// Six ids, which is the largest count that menu() below may be given.
constexpr std::uint32_t TEXT_ENTRIES[] = {
    TEXT_ID_BASE + 0x39F, TEXT_ID_BASE + 0x415, TEXT_ID_BASE + 0x400,
    TEXT_ID_BASE + 0x378, TEXT_ID_BASE + 0x3F9, TEXT_ID_BASE + 0x3E2,
};

bool sameRect(const Rect16& a, const Rect16& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A null pointer becomes an empty string, since constructing std::u16string from null is
// undefined.
std::u16string toU16(const char16_t* text) {
    return text != nullptr ? std::u16string(text) : std::u16string();
}

class DialogPageTest : public ScreenTest {
protected:
    // Read from font 0 while the test runs, so the expected rectangles follow the font instead of
    // a fixed number.
    std::int32_t lineHeight() { return getFontRegistry()->getFont(0)->getLineHeight(); }

    template <class P>
    std::unique_ptr<P> make() {
        // The concrete type is returned so that a test can still set the fields of its own page
        // class before pushing it.
        auto page = std::make_unique<P>();
        page->setSoftkeys(TEXT_YES, TEXT_NO, false, false);
        return page;
    }

    // The count is passed on unchecked, so it must not exceed the size of TEXT_ENTRIES. The title
    // is what adds the heading and the separator above the entries.
    std::unique_ptr<ListMenuPage> menu(std::int32_t entries, bool titled) {
        auto page = make<ListMenuPage>();
        if (titled) page->setTitle(TEXT_TITLE);
        page->setEntries(TEXT_ENTRIES, entries);
        return page;
    }
};

// Each page, each way out: the keys pressed and the page's result.
TEST_F(DialogPageTest, EveryPageEndsWithOkForSelectAndBackForBack) {
    // The page comes from a function because each case needs a new one. The last key is the one
    // that must end the page, so the list of keys cannot be empty.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<DialogPage>()> make;
        std::vector<std::int32_t> keys;
        std::int32_t result;
    };
    // The lambdas convert to a DialogPage pointer so that three different page classes fit the one
    // function type in Case.
    auto message = [this] {
        auto page = make<MessagePage>();
        page->setText(TEXT_TITLE);
        return std::unique_ptr<DialogPage>(std::move(page));
    };
    auto list = [this] { return std::unique_ptr<DialogPage>(menu(3, true)); };
    auto entry = [this] {
        auto page = make<TextEntryPage>();
        page->setPrompt(TEXT_TITLE);
        page->setEntryOptions(TEXT_MODE_MULTITAP, 8);
        return std::unique_ptr<DialogPage>(std::move(page));
    };
    // With text in the field, the back key deletes a letter instead of leaving. The entry page is
    // therefore left by back while empty, and by the right soft key after typing.
    const Case cases[] = {
        {"message, select", message, {GAME_KEY_SELECT}, PAGE_RESULT_OK},
        {"message, 5", message, {GAME_KEY_5}, PAGE_RESULT_OK},
        {"message, left soft key", message, {GAME_KEY_SOFTKEY_LEFT}, PAGE_RESULT_OK},
        {"message, back", message, {GAME_KEY_BACK}, PAGE_RESULT_BACK},
        {"message, right soft key", message, {GAME_KEY_SOFTKEY_RIGHT}, PAGE_RESULT_BACK},
        {"list, select", list, {GAME_KEY_DOWN, GAME_KEY_SELECT}, PAGE_RESULT_OK},
        {"list, left soft key", list, {GAME_KEY_SOFTKEY_LEFT}, PAGE_RESULT_OK},
        {"list, back", list, {GAME_KEY_DOWN, GAME_KEY_BACK}, PAGE_RESULT_BACK},
        {"list, right soft key", list, {GAME_KEY_SOFTKEY_RIGHT}, PAGE_RESULT_BACK},
        {"entry, select", entry, {GAME_KEY_2, GAME_KEY_SELECT}, PAGE_RESULT_OK},
        {"entry, left soft key", entry, {GAME_KEY_SOFTKEY_LEFT}, PAGE_RESULT_OK},
        {"entry, back on an empty field", entry, {GAME_KEY_BACK}, PAGE_RESULT_BACK},
        {"entry, right soft key", entry, {GAME_KEY_2, GAME_KEY_SOFTKEY_RIGHT}, PAGE_RESULT_BACK},
    };
    for (const Case& c : cases) {
        DialogPage& page = push(c.make());
        // Presses everything but the last key, after which the page must still be open. For down
        // and select, the loop sends down and the select follows below; for a single key, the loop
        // does not run.
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) press(c.keys[i]);
        EXPECT_EQ(page.result(), PAGE_RESULT_NONE) << c.name;
        press(c.keys.back());
        EXPECT_EQ(page.result(), c.result) << c.name;
        // Destroys the page so the next case starts from the same stack; the reference must not be
        // used after this.
        m_flow.popPage();
    }
}

// The focus starts at entry 0, and key 8 moves down like the down key, so three moves choose entry
// 3. Select fixes the result and the entry together, which is why a late back changes neither.
TEST_F(DialogPageTest, TheListMenuRecordsTheChosenEntryWithTheFirstResult) {
    ListMenuPage& page = push(menu(6, false));
    EXPECT_EQ(page.body().firstChildNode()->payload(), &page.entryList()) << "no title, no separator";
    press(GAME_KEY_DOWN);
    press(GAME_KEY_8);
    press(GAME_KEY_DOWN);
    press(GAME_KEY_SELECT);
    EXPECT_EQ(page.result(), PAGE_RESULT_OK);
    EXPECT_EQ(page.chosenEntry(), 3);
    // A back that reaches the page before its flow moved on changes neither.
    press(GAME_KEY_BACK);
    EXPECT_EQ(page.result(), PAGE_RESULT_OK);
    EXPECT_EQ(page.chosenEntry(), 3);
    m_flow.popPage();

    ListMenuPage& again = push(menu(6, true));
    press(GAME_KEY_UP);  // wraps round to the last entry
    // The focus is on the last entry here, yet chosenEntry stays 0: moving the focus or going back
    // records no choice.
    press(GAME_KEY_BACK);
    EXPECT_EQ(again.result(), PAGE_RESULT_BACK);
    EXPECT_EQ(again.chosenEntry(), 0);
    std::vector<std::uint32_t> ids;
    // Walks the children in layout order. The separator is the one with id 1, which places it
    // between title and entries.
    for (ListNode* node = again.body().firstChildNode(); node != nullptr; node = node->next()) {
        ids.push_back(Container::childOf(node)->getId());
    }
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{0, 1, 0})) << "title, separator, entries";
}

// Twelve entries are cut to the limit, and a negative count becomes 0. The null array is
// acceptable along with it because there is nothing to read.
TEST_F(DialogPageTest, AListMenuIsCutToTenEntries) {
    const std::uint32_t many[12] = {TEXT_TITLE, TEXT_TITLE, TEXT_TITLE, TEXT_TITLE, TEXT_TITLE, TEXT_TITLE,
                                    TEXT_TITLE, TEXT_TITLE, TEXT_TITLE, TEXT_TITLE, TEXT_TITLE, TEXT_TITLE};
    auto page = make<ListMenuPage>();
    page->setEntries(many, 12);
    EXPECT_EQ(page->entryCount(), LIST_MENU_MAX_ENTRIES);
    page->setEntryStrings(nullptr, -3);
    EXPECT_EQ(page->entryCount(), 0);
}

TEST_F(DialogPageTest, TheNameEntryTypesFromTheKeypadAndKeepsAtMost49Characters) {
    auto owned = make<TextEntryPage>();
    // Both the text and the requested limit are 60, so the 49 that remain come from the page's own
    // limit.
    const std::u16string sixty(60, u'X');
    owned->setInitialText(sixty.c_str());
    owned->setEntryOptions(TEXT_MODE_MULTITAP, 60);
    TextEntryPage& page = push(std::move(owned));
    EXPECT_EQ(toU16(page.text()), std::u16string(49, u'X'));
    m_flow.popPage();

    auto fresh = make<TextEntryPage>();
    fresh->setEntryOptions(TEXT_MODE_MULTITAP, 8);
    fresh->setInitialText(nullptr);
    TextEntryPage& name = push(std::move(fresh));
    EXPECT_EQ(toU16(name.text()), u"");
    // Two quick presses of 2 step from A to B. The ticks let that letter settle, and 3 then starts
    // a new one with D.
    press(GAME_KEY_2);
    press(GAME_KEY_2);                        // the same key again, quickly: the next letter
    for (int i = 0; i < 20; ++i) hostTick();  // the letter is committed
    press(GAME_KEY_3);
    EXPECT_EQ(toU16(name.text()), u"BD") << "upper case, locked";
    press(GAME_KEY_UP);  // no menu keys: nothing moves
    // Back removes the D and the page stays open, since the field was not empty.
    press(GAME_KEY_BACK);
    EXPECT_EQ(toU16(name.text()), u"B") << "back deletes while there is text";
    EXPECT_EQ(name.result(), PAGE_RESULT_NONE);
}

// Without insets the frame fills the width and stops one line above the bottom. Insets of 10 come
// off both sides: 240 - 20 = 220 wide and 320 - 20 = 300 less the line high. The bar also turns
// transparent once the frame is inset.
TEST_F(DialogPageTest, TheFrameKeepsClearOfTheBarAndTheInsets) {
    const std::int32_t line = lineHeight();
    auto plain = make<MessagePage>();
    plain->setTextString(u"Hello");
    DialogPage& first = push(std::move(plain));
    EXPECT_TRUE(
        sameRect(first.framePanel().bounds(), Rect16{0, 0, 240, static_cast<std::int16_t>(320 - line)}));
    EXPECT_FALSE(first.softkeyBar().isTransparent());
    m_flow.popPage();

    auto inset = make<MessagePage>();
    inset->m_insetX = 10;
    inset->m_insetY = 10;
    DialogPage& second = push(std::move(inset));
    EXPECT_TRUE(
        sameRect(second.framePanel().bounds(), Rect16{10, 10, 220, static_cast<std::int16_t>(300 - line)}));
    EXPECT_TRUE(second.softkeyBar().isTransparent());
}

// The picture is centred in the frame above the bar, not in the whole screen. Being 20 wide, it
// covers x from (240 - 20) / 2 = 110 to 129; its neighbours at 109 and 130 must show something
// else.
TEST_F(DialogPageTest, ThePictureIsDrawnCentredBehindATransparentFrame) {
    ASSERT_NE(makeImage("dialog_picture", 20, 10, 0x07e0), nullptr);
    auto owned = make<MessagePage>();
    owned->m_pictureId = resourceIdForName("dialog_picture");
    owned->m_style = DIALOG_STYLE_TRANSPARENT;
    DialogPage& page = push(std::move(owned));
    const std::int32_t frameHeight = 320 - lineHeight();
    const SurfaceLock lock(*frame());
    // The pitch counts bytes, so the row offset is added before the pointer is cast to 16-bit
    // pixels. The lock has to stay in scope for as long as this is called.
    auto at = [&](std::int32_t x, std::int32_t y) {
        return reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch())[x];
    };
    const std::int32_t top = (frameHeight - 10) / 2;
    EXPECT_EQ(at(110, top), 0x07e0);
    EXPECT_EQ(at(129, top + 9), 0x07e0);
    EXPECT_NE(at(109, top), 0x07e0);
    EXPECT_NE(at(130, top), 0x07e0);
    (void)page;
}

// An animation source that hands out animations noting where they are drawn.
class NotedAnimations final : public DialogAnimationSource {
public:
    // Writes into the log of the source that made it, so the source has to outlive its animations.
    struct Noted final : DialogAnimation {
        explicit Noted(std::vector<std::string>& log) : m_log(log) {}
        void draw(std::int32_t x, std::int32_t y) override {
            m_log.push_back("draw " + std::to_string(x) + "," + std::to_string(y));
        }
        std::vector<std::string>& m_log;
    };
    std::unique_ptr<DialogAnimation> load(std::int32_t group, std::int32_t animation) override {
        m_log.push_back("load " + std::to_string(group) + "," + std::to_string(animation));
        return std::make_unique<Noted>(m_log);
    }
    std::vector<std::string> m_log;
};

TEST_F(DialogPageTest, TheBackgroundAnimationIsLoadedOnEnterAndDrawnOverTheMenuBackground) {
    // In place of the game's own source; the registry owns it.
    delete findService(SERVICE_DIALOG_ANIMATIONS);
    // The plain pointer is kept to read the log; the test must not delete it.
    auto* source = new NotedAnimations();
    auto owned = make<MessagePage>();
    owned->m_animationGroup = 23;
    owned->m_animationNumber = 3;
    push(std::move(owned));
    // Stops the test here if lines are missing, because the two checks below index into the log.
    ASSERT_GE(source->m_log.size(), 2u);
    EXPECT_EQ(source->m_log[0], "load 23,3");
    EXPECT_EQ(source->m_log[1], "draw 0,0");

    // Without both numbers there is none.
    m_flow.popPage();
    source->m_log.clear();
    // A group without an animation number must not even ask the source to load.
    auto half = make<MessagePage>();
    half->m_animationGroup = 23;
    push(std::move(half));
    EXPECT_TRUE(source->m_log.empty());
}

// The page is formatted without being pushed: the message text needs the session state but no
// flow.
TEST_F(DialogPageTest, TheScoreMessageTakesTheSessionScore) {
    getSessionState()->m_sessionScore = 1234;
    MessagePage page;
    page.setFormattedMessage();
    EXPECT_EQ(toU16(page.message().chars()), u"Score: 1234");
}

// Only a format that asks for one integer is given the score; any other is shown as it stands.
TEST(ScoreFormat, OnlyOneIntegerConversionIsTaken) {
    struct Case {
        const char16_t* format;
        bool taken;
    };
    // A doubled percent sign prints one and takes no argument, so "100%% done: %X" still asks for
    // one integer. A format with no conversion also passes, as a surplus argument is ignored. %s,
    // %n and %p would use the score as a pointer, a second %d or a star needs another argument,
    // and a lone % at the end is incomplete.
    const Case cases[] = {
        {u"Score: %d", true}, {u"%-8ld points", true}, {u"100%% done: %X", true},
        {u"No number", true}, {u"%s", false},          {u"%n", false},
        {u"%p", false},       {u"%d and %d", false},   {u"%*d", false},
        {u"%.*d", false},     {u"Score: %", false},    {u"%U", false},
    };
    // The distance from the start of the array gives the index of a failing case.
    for (const Case& c : cases) EXPECT_EQ(takesOneInteger(c.format), c.taken) << "case " << &c - cases;
}

// Down moves the focus off the first entry, so the picture covers a focused entry with others
// around it.
TEST_F(DialogPageTest, AListMenuLooksAsItShould) {
    ListMenuPage& page = push(menu(4, true));
    press(GAME_KEY_DOWN);
    page.paint();
    ui_test::expectFrame(*frame(), rectOf(0, 0, 240, 320), "list_menu_page");
}

// The focused entry's two markers are one image drawn as it stands on either side of the text,
// so they face the entry from both sides only if the picture reads the same mirrored: their
// outlines (the only dark pixels) mirror each other about the screen's middle.
TEST_F(DialogPageTest, AListMenusMarkersMirrorEachOther) {
    ListMenuPage& page = push(menu(4, true));
    press(GAME_KEY_DOWN);
    page.paint();
    const ui_test::RgbImage image = ui_test::capture(*frame(), rectOf(0, 0, 240, 320));
    // Pixels are stored row by row with three bytes each. A pixel counts as dark when all three
    // channels are below 64, which leaves out the lighter fill and background.
    const auto dark = [&image](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = &image.rgb[(y * image.width + x) * 3];
        return p[0] < 64 && p[1] < 64 && p[2] < 64;
    };
    // An image without dark pixels would pass every mirror check, so those in the left half are
    // counted. Column 0 is compared with 239, column 1 with 238, and so on up to the middle.
    std::int32_t left = 0;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width / 2; ++x) {
            if (dark(x, y)) ++left;
            EXPECT_EQ(dark(x, y), dark(image.width - 1 - x, y)) << x << ", " << y;
        }
    }
    EXPECT_GT(left, 0) << "a marker is drawn";
}

// Sixty repeats make the text taller than the view. One press of down must then scroll by exactly
// one page step.
TEST_F(DialogPageTest, ALongMessageScrollsWithItsBar) {
    auto owned = make<MessagePage>();
    owned->m_titleTextId = TEXT_TITLE;
    owned->m_style = DIALOG_STYLE_CENTRE_TEXT;
    std::u16string text;
    for (int i = 0; i < 60; ++i) text += u"A line of the message that goes on and on. ";
    owned->setTextString(text.c_str());
    MessagePage& page = push(std::move(owned));
    EXPECT_TRUE(page.body().overflows());
    press(GAME_KEY_DOWN);
    EXPECT_EQ(page.body().scrollY(), page.body().pageStep());
    page.paint();
    // The right part of the frame: the text cut at the view's top, the bar and the right label.
    ui_test::expectFrame(*frame(), rectOf(140, 0, 100, 320), "message_page_scrolled");
}

}  // namespace
