/*
 * Leads through the start-up pages in a fixed order: loading, the language list if needed, the
 * sound step, the splash, the intro card and the damaged-save notice if needed. The first of them
 * is pushed by the orientation rule, and onPageFinished requests each next one. The loading page
 * stays at the bottom while the later pages replace one another above it. The flow ends as done
 * after the last page, or as quit as soon as a page ends with something other than OK.
 */
#include "screens/flows/startup_flow.h"

#include <new>

#include "audio/sound_service.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/device.h"
#include "core/runtime/engine.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/session_state.h"
#include "game/saves/prefs.h"
#include "game/saves/save_game.h"
#include "screens/flows/app_flow.h"
#include "screens/flows/flow_pages.h"
#include "screens/flows/languages.h"
#include "screens/pages/loading_page.h"
#include "screens/pages/splash_page.h"
#include "screens/prompt/prompt_screen.h"
#include "ui/pages/dialog_page.h"

namespace {

inline constexpr std::uint32_t TEXT_DAMAGED_SAVE_TITLE = TEXT_ID_BASE + 0x389;
inline constexpr std::uint32_t TEXT_DAMAGED_SAVE_MESSAGE = TEXT_ID_BASE + 0x38c;
// The session's preload list is resource 0: the list of every resource the whole run holds.
inline constexpr std::uint32_t SESSION_PRELOAD_LIST = 0;

// Changes the settings and the running sound service together, so that the choice holds at once.
// The settings are not saved here.
void applySoundChoice(bool on) {
    if (Prefs* prefs = getPrefs()) prefs->setSoundOn(on);
    if (SoundService* sound = getSoundService()) sound->setEffectsEnabled(on);
}

}  // namespace

StartupFlow::StartupFlow() = default;
StartupFlow::~StartupFlow() = default;

std::int32_t StartupFlow::enter(std::int32_t a, std::int32_t b) {
    Flow::enter(a, b);
    // In the wrong orientation the loading page is not pushed yet; it follows from onResize once
    // the screen has been turned.
    m_orientation.enter(*this, STARTUP_PAGE_LOADING);
    return 0;
}

std::int32_t StartupFlow::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    if (code == EVENT_SCREEN_RESIZED) m_orientation.onResize(*this, STARTUP_PAGE_LOADING);
    // Nothing of the start-up can be gone back from.
    if (code == ACTION_BACK) return 1;
    return Flow::handleEvent(code, a, b);
}

std::int32_t StartupFlow::update(std::int32_t elapsedMs) {
    return Flow::update(elapsedMs);
}

std::int32_t StartupFlow::paint() {
    if (topId() == STARTUP_PAGE_LOADING) return 0;
    return Flow::paint();
}

std::int32_t StartupFlow::createPage(std::unique_ptr<UiNode>& page, std::int32_t id) {
    switch (id) {
        case STARTUP_PAGE_LOADING: {
            auto* loading = new (std::nothrow) LoadingPage();
            // The page takes ownership before the null test, so a failed allocation leaves it
            // empty and the set-up below is skipped.
            page.reset(loading);
            if (loading == nullptr) return 0;
            loading->setContent(UI_COLOUR_BLACK, 0, 0);
            const SessionState* session = getSessionState();
            // Without a session the list is still set, with a null block.
            loading->setPreloadList(session != nullptr ? session->m_sessionBlock : nullptr,
                                    SESSION_PRELOAD_LIST, 0);
            return 0;
        }
        case STARTUP_PAGE_SOUND_NOTICE:
            makePrompt(page, PROMPT_SOUND_NOTICE);
            return 0;
        case STARTUP_PAGE_SOUND_QUESTION:
            makePrompt(page, PROMPT_SOUND_QUESTION, YES_NO_ENTRIES.data(), YES_NO_ENTRIES.size());
            return 0;
        case STARTUP_PAGE_LANGUAGE: {
            makeLanguageList(page, m_languageNames);
            return 0;
        }
        case STARTUP_PAGE_SPLASH:
            page.reset(new (std::nothrow) SplashPage());
            return 0;
        case STARTUP_PAGE_INTRO:
            makePrompt(page, PROMPT_INTRO_CARD);
            return 0;
        case STARTUP_PAGE_DAMAGED_SAVE: {
            auto* message = new (std::nothrow) MessagePage();
            // Ownership passes to the page here; the raw pointer serves only to set the message
            // up.
            page.reset(message);
            if (message == nullptr) return 0;
            message->m_titleTextId = TEXT_DAMAGED_SAVE_TITLE;
            message->setText(TEXT_DAMAGED_SAVE_MESSAGE);
            message->setSoftkeys(IMAGE_SOFTKEY_SELECT, 0, true, true);
            return 0;
        }
        case STARTUP_PAGE_ROTATE:
            makePrompt(page, PROMPT_ROTATE_MESSAGE);
            return 0;
        default:
            return 0;
    }
}

// The caller gives the mode: push over the loading page, replace for the language list. A device
// that wants no prompt goes straight to the splash, and the sound setting is left as it is.
// Without a device the question is asked, as if a choice were offered.
void StartupFlow::requestSoundStep(TransitionMode mode) {
    const Device* device = getDevice();
    if (device != nullptr && !device->m_startupSoundPrompt) {
        requestTransition(STARTUP_PAGE_SPLASH, mode);
    } else if (device == nullptr || device->m_offerSoundChoice) {
        requestTransition(STARTUP_PAGE_SOUND_QUESTION, mode);
    } else {
        requestTransition(STARTUP_PAGE_SOUND_NOTICE, mode);
    }
}

void StartupFlow::onPageFinished(std::int32_t id, UiNode* page) {
    const std::int32_t result = page->result();
    // The notice is the last page, so OK here finishes the start-up instead of leading to another
    // page.
    if (id == STARTUP_PAGE_DAMAGED_SAVE) {
        setResult(result == PAGE_RESULT_OK ? STARTUP_RESULT_DONE : STARTUP_RESULT_QUIT);
        return;
    }
    // From here on the result is OK; the cases below need not test it again.
    if (result != PAGE_RESULT_OK) {
        setResult(STARTUP_RESULT_QUIT);
        return;
    }
    switch (id) {
        case STARTUP_PAGE_LOADING: {
            Device* device = getDevice();
            // A missing device counts as one that names its language, so no list is shown. The
            // list is also skipped when the archive has only one language, since there is nothing
            // to choose.
            const bool systemLanguage = device == nullptr || device->hasSystemLanguage();
            if (!systemLanguage && languageCount() > 1) {
                requestTransition(STARTUP_PAGE_LANGUAGE, TRANSITION_PUSH);
            } else {
                requestSoundStep(TRANSITION_PUSH);
            }
            return;
        }
        case STARTUP_PAGE_SOUND_NOTICE:
            // The notice offers no choice: confirming it turns the sound off.
            applySoundChoice(false);
            requestTransition(STARTUP_PAGE_SPLASH, TRANSITION_REPLACE);
            return;
        case STARTUP_PAGE_SOUND_QUESTION:
            applySoundChoice(answeredYes(*page));
            requestTransition(STARTUP_PAGE_SPLASH, TRANSITION_REPLACE);
            return;
        case STARTUP_PAGE_LANGUAGE:
            // The language is set before the next page is requested, so the sound pages are
            // created with the new language already chosen.
            chooseLanguage(static_cast<ListMenuPage*>(page)->chosenEntry());
            requestSoundStep(TRANSITION_REPLACE);
            return;
        case STARTUP_PAGE_SPLASH:
            requestTransition(STARTUP_PAGE_INTRO, TRANSITION_REPLACE);
            return;
        case STARTUP_PAGE_INTRO: {
            const SaveGame* save = getSaveGame();
            // Damage is reported only after the intro card; without a save object, or with an
            // undamaged one, the start-up is done at this point.
            if (save != nullptr && save->damaged()) {
                requestTransition(STARTUP_PAGE_DAMAGED_SAVE, TRANSITION_REPLACE);
            } else {
                setResult(STARTUP_RESULT_DONE);
            }
            return;
        }
        default:
            // The rotate message finishes nothing: it is popped or covered.
            return;
    }
}
