/*
 * Runs one game as a stack of pages: the game page at the bottom, the pause menu and its questions
 * pushed over it, and the score pages in its place at the end. createPage builds the page for an
 * id; onPageFinished turns a finished page's result into a push, pop, reset or replacement, or
 * into the flow's own result, which AppFlow reads. The world is reached through the game page, so
 * it is looked up afresh with world() and may be null. A dialogue open at the pause is parked in
 * two members until resume puts it back.
 */
#include "screens/flows/game_flow.h"

#include <new>

#include "audio/sound_service.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/session_state.h"
#include "game/saves/high_score_table.h"
#include "game/saves/save_game.h"
#include "game/world/game_world.h"
#include "screens/flows/app_flow.h"
#include "screens/flows/flow_pages.h"
#include "screens/pages/game_page.h"
#include "screens/prompt/prompt_screen.h"
#include "ui/pages/dialog_page.h"

namespace {

inline constexpr std::uint32_t TEXT_SCORE_TITLE = TEXT_ID_BASE + 0x399;
inline constexpr std::uint32_t TEXT_NAME_ENTRY_TITLE = TEXT_ID_BASE + 0x396;
inline constexpr std::uint32_t TEXT_NAME_ENTRY_PROMPT = TEXT_ID_BASE + 0x3ef;
inline constexpr std::uint32_t TEXT_NOT_PLACED_TITLE = TEXT_ID_BASE + 0x418;
inline constexpr std::uint32_t TEXT_NOT_PLACED_MESSAGE = TEXT_ID_BASE + 0x40b;
inline constexpr std::int32_t NOT_PLACED_INSET = 10;
// The name entry: letters by multi-tap, five of them at most.
inline constexpr std::int32_t NAME_ENTRY_MODE = 1;
inline constexpr std::int32_t NAME_ENTRY_LENGTH = 5;
// Both qualifies and insert take the table from here, so the check and the entry concern the same
// one.
inline constexpr std::int32_t SCORE_TABLE = 0;

std::int32_t sessionScore() {
    const SessionState* session = getSessionState();
    return session != nullptr ? session->m_sessionScore : 0;
}

}  // namespace

GameFlow::~GameFlow() = default;

// Null when the flow holds no game page, as on the score pages, so callers test the answer. The
// cast holds because createPage makes nothing but a GamePage for this id.
GameWorld* GameFlow::world() const {
    const auto* game = static_cast<const GamePage*>(pageById(GAME_PAGE_GAME));
    return game != nullptr ? game->world() : nullptr;
}

std::int32_t GameFlow::enter(std::int32_t a, std::int32_t b) {
    Flow::enter(a, b);
    // This method requests no page itself; the orientation helper is handed the flow and the id of
    // the game page.
    m_orientation.enter(*this, GAME_PAGE_GAME);
    return 0;
}

std::int32_t GameFlow::leave(std::int32_t a, std::int32_t b) {
    return Flow::leave(a, b);
}

std::int32_t GameFlow::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    const std::int32_t answer = Flow::handleEvent(code, a, b);
    if (code == EVENT_SCREEN_RESIZED) m_orientation.onResize(*this, GAME_PAGE_GAME);
    return answer;
}

std::int32_t GameFlow::update(std::int32_t elapsedMs) {
    return Flow::update(elapsedMs);
}

void GameFlow::makeGamePrompt(std::unique_ptr<UiNode>& page, std::int32_t type, const std::uint32_t* entries,
                              std::int32_t count) const {
    makePrompt(page, type, entries, count);
    // The test covers the empty page a failed allocation leaves. The world handed over may itself
    // be null.
    if (auto* prompt = static_cast<PromptScreen*>(page.get())) prompt->setWorld(world());
}

std::int32_t GameFlow::createPage(std::unique_ptr<UiNode>& page, std::int32_t id) {
    switch (id) {
        case GAME_PAGE_GAME: {
            auto* game = new (std::nothrow) GamePage();
            page.reset(game);
            if (game != nullptr) game->setSoftkeys(0, IMAGE_SOFTKEY_BACK, true, true);
            return 0;
        }
        case GAME_PAGE_PAUSE:
            if (SoundService* sound = getSoundService()) {
                // Paused and not stopped, so that resume can let the same sounds and vibration go
                // on.
                sound->pauseEffect(SOUND_ALL_CHANNELS);
                sound->pauseVibration(SOUND_ALL_CHANNELS);
            }
            // The array is a member because the prompt's list stays the flow's and must outlast
            // this call. The focus indexes it: focus 1 is TEXT_ENTRY_RESTART, which onPageFinished
            // turns into the restart question.
            m_pauseEntries = {TEXT_ENTRY_RESUME, TEXT_ENTRY_RESTART,     TEXT_ENTRY_OPTIONS,
                              TEXT_ENTRY_HELP,   TEXT_ENTRY_MESSAGE_BOX, TEXT_ENTRY_QUIT_MESSAGE_BOX};
            makeGamePrompt(page, PROMPT_PAUSE_MENU, m_pauseEntries.data(), m_pauseEntries.size());
            return 0;
        case GAME_PAGE_SOUND:
            // These two must stay at indexes 0 and 1, between which switchSoundOption moves the
            // focus.
            m_soundEntries = {TEXT_ENTRY_SOUND_ON, TEXT_ENTRY_SOUND_OFF};
            makeGamePrompt(page, PROMPT_GAME_SOUND, m_soundEntries.data(), m_soundEntries.size());
            return 0;
        case GAME_PAGE_HELP:
            makeGamePrompt(page, PROMPT_GAME_CONTROLS);
            return 0;
        case GAME_PAGE_RESTART_QUESTION:
            makeGamePrompt(page, PROMPT_RESTART_QUESTION, YES_NO_ENTRIES.data(), YES_NO_ENTRIES.size());
            return 0;
        case GAME_PAGE_LEAVE_QUESTION:
            makeGamePrompt(page, PROMPT_LEAVE_QUESTION, YES_NO_ENTRIES.data(), YES_NO_ENTRIES.size());
            return 0;
        case GAME_PAGE_MESSAGE_BOX:
            makeGamePrompt(page, PROMPT_MESSAGE_BOX);
            return 0;
        case GAME_PAGE_SCORE: {
            auto* score = new (std::nothrow) MessagePage();
            page.reset(score);
            if (score == nullptr) return 0;
            score->m_titleTextId = TEXT_SCORE_TITLE;
            score->setFormattedMessage();
            score->setSoftkeys(IMAGE_SOFTKEY_SELECT, IMAGE_SOFTKEY_BACK, true, true);
            return 0;
        }
        case GAME_PAGE_NAME_ENTRY: {
            auto* entry = new (std::nothrow) TextEntryPage();
            page.reset(entry);
            if (entry == nullptr) return 0;
            entry->m_titleTextId = TEXT_NAME_ENTRY_TITLE;
            entry->setSoftkeys(IMAGE_SOFTKEY_SELECT, IMAGE_SOFTKEY_BACK, true, true);
            entry->setPrompt(TEXT_NAME_ENTRY_PROMPT);
            entry->setEntryOptions(NAME_ENTRY_MODE, NAME_ENTRY_LENGTH);
            if (HighScoreTable* scores = getHighScoreTable()) entry->setInitialText(scores->currentName());
            return 0;
        }
        case GAME_PAGE_NOT_PLACED: {
            auto* message = new (std::nothrow) MessagePage();
            page.reset(message);
            if (message == nullptr) return 0;
            message->m_titleTextId = TEXT_NOT_PLACED_TITLE;
            message->m_insetX = NOT_PLACED_INSET;
            message->m_insetY = NOT_PLACED_INSET;
            message->setSoftkeys(0, IMAGE_SOFTKEY_BACK, true, true);
            message->setText(TEXT_NOT_PLACED_MESSAGE);
            return 0;
        }
        case GAME_PAGE_ROTATE:
            // Uses makePrompt directly, so this prompt is given no world.
            makePrompt(page, PROMPT_ROTATE_MESSAGE);
            return 0;
        case GAME_PAGE_PASS_THROUGH:
            makeGamePrompt(page, PROMPT_WORLD);
            return 0;
        default:
            return 0;
    }
}

// Ends the pause: sound goes on, a parked dialogue is reopened at its old line, the world returns
// to its previous state and the pause menu is popped. If there is no world, the parked dialogue is
// dropped and the menu still goes.
void GameFlow::resume() {
    if (SoundService* sound = getSoundService()) {
        sound->resumeEffect(SOUND_ALL_CHANNELS);
        sound->resumeVibration(SOUND_ALL_CHANNELS);
    }
    if (GameWorld* game = world()) {
        if (m_dialogueTextId != 0) {
            game->openDialogue(m_dialogueTextId);
            game->setDialogueFirstLine(m_dialoguePosition);
        }
        game->setState(game->previousState());
    }
    // onGamePageFinished writes these only when a dialogue is open, so without clearing them a
    // later pause would end by reopening this old dialogue.
    m_dialogueTextId = 0;
    m_dialoguePosition = 0;
    requestTransition(0, TRANSITION_POP);
}

void GameFlow::onPageFinished(std::int32_t id, UiNode* page) {
    const std::int32_t result = page->result();
    switch (id) {
        case GAME_PAGE_GAME:
            onGamePageFinished(result);
            return;
        case GAME_PAGE_PAUSE:
            // Back on the pause menu does the same as choosing the resume entry.
            if (result != PAGE_RESULT_OK) {
                resume();
                return;
            }
            switch (focusedEntryId(*page)) {
                case TEXT_ENTRY_RESUME:
                    resume();
                    return;
                case TEXT_ENTRY_RESTART:
                    requestTransition(GAME_PAGE_RESTART_QUESTION, TRANSITION_PUSH);
                    return;
                case TEXT_ENTRY_OPTIONS:
                    requestTransition(GAME_PAGE_SOUND, TRANSITION_PUSH);
                    return;
                case TEXT_ENTRY_HELP:
                    requestTransition(GAME_PAGE_HELP, TRANSITION_PUSH);
                    return;
                case TEXT_ENTRY_MESSAGE_BOX:
                    requestTransition(GAME_PAGE_MESSAGE_BOX, TRANSITION_PUSH);
                    return;
                case TEXT_ENTRY_QUIT_MESSAGE_BOX:
                    requestTransition(GAME_PAGE_LEAVE_QUESTION, TRANSITION_PUSH);
                    return;
                default:
                    return;
            }
        case GAME_PAGE_SOUND:
            // OK switches the option and keeps the page open; any other result leaves it.
            if (result == PAGE_RESULT_OK) {
                switchSoundOption(*page);
            } else {
                requestTransition(0, TRANSITION_POP);
            }
            return;
        case GAME_PAGE_HELP:
            requestTransition(0, TRANSITION_POP);
            return;
        case GAME_PAGE_RESTART_QUESTION:
            if (answeredYes(*page)) {
                // The parked dialogue belongs to the game being given up; if kept, the next resume
                // would open it in the new world.
                m_dialogueTextId = 0;
                m_dialoguePosition = 0;
                SessionState* session = getSessionState();
                const SaveGame* save = getSaveGame();
                if (session != nullptr && save != nullptr && save->record().present) {
                    session->m_continueSavedGame = true;
                }
                // A new game page: the world starts again from the saved game.
                requestTransition(GAME_PAGE_GAME, TRANSITION_RESET);
                return;
            }
            // The question is reached in two ways. From the pause menu, a no pops back to that
            // menu. After a game over there is no play to return to, so a no ends the flow and
            // AppFlow shows the main menu.
            if (const GameWorld* game = world(); game != nullptr && game->state() == WORLD_STATE_GAME_OVER) {
                setResult(GAME_RESULT_LEFT);
            } else {
                requestTransition(0, TRANSITION_POP);
            }
            return;
        case GAME_PAGE_LEAVE_QUESTION:
            if (answeredYes(*page)) {
                setResult(GAME_RESULT_LEFT);
            } else {
                requestTransition(0, TRANSITION_POP);
            }
            return;
        case GAME_PAGE_MESSAGE_BOX:
            if (result != PAGE_RESULT_OK) requestTransition(0, TRANSITION_POP);
            return;
        case GAME_PAGE_SCORE:
            onScorePageFinished(result);
            return;
        case GAME_PAGE_NAME_ENTRY:
            onNameEntryFinished(*page);
            return;
        case GAME_PAGE_NOT_PLACED:
            setResult(GAME_RESULT_SCORED);
            return;
        case GAME_PAGE_PASS_THROUGH:
            if (result == PAGE_RESULT_BACK) {
                requestTransition(0, TRANSITION_POP);
                // The game page lies beneath this prompt, so world() can still find it after the
                // pop has been requested.
                if (GameWorld* game = world()) game->setState(WORLD_STATE_PLAYING);
            }
            return;
        default:
            return;
    }
}

// Pause, game over and area ready push a page over the game page, so the world stays alive
// beneath. PAGE_RESULT_OK resets to the score page, and PAGE_RESULT_GAME_FINISHED ends the flow
// without any score page.
void GameFlow::onGamePageFinished(std::int32_t result) {
    switch (result) {
        case PAGE_RESULT_OK:
            requestTransition(GAME_PAGE_SCORE, TRANSITION_RESET);
            return;
        case PAGE_RESULT_BACK:  // the world paused
            if (GameWorld* game = world(); game != nullptr && game->dialogueOpen()) {
                m_dialogueTextId = game->boxes().dialogueTextId;
                m_dialoguePosition = game->dialogueFirstLine();
                game->closeDialogue();
            }
            requestTransition(GAME_PAGE_PAUSE, TRANSITION_PUSH);
            return;
        case PAGE_RESULT_GAME_OVER:
            requestTransition(GAME_PAGE_RESTART_QUESTION, TRANSITION_PUSH);
            return;
        case PAGE_RESULT_GAME_FINISHED:
            setResult(GAME_RESULT_LEFT);
            return;
        case PAGE_RESULT_AREA_READY:
            requestTransition(GAME_PAGE_PASS_THROUGH, TRANSITION_PUSH);
            return;
        default:
            return;
    }
}

void GameFlow::onScorePageFinished(std::int32_t result) {
    const HighScoreTable* scores = getHighScoreTable();
    // Back ends the session as finishing the page does: the world under the pause menu is gone.
    if (result == PAGE_RESULT_OK && scores != nullptr && scores->qualifies(SCORE_TABLE, sessionScore())) {
        requestTransition(GAME_PAGE_NAME_ENTRY, TRANSITION_REPLACE);
        return;
    }
    setResult(GAME_RESULT_SCORED);
}

void GameFlow::onNameEntryFinished(UiNode& page) {
    if (page.result() != PAGE_RESULT_OK) {
        // Back leaves without a score, as on the score page.
        setResult(GAME_RESULT_SCORED);
        return;
    }
    HighScoreTable* scores = getHighScoreTable();
    // The text is read from the entry page, so the insert comes before any request to replace that
    // page.
    const char16_t* name = static_cast<TextEntryPage&>(page).text();
    // The score qualified before the name was asked for, but insert has the last word: an answer
    // of 0, or a missing table, leads to the not-placed message.
    if (scores != nullptr && scores->insert(name, SCORE_TABLE, sessionScore()) != 0) {
        setResult(GAME_RESULT_SCORED);
    } else {
        requestTransition(GAME_PAGE_NOT_PLACED, TRANSITION_REPLACE);
    }
}
