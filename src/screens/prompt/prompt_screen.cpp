// The prompt screen's types, events and layout.
#include "screens/prompt/prompt_screen.h"

#include <algorithm>

#include "audio/sound_effect_player.h"
#include "core/config/device_options.h"
#include "core/runtime/event_codes.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"
#include "graphics/text/font.h"
#include "screens/prompt/prompt_ids.h"
#include "screens/prompt/prompt_settings.h"
#include "ui/app_shell.h"
#include "ui/bindings.h"
#include "ui/widgets/widget_drawing.h"

namespace {

// Space between list rows, and what the in-game list area leaves of the panel's height.
constexpr std::int32_t SOUND_QUESTION_GAP = 10;
constexpr std::int32_t PANEL_MARGIN = 38;
// Where the title images leave room for the list, and the room the arrows take beside it.
constexpr std::int32_t TITLE_IMAGES_HEIGHT = 120;
// The arrows take 16 more than the images alone, and the lift is half of that, which leaves 8 free
// at each end of the list area.
constexpr std::int32_t TITLE_ARROWS_HEIGHT = 136;
constexpr std::int32_t TITLE_ARROWS_LIFT = 8;

// Codes accepted here go to onAction and never reach the raw event switch in handleEvent, so a new
// menu action has to be added to this list to work.
bool isMenuAction(std::uint32_t code) {
    switch (code) {
        case ACTION_STAR:
        case ACTION_SELECT:
        case ACTION_MENU_UP:
        case ACTION_MENU_DOWN:
        case ACTION_MENU_LEFT:
        case ACTION_MENU_RIGHT:
        case ACTION_BACK:
        case ACTION_SOFTKEY_LEFT:
        case ACTION_SOFTKEY_RIGHT:
            return true;
        default:
            return false;
    }
}

// Rows of a list area: none without a pitch to divide by, and none where a missing panel leaves
// the area no height.
std::int32_t linesIn(std::int32_t height, std::int32_t pitch) {
    // Whole rows only: a height of 95 with a pitch of 20 gives 4, and the remaining 15 stay empty.
    return pitch > 0 && height > 0 ? height / pitch : 0;
}

// The count check matters because an empty animation would ask for frame -1, which the cast turns
// into 255.
void seekLastFrame(AnimPlayer* player) {
    if (player != nullptr && player->frameCount() > 0)
        player->seekFrame(static_cast<std::uint8_t>(player->frameCount() - 1));
}

}  // namespace

// The starts and lengths index into the text, so all three are dropped together.
void WrappedText::clear() {
    text = String();
    starts.clear();
    lengths.clear();
}

std::int32_t PromptList::shownRows() const {
    // With room for 5 rows and 3 entries this gives 3, with 8 entries 5, and it never goes below
    // zero.
    return std::max(0, std::min(visibleLines, count()));
}

PromptScreen::PromptScreen() {
    // Read already here because loadResources wraps texts to m_screenWidth, which would be zero if
    // the first layout had not run yet.
    readScreenSize();
}

// Defined here and not in the header, where AnimPlayer is only declared: the unique_ptr members
// need the complete type to delete it.
PromptScreen::~PromptScreen() = default;

void PromptScreen::readScreenSize() {
    std::int32_t width = 0;
    std::int32_t height = 0;
    screenSize(width, height);
    m_screenWidth = width;
    m_screenHeight = height;
    m_centreX = width >> 1;
    m_centreY = height >> 1;
}

void PromptScreen::setType(std::int32_t type) {
    m_type = type;
    // A type outside the range is still stored, but keeps the icons of the one before.
    if (type < PROMPT_TITLE || type > PROMPT_TYPE_LAST) return;
    m_leftIcon = PROMPT_ICON_NONE;
    m_rightIcon = PROMPT_ICON_NONE;
    // The title, the intro card and the rotate message fall to the default and show no icons; the
    // title gets its pair later, from showMenu. The icons also decide which keys answer, through
    // leftShown and rightShown.
    switch (type) {
        case PROMPT_CONTROLS:
        case PROMPT_ABOUT:
        case PROMPT_ERASED:
        case PROMPT_GAME_CONTROLS:
        case PROMPT_MESSAGE_BOX:
            m_rightIcon = PROMPT_ICON_BACK;
            break;
        case PROMPT_SOUND_QUESTION:
        case PROMPT_STORAGE_WARNING:
            m_leftIcon = PROMPT_ICON_CONFIRM;
            break;
        case PROMPT_WORLD:
            m_rightIcon = PROMPT_ICON_PAUSE;
            break;
        case PROMPT_OPTIONS:
        case PROMPT_QUIT_QUESTION:
        case PROMPT_ERASE_QUESTION:
        case PROMPT_PAUSE_MENU:
        case PROMPT_GAME_SOUND:
        case PROMPT_RESTART_QUESTION:
        case PROMPT_LEAVE_QUESTION:
        case PROMPT_SOUND_NOTICE:
            m_leftIcon = PROMPT_ICON_CONFIRM;
            m_rightIcon = PROMPT_ICON_BACK;
            break;
        default:
            break;
    }
}

// The menu keys are bound only while the page is active; deactivate undoes this, so the two must
// stay paired.
void PromptScreen::activate() {
    Screen::activate();
    bindMenuKeys();
}

void PromptScreen::deactivate() {
    Screen::deactivate();
    unbindMenuKeys();
}

std::int32_t PromptScreen::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    // A resize lays the screen out again there.
    Screen::handleEvent(code, a, b);
    if (isMenuAction(code)) {
        onAction(code);
        return 0;
    }
    switch (code) {
        case EVENT_POINTER_DOWN: {
            // The position is packed into one value, x in the low 16 bits and y in the high 16:
            // 0x00500064 is x 100, y 80. The shift is done unsigned, and the narrowing to int16
            // brings back negative coordinates.
            const auto packed = static_cast<std::uint32_t>(b);
            m_input.pointerX = static_cast<std::int16_t>(packed & 0xFFFFU);
            m_input.pointerY = static_cast<std::int16_t>(packed >> 16);
            m_input.pointerPressed = true;
            break;
        }
        case EVENT_KEY_DOWN:
            // Bits are added to the flags, not assigned, so several keys within one frame are all
            // kept.
            if (a == GAME_KEY_POUND && cheatsEnabled()) m_input.flags |= INPUT_BIT_POUND;
            break;
        default:
            // The soft keys act through their bindings, once, on the press: their release
            // brings nothing more.
            break;
    }
    return 0;
}

void PromptScreen::confirmIfShown() {
    // The waiting title and the intro card have no left icon and the message box has only a right
    // one, so each is named here to let select through.
    if (leftShown() || waitingTitle() || m_type == PROMPT_INTRO_CARD || m_type == PROMPT_MESSAGE_BOX)
        m_input.flags |= INPUT_BIT_ACTION;
}

void PromptScreen::backOrRight() {
    // Neither of these pages shows a right icon, so the test below would ignore back on them; they
    // get a bit of their own instead. Elsewhere back acts as the right soft key, and does nothing
    // where no right icon shows.
    if (waitingTitle() || m_type == PROMPT_STORAGE_WARNING) {
        m_input.flags |= INPUT_BIT_BACK;
    } else if (rightShown()) {
        m_input.flags |= INPUT_BIT_SOFTKEY_RIGHT;
    }
}

std::int32_t PromptScreen::onAction(std::uint32_t action) {
    // Select confirms even without a left icon on the pages that wait for any key, and back asks
    // to quit where there is nothing to go back to; the rest is the menus' common table.
    if (action == ACTION_SELECT) {
        confirmIfShown();
    } else if (action == ACTION_BACK) {
        backOrRight();
    } else {
        m_input.flags |= foldAction(menuActionFolds(), action, leftShown(), rightShown());
    }
    return 0;
}

std::int32_t PromptScreen::lineHeight() const {
    return m_font != nullptr ? m_font->getLineHeight() : 0;
}

// On a screen 320 high with a line height of 16, the area with arrows is 320 - 8 - 136 = 176 high
// around 224, so it spans 136 to 312. Without arrows it is 192 high around 224, from 128 to 320.
void PromptScreen::titleListArea(std::int32_t& centre, std::int32_t& height) const {
    centre = 0;
    height = 0;
    if (m_title.images[TITLE_SECOND].surface() == nullptr) return;
    const std::int32_t halfLine = lineHeight() >> 1;
    if (m_art.upArrow.surface() != nullptr && m_art.downArrow.surface() != nullptr) {
        height = m_screenHeight - halfLine - TITLE_ARROWS_HEIGHT;
        centre = m_screenHeight - (height >> 1) - TITLE_ARROWS_LIFT;
    } else {
        height = m_screenHeight - halfLine - TITLE_IMAGES_HEIGHT;
        centre = m_screenHeight - (height >> 1);
    }
}

// Reads the font, the panel bounds and the surfaces of the title images and arrows, so resources
// must be loaded first. It also runs again after a resize, so it must not reset the focus or the
// title's phase.
void PromptScreen::layout() {
    readScreenSize();
    const std::int32_t line = lineHeight();
    const std::int32_t pitch = line + PROMPT_ROW_GAP;
    const std::int32_t panel = m_art.panelBounds.h;
    PromptList& list = m_list;
    switch (m_type) {
        case PROMPT_TITLE:
        case PROMPT_QUIT_QUESTION:
        case PROMPT_ERASE_QUESTION:
            titleListArea(list.centreY, list.height);
            list.visibleLines = linesIn(list.height, pitch);
            break;
        case PROMPT_CONTROLS:
        case PROMPT_ABOUT:
        case PROMPT_ERASED:
        case PROMPT_STORAGE_WARNING:
            titleListArea(list.centreY, list.height);
            // Without a font there is no line height, and no text is drawn.
            list.visibleLines = linesIn(list.height, line);
            break;
        case PROMPT_OPTIONS:
            // Centred at three quarters with half the height, the area is the lower half of the
            // screen: 160 to 320 when the screen is 320 high.
            list.centreY = m_screenHeight * 3 / 4;
            list.height = m_screenHeight / 2;
            break;
        case PROMPT_PAUSE_MENU:
        case PROMPT_GAME_SOUND:
            list.centreY = m_screenHeight / 2;
            // Without a panel this is negative, which linesIn turns into no rows.
            list.height = panel - PANEL_MARGIN;
            list.visibleLines = linesIn(list.height, pitch);
            break;
        case PROMPT_GAME_CONTROLS:
            list.centreY = m_screenHeight / 2;
            list.height = panel - PANEL_MARGIN;
            list.visibleLines = linesIn(list.height, line);
            break;
        case PROMPT_RESTART_QUESTION:
        case PROMPT_LEAVE_QUESTION:
            // Slightly below the middle: 186 on a screen 320 high, where the middle is 160.
            list.centreY = m_screenHeight * 7 / 12;
            list.height = panel;
            list.visibleLines = linesIn(list.height, pitch);
            break;
        case PROMPT_SOUND_QUESTION:
            list.centreY = m_screenHeight * 7 / 12;
            list.height = panel;
            list.visibleLines = linesIn(list.height, line + SOUND_QUESTION_GAP);
            break;
        default:
            break;
    }
    list.headingTextId = headingOf(m_type);
    // These pages show the title animation already finished. The title itself is left out, as a
    // resize during its intro would otherwise jump to the end; showMenu does the seek for it.
    switch (m_type) {
        case PROMPT_OPTIONS:
        case PROMPT_CONTROLS:
        case PROMPT_ABOUT:
        case PROMPT_QUIT_QUESTION:
        case PROMPT_ERASE_QUESTION:
        case PROMPT_ERASED:
        case PROMPT_STORAGE_WARNING:
            seekLastFrame(m_title.animation.get());
            break;
        default:
            break;
    }
}

void PromptScreen::startMenuMusic() {
    AppShell* shell = getAppShell();
    if (shell == nullptr) return;
    // The effect player may be missing; the loop sound is still handed to the shell in that case.
    if (SoundEffectPlayer* effects = shell->soundEffects()) effects->playThrottled(SOUND_MENU_MUSIC, true);
    shell->setLoopSound(SOUND_MENU_MUSIC, true);
}

// Leaving the waiting phase and showing both icons changes what the keys do: back now sets the
// right soft key's bit instead of asking to quit. The seek has an effect only once
// loadTitleAnimation has run.
void PromptScreen::showMenu() {
    m_title.phase = TitlePhase::Menu;
    m_leftIcon = PROMPT_ICON_CONFIRM;
    m_rightIcon = PROMPT_ICON_BACK;
    seekLastFrame(m_title.animation.get());
    startMenuMusic();
}

void PromptScreen::setUp() {
    AppShell* shell = getAppShell();
    switch (m_type) {
        case PROMPT_TITLE:
            if (cheatsEnabled() && shell != nullptr) {
                shell->setSelectedLevel(0);
                shell->setLevelSelectCheat(false);
            }
            // The first title screen of a run plays its intro; every later one opens on the menu.
            if (shell != nullptr && shell->introPending()) {
                m_title.phase = TitlePhase::Waiting;
            } else {
                showMenu();
            }
            break;
        case PROMPT_OPTIONS:
        case PROMPT_GAME_SOUND:
            // The focus starts on the entry matching the current sound setting, replacing any that
            // a flow chose with setFocusedEntry before this.
            m_list.focused = soundEntry();
            break;
        case PROMPT_MESSAGE_BOX:
            // The world is borrowed and may be null; the message box then opens no dialogue.
            if (m_world != nullptr)
                m_world->openDialogue(
                    static_cast<std::int32_t>(scriptText(m_world->scripts().objectiveText)));
            break;
        default:
            break;
    }
}
