// What each prompt type loads when it is entered, and lets go of when it leaves.
#include <algorithm>

#include "core/config/device_config.h"
#include "core/config/device_options.h"
#include "core/config/localised_text.h"
#include "game/hud/language_titles.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "graphics/text/bitmap_font.h"
#include "graphics/text/font_registry.h"
#include "screens/prompt/prompt_ids.h"
#include "screens/prompt/prompt_screen.h"

namespace {

// The in-game texts are wrapped to five sixths of the panel's width.
std::int32_t panelTextWidth(const Rect16& bounds) {
    // Multiplying before dividing keeps the fraction until the end: a panel 176 wide gives 880 / 6
    // = 146, where 176 / 6 * 5 would give 145.
    return bounds.w * 5 / 6;
}

// A "device.conf" text when the file sets it, else the archive's.
void deviceTextOr(String& out, const char16_t* configured, std::uint32_t fallback) {
    // Only null counts as not set, so an empty configured text still wins over the archive's.
    if (configured != nullptr) {
        // append adds to what the string already holds, so it is emptied first; m_screenText may
        // still carry an earlier text.
        out = String();
        out.append(configured);
    } else {
        loadText(out, fallback);
    }
}

// The pointer is borrowed from the options object and is null both when there are no options and
// when this text is not set, which deviceTextOr treats alike.
const char16_t* controlText(ControlText which) {
    const DeviceOptions* options = getDeviceOptions();
    return options != nullptr ? options->m_controlTexts[which].get() : nullptr;
}

}  // namespace

void PromptScreen::setFont(std::int32_t index) {
    FontRegistry* fonts = getFontRegistry();
    // The font is borrowed from the registry. wrapText hands m_font to its wrapper, so
    // loadResources picks the font before it wraps anything.
    m_font = fonts != nullptr ? fonts->getFont(index) : nullptr;
}

void PromptScreen::loadSpriteGroup(std::uint8_t group) {
    SpriteBank* bank = getSpriteBank();
    if (bank == nullptr) return;
    bank->loadGroupAtOnce(group, 0);
    // The flags record which groups this screen asked for, so unloadResources gives back those and
    // no others. Without a bank they stay false.
    if (group == GROUP_TITLE) m_art.spriteGroupTitle = true;
    if (group == GROUP_PANEL) m_art.spriteGroupPanel = true;
}

// Beyond being drawn, the arrows steer the layout: titleListArea checks that both have a surface
// and then keeps room for them.
void PromptScreen::loadArrows() {
    m_art.upArrow.load(IMAGE_UP_ARROW, TRANSFORM_NONE);
    m_art.downArrow.load(IMAGE_DOWN_ARROW, TRANSFORM_NONE);
}

void PromptScreen::loadTitleAnimation() {
    m_title.animation = std::make_unique<AnimPlayer>(GROUP_TITLE, 0);
    m_title.animation->setAnimationKeep(TITLE_ANIMATION);
}

// Null titles release the images instead of keeping the old ones. With the middle image gone,
// titleListArea reports no height and the page lays out no rows.
void PromptScreen::loadTitleImages(const LanguageTitles* titles) {
    for (std::size_t i = 0; i < m_title.images.size(); ++i) {
        if (titles != nullptr) {
            m_title.images[i].load(titles->images[i], TRANSFORM_NONE);
        } else {
            m_title.images[i].release();
        }
    }
}

void PromptScreen::loadListTexts() {
    // The texts run parallel to the ids, index for index, so setList has to come before loading;
    // ids set later have no matching texts until the next load.
    m_list.texts.assign(m_list.ids.size(), String());
    for (std::size_t i = 0; i < m_list.ids.size(); ++i) loadText(m_list.texts[i], m_list.ids[i]);
}

void PromptScreen::loadPanel(bool withOverlay) {
    m_art.panel = std::make_unique<AnimPlayer>(GROUP_PANEL, 0);
    m_art.panel->setAnimationKeep(PANEL_ANIMATION);
    // The bounds are copied here because both panelTextWidth and layout read them, so the panel
    // must be loaded before a text is wrapped to its width.
    m_art.panelBounds = m_art.panel->bounds();
    if (withOverlay) m_art.overlayTile.load(IMAGE_OVERLAY_TILE, TRANSFORM_NONE);
}

// The type set by setType decides everything loaded here, so it must be final before this runs.
// Within a case the order matters: sprite group before the player built on it, font and panel
// before wrapText.
std::int32_t PromptScreen::loadResources(std::int32_t /*a*/, std::int32_t /*b*/) {
    m_art.softkeyIcons.load(IMAGE_SOFTKEY_ICONS, TRANSFORM_NONE);
    // A scratch string: wrapText keeps its own copy in m_wrapped, so this one may go when the
    // function returns.
    String page;
    switch (m_type) {
        case PROMPT_TITLE:
        case PROMPT_QUIT_QUESTION:
        case PROMPT_ERASE_QUESTION:
        case PROMPT_OPTIONS:
            if (m_type == PROMPT_TITLE) {
                m_title.pressKey.load(IMAGE_PRESS_KEY, TRANSFORM_NONE);
                deviceTextOr(m_title.pressKeyText, controlText(CONTROL_TEXT_PRESS_KEY), TEXT_PRESS_KEY);
                loadSpriteGroup(GROUP_TITLE);
            }
            if (m_type != PROMPT_OPTIONS) loadArrows();
            loadTitleAnimation();
            loadTitleImages(currentLanguageTitles());
            loadListTexts();
            m_art.focusArrow.load(IMAGE_FOCUS_ARROW, TRANSFORM_NONE);
            setFont(PROMPT_FONT);
            break;
        case PROMPT_CONTROLS:
        case PROMPT_ABOUT:
        case PROMPT_STORAGE_WARNING:
        case PROMPT_ERASED:
            // The erased message is a single text kept in m_screenText, so this branch needs
            // neither arrows nor wrapping.
            if (m_type == PROMPT_ERASED) {
                loadText(m_screenText, TEXT_ERASED);
            } else {
                loadArrows();
                setFont(PROMPT_FONT);
                if (m_type == PROMPT_CONTROLS) {
                    buildControlsText(page);
                } else if (m_type == PROMPT_ABOUT) {
                    buildAboutText(page);
                } else {
                    loadSpriteGroup(GROUP_TITLE);
                    loadText(page, TEXT_STORAGE_WARNING);
                }
                wrapText(page, m_screenWidth);
            }
            loadTitleAnimation();
            // These pages show the English titles whatever the language.
            loadTitleImages(&englishTitles());
            // Only the erased page arrives here without having called setFont. unloadResources
            // leaves m_font alone, so a font chosen by an earlier type is kept.
            if (m_font == nullptr) setFont(PROMPT_FONT);
            break;
        case PROMPT_SOUND_QUESTION:
        case PROMPT_PAUSE_MENU:
        case PROMPT_GAME_CONTROLS:
        case PROMPT_RESTART_QUESTION:
        case PROMPT_LEAVE_QUESTION:
        case PROMPT_GAME_SOUND:
            if (m_type == PROMPT_SOUND_QUESTION) loadSpriteGroup(GROUP_PANEL);
            if (m_type != PROMPT_GAME_SOUND) loadArrows();
            // The sound question comes up at start-up with no game beneath it, so it goes without
            // the overlay tile.
            loadPanel(m_type != PROMPT_SOUND_QUESTION);
            loadListTexts();
            setFont(PROMPT_FONT);
            if (m_type == PROMPT_GAME_CONTROLS) {
                buildControlsText(page);
                // Uses the font and the panel bounds set just above; moved before loadPanel, it
                // would wrap to the width of an earlier panel or to zero.
                wrapText(page, panelTextWidth(m_art.panelBounds));
            }
            m_art.focusArrow.load(IMAGE_FOCUS_ARROW, TRANSFORM_NONE);
            break;
        case PROMPT_SOUND_NOTICE:
            loadSpriteGroup(GROUP_PANEL);
            loadPanel(false);
            setFont(PROMPT_FONT);
            loadText(page, TEXT_SOUND_NOTICE);
            wrapText(page, panelTextWidth(m_art.panelBounds));
            break;
        case PROMPT_INTRO_CARD:
            setFont(CARD_FONT);
            m_art.card.load(IMAGE_INTRO_CARD, TRANSFORM_NONE);
            loadText(page, TEXT_CARD);
            wrapText(page, m_screenWidth);
            break;
        case PROMPT_ROTATE_MESSAGE: {
            setFont(PROMPT_FONT);
            const DeviceOptions* options = getDeviceOptions();
            deviceTextOr(m_screenText, options != nullptr ? options->m_orientationMessage.get() : nullptr,
                         TEXT_ROTATE);
            // Leaves a thirty-second of the width free: a screen 240 wide wraps at 240 - 7 = 233.
            wrapText(m_screenText, m_screenWidth - m_screenWidth / 32);
            break;
        }
        default:
            // The message box and the world pass-through draw the world's own.
            break;
    }
    return 0;
}

std::int32_t PromptScreen::unloadResources(std::int32_t /*a*/, std::int32_t /*b*/) {
    // Releases every image whatever the type, so a type that starts loading another of these needs
    // no change here.
    for (Image* image : {&m_art.softkeyIcons, &m_art.focusArrow, &m_art.upArrow, &m_art.downArrow,
                         &m_art.overlayTile, &m_art.card, &m_title.pressKey})
        image->release();
    for (Image& image : m_title.images) image.release();
    // The players go before the sprite groups they were built on are unloaded below.
    m_title.animation.reset();
    m_art.panel.reset();
    // Only the loaded texts go. The borrowed ids stay, so a later loadResources can fill the list
    // again without another setList.
    m_list.texts.clear();
    m_wrapped.clear();
    m_screenText = String();
    if (SpriteBank* bank = getSpriteBank()) {
        if (m_art.spriteGroupTitle) bank->unloadGroup(GROUP_TITLE, 0);
        if (m_art.spriteGroupPanel) bank->unloadGroup(GROUP_PANEL, 0);
    }
    // Cleared even without a bank, so a second unload cannot give the same group back twice.
    m_art.spriteGroupTitle = false;
    m_art.spriteGroupPanel = false;
    return 0;
}
