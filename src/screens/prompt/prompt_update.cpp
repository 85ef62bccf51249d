// The prompt screen's frame: soft-key taps, then the step of its type (the title's phases, the
// lists, the texts, the message box and the timed pages).
#include <algorithm>
#include <cstdlib>

#include "audio/sound_effect_player.h"
#include "audio/sound_service.h"
#include "game/hud/hud_common.h"
#include "game/saves/save_game.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"
#include "graphics/text/font.h"
#include "screens/prompt/prompt_ids.h"
#include "screens/prompt/prompt_screen.h"
#include "screens/prompt/prompt_settings.h"
#include "ui/app_shell.h"
#include "ui/bindings.h"

namespace {

// The waiting title screen and the intro card move on by themselves after this long.
constexpr std::int32_t WAIT_MS = 3000;
// The level-select cheat counts the areas 0 to 10, then starts again.
constexpr std::int32_t LAST_SELECTABLE_LEVEL = 10;
// The cheat's tap corners, this wide, one line high at the top of the screen.
constexpr std::int32_t CHEAT_CORNER_WIDTH = 40;
// Scroll-arrow tap areas: half-widths about the centre, and reach above and below the edge.
constexpr std::int32_t LIST_ARROW_HALF_WIDTH = 7;
constexpr std::int32_t LIST_ARROW_ABOVE = 8;
constexpr std::int32_t LIST_ARROW_BELOW = 3;
constexpr std::int32_t TEXT_ARROW_HALF_WIDTH = 30;
// Outside means away from the text block and inside means over it, so the upper arrow's band runs
// from 24 above the block's top edge to 16 below it, and the lower arrow's band mirrors that.
constexpr std::int32_t TEXT_ARROW_OUTSIDE = 24;
constexpr std::int32_t TEXT_ARROW_INSIDE = 16;

// With no sound service the effects count as off, so the sound pages then show their off entry.
bool effectsEnabled() {
    SoundService* sound = getSoundService();
    return sound != nullptr && sound->areEffectsEnabled();
}

bool savedGamePresent() {
    const SaveGame* save = getSaveGame();
    return save != nullptr && save->record().present;
}

// Both ends count as inside, unlike the half-open boxes of rowTapped.
bool within(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

}  // namespace

// A gap lies between rows but not after the last one, hence the subtraction. With a line height of
// 12 and a gap of 4, three rows would take 16 * 3 - 4 = 44, so the first row starts 22 above
// centreY.
std::int32_t PromptScreen::listTop(std::int32_t centreY, std::int32_t rows) const {
    return centreY - ((lineHeight() + PROMPT_ROW_GAP) * rows - PROMPT_ROW_GAP) / 2;
}

// Only the width of the text itself counts, centred on m_centreX, not the whole line across the
// screen. The right and bottom edges are excluded: a text 51 wide about a centre of 100 takes taps
// from x 75 to 125.
bool PromptScreen::rowTapped(const String& text, std::int32_t y) const {
    const std::int32_t width = hud::textWidth(m_font, text);
    const std::int32_t left = m_centreX - width / 2;
    return m_input.pointerX >= left && m_input.pointerX < left + width && m_input.pointerY >= y &&
           m_input.pointerY < y + lineHeight();
}

std::int32_t PromptScreen::update(std::int32_t dt) {
    Screen::update(dt);
    // The menu music goes on: the player restarts it only once it has ended.
    if (AppShell* shell = getAppShell()) {
        if (SoundEffectPlayer* effects = shell->soundEffects())
            effects->playThrottled(shell->loopSoundId(), shell->loopSoundActive());
    }
    // Runs while this update's tap is still in m_input; the step below then tests the same tap
    // against its own rows and arrows.
    tapSoftkeys();
    switch (m_type) {
        case PROMPT_TITLE:
            stepTitle(dt);
            break;
        case PROMPT_QUIT_QUESTION:
        case PROMPT_ERASE_QUESTION:
        case PROMPT_RESTART_QUESTION:
        case PROMPT_LEAVE_QUESTION:
        case PROMPT_SOUND_QUESTION:
            stepList(m_list.centreY);
            break;
        case PROMPT_PAUSE_MENU:
            stepList(m_centreY);
            break;
        case PROMPT_OPTIONS:
            stepSoundList(m_list.centreY);
            break;
        case PROMPT_GAME_SOUND:
            stepSoundList(m_centreY);
            break;
        case PROMPT_STORAGE_WARNING:
            // Among the text pages only this one takes Back as a wish to quit; the text step still
            // runs in the same update.
            if (m_input.has(INPUT_BIT_BACK)) m_quitRequested = true;
            stepText();
            break;
        case PROMPT_CONTROLS:
        case PROMPT_ABOUT:
        case PROMPT_GAME_CONTROLS:
            stepText();
            break;
        case PROMPT_ERASED:
            if (m_input.has(INPUT_BIT_SOFTKEY_RIGHT)) setResult(PAGE_RESULT_BACK);
            break;
        case PROMPT_MESSAGE_BOX:
            stepMessageBox();
            break;
        case PROMPT_SOUND_NOTICE:
            if (m_input.has(INPUT_BIT_ACTION)) setResult(PAGE_RESULT_OK);
            if (m_input.has(INPUT_BIT_SOFTKEY_RIGHT)) setResult(PAGE_RESULT_BACK);
            break;
        case PROMPT_INTRO_CARD:
            // The intro card shares the title's timer field and ends on whichever comes first: an
            // input bit, a tap or the time running out.
            m_title.elapsed += dt;
            if (m_input.flags != 0 || m_title.elapsed > WAIT_MS || m_input.pointerPressed)
                setResult(PAGE_RESULT_OK);
            break;
        case PROMPT_WORLD:
            // The world gets one update and the page reports back in that same step, with or
            // without a world.
            if (m_world != nullptr) m_world->update(dt);
            setResult(PAGE_RESULT_BACK);
            break;
        default:
            // The rotate message stays until the flow takes it away.
            break;
    }
    // The bits of this update, including those the steps add for arrow taps, must not reach the
    // next one, or a single press would move the focus again.
    m_input.clear();
    return m_type == PROMPT_TITLE ? 1 : 0;
}

void PromptScreen::tapSoftkeys() {
    if (!touchscreenEnabled() || !m_input.pointerPressed) return;
    const hud::SoftkeyLayout places(m_screenWidth, m_screenHeight);
    // The strip's width divided by the label count gives one icon's width, and the tap zone is one
    // and a half times that. The sum runs left to right in integers: a strip of 150 with 6 labels
    // would give 25, then 75 / 2 = 37.
    const std::int32_t zoneWidth = m_art.softkeyIcons.getWidth() / hud::SOFTKEY_LABELS * 3 / 2;
    const std::int32_t x = m_input.pointerX;
    if (!within(m_input.pointerY, m_screenHeight - m_art.softkeyIcons.getHeight(), m_screenHeight)) return;
    const std::int32_t iconAtLeft = places.reverse ? m_rightIcon : m_leftIcon;
    const std::int32_t iconAtRight = places.reverse ? m_leftIcon : m_rightIcon;
    if (iconAtLeft != PROMPT_ICON_NONE && x >= places.leftX && x < places.leftX + zoneWidth) confirmIfShown();
    if (iconAtRight != PROMPT_ICON_NONE && x >= places.rightEdge - zoneWidth && x < places.rightEdge)
        backOrRight();
}

// A phase set inside a case acts from the next update on, because the switch has already picked
// its case.
void PromptScreen::stepTitle(std::int32_t dt) {
    AppShell* shell = getAppShell();
    switch (m_title.phase) {
        case TitlePhase::Waiting:
            if ((touchscreenEnabled() && m_input.pointerPressed) || m_input.has(INPUT_BIT_ACTION))
                m_title.phase = TitlePhase::Intro;
            if (m_input.has(INPUT_BIT_BACK)) m_quitRequested = true;
            m_title.elapsed += dt;
            // The comparison is strict: counted from 0 in steps of 50 ms, 60 updates reach 3000
            // and still wait, and the 61st moves on.
            if (m_title.elapsed > WAIT_MS) m_title.phase = TitlePhase::Intro;
            break;
        case TitlePhase::Intro:
            if (m_title.animation != nullptr) m_title.animation->advance(dt);
            // A title without an animation finishes the intro on its first step here, so the menu
            // is still reached.
            if (m_title.animation == nullptr || m_title.animation->isFinished()) {
                if (shell != nullptr) shell->setIntroPending(false);
                showMenu();
            }
            break;
        case TitlePhase::Menu: {
            if (cheatsEnabled() && shell != nullptr) {
                const bool tapped = touchscreenEnabled() && m_input.pointerPressed;
                const std::int32_t x = m_input.pointerX;
                const std::int32_t y = m_input.pointerY;
                const bool inTopLine = y > 0 && y < lineHeight();
                // The right corner toggles the cheat and the left one steps the area. On a screen
                // 240 wide the right corner takes x from 201 to 239, since both bounds are strict.
                if (m_input.has(INPUT_BIT_STAR) ||
                    (tapped && inTopLine && x > m_screenWidth - CHEAT_CORNER_WIDTH && x < m_screenWidth))
                    shell->setLevelSelectCheat(!shell->levelSelectCheat());
                // Tested after the toggle, so the area can change only if the cheat is on once
                // this update's toggle has been applied.
                if (shell->levelSelectCheat() && (m_input.has(INPUT_BIT_POUND) ||
                                                  (tapped && inTopLine && x > 0 && x < CHEAT_CORNER_WIDTH))) {
                    const std::int32_t level = shell->selectedLevel();
                    shell->setSelectedLevel(level >= LAST_SELECTABLE_LEVEL ? 0 : level + 1);
                }
            }
            stepList(m_list.centreY);
            break;
        }
        case TitlePhase::Unset:
            break;
    }
}

// Turns taps into the same focus and input bits that keys give, then moves window and focus once
// from those bits. The centre is a parameter because the pause menu passes the screen's m_centreY,
// while the questions and the title menu pass the list's own.
void PromptScreen::stepList(std::int32_t centreY) {
    PromptList& list = m_list;
    const std::int32_t rows = list.shownRows();
    const std::int32_t pitch = lineHeight() + PROMPT_ROW_GAP;
    const std::int32_t top = listTop(centreY, rows);
    if (touchscreenEnabled() && m_input.pointerPressed) {
        for (std::int32_t i = 0; i < rows; ++i) {
            // Screen row i shows entry firstVisible + i; the size test below keeps a row past the
            // last text from being read.
            const auto entry = static_cast<std::size_t>(list.firstVisible + i);
            if (entry < list.texts.size() && rowTapped(list.texts[entry], top + pitch * i)) {
                // The tapped row takes the focus before the confirm, so the confirm applies to it
                // and not to the entry focused earlier.
                list.focused = list.firstVisible + i;
                confirmIfShown();
            }
        }
        const bool onArrows = std::abs(m_input.pointerX - m_centreX) <= LIST_ARROW_HALF_WIDTH;
        const std::int32_t rowsEnd = top + pitch * rows;
        if (onArrows && list.firstVisible > 0 && within(m_input.pointerY, top - LIST_ARROW_ABOVE, top))
            m_input.flags |= INPUT_BIT_UP;
        // The band starts where the last row's text ends. With a line height of 12, a gap of 4,
        // top at 100 and 5 rows, rowsEnd is 180: the last row covers y 164 to 175 and the arrow
        // 176 to 183.
        if (onArrows && list.firstVisible + list.visibleLines < list.count() &&
            within(m_input.pointerY, rowsEnd - PROMPT_ROW_GAP, rowsEnd + LIST_ARROW_BELOW))
            m_input.flags |= INPUT_BIT_DOWN;
    }
    const bool up = m_input.has(INPUT_BIT_UP);
    const bool down = m_input.has(INPUT_BIT_DOWN);
    // The window scrolls before the focus moves, because these tests compare the old focus with
    // the window's edges. With 8 entries, 5 visible from 0 and the focus on 4, down gives
    // firstVisible 1 and focus 5. In the other order the window would scroll one step early.
    if (list.visibleLines < list.count()) {
        if (up && list.focused == list.firstVisible && list.firstVisible > 0) --list.firstVisible;
        if (down && list.focused == list.firstVisible + list.visibleLines - 1 &&
            list.focused != list.count() - 1)
            ++list.firstVisible;
    }
    // The focus stops at both ends and does not wrap round.
    if (up && list.focused > 0) --list.focused;
    if (down && list.focused < list.count() - 1) ++list.focused;
    if (m_input.has(INPUT_BIT_ACTION)) setResult(PAGE_RESULT_OK);
    if (m_input.has(INPUT_BIT_SOFTKEY_RIGHT)) setResult(PAGE_RESULT_BACK);
}

// Only the entries the flow gave exist: the in-game sound page has no erase entry, whatever the
// saved game.
bool PromptScreen::soundEntryShown(std::int32_t entry) const {
    // Of the on and off entries exactly one shows, the one that matches the present setting, so
    // the answer changes as soon as the setting does.
    switch (entry) {
        case SOUND_ENTRY_ON:
            return effectsEnabled();
        case SOUND_ENTRY_OFF:
            return !effectsEnabled();
        case SOUND_ENTRY_ERASE:
            return m_list.count() > SOUND_ENTRY_ERASE && savedGamePresent();
        default:
            return false;
    }
}

std::int32_t PromptScreen::soundEntry() {
    return effectsEnabled() ? SOUND_ENTRY_ON : SOUND_ENTRY_OFF;
}

// Does not scroll as stepList does, but has to pass over hidden entries: a tap is tested against
// shown entries only, and an entry's height on screen comes from soundRow, not from its index.
void PromptScreen::stepSoundList(std::int32_t centreY) {
    PromptList& list = m_list;
    const std::int32_t pitch = lineHeight() + PROMPT_ROW_GAP;
    const std::int32_t top = listTop(centreY, list.count());
    if (touchscreenEnabled() && m_input.pointerPressed) {
        for (std::int32_t entry = 0; entry < std::min<std::int32_t>(list.count(), SOUND_ENTRY_ERASE + 1);
             ++entry) {
            const auto index = static_cast<std::size_t>(entry);
            if (!soundEntryShown(entry) || index >= list.texts.size()) continue;
            if (rowTapped(list.texts[index], top + pitch * soundRow(entry))) {
                list.focused = entry;
                confirmIfShown();
            }
        }
    }
    if (m_type == PROMPT_OPTIONS) {
        // The options page has at most two places for the focus, so up and down do the same and
        // swap between the sound entry and the erase entry. Without an erase entry the focus lands
        // on the sound entry that shows. The in-game sound page ignores both directions.
        if (m_input.has(INPUT_BIT_UP) || m_input.has(INPUT_BIT_DOWN)) {
            const bool onSound = list.focused == SOUND_ENTRY_ON || list.focused == SOUND_ENTRY_OFF;
            list.focused = onSound && soundEntryShown(SOUND_ENTRY_ERASE) ? SOUND_ENTRY_ERASE : soundEntry();
        }
        // Catches a focus left on the erase entry once no saved game is present; otherwise the
        // action bit below would confirm an entry that is not shown.
        if (list.focused == SOUND_ENTRY_ERASE && !soundEntryShown(SOUND_ENTRY_ERASE))
            list.focused = soundEntry();
    }
    if (m_input.has(INPUT_BIT_ACTION)) setResult(PAGE_RESULT_OK);
    if (m_input.has(INPUT_BIT_SOFTKEY_RIGHT)) setResult(PAGE_RESULT_BACK);
}

// Scrolls the wrapped text one line per update and has no focus to move. Arrow taps only set the
// up and down bits, so keys and taps share the limits checked further down.
void PromptScreen::stepText() {
    PromptList& list = m_list;
    const std::int32_t line = lineHeight();
    const std::int32_t visible = list.visibleLines;
    const std::int32_t lines = m_wrapped.count();
    if (touchscreenEnabled() && m_input.pointerPressed &&
        std::abs(m_input.pointerX - m_centreX) <= TEXT_ARROW_HALF_WIDTH) {
        const std::int32_t top = list.centreY - (line * visible) / 2;
        // Adds the full height and takes the same half away again, so an odd height loses nothing:
        // 5 lines of 11 make 55, from 27 above the centre to 28 below.
        const std::int32_t bottom = list.centreY + line * visible - (line * visible) / 2;
        if (list.firstVisible > 0 &&
            within(m_input.pointerY, top - TEXT_ARROW_OUTSIDE, top + TEXT_ARROW_INSIDE))
            m_input.flags |= INPUT_BIT_UP;
        if (list.firstVisible + visible < lines &&
            within(m_input.pointerY, bottom - TEXT_ARROW_INSIDE, bottom + TEXT_ARROW_OUTSIDE))
            m_input.flags |= INPUT_BIT_DOWN;
    }
    if (m_input.has(INPUT_BIT_UP) && list.firstVisible > 0) --list.firstVisible;
    // With 12 lines and 5 visible, firstVisible stops at 7. A text shorter than the window makes
    // the difference negative, so it never scrolls.
    if (m_input.has(INPUT_BIT_DOWN) && list.firstVisible < lines - visible) ++list.firstVisible;
    if (m_input.has(INPUT_BIT_ACTION)) setResult(PAGE_RESULT_OK);
    if (m_input.has(INPUT_BIT_SOFTKEY_RIGHT)) setResult(PAGE_RESULT_BACK);
}

void PromptScreen::stepMessageBox() {
    bool ended = false;
    // Each action or tap turns one page, and the call's answer tells whether the dialogue has
    // ended. Without a world only the right soft key can finish the box.
    if ((m_input.has(INPUT_BIT_ACTION) || m_input.pointerPressed) && m_world != nullptr)
        ended = m_world->turnDialoguePage();
    if (ended || m_input.has(INPUT_BIT_SOFTKEY_RIGHT)) {
        // The right soft key may come in the middle of a dialogue, so the world's dialogue is
        // closed here for both ways out.
        if (m_world != nullptr) m_world->closeDialogue();
        setResult(PAGE_RESULT_BACK);
    }
}
