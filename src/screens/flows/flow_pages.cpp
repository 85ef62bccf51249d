/*
 * Builds prompt and language-list pages for the flows and reads the player's answers back out of
 * them. The makers hand the new page to the caller's pointer first and set it up afterwards, so a
 * failed allocation leaves that pointer empty. The prompt readers cast the UiNode to PromptScreen
 * unchecked, so they must not be given another kind of page.
 */
#include "screens/flows/flow_pages.h"

#include <new>

#include "audio/sound_effect_player.h"
#include "audio/sound_service.h"
#include "core/runtime/device.h"
#include "screens/flows/languages.h"
#include "screens/prompt/prompt_screen.h"
#include "ui/app_shell.h"
#include "ui/pages/dialog_page.h"

namespace {

// Every page these read is a prompt screen the flow made.
const PromptScreen& asPrompt(const UiNode& page) {
    return static_cast<const PromptScreen&>(page);
}

}  // namespace

void makePrompt(std::unique_ptr<UiNode>& page, std::int32_t type, const std::uint32_t* entries,
                std::int32_t count) {
    auto* prompt = new (std::nothrow) PromptScreen();
    page.reset(prompt);
    if (prompt == nullptr) return;
    prompt->setType(type);
    if (entries != nullptr) prompt->setList({entries, static_cast<std::size_t>(count)});
}

void makeLanguageList(std::unique_ptr<UiNode>& page, std::span<const char16_t*> names) {
    auto* list = new (std::nothrow) ListMenuPage();
    page.reset(list);
    if (list == nullptr) return;
    list->setSoftkeys(IMAGE_SOFTKEY_SELECT, 0, true, true);
    list->m_style = DIALOG_STYLE_CENTRE_BODY;
    // The count comes from the call that fills names, so the list shows no slots beyond it.
    list->setEntryStrings(names.data(), collectLanguageNames(names));
}

std::uint32_t focusedEntryId(const UiNode& page) {
    const PromptScreen& prompt = asPrompt(page);
    const std::int32_t focused = prompt.focusedEntry();
    const auto& ids = prompt.list().ids;
    // With the yes-no list, focus 1 gives TEXT_ENTRY_YES, while -1 or 2 gives 0, which matches no
    // case in a caller's switch.
    if (focused < 0 || static_cast<std::size_t>(focused) >= ids.size()) return 0;
    return ids[static_cast<std::size_t>(focused)];
}

bool answeredYes(const UiNode& page) {
    // Both must hold: leaving with back while yes has the focus is still a no.
    return page.result() == PAGE_RESULT_OK && asPrompt(page).focusedEntry() == YES_ENTRY;
}

bool quitRequested(const UiNode& page) {
    return asPrompt(page).quitRequested();
}

void switchSoundOption(UiNode& page) {
    auto& prompt = static_cast<PromptScreen&>(page);
    const Device* device = getDevice();
    SoundService* sound = getSoundService();
    if (device != nullptr && device->m_offerSoundChoice && sound != nullptr) {
        sound->setEffectsEnabled(!sound->areEffectsEnabled());
        // The sound entries are the list's first two.
        prompt.setFocusedEntry(prompt.focusedEntry() == 0 ? 1 : 0);
        AppShell* shell = getAppShell();
        if (SoundEffectPlayer* effects = shell != nullptr ? shell->soundEffects() : nullptr) {
            effects->play(SOUND_OPTION_BLIP, false);
        }
    }
    // Cleared even when nothing was switched, so that the page stays open either way.
    page.clearResult();
}
