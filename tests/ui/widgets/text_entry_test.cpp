/*
 * Drives a text entry with phone keys and checks the text, cursor, notifications and drawing that
 * follow. Key-downs go straight to handleEvent(), and time passes only through tickIfVisible(), so
 * a test decides when a pending letter is committed. A probe control as the parent records what
 * the entry reports, and the fixed font records the text runs it draws. The fixture starts in
 * multi-tap mode; tests of other modes change it themselves.
 */
#include "ui/widgets/text_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/runtime/event_codes.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/fixed_font.h"
#include "ui/widgets/probe_control.h"

namespace {

using ui_test::FixedFont;
using ui_test::ProbeControl;

class TextEntryTest : public ui_test::UiAppTest {
protected:
    void SetUp() override {
        UiAppTest::SetUp();
        m_entry.setParent(&m_parent);
        m_entry.setFont(&m_font);
        m_entry.setInputMode(TEXT_MODE_MULTITAP);
    }

    std::int32_t press(std::int32_t key) { return m_entry.handleEvent(EVENT_KEY_DOWN, key, 0); }
    void type(std::int32_t key, int times) {
        for (int i = 0; i < times; ++i) press(key);
    }
    std::u16string text() const { return m_entry.getText(); }

    FixedFont m_font;
    ProbeControl m_parent;
    TextEntry m_entry;
};

TEST_F(TextEntryTest, MultiTapCyclesThroughTheKeyAndCommitsAfterASecond) {
    type(GAME_KEY_2, 3);
    EXPECT_EQ(text(), u"c");
    // Another tap within the second would still change the letter.
    EXPECT_EQ(m_entry.tickIfVisible(999), 1);
    press(GAME_KEY_2);
    EXPECT_EQ(text(), u"2") << "still the same letter: after c comes the key's digit";
    // Setting a text also drops the pending letter and its elapsed time. Were the 999 ms carried
    // over, the 600 below would already commit.
    m_entry.setText(u"");

    type(GAME_KEY_2, 3);
    EXPECT_EQ(m_entry.tickIfVisible(600), 1);
    EXPECT_EQ(m_entry.tickIfVisible(400), 1) << "committed at 1000 ms";
    EXPECT_EQ(m_entry.tickIfVisible(16), 0) << "nothing pending";
    press(GAME_KEY_2);
    EXPECT_EQ(text(), u"ca") << "the next tap of the same key starts a new letter";
}

TEST_F(TextEntryTest, EachModeTypesItsOwnCharacters) {
    // No time passes between a case's keys, so a letter is closed by another key or, in digit
    // mode, by having nothing to cycle through.
    struct Case {
        const char* name;
        TextMode mode;
        std::vector<std::int32_t> keys;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"multi-tap: the fourth tap reaches the digit",
         TEXT_MODE_MULTITAP,
         {GAME_KEY_2, GAME_KEY_2, GAME_KEY_2, GAME_KEY_2},
         u"2"},
        {"multi-tap: and come back to a",
         TEXT_MODE_MULTITAP,
         {GAME_KEY_2, GAME_KEY_2, GAME_KEY_2, GAME_KEY_2, GAME_KEY_2},
         u"a"},
        {"multi-tap: another key starts a new letter",
         TEXT_MODE_MULTITAP,
         {GAME_KEY_4, GAME_KEY_4, GAME_KEY_6},
         u"hm"},
        {"multi-tap: pound types a space",
         TEXT_MODE_MULTITAP,
         {GAME_KEY_7, GAME_KEY_POUND, GAME_KEY_7},
         u"p p"},
        {"letters: the digit is left out",
         TEXT_MODE_LETTERS,
         {GAME_KEY_2, GAME_KEY_2, GAME_KEY_2, GAME_KEY_2},
         u"a"},
        {"letters: key 0 types nothing", TEXT_MODE_LETTERS, {GAME_KEY_0, GAME_KEY_0, GAME_KEY_3}, u"d"},
        {"letters: key 1 cycles its punctuation",
         TEXT_MODE_LETTERS,
         {GAME_KEY_1, GAME_KEY_1, GAME_KEY_1},
         u"-"},
        {"digits", TEXT_MODE_DIGITS, {GAME_KEY_1, GAME_KEY_2, GAME_KEY_2, GAME_KEY_0}, u"1220"},
        {"digits: pound types nothing", TEXT_MODE_DIGITS, {GAME_KEY_9, GAME_KEY_POUND}, u"9"},
        {"off", TEXT_MODE_OFF, {GAME_KEY_2, GAME_KEY_POUND}, u""},
    };
    for (const Case& c : cases) {
        // A null text empties the entry, so no case starts with the letters or the pending tap of
        // the one before.
        m_entry.setText(nullptr);
        m_entry.setInputMode(c.mode);
        for (std::int32_t key : c.keys) press(key);
        EXPECT_EQ(text(), c.expected) << c.name;
    }
}

TEST_F(TextEntryTest, StarTogglesTheCaseUnlessItIsLocked) {
    press(GAME_KEY_2);
    EXPECT_EQ(press(GAME_KEY_STAR), 1);
    // Had star left the a pending, these two taps would have cycled it on to c instead of adding a
    // B.
    type(GAME_KEY_2, 2);
    EXPECT_EQ(text(), u"aB") << "star also committed the a";

    m_entry.setText(nullptr);
    // The first argument selects upper case, the second locks it, so the star below changes
    // nothing and two taps of 3 give E.
    m_entry.setCase(true, true);
    press(GAME_KEY_STAR);
    type(GAME_KEY_3, 2);
    EXPECT_EQ(text(), u"E");
}

TEST_F(TextEntryTest, BackDeletesOrReportsBackWhenNothingIsBeforeTheCursor) {
    m_entry.setText(u"ab");
    EXPECT_EQ(press(GAME_KEY_BACK), 1);
    EXPECT_EQ(text(), u"a");
    EXPECT_TRUE(m_parent.m_notes.empty());
    // Puts the cursor before the a. Back then has nothing to delete, but the key still counts as
    // handled because it is passed to the parent.
    press(GAME_KEY_LEFT);
    EXPECT_EQ(press(GAME_KEY_BACK), 1);
    EXPECT_EQ(text(), u"a");
    EXPECT_EQ(m_parent.m_notes,
              (std::vector<ProbeControl::Note>{{NOTIFY_BACK, GAME_KEY_BACK, m_entry.handle()}}));

    EXPECT_EQ(press(GAME_KEY_SELECT), 1);
    // The earlier back note is still in the list, so only the newest one is compared.
    EXPECT_EQ(m_parent.m_notes.back(),
              (ProbeControl::Note{NOTIFY_SELECT, GAME_KEY_SELECT, m_entry.handle()}));
    EXPECT_EQ(m_entry.handleEvent(EVENT_KEY_UP, GAME_KEY_SELECT, 0), 0) << "only key-downs";
    EXPECT_EQ(press(GAME_KEY_UP), 0) << "a key without a use";
}

TEST_F(TextEntryTest, TheCursorMovesAndLettersGoInAtIt) {
    m_entry.setText(u"ad");
    EXPECT_EQ(m_entry.cursor(), 2);
    // From 2 to 1, between a and d. The second tap replaces the pending a with b there, rather
    // than adding a letter.
    press(GAME_KEY_LEFT);
    type(GAME_KEY_2, 2);
    EXPECT_EQ(text(), u"abd");
    press(GAME_KEY_RIGHT);
    press(GAME_KEY_RIGHT);
    EXPECT_EQ(m_entry.cursor(), 3) << "not past the end";
    m_entry.setCursor(-1);
    EXPECT_EQ(m_entry.cursor(), 3);
    m_entry.setCursor(0);
    press(GAME_KEY_2);
    EXPECT_EQ(text(), u"aabd");
}

TEST_F(TextEntryTest, AFullEntryTakesNoMoreLetters) {
    m_entry.setMaxLength(3);
    m_entry.setText(u"abcdef");
    EXPECT_EQ(text(), u"abc") << "cut to the maximum";
    m_entry.setText(u"ab");
    // The p fills the third place and stays pending, so the entry is full when key 8 arrives.
    press(GAME_KEY_7);
    type(GAME_KEY_8, 2);
    EXPECT_EQ(text(), u"abp");
    // A step of zero milliseconds asks whether a letter is pending without moving time on.
    EXPECT_EQ(m_entry.tickIfVisible(0), 0) << "the refused letter closed the pending one";
    // A p still pending would become q here. As it is closed, the key asks for a fourth letter and
    // is refused.
    press(GAME_KEY_7);
    EXPECT_EQ(text(), u"abp");

    // A larger maximum does not lift the entry's own limit: the 60 letters are still cut to
    // TEXT_ENTRY_MAX_LENGTH.
    m_entry.setMaxLength(200);
    std::u16string longText(60, u'x');
    m_entry.setText(longText.c_str());
    EXPECT_EQ(m_entry.length(), TEXT_ENTRY_MAX_LENGTH);
}

TEST_F(TextEntryTest, ALongTextScrollsToKeepTheCursorInView) {
    // The tests call render() themselves, outside a page's painting, so they attach the target
    // first and detach it at the end.
    m_context->attachTarget();
    m_entry.setFocusable(true);
    m_entry.setFocused(true);
    // A 40-pixel entry leaves a 30-pixel text area: five characters.
    m_entry.setBounds({0, 0, 40, 18});
    // Eight characters are 48 pixels and the cursor stands after the last, so the text scrolls by
    // 48 - 30 = 18 from its usual start at x 5.
    m_entry.setText(u"abcdefgh");
    m_entry.render();
    // The end of the text against the area's right edge.
    EXPECT_EQ(m_font.m_runs.back(), (FixedFont::Run{u"abcdefgh", 5 - 18, 4, 30, FixedFont::kLineHeight}));

    // The cursor is now 12 pixels into the text, left of the 18 scrolled away, so the scroll
    // shrinks just enough to show it.
    m_entry.setCursor(2);
    m_entry.render();
    EXPECT_EQ(m_font.m_runs.back().x, 5 - 12) << "the cursor at the area's left edge";

    // Three characters take 18 of the 30 pixels, so the scroll left from the longer text must go
    // back to zero.
    m_entry.setText(u"abc");
    m_entry.render();
    EXPECT_EQ(m_font.m_runs.back().x, 5) << "a short text does not scroll";
    EXPECT_EQ(m_entry.getPreferredHeight(), FixedFont::kLineHeight + 8);
    m_context->detachTarget();
}

TEST_F(TextEntryTest, APendingLetterIsDrawnAgainInItsBox) {
    m_context->attachTarget();
    m_entry.setFocusable(true);
    m_entry.setFocused(true);
    m_entry.setBounds({0, 0, 100, 18});
    m_entry.setText(u"x");
    press(GAME_KEY_2);
    m_entry.render();
    // Fatal, because the next line indexes the second run. That run starts after the x: 5 for the
    // inset plus 6 for one character is 11.
    ASSERT_EQ(m_font.m_runs.size(), 2u);
    EXPECT_EQ(m_font.m_runs[1], (FixedFont::Run{u"a", 11, 4, -1, -1}));
    m_context->detachTarget();
}

}  // namespace
