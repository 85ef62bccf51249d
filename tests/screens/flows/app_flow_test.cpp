// The app flow: start-up, menu and game in turn, as each ends, and the quits.
#include "screens/flows/app_flow.h"

#include <gtest/gtest.h>

#include "core/runtime/session_state.h"
#include "game/saves/save_game.h"
#include "screens/flows/flow_fixture.h"

namespace {

// Drives an AppFlow through scripted endings and checks what is on top afterwards, whether the
// device was asked to quit and whether the session is marked to continue a saved game. Each table
// row is one run: the save's presence is set before the flow is entered, then the results are fed
// in order to whatever is on top.
struct AppCase {
    const char* name;
    std::vector<std::int32_t> results;  // what each flow on top ends with, in turn
    bool savedGame;
    std::int32_t page;  // the flow on top afterwards
    bool quits;         // the device was asked to quit (again at each update after, like any quit)
    bool continueFlag;
};

class AppFlowTest : public FlowTest, public testing::WithParamInterface<AppCase> {};

TEST_P(AppFlowTest, EachFlowsEndLeadsToTheNext) {
    startApp();
    getSaveGame()->record().present = GetParam().savedGame;
    AppFlow& app = enterFlow<AppFlow>();
    EXPECT_EQ(getSessionState()->m_sessionBlock, &app.sessionPreloadList());
    ASSERT_EQ(m_flow->topId(), APP_PAGE_STARTUP);
    // Order matters, since each result ends the flow the previous one brought up: in NewGame, DONE
    // ends start-up and NEW_GAME then ends the menu, leaving the game on top.
    for (const std::int32_t result : GetParam().results) finish(result);
    EXPECT_EQ(m_device->m_quits > 0, GetParam().quits);
    // A page of 0 makes no claim about the top, as in StartupQuits.
    if (GetParam().page != 0) {
        EXPECT_EQ(m_flow->topId(), GetParam().page);
    }
    // The flag needs both the choice and a save: NewGame has a save and Continue has both, yet
    // only Continue expects true, while ContinueWithoutASave still reaches the game with it false.
    EXPECT_EQ(getSessionState()->m_continueSavedGame, GetParam().continueFlag);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, AppFlowTest,
    testing::Values(
        AppCase{"StartupToMenu", {STARTUP_RESULT_DONE}, false, APP_PAGE_MENU, false, false},
        AppCase{"StartupQuits", {STARTUP_RESULT_QUIT}, false, 0, true, false},
        AppCase{"NewGame", {STARTUP_RESULT_DONE, MENU_RESULT_NEW_GAME}, true, APP_PAGE_GAME, false, false},
        AppCase{"Continue", {STARTUP_RESULT_DONE, MENU_RESULT_CONTINUE}, true, APP_PAGE_GAME, false, true},
        AppCase{"ContinueWithoutASave",
                {STARTUP_RESULT_DONE, MENU_RESULT_CONTINUE},
                false,
                APP_PAGE_GAME,
                false,
                false},
        AppCase{"MenuQuits", {STARTUP_RESULT_DONE, MENU_RESULT_QUIT}, false, APP_PAGE_MENU, true, false},
        AppCase{"GameLeftToMenu",
                {STARTUP_RESULT_DONE, MENU_RESULT_NEW_GAME, GAME_RESULT_LEFT},
                false,
                APP_PAGE_MENU,
                false,
                false},
        AppCase{"GameScoredToMenu",
                {STARTUP_RESULT_DONE, MENU_RESULT_NEW_GAME, GAME_RESULT_SCORED},
                false,
                APP_PAGE_MENU,
                false,
                false}),
    [](const testing::TestParamInfo<AppCase>& info) { return std::string(info.param.name); });

}  // namespace
