// The menu flow: the main menu's entries, the reactions to its finished pages, the sound option,
// the erase question and the language list's returns.
#include "screens/flows/menu_flow.h"

#include <gtest/gtest.h>

#include "audio/sound_service.h"
#include "core/config/device_config.h"
#include "core/runtime/event_codes.h"
#include "game/saves/prefs.h"
#include "game/saves/save_game.h"
#include "screens/flows/app_flow.h"
#include "screens/flows/flow_fixture.h"
#include "screens/flows/flow_pages.h"
#include "ui/pages/dialog_page.h"

namespace {

// Takes the menu flow through its pages by ending the page on top and checking what the stack
// holds afterwards. A test starts the app, sets the state of the handset, the files or the saved
// game, enters the flow and then ends pages by text id (choose), by index (finish) or by language
// (chooseListEntry). The flow's result stays PAGE_RESULT_NONE until a choice ends the whole flow.
// Where a test enters the flow a second time it leaves the old one first, while the app, its
// settings and its saved game carry over.
class MenuFlowTest : public FlowTest {
protected:
    // Call it before enterFlow, so that the flow finds the saved game when it builds the main
    // menu. A failed save ends only this helper: the ASSERT returns from here and the calling test
    // runs on.
    void saveGame() {
        getSaveGame()->record().present = true;
        ASSERT_TRUE(getSaveGame()->save());
    }
};

TEST_F(MenuFlowTest, TheMainMenuBeginsWithContinueOnlyWithASavedGameAndListsLanguagesOnlyWithAChoice) {
    const std::vector<std::uint32_t> withoutSave = {TEXT_ENTRY_NEW_GAME, TEXT_ENTRY_OPTIONS, TEXT_ENTRY_HELP,
                                                    TEXT_ENTRY_ABOUT, TEXT_ENTRY_QUIT};
    const std::vector<std::uint32_t> withSaveAndLanguages = {TEXT_ENTRY_CONTINUE, TEXT_ENTRY_OPTIONS,
                                                             TEXT_ENTRY_HELP,     TEXT_ENTRY_LANGUAGE,
                                                             TEXT_ENTRY_ABOUT,    TEXT_ENTRY_QUIT};
    startApp(2);
    // Two languages are there, yet with this switch off the main menu leaves its language entry
    // out.
    m_device->m_systemLanguage = false;
    enterFlow<MenuFlow>();
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_MAIN);
    EXPECT_EQ(entries(), withoutSave);

    m_flow->leave(0, 0);
    m_device->m_systemLanguage = true;
    // Continue takes the place of New game at the head of the list; the two are not offered
    // together.
    saveGame();
    enterFlow<MenuFlow>();
    EXPECT_EQ(entries(), withSaveAndLanguages);
}

// One case: the path is walked from the main menu, then the page on top ends with result. Depth 1
// is the main menu alone. EraseYes, for example, stacks main menu, options and question (3), then
// ends the question on entry 1; the notice takes the question's place, so the depth is still 3.
struct Reaction {
    const char* name;
    // Empty when the main menu itself is the page that ends.
    std::vector<std::uint32_t> path;  // main-menu entries and pages' entries chosen, in turn
    std::int32_t result;              // then the top page ends with this, on entry `focused`
    std::int32_t focused;
    std::int32_t page;   // the page on top afterwards
    std::int32_t depth;  // and the stack's depth
};

class MenuReactionTest : public MenuFlowTest, public testing::WithParamInterface<Reaction> {};

TEST_P(MenuReactionTest, AFinishedPageLeadsToItsPage) {
    startApp();
    enterFlow<MenuFlow>();
    for (const std::uint32_t entry : GetParam().path) choose(entry);
    finish(GetParam().result, GetParam().focused);
    EXPECT_EQ(m_flow->topId(), GetParam().page);
    EXPECT_EQ(m_flow->pageCount(), GetParam().depth);
    // The reactions listed here stay inside the flow; the choices that end it have their own test
    // below.
    EXPECT_EQ(m_flow->result(), PAGE_RESULT_NONE);
}

// On the main menu, focused counts the entries without a saved game and without a language entry:
// New game 0, Options 1, Help 2, About 3, Quit 4. An extra entry in the list would shift these
// numbers. In the two questions entry 0 is No and 1 is Yes; QuitBack and EraseBack go back with
// Yes focused, to show that going back never counts as the answer under the focus.
INSTANTIATE_TEST_SUITE_P(
    Pages, MenuReactionTest,
    testing::Values(
        Reaction{"Options", {}, PAGE_RESULT_OK, 1, MENU_PAGE_OPTIONS, 2},
        Reaction{"Help", {}, PAGE_RESULT_OK, 2, MENU_PAGE_HELP, 2},
        Reaction{"About", {}, PAGE_RESULT_OK, 3, MENU_PAGE_ABOUT, 2},
        Reaction{"Quit", {}, PAGE_RESULT_OK, 4, MENU_PAGE_QUIT_QUESTION, 2},
        Reaction{"BackAsksToQuit", {}, PAGE_RESULT_BACK, 0, MENU_PAGE_QUIT_QUESTION, 2},
        Reaction{"QuitNo", {TEXT_ENTRY_QUIT}, PAGE_RESULT_OK, 0, MENU_PAGE_MAIN, 1},
        Reaction{"QuitBack", {TEXT_ENTRY_QUIT}, PAGE_RESULT_BACK, 1, MENU_PAGE_MAIN, 1},
        Reaction{"HelpBack", {TEXT_ENTRY_HELP}, PAGE_RESULT_BACK, 0, MENU_PAGE_MAIN, 1},
        Reaction{"AboutBack", {TEXT_ENTRY_ABOUT}, PAGE_RESULT_BACK, 0, MENU_PAGE_MAIN, 1},
        Reaction{"OptionsBack", {TEXT_ENTRY_OPTIONS}, PAGE_RESULT_BACK, 0, MENU_PAGE_MAIN, 1},
        Reaction{"Erase", {TEXT_ENTRY_OPTIONS}, PAGE_RESULT_OK, 2, MENU_PAGE_ERASE_QUESTION, 3},
        Reaction{
            "EraseNo", {TEXT_ENTRY_OPTIONS, TEXT_ENTRY_ERASE_SAVE}, PAGE_RESULT_OK, 0, MENU_PAGE_OPTIONS, 2},
        Reaction{"EraseBack",
                 {TEXT_ENTRY_OPTIONS, TEXT_ENTRY_ERASE_SAVE},
                 PAGE_RESULT_BACK,
                 1,
                 MENU_PAGE_OPTIONS,
                 2},
        Reaction{
            "EraseYes", {TEXT_ENTRY_OPTIONS, TEXT_ENTRY_ERASE_SAVE}, PAGE_RESULT_OK, 1, MENU_PAGE_ERASED, 3},
        Reaction{"ErasedBack",
                 {TEXT_ENTRY_OPTIONS, TEXT_ENTRY_ERASE_SAVE, TEXT_ENTRY_YES},
                 PAGE_RESULT_BACK,
                 0,
                 MENU_PAGE_OPTIONS,
                 2}),
    [](const testing::TestParamInfo<Reaction>& info) { return std::string(info.param.name); });

TEST_F(MenuFlowTest, TheFlowEndsWithNewGameContinueOrQuit) {
    startApp();
    enterFlow<MenuFlow>();
    choose(TEXT_ENTRY_NEW_GAME);
    EXPECT_EQ(m_flow->result(), MENU_RESULT_NEW_GAME);

    m_flow->leave(0, 0);
    // From here on the main menu has Continue and no New game, which is why New game is tried
    // first.
    saveGame();
    enterFlow<MenuFlow>();
    choose(TEXT_ENTRY_CONTINUE);
    EXPECT_EQ(m_flow->result(), MENU_RESULT_CONTINUE);

    m_flow->leave(0, 0);
    enterFlow<MenuFlow>();
    // Quit does not end the flow by itself: it opens the question, and Yes there gives the result.
    choose(TEXT_ENTRY_QUIT);
    choose(TEXT_ENTRY_YES);
    EXPECT_EQ(m_flow->result(), MENU_RESULT_QUIT);
}

TEST_F(MenuFlowTest, ErasingTheSavedGameRebuildsTheMainMenuWithNewGame) {
    startApp();
    saveGame();
    enterFlow<MenuFlow>();
    choose(TEXT_ENTRY_OPTIONS);
    choose(TEXT_ENTRY_ERASE_SAVE);
    choose(TEXT_ENTRY_YES);
    // The record in memory is checked before the load below, which reads it anew from the file.
    EXPECT_FALSE(getSaveGame()->record().present);
    // The erase was written: a fresh load finds no saved game either.
    EXPECT_TRUE(getSaveGame()->load());
    EXPECT_FALSE(getSaveGame()->record().present);
    // The notice replaced the erase question, so two steps back are enough: depth 3, then 2, then
    // 1.
    finish(PAGE_RESULT_BACK);  // the notice
    finish(PAGE_RESULT_BACK);  // the options
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_MAIN);
    EXPECT_EQ(m_flow->pageCount(), 1);
    // The main menu lay under the options during the erase, so its list has to be made anew on the
    // return; otherwise it would still begin with Continue.
    EXPECT_EQ(entries().front(), TEXT_ENTRY_NEW_GAME);
}

TEST_F(MenuFlowTest, TheSoundOptionSwitchesEffectsOnlyWhenTheHandsetOffersTheChoiceAndStaysOpen) {
    startApp();
    enterFlow<MenuFlow>();
    choose(TEXT_ENTRY_OPTIONS);
    SoundService* sound = getSoundService();
    // A known start, so that the first choice has something to turn off.
    sound->setEffectsEnabled(true);

    // The first two entries both belong to the sound option. Ending on 0 turns the effects off and
    // moves the focus to 1; ending on 1 turns them on and moves it back to 0.
    finish(PAGE_RESULT_OK, 0);
    EXPECT_FALSE(sound->areEffectsEnabled());
    EXPECT_EQ(prompt()->focusedEntry(), 1);
    // The result has to be cleared, because the same page stays on top and is ended again below.
    EXPECT_EQ(prompt()->result(), PAGE_RESULT_NONE);
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_OPTIONS);
    finish(PAGE_RESULT_OK, 1);
    EXPECT_TRUE(sound->areEffectsEnabled());
    EXPECT_EQ(prompt()->focusedEntry(), 0);

    // Without the choice, the entry that turned the effects off before now leaves them and the
    // focus as they are.
    m_device->m_offerSoundChoice = false;
    finish(PAGE_RESULT_OK, 0);
    EXPECT_TRUE(sound->areEffectsEnabled());
    EXPECT_EQ(prompt()->focusedEntry(), 0);
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_OPTIONS);
}

TEST_F(MenuFlowTest, AStorageThatCannotBeWrittenShowsTheWarningOnTheFirstMenuOnly) {
    startApp();
    // Stays in force for the whole test, the second entry into the flow included.
    m_platform.files.failOn(FileOp::Open);
    enterFlow<MenuFlow>();
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_STORAGE_WARNING);
    finish(PAGE_RESULT_OK);
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_MAIN);
    // The warning does not stay under the main menu.
    EXPECT_EQ(m_flow->pageCount(), 1);

    m_flow->leave(0, 0);
    // Opening files still fails here, so it is this flag, and not a storage that works again, that
    // keeps the warning away.
    m_game->m_introPending = false;
    enterFlow<MenuFlow>();
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_MAIN);
}

// Each return from the language list, or from the warning that follows a choice that could not be
// saved, leaves the stack as deep as before the list opened, however often it is opened.
TEST_F(MenuFlowTest, ReturnsFromTheLanguageListKeepTheStackDepth) {
    startApp(3);
    enterFlow<MenuFlow>();
    // Twelve rounds take each way back four times: rounds 0, 3, 6 and 9 go back, 1, 4, 7 and 10
    // save a choice, and 2, 5, 8 and 11 fail to save one.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        choose(TEXT_ENTRY_LANGUAGE);
        ASSERT_EQ(m_flow->topId(), MENU_PAGE_LANGUAGE);
        // Set while the language list is open; the check after the switch wants it off again on
        // all three ways back.
        EXPECT_TRUE(m_game->m_lskSelects);
        switch (round % 3) {
            case 0:
                finish(PAGE_RESULT_BACK);
                break;
            case 1:
                chooseListEntry(2);
                // The choice is in the settings, and saved.
                EXPECT_EQ(getPrefs()->languageIndex(), 2);
                // Overwrites the choice in memory, so that the 2 found after the load can only
                // come from the file.
                getPrefs()->setLanguageIndex(0);
                EXPECT_TRUE(getPrefs()->load());
                EXPECT_EQ(getPrefs()->languageIndex(), 2);
                break;
            default:
                m_platform.files.failOn(FileOp::Open);
                chooseListEntry(1);
                EXPECT_EQ(m_flow->topId(), MENU_PAGE_STORAGE_WARNING);
                // Cleared before the warning ends, so that the later rounds can save and load
                // again.
                m_platform.files.clearFailures();
                finish(PAGE_RESULT_OK);
                break;
        }
        EXPECT_FALSE(m_game->m_lskSelects);
        EXPECT_EQ(m_flow->topId(), MENU_PAGE_MAIN);
        EXPECT_EQ(m_flow->pageCount(), 1);
    }
    // Pushes still work.
    choose(TEXT_ENTRY_HELP);
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_HELP);
}

}  // namespace

namespace {

// A handset held the wrong way shows the rotate message alone; turned right, the menu comes up
// over it; turned wrong again and back, the message goes and the world's next load waits.
TEST_F(MenuFlowTest, TheRotateMessageFollowsTheOrientation) {
    startApp();
    DeviceOptions& options = m_game->m_deviceOptions;
    // The fake screen is portrait.
    options.m_orientationSupported = ORIENTATION_SUPPORTED_LANDSCAPE_ONLY;
    enterFlow<MenuFlow>();
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_ROTATE);
    EXPECT_EQ(m_flow->pageCount(), 1);
    EXPECT_TRUE(m_game->m_rotateMessageShown);

    // The flow gets the resize event and then an update, so that a page change it puts off until
    // the update is done before the checks.
    const auto turn = [&](std::int32_t supported) {
        options.m_orientationSupported = supported;
        m_flow->handleEvent(EVENT_SCREEN_RESIZED, 0, 0);
        m_flow->update(kFrameMs);
    };
    turn(ORIENTATION_SUPPORTED_PORTRAIT_ONLY);
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_MAIN);
    // The message stays on the stack under the main menu, hence 2 and not 1.
    EXPECT_EQ(m_flow->pageCount(), 2);
    EXPECT_FALSE(m_game->m_rotateMessageShown);

    turn(ORIENTATION_SUPPORTED_LANDSCAPE_ONLY);
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_ROTATE);
    // A second message lies over the menu: message, menu, message. Turning back takes just the top
    // one away and leaves 2.
    EXPECT_EQ(m_flow->pageCount(), 3);
    // Cleared first, so that the true found at the end comes from this turn.
    m_game->m_loadingHeld = false;
    turn(ORIENTATION_SUPPORTED_PORTRAIT_ONLY);
    EXPECT_EQ(m_flow->topId(), MENU_PAGE_MAIN);
    EXPECT_EQ(m_flow->pageCount(), 2);
    EXPECT_FALSE(m_game->m_rotateMessageShown);
    EXPECT_TRUE(m_game->m_loadingHeld);
}

}  // namespace
