/*
 * Ties a GameWorld to the life of a screen page. The page owns the world and lends the app shell a
 * plain pointer to it, which has to be cleared whenever the world goes. Calls to the page are
 * passed on to the world, and update turns the world's state into the page's result, by which the
 * flow learns what comes next.
 */
#include "screens/pages/game_page.h"

#include "audio/sound_service.h"
#include "core/runtime/session_state.h"
#include "game/saves/save_game.h"
#include "game/world/game_world.h"
#include "ui/app_shell.h"
#include "ui/bindings.h"

namespace {

// The page's result for the world's state; none while the game goes on.
std::int32_t resultForState(std::int32_t state) {
    switch (state) {
        case WORLD_STATE_PAUSED:
            return PAGE_RESULT_BACK;
        case WORLD_STATE_GAME_OVER:
            return PAGE_RESULT_GAME_OVER;
        case WORLD_STATE_READY:
            return PAGE_RESULT_AREA_READY;
        case WORLD_STATE_FINISHED:
            return PAGE_RESULT_GAME_FINISHED;
        default:
            return PAGE_RESULT_NONE;
    }
}

void handWorldToApp(GameWorld* world) {
    if (AppShell* shell = getAppShell()) shell->setWorld(world);
}

}  // namespace

GamePage::GamePage() = default;

GamePage::~GamePage() {
    // A page deleted without leave still takes its world with it.
    if (m_world != nullptr) handWorldToApp(nullptr);
}

std::int32_t GamePage::enter(std::int32_t a, std::int32_t b) {
    Screen::enter(a, b);
    const SessionState* session = getSessionState();
    // The continued game reads the saved game, which is made (empty) if nothing loaded one.
    if (session != nullptr && session->m_continueSavedGame) getSaveGame();
    m_world = std::make_unique<GameWorld>();
    // The shell gets the pointer before the world is entered, so that code run from the world's
    // enter can already reach it there.
    handWorldToApp(m_world.get());
    m_world->enter(a, b);
    return 0;
}

std::int32_t GamePage::leave(std::int32_t a, std::int32_t b) {
    const std::int32_t answer = Screen::leave(a, b);
    if (SoundService* sound = getSoundService()) {
        sound->stopEffect(0);
        sound->stopVibration(0);
    }
    if (m_world != nullptr) {
        // The world's own leave has to come before the reset, which deletes it.
        m_world->leave(0, 0);
        m_world.reset();
        handWorldToApp(nullptr);
    }
    return answer;
}

void GamePage::activate() {
    Screen::activate();
    bindGameKeys();
    if (m_world != nullptr) m_world->activate();
}

void GamePage::deactivate() {
    Screen::deactivate();
    unbindGameKeys();
    if (m_world != nullptr) m_world->deactivate();
}

std::int32_t GamePage::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    Screen::handleEvent(code, a, b);
    // The world's answer counts; the screen's own answer to the event is dropped.
    return m_world != nullptr ? m_world->handleEvent(code, a, b) : 0;
}

std::int32_t GamePage::update(std::int32_t dt) {
    if (m_world == nullptr) return 1;
    // The state is read before the world's update. A pause set during one update therefore becomes
    // the back result in the next, and the world is still updated in the call that sets the
    // result.
    const std::int32_t mapped = resultForState(m_world->state());
    if (mapped != PAGE_RESULT_NONE) setResult(mapped);
    m_world->update(dt);
    return 1;
}

std::int32_t GamePage::paint() {
    if (m_world != nullptr) m_world->paint();
    // Every paint asks for another redraw, as the world's picture changes without any widget being
    // touched.
    m_root.requestRedraw();
    return 1;
}

void GamePage::layout() {
    Screen::layout();
    m_root.setTransparent(true);
}
