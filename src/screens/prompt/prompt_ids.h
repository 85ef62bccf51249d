// The archive's entries that the prompt screen loads: its images, sprite groups, texts and sounds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/resources/resource_id.h"
#include "screens/prompt/prompt_screen.h"

constexpr std::uint32_t promptText(std::uint32_t number) {
    return TEXT_ID_BASE + number;
}
// The scripts' texts, which the message box shows by number.
constexpr std::uint32_t scriptText(std::int32_t number) {
    return TEXT_ID_BASE + 0x100 + static_cast<std::uint32_t>(number);
}

// Images.
inline constexpr std::uint32_t IMAGE_INTRO_CARD = 0x1D8;
inline constexpr std::uint32_t IMAGE_PRESS_KEY = 0x1DC;
inline constexpr std::uint32_t IMAGE_UP_ARROW = 0x1DD;
inline constexpr std::uint32_t IMAGE_DOWN_ARROW = 0x1DE;
inline constexpr std::uint32_t IMAGE_FOCUS_ARROW = 0x1DF;
inline constexpr std::uint32_t IMAGE_SOFTKEY_ICONS = 0x1E5;
inline constexpr std::uint32_t IMAGE_OVERLAY_TILE = 0x1EF;

// Sprite groups and their animations.
inline constexpr std::uint8_t GROUP_PANEL = 4;
inline constexpr std::uint16_t PANEL_ANIMATION = 2;
inline constexpr std::uint8_t GROUP_TITLE = 23;
inline constexpr std::uint16_t TITLE_ANIMATION = 1;

// The title images by place: the first at y 34, the second at y 2, the third at y 83.
inline constexpr std::size_t TITLE_FIRST = 0;
inline constexpr std::size_t TITLE_SECOND = 1;
inline constexpr std::size_t TITLE_THIRD = 2;

// The sound lists' entries: on and off share the first row; the third is the options' erase entry.
inline constexpr std::int32_t SOUND_ENTRY_ON = 0;
inline constexpr std::int32_t SOUND_ENTRY_OFF = 1;
inline constexpr std::int32_t SOUND_ENTRY_ERASE = 2;

// Pixels between list rows: their pitch is the line height and this.
inline constexpr std::int32_t PROMPT_ROW_GAP = 5;

// Fonts.
inline constexpr std::int32_t PROMPT_FONT = 0;
inline constexpr std::int32_t CARD_FONT = 1;

// Sounds.
inline constexpr std::uint32_t SOUND_MENU_MUSIC = 0x9000212;

// Texts.
inline constexpr std::uint32_t TEXT_CONTROLS_TEMPLATE = promptText(0x149);
inline constexpr std::uint32_t TEXT_MOVE = promptText(0x370);
inline constexpr std::uint32_t TEXT_ROLL = promptText(0x371);
inline constexpr std::uint32_t TEXT_SOUND_NOTICE = promptText(0x37B);
inline constexpr std::uint32_t TEXT_ERASE_QUESTION = promptText(0x37F);
inline constexpr std::uint32_t TEXT_SPIN = promptText(0x393);
inline constexpr std::uint32_t TEXT_QUIT_QUESTION = promptText(0x3A1);
inline constexpr std::uint32_t TEXT_ERASED = promptText(0x3A6);
inline constexpr std::uint32_t TEXT_SOUND_QUESTION = promptText(0x3C0);
inline constexpr std::uint32_t TEXT_ACTION = promptText(0x3C7);
inline constexpr std::uint32_t TEXT_ABOUT_LINE_5 = promptText(0x3C8);
inline constexpr std::uint32_t TEXT_PRESS_KEY = promptText(0x3C9);
inline constexpr std::uint32_t TEXT_RESTART_QUESTION = promptText(0x3D3);
inline constexpr std::uint32_t TEXT_ABOUT_NAME = promptText(0x3DB);
inline constexpr std::uint32_t TEXT_CARD = promptText(0x3E0);
inline constexpr std::uint32_t TEXT_ABOUT_LINE_2 = promptText(0x3E4);
inline constexpr std::uint32_t TEXT_ABOUT_LINE_3 = promptText(0x3E6);
inline constexpr std::uint32_t TEXT_LEAVE_QUESTION = promptText(0x3EA);
inline constexpr std::uint32_t TEXT_ABOUT_LINE_4 = promptText(0x3ED);
inline constexpr std::uint32_t TEXT_FLY = promptText(0x3FA);
inline constexpr std::uint32_t TEXT_ABOUT_TEMPLATE = promptText(0x3FB);
inline constexpr std::uint32_t TEXT_ROTATE = promptText(0x403);
inline constexpr std::uint32_t TEXT_AMMO = promptText(0x40A);
inline constexpr std::uint32_t TEXT_STORAGE_WARNING = promptText(0x40B);
inline constexpr std::uint32_t TEXT_PAUSE = promptText(0x40D);

// The heading drawn above a type's list; 0 = none.
constexpr std::uint32_t headingOf(std::int32_t type) {
    switch (type) {
        case PROMPT_QUIT_QUESTION:
            return TEXT_QUIT_QUESTION;
        case PROMPT_ERASE_QUESTION:
            return TEXT_ERASE_QUESTION;
        case PROMPT_RESTART_QUESTION:
            return TEXT_RESTART_QUESTION;
        case PROMPT_LEAVE_QUESTION:
            return TEXT_LEAVE_QUESTION;
        case PROMPT_SOUND_QUESTION:
            return TEXT_SOUND_QUESTION;
        default:
            return 0;
    }
}
