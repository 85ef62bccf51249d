// The start-up flow: the order of its pages as the handset and the saved game decide it, the sound
// choice, the language list, and the ending of every page that is not finished with OK.
#include "screens/flows/startup_flow.h"

#include <gtest/gtest.h>

#include "audio/sound_service.h"
#include "core/runtime/event_codes.h"
#include "game/saves/prefs.h"
#include "game/saves/save_game.h"
#include "screens/flows/app_flow.h"
#include "screens/flows/flow_fixture.h"
#include "screens/flows/flow_pages.h"

namespace {

// Runs the start-up page by page: a page ended with OK brings the next one, until the flow's
// result turns from PAGE_RESULT_NONE to done or quit. Which pages come depends on the device's
// switches, the number of languages given to startApp and the state of the saved game, so the
// tests set these before enterFlow. The answers end up in the settings and the sound service,
// which outlive a flow; a test that enters the flow again therefore starts from what the last run
// left there.
class StartupFlowTest : public FlowTest {
protected:
    // The pages in the order they come up, each finished with OK (a question with its focus).
    std::vector<std::int32_t> runThrough(std::int32_t focused = 0) {
        std::vector<std::int32_t> pages;
        // The limit of ten lies above the longest order expected here, five pages. A flow that
        // never ends gives a list that is too long and a failed comparison, not a test that hangs.
        for (int step = 0; step < 10 && m_flow->result() == PAGE_RESULT_NONE; ++step) {
            // Noted before the page is ended, since ending it changes the top.
            pages.push_back(m_flow->topId());
            if (m_flow->topId() == STARTUP_PAGE_LANGUAGE) {
                // Entry 1 is the second language, so a run that meets the list needs at least two.
                chooseListEntry(1);
            } else {
                finish(PAGE_RESULT_OK, focused);
            }
        }
        return pages;
    }
};

struct Order {
    const char* name;
    // Whether there is a sound step at all; when false, offerChoice makes no difference.
    bool soundPrompt;
    // Picks the kind of sound step: the question when true, the notice when false.
    bool offerChoice;
    // When false, the language list comes right after the loading page, provided there is more
    // than one language.
    bool systemLanguage;
    bool damagedSave;
    std::vector<std::int32_t> pages;
};

class StartupOrderTest : public StartupFlowTest, public testing::WithParamInterface<Order> {};

TEST_P(StartupOrderTest, ThePagesComeInOrder) {
    const Order& order = GetParam();
    startApp(2);
    m_device->m_startupSoundPrompt = order.soundPrompt;
    m_device->m_offerSoundChoice = order.offerChoice;
    m_device->m_systemLanguage = order.systemLanguage;
    if (order.damagedSave) {
        // A whole file whose CRC does not match.
        std::vector<std::uint8_t> bytes(SAVE_GAME_FILE_SIZE, 0x5a);
        m_platform.files.putFile(u"\\Program Files\\Tessak\\savegame.dat", bytes);
        // Read here so that the damage is known before the flow is entered; the ASSERT makes sure
        // the case really tests a damaged save.
        getSaveGame()->load();
        ASSERT_TRUE(getSaveGame()->damaged());
    }
    enterFlow<StartupFlow>();
    EXPECT_EQ(runThrough(), order.pages);
    EXPECT_EQ(m_flow->result(), STARTUP_RESULT_DONE);
}

// The damaged save changes nothing in the pages before it: its page comes last, after the intro.
INSTANTIATE_TEST_SUITE_P(
    Handsets, StartupOrderTest,
    testing::Values(
        Order{"SoundQuestion",
              true,
              true,
              true,
              false,
              {STARTUP_PAGE_LOADING, STARTUP_PAGE_SOUND_QUESTION, STARTUP_PAGE_SPLASH, STARTUP_PAGE_INTRO}},
        Order{"SoundNotice",
              true,
              false,
              true,
              false,
              {STARTUP_PAGE_LOADING, STARTUP_PAGE_SOUND_NOTICE, STARTUP_PAGE_SPLASH, STARTUP_PAGE_INTRO}},
        Order{"NoSoundStep",
              false,
              true,
              true,
              false,
              {STARTUP_PAGE_LOADING, STARTUP_PAGE_SPLASH, STARTUP_PAGE_INTRO}},
        Order{"LanguageList",
              true,
              true,
              false,
              false,
              {STARTUP_PAGE_LOADING, STARTUP_PAGE_LANGUAGE, STARTUP_PAGE_SOUND_QUESTION, STARTUP_PAGE_SPLASH,
               STARTUP_PAGE_INTRO}},
        Order{"DamagedSave",
              true,
              true,
              true,
              true,
              {STARTUP_PAGE_LOADING, STARTUP_PAGE_SOUND_QUESTION, STARTUP_PAGE_SPLASH, STARTUP_PAGE_INTRO,
               STARTUP_PAGE_DAMAGED_SAVE}}),
    [](const testing::TestParamInfo<Order>& info) { return std::string(info.param.name); });

TEST_F(StartupFlowTest, OneLanguageNeverShowsTheList) {
    startApp(1);
    // With two languages this switch would bring up the list, as the LanguageList case shows; here
    // the single language alone keeps it away.
    m_device->m_systemLanguage = false;
    enterFlow<StartupFlow>();
    finish(PAGE_RESULT_OK);
    EXPECT_EQ(m_flow->topId(), STARTUP_PAGE_SOUND_QUESTION);
}

TEST_F(StartupFlowTest, TheSoundAnswerGoesIntoTheSettingsAndTheSoundService) {
    startApp();
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        // There is no flow yet in the first round.
        if (m_flow) m_flow->leave(0, 0);
        enterFlow<StartupFlow>();
        finish(PAGE_RESULT_OK);
        ASSERT_EQ(m_flow->topId(), STARTUP_PAGE_SOUND_QUESTION);
        // Entry 0 is No. Yes goes first, so that No in the second round has to turn the sound off
        // again.
        finish(PAGE_RESULT_OK, yes ? YES_ENTRY : 0);
        EXPECT_EQ(getPrefs()->soundOn(), yes);
        EXPECT_EQ(getSoundService()->areEffectsEnabled(), yes);
    }
    // The notice turns sound off.
    m_flow->leave(0, 0);
    m_device->m_offerSoundChoice = false;
    // The last round left the sound off; without this the check at the end would pass even if the
    // notice did nothing.
    getPrefs()->setSoundOn(true);
    enterFlow<StartupFlow>();
    finish(PAGE_RESULT_OK);
    finish(PAGE_RESULT_OK);
    EXPECT_FALSE(getPrefs()->soundOn());
}

// The language picked at start-up is the settings' language too, so that the pages that follow
// the settings show it; it is saved with the next save of the settings.
TEST_F(StartupFlowTest, TheLanguageChosenAtStartIsKeptInTheSettings) {
    startApp(3);
    m_device->m_systemLanguage = false;
    enterFlow<StartupFlow>();
    finish(PAGE_RESULT_OK);
    ASSERT_EQ(m_flow->topId(), STARTUP_PAGE_LANGUAGE);
    chooseListEntry(2);
    EXPECT_EQ(getPrefs()->languageIndex(), 2);
    EXPECT_EQ(m_flow->topId(), STARTUP_PAGE_SOUND_QUESTION);
    // Three pages have come up by now, but the stack holds two: a finished page does not simply
    // stay below the next.
    EXPECT_EQ(m_flow->pageCount(), 2);
}

TEST_F(StartupFlowTest, APageEndedOtherwiseThanWithOkEndsTheStartUpWithQuit) {
    startApp(2);
    // Together with the two languages this brings up the list. The walk below goes on until it
    // meets its page, so the setup must make every page in the loop appear.
    m_device->m_systemLanguage = false;
    for (const std::int32_t page : {STARTUP_PAGE_LOADING, STARTUP_PAGE_LANGUAGE, STARTUP_PAGE_SOUND_QUESTION,
                                    STARTUP_PAGE_SPLASH, STARTUP_PAGE_INTRO}) {
        SCOPED_TRACE(page);
        if (m_flow) m_flow->leave(0, 0);
        enterFlow<StartupFlow>();
        while (m_flow->topId() != page) {
            if (m_flow->topId() == STARTUP_PAGE_LANGUAGE) {
                chooseListEntry(0);
            } else {
                finish(PAGE_RESULT_OK);
            }
        }
        // The pages before it ended with OK, so the quit result can only come from this one.
        finish(PAGE_RESULT_BACK);
        EXPECT_EQ(m_flow->result(), STARTUP_RESULT_QUIT);
    }
}

TEST_F(StartupFlowTest, BackNeverReachesAStartUpPage) {
    startApp();
    enterFlow<StartupFlow>();
    finish(PAGE_RESULT_OK);
    ASSERT_EQ(m_flow->topId(), STARTUP_PAGE_SOUND_QUESTION);
    // The action is taken (not 0) but never becomes the page's result, even after an update. A
    // result of PAGE_RESULT_BACK would end the start-up with quit, as the test above shows.
    EXPECT_NE(m_flow->handleEvent(ACTION_BACK, 0, 0), 0);
    m_flow->update(kFrameMs);
    EXPECT_EQ(m_flow->topPage()->result(), PAGE_RESULT_NONE);
}

}  // namespace
