/*
 * Runs the title menu as a stack of pages. The orientation rule pushes the first page, createPage
 * builds the page that belongs to an id, and onPageFinished turns the page's result and focused
 * entry into the next transition or into the flow's own result. Pages opened from a menu are
 * pushed over it and popped back to it. The title screen is made anew by a reset when its entries
 * or its language have changed underneath.
 */
#include "screens/flows/menu_flow.h"

#include <new>

#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "game/saves/prefs.h"
#include "game/saves/save_game.h"
#include "screens/flows/app_flow.h"
#include "screens/flows/flow_pages.h"
#include "screens/flows/languages.h"
#include "screens/prompt/prompt_screen.h"
#include "ui/app_shell.h"
#include "ui/pages/dialog_page.h"

namespace {

// Decides whether the main menu starts with continue or with new game; without a save object there
// is nothing to continue.
bool savedGamePresent() {
    const SaveGame* save = getSaveGame();
    return save != nullptr && save->record().present;
}

// The language list is offered only where the handset names a language and there is a choice.
bool offerLanguages() {
    Device* device = getDevice();
    return device != nullptr && device->hasSystemLanguage() && languageCount() > 1;
}

// The calls come in pairs: createPage switches this on for the language list and onPageFinished
// switches it off again.
void setLskSelects(bool selects) {
    if (AppShell* shell = getAppShell()) shell->setLskSelects(selects);
}

}  // namespace

MenuFlow::MenuFlow() : m_options{TEXT_ENTRY_SOUND_ON, TEXT_ENTRY_SOUND_OFF, TEXT_ENTRY_ERASE_SAVE} {}
MenuFlow::~MenuFlow() = default;

std::int32_t MenuFlow::firstPage() const {
    // The write tests the storage as well.
    SaveGame* save = getSaveGame();
    // The save runs before the intro flag is looked at, so every call writes the saved game. A
    // missing save object counts as a failed write.
    const bool written = save != nullptr && save->save();
    const AppShell* shell = getAppShell();
    const bool introPending = shell != nullptr && shell->introPending();
    // The warning needs both a failed write and a pending intro. A write that fails once the intro
    // is no longer pending, or while there is no shell, still leads to the title screen.
    return written || !introPending ? MENU_PAGE_MAIN : MENU_PAGE_STORAGE_WARNING;
}

std::int32_t MenuFlow::enter(std::int32_t a, std::int32_t b) {
    Flow::enter(a, b);
    // The first page is chosen only in the right orientation, where the rule pushes it.
    m_orientation.enter(*this, OrientationRule::wrongOrientation() ? MENU_PAGE_MAIN : firstPage());
    return 0;
}

std::int32_t MenuFlow::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    if (code == EVENT_SCREEN_RESIZED) {
        // In the wrong orientation the rule doesn't use the page id, so a fixed one is passed and
        // firstPage, with its write to the storage, is not called.
        m_orientation.onResize(*this, OrientationRule::wrongOrientation() ? MENU_PAGE_MAIN : firstPage());
    }
    // The resize is not used up by the rule: the base flow receives it as well.
    return Flow::handleEvent(code, a, b);
}

std::int32_t MenuFlow::update(std::int32_t elapsedMs) {
    const UiNode* top = topPage();
    // Only these two pages are asked for a quit request, and it ends the flow without the quit
    // question. The base update still runs in the same call.
    if (top != nullptr && (topId() == MENU_PAGE_MAIN || topId() == MENU_PAGE_STORAGE_WARNING) &&
        quitRequested(*top)) {
        setResult(MENU_RESULT_QUIT);
    }
    return Flow::update(elapsedMs);
}

// Fills m_mainMenu from the start each time. With the language entry there are six entries,
// exactly MAIN_MENU_MAX_ENTRIES, and five without it. The helper doesn't check the bound, so
// another entry needs a larger constant.
void MenuFlow::buildMainMenu() {
    m_mainMenuCount = 0;
    const auto add = [this](std::uint32_t id) {
        m_mainMenu[static_cast<std::size_t>(m_mainMenuCount++)] = id;
    };
    add(savedGamePresent() ? TEXT_ENTRY_CONTINUE : TEXT_ENTRY_NEW_GAME);
    add(TEXT_ENTRY_OPTIONS);
    add(TEXT_ENTRY_HELP);
    if (offerLanguages()) add(TEXT_ENTRY_LANGUAGE);
    add(TEXT_ENTRY_ABOUT);
    add(TEXT_ENTRY_QUIT);
}

std::int32_t MenuFlow::createPage(std::unique_ptr<UiNode>& page, std::int32_t id) {
    switch (id) {
        case MENU_PAGE_MAIN:
            // The entries are chosen whenever the title page is created, never while it is up, so
            // a change in the saved game shows only after the page has been made again.
            buildMainMenu();
            makePrompt(page, PROMPT_TITLE, m_mainMenu.data(), m_mainMenuCount);
            return 0;
        case MENU_PAGE_OPTIONS:
            makePrompt(page, PROMPT_OPTIONS, m_options.data(), m_options.size());
            return 0;
        case MENU_PAGE_HELP:
            makePrompt(page, PROMPT_CONTROLS);
            return 0;
        case MENU_PAGE_ERASE_QUESTION:
            makePrompt(page, PROMPT_ERASE_QUESTION, YES_NO_ENTRIES.data(), YES_NO_ENTRIES.size());
            return 0;
        case MENU_PAGE_ERASED:
            makePrompt(page, PROMPT_ERASED);
            return 0;
        case MENU_PAGE_ABOUT:
            makePrompt(page, PROMPT_ABOUT);
            return 0;
        case MENU_PAGE_STORAGE_WARNING:
            makePrompt(page, PROMPT_STORAGE_WARNING);
            return 0;
        case MENU_PAGE_ROTATE:
            makePrompt(page, PROMPT_ROTATE_MESSAGE);
            return 0;
        case MENU_PAGE_LANGUAGE: {
            makeLanguageList(page, m_languageNames);
            // The left soft key selects while the list is up.
            setLskSelects(true);
            return 0;
        }
        case MENU_PAGE_QUIT_QUESTION:
            makePrompt(page, PROMPT_QUIT_QUESTION, YES_NO_ENTRIES.data(), YES_NO_ENTRIES.size());
            return 0;
        default:
            return 0;
    }
}

// Reads the result of the page that ended and picks what follows. Push keeps that page on the
// stack to return to, replace puts the next one in its place, pop uncovers the page below, and
// reset starts the stack again with the new page. Pop passes 0 because it creates no page.
void MenuFlow::onPageFinished(std::int32_t id, UiNode* page) {
    const std::int32_t result = page->result();
    switch (id) {
        case MENU_PAGE_MAIN:
            if (result == PAGE_RESULT_OK) {
                switch (focusedEntryId(*page)) {
                    case TEXT_ENTRY_NEW_GAME:
                        setResult(MENU_RESULT_NEW_GAME);
                        return;
                    case TEXT_ENTRY_CONTINUE:
                        setResult(MENU_RESULT_CONTINUE);
                        return;
                    case TEXT_ENTRY_OPTIONS:
                        requestTransition(MENU_PAGE_OPTIONS, TRANSITION_PUSH);
                        return;
                    case TEXT_ENTRY_HELP:
                        requestTransition(MENU_PAGE_HELP, TRANSITION_PUSH);
                        return;
                    case TEXT_ENTRY_LANGUAGE:
                        requestTransition(MENU_PAGE_LANGUAGE, TRANSITION_PUSH);
                        return;
                    case TEXT_ENTRY_ABOUT:
                        requestTransition(MENU_PAGE_ABOUT, TRANSITION_PUSH);
                        return;
                    case TEXT_ENTRY_QUIT:
                        requestTransition(MENU_PAGE_QUIT_QUESTION, TRANSITION_PUSH);
                        return;
                    default:
                        return;
                }
            }
            // Back on the title screen asks before quitting, just as the quit entry does.
            if (result == PAGE_RESULT_BACK) requestTransition(MENU_PAGE_QUIT_QUESTION, TRANSITION_PUSH);
            return;
        case MENU_PAGE_OPTIONS:
            if (result == PAGE_RESULT_OK) {
                const std::uint32_t entry = focusedEntryId(*page);
                if (entry == TEXT_ENTRY_SOUND_ON || entry == TEXT_ENTRY_SOUND_OFF) {
                    // Switching the sound requests no transition, so the options stay up.
                    switchSoundOption(*page);
                } else if (entry == TEXT_ENTRY_ERASE_SAVE) {
                    requestTransition(MENU_PAGE_ERASE_QUESTION, TRANSITION_PUSH);
                } else {
                    // An entry without an action has its result taken back, and the options page
                    // goes on.
                    page->clearResult();
                }
                return;
            }
            // A plain pop would uncover a title screen built while the saved game still existed,
            // with continue as its first entry. The reset runs buildMainMenu again, which now
            // offers a new game. The flag is dropped first, so the next way back from the options
            // is a pop again.
            if (m_mainMenuStale) {
                m_mainMenuStale = false;
                requestTransition(MENU_PAGE_MAIN, TRANSITION_RESET);
            } else {
                requestTransition(0, TRANSITION_POP);
            }
            return;
        case MENU_PAGE_ERASE_QUESTION:
            if (answeredYes(*page)) {
                if (SaveGame* save = getSaveGame()) {
                    save->clear();
                    save->save();
                }
                // The flag is read later, when the options are left. The stack is title, options,
                // question; the notice replaces the question, and its pop leads back to the
                // options.
                m_mainMenuStale = true;
                requestTransition(MENU_PAGE_ERASED, TRANSITION_REPLACE);
            } else {
                requestTransition(0, TRANSITION_POP);
            }
            return;
        // The result is not looked at, so any way of ending the warning leads to the title screen.
        // Shown as the only page, the count is 1 and the warning is replaced; shown after the
        // language list it lies over the title, the count is 2, and the reset takes both away.
        case MENU_PAGE_STORAGE_WARNING:
            // After the language list the old title screen lies under the warning: a new one in
            // the chosen language takes the whole stack rather than going on top of it.
            requestTransition(MENU_PAGE_MAIN, pageCount() > 1 ? TRANSITION_RESET : TRANSITION_REPLACE);
            return;
        case MENU_PAGE_LANGUAGE:
            if (result == PAGE_RESULT_OK) {
                // The cast relies on makeLanguageList being what fills this page id in createPage.
                // The language changes here, before the settings are saved.
                chooseLanguage(static_cast<ListMenuPage*>(page)->chosenEntry());
                Prefs* prefs = getPrefs();
                // A failed save doesn't undo the choice: the new language stays in use for this
                // run and the warning takes the list's place.
                if (prefs != nullptr && prefs->save()) {
                    // The title screen again, in the new language.
                    requestTransition(MENU_PAGE_MAIN, TRANSITION_RESET);
                } else {
                    requestTransition(MENU_PAGE_STORAGE_WARNING, TRANSITION_REPLACE);
                }
            } else {
                // Back to the title screen that lies under the list.
                requestTransition(0, TRANSITION_POP);
            }
            // Runs after a choice and after back alike. A return added to either branch above
            // would leave the left soft key selecting on the pages that follow.
            setLskSelects(false);
            return;
        case MENU_PAGE_QUIT_QUESTION:
            if (answeredYes(*page)) {
                setResult(MENU_RESULT_QUIT);
            } else {
                requestTransition(0, TRANSITION_POP);
            }
            return;
        case MENU_PAGE_HELP:
        case MENU_PAGE_ABOUT:
        case MENU_PAGE_ERASED:
            requestTransition(0, TRANSITION_POP);
            return;
        default:
            return;
    }
}
