/*
 * Picks the next large flow from the result the last one left. createPage builds the flow for a
 * page id, and onPageFinished reads the finished flow's result and requests the next id. The flows
 * replace one another and share no pointers, so the choice between a new and a saved game travels
 * in the session state's continue flag.
 */
#include "screens/flows/app_flow.h"

#include <new>

#include "audio/sound_service.h"
#include "core/runtime/device.h"
#include "core/runtime/session_state.h"
#include "game/saves/save_game.h"
#include "screens/flows/game_flow.h"
#include "screens/flows/menu_flow.h"
#include "screens/flows/startup_flow.h"

namespace {

void quitProgram() {
    if (Device* device = getDevice()) device->quit();
}

}  // namespace

AppFlow::~AppFlow() {
    m_sessionPreloadList.release();
}

std::int32_t AppFlow::enter(std::int32_t a, std::int32_t b) {
    Flow::enter(a, b);
    // The session gets only the address, so its readers may use the list just as long as this flow
    // lives.
    if (SessionState* session = getSessionState()) session->m_sessionBlock = &m_sessionPreloadList;
    requestTransition(APP_PAGE_STARTUP, TRANSITION_PUSH);
    return 0;
}

std::int32_t AppFlow::leave(std::int32_t a, std::int32_t b) {
    const std::int32_t answer = Flow::leave(a, b);
    // Released after Flow::leave, so the list is intact while the base class leaves. The
    // destructor releases it again, so release must accept a list that is already empty.
    m_sessionPreloadList.release();
    return answer;
}

std::int32_t AppFlow::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    return Flow::handleEvent(code, a, b);
}

std::int32_t AppFlow::createPage(std::unique_ptr<UiNode>& page, std::int32_t id) {
    switch (id) {
        case APP_PAGE_STARTUP:
            page.reset(new (std::nothrow) StartupFlow());
            return 0;
        case APP_PAGE_MENU:
            page.reset(new (std::nothrow) MenuFlow());
            return 0;
        case APP_PAGE_GAME:
            if (SoundService* sound = getSoundService()) {
                sound->stopEffect(SOUND_ALL_CHANNELS);
                sound->stopVibration(SOUND_ALL_CHANNELS);
            }
            page.reset(new (std::nothrow) GameFlow());
            return 0;
        case APP_PAGE_QUIT:
            // No page is made. Start-up comes this way when it ends with anything but
            // STARTUP_RESULT_DONE; the menu calls quitProgram directly.
            quitProgram();
            return 0;
        default:
            return 0;
    }
}

void AppFlow::onPageFinished(std::int32_t id, UiNode* page) {
    const std::int32_t result = page->result();
    switch (id) {
        case APP_PAGE_STARTUP:
            requestTransition(result == STARTUP_RESULT_DONE ? APP_PAGE_MENU : APP_PAGE_QUIT,
                              TRANSITION_REPLACE);
            return;
        case APP_PAGE_MENU: {
            SessionState* session = getSessionState();
            if (result == MENU_RESULT_NEW_GAME) {
                // Cleared explicitly, since an earlier continue, or a restart inside GameFlow, may
                // have left it true.
                if (session != nullptr) session->m_continueSavedGame = false;
                requestTransition(APP_PAGE_GAME, TRANSITION_REPLACE);
            } else if (result == MENU_RESULT_CONTINUE) {
                const SaveGame* save = getSaveGame();
                if (session != nullptr && save != nullptr && save->record().present) {
                    session->m_continueSavedGame = true;
                }
                requestTransition(APP_PAGE_GAME, TRANSITION_REPLACE);
            } else if (result == MENU_RESULT_QUIT) {
                quitProgram();
            }
            return;
        }
        case APP_PAGE_GAME:
            requestTransition(APP_PAGE_MENU, TRANSITION_REPLACE);
            return;
        default:
            return;
    }
}
