// The game flow: what each state of the world leads to, the pause menu's entries and its resume,
// the questions, and the score pages after a scored game.
#include "screens/flows/game_flow.h"

#include <gtest/gtest.h>

#include "audio/sound_service.h"
#include "core/runtime/session_state.h"
#include "game/saves/high_score_table.h"
#include "game/saves/save_game.h"
#include "game/world/game_world.h"
#include "screens/flows/app_flow.h"
#include "screens/flows/flow_fixture.h"
#include "screens/flows/flow_pages.h"

namespace {

// Runs a GameFlow with a live world and checks which page answers each world state, pause entry,
// question and score result. Tests set the world's state and update the flow, or end the top page
// through the base fixture's helpers, then read the top page, the stack depth and the flow's
// result. The world belongs to the game page's time on the stack: it stays reachable under a pause
// menu and is null once the score page has replaced the game. Sound, save, session and score table
// are shared services reached through getters.
class GameFlowTest : public FlowTest {
protected:
    void SetUp() override {
        startApp();
        enterFlow<GameFlow>();
        ASSERT_EQ(m_flow->topId(), GAME_PAGE_GAME);
        ASSERT_NE(world(), nullptr);
    }
    // The cast is unchecked, so m_flow must hold a GameFlow, as SetUp leaves it. The result may be
    // null, and a restart replaces the world, so call this afresh instead of keeping the pointer.
    GameWorld* world() const { return static_cast<GameFlow&>(*m_flow).world(); }
    // The world takes the state; the game page reports it and the flow's answer is applied.
    void worldBecomes(std::int32_t state) {
        world()->setState(state);
        m_flow->update(kFrameMs);
        m_flow->update(kFrameMs);
    }
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    void pause() {
        worldBecomes(WORLD_STATE_PAUSED);
        ASSERT_EQ(m_flow->topId(), GAME_PAGE_PAUSE);
    }
};

// One world state and the page stack it must lead to. While the flow runs on, flowResult is
// PAGE_RESULT_NONE; a depth of 2 means the new page was pushed over the game page, which stays
// beneath it.
struct WorldCase {
    const char* name;
    std::int32_t state;
    std::int32_t page;  // on top afterwards (0: the flow ended)
    std::int32_t depth;
    std::int32_t flowResult;
};

class GamePageReactionTest : public GameFlowTest, public testing::WithParamInterface<WorldCase> {};

TEST_P(GamePageReactionTest, TheWorldsStateLeadsToItsPage) {
    worldBecomes(GetParam().state);
    EXPECT_EQ(m_flow->result(), GetParam().flowResult);
    // Once the flow has ended, as for Finished, its stack is not examined and only the result
    // counts.
    if (GetParam().page != 0) {
        EXPECT_EQ(m_flow->topId(), GetParam().page);
        EXPECT_EQ(m_flow->pageCount(), GetParam().depth);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, GamePageReactionTest,
    testing::Values(WorldCase{"Paused", WORLD_STATE_PAUSED, GAME_PAGE_PAUSE, 2, PAGE_RESULT_NONE},
                    WorldCase{"GameOver", WORLD_STATE_GAME_OVER, GAME_PAGE_RESTART_QUESTION, 2,
                              PAGE_RESULT_NONE},
                    WorldCase{"Ready", WORLD_STATE_READY, GAME_PAGE_PASS_THROUGH, 2, PAGE_RESULT_NONE},
                    WorldCase{"Finished", WORLD_STATE_FINISHED, 0, 0, GAME_RESULT_LEFT}),
    [](const testing::TestParamInfo<WorldCase>& info) { return std::string(info.param.name); });

// An entry of the pause menu and the page it pushes. Resume has no row because it pushes nothing;
// it has a test of its own below.
struct PauseCase {
    const char* name;
    std::uint32_t entry;
    std::int32_t page;
};

class PauseMenuTest : public GameFlowTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(PauseMenuTest, EachEntryPushesItsPageAndBackReturnsToThePauseMenu) {
    pause();
    EXPECT_EQ(entries(), (std::vector<std::uint32_t>{TEXT_ENTRY_RESUME, TEXT_ENTRY_RESTART,
                                                     TEXT_ENTRY_OPTIONS, TEXT_ENTRY_HELP,
                                                     TEXT_ENTRY_MESSAGE_BOX, TEXT_ENTRY_QUIT_MESSAGE_BOX}));
    choose(GetParam().entry);
    EXPECT_EQ(m_flow->topId(), GetParam().page);
    // The three are the game, the pause menu and the page just pushed.
    EXPECT_EQ(m_flow->pageCount(), 3);
    // Back, or no to a question, returns to the pause menu (the world is paused, not over).
    finish(PAGE_RESULT_BACK);
    EXPECT_EQ(m_flow->topId(), GAME_PAGE_PAUSE);
    EXPECT_EQ(m_flow->result(), PAGE_RESULT_NONE);
}

// The lambda turns each row's name into the test's suffix, so names must be unique and hold only
// letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Entries, PauseMenuTest,
    testing::Values(PauseCase{"Restart", TEXT_ENTRY_RESTART, GAME_PAGE_RESTART_QUESTION},
                    PauseCase{"Options", TEXT_ENTRY_OPTIONS, GAME_PAGE_SOUND},
                    PauseCase{"Help", TEXT_ENTRY_HELP, GAME_PAGE_HELP},
                    PauseCase{"MessageBox", TEXT_ENTRY_MESSAGE_BOX, GAME_PAGE_MESSAGE_BOX},
                    PauseCase{"Leave", TEXT_ENTRY_QUIT_MESSAGE_BOX, GAME_PAGE_LEAVE_QUESTION}),
    [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

TEST_F(GameFlowTest, ResumeRestoresTheWorldsStateAndReopensItsDialogueWhereItWas) {
    world()->setState(WORLD_STATE_PLAYING);
    world()->openDialogue(static_cast<std::int32_t>(TEXT_ID_BASE + 0x100));
    world()->setDialogueFirstLine(3);
    pause();
    EXPECT_FALSE(world()->dialogueOpen());
    for (const std::int32_t result : {PAGE_RESULT_OK, PAGE_RESULT_BACK}) {
        SCOPED_TRACE(result);
        finish(result, 0);  // resume, or back
        EXPECT_EQ(m_flow->topId(), GAME_PAGE_GAME);
        EXPECT_EQ(m_flow->pageCount(), 1);
        EXPECT_EQ(world()->state(), WORLD_STATE_PLAYING);
        if (result == PAGE_RESULT_OK) {
            EXPECT_TRUE(world()->dialogueOpen());
            EXPECT_EQ(world()->boxes().dialogueTextId, static_cast<std::int32_t>(TEXT_ID_BASE + 0x100));
            EXPECT_EQ(world()->dialogueFirstLine(), 3);
            // Closed before the next pause, so that a dialogue seen after the second pass could
            // only come from stale memory of the first.
            world()->closeDialogue();
        } else {
            // Nothing was remembered the second time.
            EXPECT_FALSE(world()->dialogueOpen());
        }
        // Only the first pass pauses again, which gives the second its menu; after the last pass
        // the game is left playing.
        if (result == PAGE_RESULT_OK) pause();
    }
}

TEST_F(GameFlowTest, NoToTheRestartAfterGameOverEndsTheGameAndYesStartsANewGamePage) {
    worldBecomes(WORLD_STATE_GAME_OVER);
    // The save must be present before Yes is chosen, because the continue flag is expected to be
    // set by that answer.
    getSaveGame()->record().present = true;
    choose(TEXT_ENTRY_YES);
    EXPECT_EQ(m_flow->topId(), GAME_PAGE_GAME);
    EXPECT_EQ(m_flow->pageCount(), 1);
    EXPECT_TRUE(getSessionState()->m_continueSavedGame);
    // A new world, not the one that was over.
    ASSERT_NE(world(), nullptr);
    EXPECT_NE(world()->state(), WORLD_STATE_GAME_OVER);

    // The second game over happens in the new world, so No is tested on a flow that has already
    // restarted once.
    worldBecomes(WORLD_STATE_GAME_OVER);
    choose(TEXT_ENTRY_NO);
    EXPECT_EQ(m_flow->result(), GAME_RESULT_LEFT);
}

TEST_F(GameFlowTest, LeavingFromThePauseMenuEndsTheGame) {
    pause();
    choose(TEXT_ENTRY_QUIT_MESSAGE_BOX);
    choose(TEXT_ENTRY_YES);
    EXPECT_EQ(m_flow->result(), GAME_RESULT_LEFT);
}

// OK on the sound page applies the focused entry and keeps the page open; only Back returns to the
// pause menu. Starting from effects off, entry 1 turns them on and the focus is back at 0. With
// the device no longer offering the choice, OK on entry 0 leaves them on.
TEST_F(GameFlowTest, TheSoundOptionSwitchesAndStaysUntilBack) {
    pause();
    choose(TEXT_ENTRY_OPTIONS);
    SoundService* sound = getSoundService();
    sound->setEffectsEnabled(false);
    finish(PAGE_RESULT_OK, 1);
    EXPECT_TRUE(sound->areEffectsEnabled());
    EXPECT_EQ(prompt()->focusedEntry(), 0);
    EXPECT_EQ(m_flow->topId(), GAME_PAGE_SOUND);
    m_device->m_offerSoundChoice = false;
    finish(PAGE_RESULT_OK, 0);
    EXPECT_TRUE(sound->areEffectsEnabled());
    EXPECT_EQ(m_flow->topId(), GAME_PAGE_SOUND);
    finish(PAGE_RESULT_BACK);
    EXPECT_EQ(m_flow->topId(), GAME_PAGE_PAUSE);
}

TEST_F(GameFlowTest, AReadyWorldIsCarriedIntoPlayThroughThePassThroughPrompt) {
    worldBecomes(WORLD_STATE_READY);
    ASSERT_EQ(m_flow->topId(), GAME_PAGE_PASS_THROUGH);
    // Even Back on this prompt leads on into play, with the world moved from READY to PLAYING.
    finish(PAGE_RESULT_BACK);
    EXPECT_EQ(m_flow->topId(), GAME_PAGE_GAME);
    EXPECT_EQ(world()->state(), WORLD_STATE_PLAYING);
}

// The world never scores a game itself: the game page's OK stands for it here.
class ScorePagesTest : public GameFlowTest {
protected:
    // Ends the game page as a scored game and stops at the score page. The session score is set
    // first, since it is the figure that later reaches the table. A depth of 1 and a null world
    // show that the game page was replaced, not covered.
    void scoreGame(std::int32_t score) {
        getSessionState()->m_sessionScore = score;
        m_flow->topPage()->setResult(PAGE_RESULT_OK);
        m_flow->onPageFinished(m_flow->topId(), m_flow->topPage());
        m_flow->update(kFrameMs);
        ASSERT_EQ(m_flow->topId(), GAME_PAGE_SCORE);
        ASSERT_EQ(m_flow->pageCount(), 1);
        EXPECT_EQ(world(), nullptr);
    }
};

TEST_F(ScorePagesTest, AQualifyingScoreAsksForTheNameAndEntersIt) {
    scoreGame(500);
    finish(PAGE_RESULT_OK);
    ASSERT_EQ(m_flow->topId(), GAME_PAGE_NAME_ENTRY);
    finish(PAGE_RESULT_OK);
    EXPECT_EQ(m_flow->result(), GAME_RESULT_SCORED);
    // Row 0 is the top of the table, so 500 there shows the session's score was entered.
    EXPECT_EQ(getHighScoreTable()->score(0), 500);
}

TEST_F(ScorePagesTest, ANameThatCannotBeStoredShowsTheNoticeFirst) {
    scoreGame(500);
    finish(PAGE_RESULT_OK);
    // Opening fails only from here on, after the name page is up, so the failure meets the storing
    // of the name. Leaving the notice still gives GAME_RESULT_SCORED.
    m_platform.files.failOn(FileOp::Open);
    finish(PAGE_RESULT_OK);
    ASSERT_EQ(m_flow->topId(), GAME_PAGE_NOT_PLACED);
    finish(PAGE_RESULT_BACK);
    EXPECT_EQ(m_flow->result(), GAME_RESULT_SCORED);
}

// Back on either score page ends the game (the world under a pause menu is gone) without a score.
TEST_F(ScorePagesTest, BackOnTheScorePagesEndsTheGameWithoutAScore) {
    scoreGame(500);
    finish(PAGE_RESULT_BACK);
    EXPECT_EQ(m_flow->result(), GAME_RESULT_SCORED);

    // The first flow has ended, so the second half needs a fresh one; it is left by hand because
    // enterFlow replaces m_flow without leaving it.
    m_flow->leave(0, 0);
    enterFlow<GameFlow>();
    scoreGame(500);
    finish(PAGE_RESULT_OK);
    ASSERT_EQ(m_flow->topId(), GAME_PAGE_NAME_ENTRY);
    finish(PAGE_RESULT_BACK);
    EXPECT_EQ(m_flow->result(), GAME_RESULT_SCORED);
    // The flow's result is the same as for an entered score, so only the table's empty top row
    // proves that neither Back stored the 500.
    EXPECT_EQ(getHighScoreTable()->score(0), 0);
}

// Eleven inserts of 900 leave no place for a score of 1, so OK on the score page ends the flow
// without asking for a name.
TEST_F(ScorePagesTest, AScoreBelowTheTableEndsAtOnce) {
    getHighScoreTable()->insert(u"AAA", 0, 900);
    for (int i = 0; i < 10; ++i) getHighScoreTable()->insert(u"AAA", 0, 900);
    scoreGame(1);
    finish(PAGE_RESULT_OK);
    EXPECT_EQ(m_flow->result(), GAME_RESULT_SCORED);
}

}  // namespace
