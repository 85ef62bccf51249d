// The prompt screen run as the program runs it: on GameApp over the fake platform and the packed
// archive, its keys going through the real bindings. Icons per type, which key acts where, the
// list, sound-list and text steps, the title's phases and cheat, the timed card, the message box
// and a few things the painting must get right.
#include "screens/prompt/prompt_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_service.h"
#include "core/config/device_config.h"
#include "core/config/properties.h"
#include "core/resources/resource_id.h"
#include "game/saves/save_game.h"
#include "game/world/game_world.h"
#include "graphics/pixels/surface.h"
#include "screens/prompt/prompt_ids.h"
#include "ui/screen_fixture.h"
#include "ui/ui_fixture.h"

namespace {

using ui_test::ScreenTest;

constexpr std::uint32_t TEXT_NO = TEXT_ID_BASE + 0x3D2;
constexpr std::uint32_t TEXT_YES = TEXT_ID_BASE + 0x3CE;
// The order fixes the entry numbers: 0 is no and 1 is yes, so a test that expects focused entry 1
// has picked yes.
constexpr std::uint32_t YES_NO[] = {TEXT_NO, TEXT_YES};
constexpr std::uint32_t SOUND_ON = TEXT_ID_BASE + 0x37E;
constexpr std::uint32_t SOUND_OFF = TEXT_ID_BASE + 0x3F0;
// The on and off ids share one row, as only the one that matches the current setting is focused;
// these three ids therefore make two rows to move between.
constexpr std::uint32_t OPTIONS[] = {SOUND_ON, SOUND_OFF, TEXT_ID_BASE + 0x37F};
constexpr std::uint32_t GAME_SOUND[] = {SOUND_ON, SOUND_OFF};
// Longer than any list area shows.
constexpr std::uint32_t LONG_LIST[] = {
    TEXT_ID_BASE + 0x415, TEXT_ID_BASE + 0x400, TEXT_ID_BASE + 0x378, TEXT_ID_BASE + 0x3F9,
    TEXT_ID_BASE + 0x3E2, TEXT_ID_BASE + 0x415, TEXT_ID_BASE + 0x400, TEXT_ID_BASE + 0x378,
    TEXT_ID_BASE + 0x3F9, TEXT_ID_BASE + 0x3E2, TEXT_ID_BASE + 0x415, TEXT_ID_BASE + 0x400,
    TEXT_ID_BASE + 0x378, TEXT_ID_BASE + 0x3F9, TEXT_ID_BASE + 0x3E2, TEXT_ID_BASE + 0x415,
    TEXT_ID_BASE + 0x400, TEXT_ID_BASE + 0x378, TEXT_ID_BASE + 0x3F9, TEXT_ID_BASE + 0x3E2,
};
// Signed, as the page's own indexes are, so that sums such as the count less the visible lines
// compare without mixing signs. The list above has 20 entries.
constexpr std::int32_t LONG_LIST_COUNT = static_cast<std::int32_t>(std::size(LONG_LIST));

// A string without characters becomes an empty one instead of a null read. A search for unwanted
// text passes on an empty string too, so those checks stand beside one that must find something.
std::u16string toU16(const String& text) {
    return text.chars() != nullptr ? std::u16string(text.chars(), static_cast<std::size_t>(text.length()))
                                   : std::u16string();
}

// Copies the text into a new array that the result owns, so the caller's string may go away. The
// extra element and the zero-filling parentheses supply the terminator, which the copy itself
// leaves out.
OwnedText ownedText(const char16_t* text) {
    const std::u16string copy(text);
    OwnedText out(new char16_t[copy.size() + 1]());
    std::copy(copy.begin(), copy.end(), out.get());
    return out;
}

class PromptScreenTest : public ScreenTest {
protected:
    // Type, list and world are all set before the push, because the page is handed over there and
    // the message box already needs its world when it opens. Tests use the returned reference only
    // until they pop the page.
    PromptScreen& pushPrompt(std::int32_t type, std::span<const std::uint32_t> ids = {}) {
        auto page = std::make_unique<PromptScreen>();
        page->setType(type);
        page->setList(ids);
        if (m_worldForPages != nullptr) page->setWorld(m_worldForPages);
        return push(std::move(page));
    }

    // Sends a pointer press with x in the low 16 bits and y in the high 16, then runs one tick so
    // the page can act on it. For (120, 200) the value is 200 * 65536 + 120 = 13107320. No release
    // is sent.
    void tap(std::int32_t x, std::int32_t y) {
        m_app->handleEvent(
            EVENT_POINTER_DOWN, 0,
            static_cast<std::int32_t>(static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 16));
        hostTick();
    }

    // The row offset is taken with the pitch before the cast, and x then counts 16-bit pixels. The
    // lock lasts for this one read.
    std::uint16_t pixel(std::int32_t x, std::int32_t y) {
        const SurfaceLock lock(*frame());
        return reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch())[x];
    }

    // Collects the pixels row by row without their place on the screen, so equal-sized blocks from
    // two corners can be compared directly.
    std::vector<std::uint16_t> block(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        std::vector<std::uint16_t> out;
        for (std::int32_t row = y; row < y + h; ++row)
            for (std::int32_t column = x; column < x + w; ++column) out.push_back(pixel(column, row));
        return out;
    }

    std::int32_t lineHeight() { return font()->getLineHeight(); }
    bool effectsOn() { return getSoundService()->areEffectsEnabled(); }

    // Not owned: it points at a world local to a test, which must set it before pushing and clear
    // it before that world ends. While null, pages are pushed without a world.
    GameWorld* m_worldForPages = nullptr;
};

TEST_F(PromptScreenTest, EachTypeShowsItsSoftKeyIcons) {
    struct Case {
        std::int32_t type;
        std::int32_t left;
        std::int32_t right;
    };
    constexpr std::int32_t N = PROMPT_ICON_NONE;
    constexpr std::int32_t OK = PROMPT_ICON_CONFIRM;
    constexpr std::int32_t BACK = PROMPT_ICON_BACK;
    const Case cases[] = {
        {1, N, N},
        {2, OK, BACK},
        {3, N, BACK},
        {4, N, BACK},
        {5, OK, BACK},
        {6, OK, BACK},
        {7, N, BACK},
        {8, OK, BACK},
        {9, OK, BACK},
        {10, N, BACK},
        {11, OK, BACK},
        {12, OK, BACK},
        {13, N, BACK},
        {14, OK, N},
        {15, OK, BACK},
        {16, OK, N},
        {17, N, N},
        {18, N, N},
        {19, N, PROMPT_ICON_PAUSE},
    };
    for (const Case& c : cases) {
        // A new page for each type, so no icon can be left over from the type before.
        PromptScreen page;
        page.setType(c.type);
        EXPECT_EQ(page.leftIcon(), c.left) << c.type;
        EXPECT_EQ(page.rightIcon(), c.right) << c.type;
    }
    PromptScreen page;
    // Starts from a type that shows OK on the left, so the check after the unknown type proves
    // that this icon was kept while the type number still changed.
    page.setType(PROMPT_PAUSE_MENU);
    page.setType(20);
    EXPECT_EQ(page.type(), 20);
    EXPECT_EQ(page.leftIcon(), OK) << "a type outside the table keeps the icons";
}

// A key acts only where its icon shows, but select confirms on the pages that wait for any key,
// and back asks to quit where there is nothing to go back to. A soft key acts on its press
// alone: its release must not act a second time.
TEST_F(PromptScreenTest, KeysActWhereTheirIconShowsAndSoftKeysOnlyOnThePress) {
    struct Case {
        std::int32_t type;
        std::vector<std::uint32_t> events;
        std::int32_t key;
        std::int32_t result;
        bool quit;
    };
    // Press and release arrive within a single tick here, while the next list holds a release with
    // no press before it. The event count in the failure message, 2 or 1, tells the two apart.
    const std::vector<std::uint32_t> pressed = {EVENT_KEY_DOWN, EVENT_KEY_UP};
    const std::vector<std::uint32_t> released = {EVENT_KEY_UP};
    const Case cases[] = {
        {PROMPT_CONTROLS, pressed, GAME_KEY_SELECT, PAGE_RESULT_NONE, false},
        {PROMPT_CONTROLS, pressed, GAME_KEY_SOFTKEY_LEFT, PAGE_RESULT_NONE, false},
        {PROMPT_CONTROLS, pressed, GAME_KEY_SOFTKEY_RIGHT, PAGE_RESULT_BACK, false},
        {PROMPT_CONTROLS, pressed, GAME_KEY_BACK, PAGE_RESULT_BACK, false},
        {PROMPT_CONTROLS, released, GAME_KEY_SOFTKEY_RIGHT, PAGE_RESULT_NONE, false},
        {PROMPT_QUIT_QUESTION, pressed, GAME_KEY_SOFTKEY_LEFT, PAGE_RESULT_OK, false},
        {PROMPT_QUIT_QUESTION, released, GAME_KEY_SOFTKEY_LEFT, PAGE_RESULT_NONE, false},
        {PROMPT_QUIT_QUESTION, released, GAME_KEY_SOFTKEY_RIGHT, PAGE_RESULT_NONE, false},
        {PROMPT_SOUND_QUESTION, pressed, GAME_KEY_BACK, PAGE_RESULT_NONE, false},
        {PROMPT_SOUND_QUESTION, pressed, GAME_KEY_SOFTKEY_RIGHT, PAGE_RESULT_NONE, false},
        {PROMPT_SOUND_QUESTION, pressed, GAME_KEY_SELECT, PAGE_RESULT_OK, false},
        {PROMPT_STORAGE_WARNING, pressed, GAME_KEY_BACK, PAGE_RESULT_NONE, true},
        {PROMPT_STORAGE_WARNING, pressed, GAME_KEY_SOFTKEY_LEFT, PAGE_RESULT_OK, false},
        {PROMPT_ERASED, pressed, GAME_KEY_SOFTKEY_RIGHT, PAGE_RESULT_BACK, false},
        {PROMPT_INTRO_CARD, pressed, GAME_KEY_SELECT, PAGE_RESULT_OK, false},
        {PROMPT_SOUND_NOTICE, pressed, GAME_KEY_SOFTKEY_RIGHT, PAGE_RESULT_BACK, false},
    };
    for (const Case& c : cases) {
        // Every type gets the same two entries, so the cases differ only in type, events and key.
        // The page is popped at the end of each round, and the next case starts on a new one.
        PromptScreen& page = pushPrompt(c.type, YES_NO);
        hostTick(c.events, c.key);
        hostTick();
        EXPECT_EQ(page.result(), c.result)
            << "type " << c.type << ", key " << c.key << ", events " << c.events.size();
        EXPECT_EQ(page.quitRequested(), c.quit) << c.type;
        m_flow.popPage();
    }
}

TEST_F(PromptScreenTest, AListScrollsAtItsEdgesAndDoesNotWrap) {
    PromptScreen& page = pushPrompt(PROMPT_QUIT_QUESTION, LONG_LIST);
    const std::int32_t visible = page.list().visibleLines;
    // The two limits make the steps below meaningful: with one visible row, up from the last entry
    // would have to scroll, and with all 20 visible nothing would scroll at all.
    ASSERT_GT(visible, 1);
    ASSERT_LT(visible, LONG_LIST_COUNT);

    press(GAME_KEY_UP);
    EXPECT_EQ(page.focusedEntry(), 0) << "up on the first entry";
    // With 8 visible rows, 7 presses reach entry 7 with the list still at 0, and the eighth gives
    // entry 8 with the list at 1.
    for (std::int32_t i = 0; i < visible - 1; ++i) press(GAME_KEY_DOWN);
    EXPECT_EQ(page.focusedEntry(), visible - 1);
    EXPECT_EQ(page.list().firstVisible, 0) << "the last shown entry is reached without a scroll";
    press(GAME_KEY_DOWN);
    EXPECT_EQ(page.focusedEntry(), visible);
    EXPECT_EQ(page.list().firstVisible, 1) << "down from the last shown entry scrolls by one";
    // More presses than are needed to reach the end, so the surplus would show a wrap. With 8
    // visible rows the focus stops at 19 and the first row at 12; a wrapping list would be back at
    // entry 8.
    for (std::int32_t i = 0; i < LONG_LIST_COUNT; ++i) press(GAME_KEY_DOWN);
    EXPECT_EQ(page.focusedEntry(), LONG_LIST_COUNT - 1);
    EXPECT_EQ(page.list().firstVisible, LONG_LIST_COUNT - visible) << "no wrap past the last entry";
    press(GAME_KEY_UP);
    EXPECT_EQ(page.focusedEntry(), LONG_LIST_COUNT - 2);
    EXPECT_EQ(page.list().firstVisible, LONG_LIST_COUNT - visible)
        << "up inside the shown rows does not scroll";
    press(GAME_KEY_SELECT);
    EXPECT_EQ(page.result(), PAGE_RESULT_OK);
    EXPECT_EQ(page.focusedEntry(), LONG_LIST_COUNT - 2);
}

TEST_F(PromptScreenTest, ATapOnARowFocusesAndConfirmsIt) {
    PromptScreen& page = pushPrompt(PROMPT_QUIT_QUESTION, YES_NO);
    const std::int32_t pitch = lineHeight() + PROMPT_ROW_GAP;
    // Rows are centred on centreY, with a gap between rows but none after the last. With a
    // 12-pixel line and a gap of 4, the pitch is 16 and two rows are 28 high, so they start 14
    // above the centre. The tap one pitch and one pixel lower falls just inside the second row.
    const std::int32_t top = page.list().centreY - (pitch * 2 - PROMPT_ROW_GAP) / 2;
    tap(120, top + pitch + 1);
    EXPECT_EQ(page.result(), PAGE_RESULT_OK);
    EXPECT_EQ(page.focusedEntry(), 1);
}

// The options' sound list has its erase entry while a saved game exists; the in-game sound page
// has two entries, and a saved game must not make a third appear there.
TEST_F(PromptScreenTest, TheSoundListsShowOnlyTheEntriesTheyHave) {
    getSaveGame()->record().present = true;
    // The expected entry follows the current sound setting, so the test holds whether effects
    // start on or off.
    const std::int32_t soundEntry = effectsOn() ? SOUND_ENTRY_ON : SOUND_ENTRY_OFF;
    const std::int32_t pitch = lineHeight() + PROMPT_ROW_GAP;

    PromptScreen& options = pushPrompt(PROMPT_OPTIONS, OPTIONS);
    EXPECT_EQ(options.focusedEntry(), soundEntry);
    press(GAME_KEY_DOWN);
    EXPECT_EQ(options.focusedEntry(), SOUND_ENTRY_ERASE);
    press(GAME_KEY_DOWN);
    EXPECT_EQ(options.focusedEntry(), soundEntry) << "up and down go between the two rows";
    // The height is counted for all three ids although on and off share the first row. The erase
    // entry therefore stands one pitch below a top worked out from three rows, not two.
    const std::int32_t optionsTop = options.list().centreY - (pitch * 3 - PROMPT_ROW_GAP) / 2;
    tap(120, optionsTop + pitch + 1);
    EXPECT_EQ(options.focusedEntry(), SOUND_ENTRY_ERASE) << "the erase entry takes the second row";
    EXPECT_EQ(options.result(), PAGE_RESULT_OK);
    m_flow.popPage();

    PromptScreen& inGame = pushPrompt(PROMPT_GAME_SOUND, GAME_SOUND);
    EXPECT_EQ(inGame.focusedEntry(), soundEntry);
    press(GAME_KEY_DOWN);
    EXPECT_EQ(inGame.focusedEntry(), soundEntry);
    // This page is centred on the middle of the 320-pixel screen, 160, and counts its two ids. The
    // tap goes where a second row would be, which must neither confirm nor move the focus.
    const std::int32_t inGameTop = 320 / 2 - (pitch * 2 - PROMPT_ROW_GAP) / 2;
    tap(120, inGameTop + pitch + 1);
    EXPECT_EQ(inGame.result(), PAGE_RESULT_NONE) << "nothing stands in the second row";
    EXPECT_EQ(inGame.focusedEntry(), soundEntry);
    press(GAME_KEY_SELECT);
    EXPECT_EQ(inGame.result(), PAGE_RESULT_OK);
    EXPECT_EQ(inGame.focusedEntry(), soundEntry);

    getSaveGame()->record().present = false;
}

TEST_F(PromptScreenTest, TheControlsHelpNamesTheConfiguredKeysElseItsOwn) {
    String help;
    PromptScreen::buildControlsText(help);
    EXPECT_NE(toU16(help).find(u"2, 4, 6 and 8"), std::u16string::npos)
        << "the built-in name of the move keys";
    EXPECT_EQ(toU16(help).find(u"%"), std::u16string::npos) << "every placeholder filled";

    // The text is built again into the same string, so the configured name must replace the
    // built-in one and not be added after it; the two searches below check both halves.
    m_app->m_deviceOptions.m_controlTexts[CONTROL_TEXT_MOVE] = ownedText(u"the joystick");
    PromptScreen::buildControlsText(help);
    EXPECT_NE(toU16(help).find(u"the joystick"), std::u16string::npos);
    EXPECT_EQ(toU16(help).find(u"2, 4, 6 and 8"), std::u16string::npos);

    String about;
    PromptScreen::buildAboutText(about);
    EXPECT_NE(toU16(about).find(u"Tessak"), std::u16string::npos);
    EXPECT_NE(toU16(about).find(u"9.1.0"), std::u16string::npos) << "the version";
    EXPECT_EQ(toU16(about).find(u"%"), std::u16string::npos);
}

TEST_F(PromptScreenTest, TextPagesScrollByALineWithinTheText) {
    // A long control name makes the help longer than its page.
    std::u16string longName;
    // 150 repeats of 12 characters give 1800, with spaces where the text can wrap. The name is in
    // place before the page is pushed, so the page's wrapped lines include it.
    for (int i = 0; i < 150; ++i) longName += u"the far key ";
    m_app->m_deviceOptions.m_controlTexts[CONTROL_TEXT_MOVE] = ownedText(longName.c_str());
    PromptScreen& page = pushPrompt(PROMPT_CONTROLS);
    const std::int32_t visible = page.list().visibleLines;
    const std::int32_t lines = page.wrapped().count();
    ASSERT_GT(visible, 0);
    // Leaves at least two scroll steps, so that one line up from the bottom is still a different
    // position from the top.
    ASSERT_GT(lines, visible + 1);

    press(GAME_KEY_UP);
    EXPECT_EQ(page.list().firstVisible, 0);
    press(GAME_KEY_DOWN);
    EXPECT_EQ(page.list().firstVisible, 1);
    // One press per line is more than the text can scroll, so the surplus tests the lower limit.
    // With 30 lines and 12 visible, the first line stops at 18, and the press of up then gives 17.
    for (std::int32_t i = 0; i < lines; ++i) press(GAME_KEY_DOWN);
    EXPECT_EQ(page.list().firstVisible, lines - visible) << "the last line stays at the bottom";
    press(GAME_KEY_UP);
    EXPECT_EQ(page.list().firstVisible, lines - visible - 1);
    EXPECT_EQ(page.result(), PAGE_RESULT_NONE);
}

TEST_F(PromptScreenTest, TheFirstTitleScreenWaitsPlaysItsIntroThenShowsTheMenuWithMusic) {
    // The flag belongs to the app and not to the page: the first title screen uses it up, which is
    // why the second one below skips the intro.
    ASSERT_TRUE(m_app->m_introPending);
    PromptScreen& first = pushPrompt(PROMPT_TITLE, YES_NO);
    EXPECT_EQ(first.titlePhase(), TitlePhase::Waiting);
    EXPECT_EQ(first.leftIcon(), PROMPT_ICON_NONE);
    // Asking to quit only sets a request here; the page stays open, and the select that follows
    // can still start the intro.
    press(GAME_KEY_BACK);
    EXPECT_TRUE(first.quitRequested()) << "back on the waiting title asks to quit";
    press(GAME_KEY_SELECT);
    // The limit of 200 ticks turns an intro that never ends into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 200 && first.titlePhase() != TitlePhase::Menu; ++i) hostTick();
    EXPECT_EQ(first.titlePhase(), TitlePhase::Menu);
    EXPECT_EQ(first.leftIcon(), PROMPT_ICON_CONFIRM);
    EXPECT_EQ(first.rightIcon(), PROMPT_ICON_BACK);
    EXPECT_FALSE(m_app->m_introPending);
    EXPECT_EQ(m_app->m_loopSoundId, SOUND_MENU_MUSIC);
    EXPECT_TRUE(m_app->m_loopSoundActive);
    m_flow.popPage();

    // Stops the music left by the first title screen, so the check below shows that the second one
    // starts it by itself.
    m_app->setLoopSound(0, false);
    PromptScreen& again = pushPrompt(PROMPT_TITLE, YES_NO);
    EXPECT_EQ(again.titlePhase(), TitlePhase::Menu) << "a later title screen opens on the menu";
    EXPECT_EQ(m_app->m_loopSoundId, SOUND_MENU_MUSIC);
    press(GAME_KEY_DOWN);
    press(GAME_KEY_SELECT);
    EXPECT_EQ(again.result(), PAGE_RESULT_OK);
    EXPECT_EQ(again.focusedEntry(), 1);
    m_flow.popPage();

    // Raises the flag again so that a third title screen waits, this time with no key pressed.
    m_app->m_introPending = true;
    PromptScreen& waiting = pushPrompt(PROMPT_TITLE, YES_NO);
    // The division gives the last tick that does not pass 3000 ms, and the single tick after it
    // goes beyond. With a 50 ms tick, 60 ticks make exactly 3000 and the next makes 3050.
    for (int i = 0; i < 3000 / static_cast<int>(ui_test::TICK_MS); ++i) hostTick();
    EXPECT_EQ(waiting.titlePhase(), TitlePhase::Waiting) << "3000 ms are not yet more than 3000";
    hostTick();
    EXPECT_NE(waiting.titlePhase(), TitlePhase::Waiting) << "then the intro starts by itself";
}

TEST_F(PromptScreenTest, TheIntroCardEndsAfterThreeSecondsWithoutInput) {
    PromptScreen& card = pushPrompt(PROMPT_INTRO_CARD);
    for (int i = 0; i < 3000 / static_cast<int>(ui_test::TICK_MS); ++i) hostTick();
    EXPECT_EQ(card.result(), PAGE_RESULT_NONE);
    hostTick();
    EXPECT_EQ(card.result(), PAGE_RESULT_OK);
}

TEST_F(PromptScreenTest, TheMessageBoxShowsTheObjectiveAndClosesOnBack) {
    GameWorld world;
    m_worldForPages = &world;
    PromptScreen& box = pushPrompt(PROMPT_MESSAGE_BOX);
    // The dialogue is open straight after the push, with no tick run by the test in between.
    EXPECT_TRUE(world.dialogueOpen());
    EXPECT_EQ(world.boxes().dialogueTextId,
              static_cast<std::int32_t>(scriptText(world.scripts().objectiveText)));
    press(GAME_KEY_SOFTKEY_RIGHT);
    EXPECT_EQ(box.result(), PAGE_RESULT_BACK);
    EXPECT_FALSE(world.dialogueOpen());
    // The page holds a pointer to the local world, so it is popped before that world is destroyed.
    m_flow.popPage();
    m_worldForPages = nullptr;
}

TEST_F(PromptScreenTest, TheSoftKeyIconsStandAtTheOtherSideWhenReversed) {
    pushPrompt(PROMPT_SOUND_QUESTION, YES_NO);
    hostTick();
    // The question fills the screen black; its one icon (the left, OK) is 22 x 10.
    const std::vector<std::uint16_t> icon = block(0, 310, 22, 10);
    const std::vector<std::uint16_t> black(icon.size(), 0);
    ASSERT_NE(icon, black);
    // The opposite corner starts at 240 - 22 = 218 and has the same height, so an icon drawn at
    // both sides would fail here.
    EXPECT_EQ(block(218, 310, 22, 10), black);

    getPropertiesService()->m_table.clear();
    ASSERT_TRUE(getPropertiesService()->m_table.add(PROPERTY_SOFTKEY_REVERSE, "true"));
    // The page was already open when the property changed, so this one tick has to repaint the
    // icon at its new side.
    hostTick();
    EXPECT_EQ(block(218, 310, 22, 10), icon);
    EXPECT_EQ(block(0, 310, 22, 10), black);
    getPropertiesService()->m_table.clear();
}

// The soft-key zones are a cell and a half wide (the icons image is three 22 x 10 cells) and
// as high as the icons, at the bottom corners; reversed, the icons swap sides but a tap on the
// left still confirms, as the left soft key does.
TEST_F(PromptScreenTest, ATapInASoftKeyZoneActsAsItsKey) {
    struct Case {
        bool reverse;
        std::int32_t x;
        std::int32_t y;
        std::int32_t result;
    };
    // One and a half cells are 33 pixels, so the left zone covers x 0 to 32 and the right one 207
    // to 239, both from y 310 down. The cases sit on each side of these edges: 32 acts and 33 does
    // not, 207 acts and 206 does not, 309 is one row too high.
    const Case cases[] = {
        {false, 0, 315, PAGE_RESULT_OK},     {false, 32, 310, PAGE_RESULT_OK},
        {false, 33, 315, PAGE_RESULT_NONE},  {false, 0, 309, PAGE_RESULT_NONE},
        {false, 239, 319, PAGE_RESULT_BACK}, {false, 207, 315, PAGE_RESULT_BACK},
        {false, 206, 315, PAGE_RESULT_NONE}, {true, 0, 315, PAGE_RESULT_OK},
        {true, 239, 315, PAGE_RESULT_BACK},
    };
    for (const Case& c : cases) {
        // The properties outlive the page, so a reversal set by one case would otherwise carry
        // into the next.
        getPropertiesService()->m_table.clear();
        if (c.reverse) {
            ASSERT_TRUE(getPropertiesService()->m_table.add(PROPERTY_SOFTKEY_REVERSE, "true"));
        }
        PromptScreen& page = pushPrompt(PROMPT_QUIT_QUESTION, YES_NO);
        tap(c.x, c.y);
        EXPECT_EQ(page.result(), c.result) << c.reverse << " " << c.x << "," << c.y;
        m_flow.popPage();
    }
    getPropertiesService()->m_table.clear();
    // Without a right icon the right zone is nothing, whichever side the icon is drawn.
    PromptScreen& question = pushPrompt(PROMPT_SOUND_QUESTION, YES_NO);
    tap(239, 315);
    EXPECT_EQ(question.result(), PAGE_RESULT_NONE);
}

// Without a font there is no line height: the text pages show no line instead of dividing by it.
class PromptWithoutFontTest : public ui_test::UiTest {};

TEST_F(PromptWithoutFontTest, TextPagesWithoutAFontShowNoLines) {
    // Nothing is written to this archive, so there is no font in it for the pages to find.
    pack::ArchiveWriter writer;
    openArchive(writer);
    for (std::int32_t type :
         {PROMPT_CONTROLS, PROMPT_ABOUT, PROMPT_ERASED, PROMPT_GAME_CONTROLS, PROMPT_STORAGE_WARNING}) {
        PromptScreen page;
        page.setType(type);
        page.enter(0, 0);
        EXPECT_EQ(page.list().visibleLines, 0) << type;
        // The page is driven directly, without the app, so the event is the menu action itself and
        // not a key. With no visible lines, moving down must leave the first line at 0.
        page.handleEvent(ACTION_MENU_DOWN, 0, 0);
        page.update(60);
        EXPECT_EQ(page.list().firstVisible, 0) << type;
        page.leave(0, 0);
    }
}

}  // namespace
