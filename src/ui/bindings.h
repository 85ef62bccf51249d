// The program's three key-binding tables (menu keys, soft keys, game keys), installed into the frame
// clock's binding groups as pages come and go, and the per-frame input bits into which the game
// world and the prompt screen fold the actions those bindings post.
#pragma once

#include <cstdint>
#include <span>

// Input bits: what the player asked for since the last update. Bits not named here are never set.
inline constexpr std::uint32_t INPUT_BIT_UP = 0x1;
inline constexpr std::uint32_t INPUT_BIT_DOWN = 0x2;
inline constexpr std::uint32_t INPUT_BIT_LEFT = 0x4;
inline constexpr std::uint32_t INPUT_BIT_RIGHT = 0x8;
inline constexpr std::uint32_t INPUT_BIT_UP_PRESSED = 0x10;
inline constexpr std::uint32_t INPUT_BIT_DOWN_PRESSED = 0x20;
inline constexpr std::uint32_t INPUT_BIT_LEFT_PRESSED = 0x40;
inline constexpr std::uint32_t INPUT_BIT_RIGHT_PRESSED = 0x80;
inline constexpr std::uint32_t INPUT_BIT_FIRE = 0x100;
// Confirm: the select key, or the left soft key while its label shows.
inline constexpr std::uint32_t INPUT_BIT_ACTION = 0x200;
// The select key itself.
inline constexpr std::uint32_t INPUT_BIT_SELECT = 0x400;
inline constexpr std::uint32_t INPUT_BIT_SOFTKEY_RIGHT = 0x800;
inline constexpr std::uint32_t INPUT_BIT_KEY1 = 0x1000;
inline constexpr std::uint32_t INPUT_BIT_KEY3 = 0x4000;
inline constexpr std::uint32_t INPUT_BIT_KEY7 = 0x40000;
inline constexpr std::uint32_t INPUT_BIT_KEY9 = 0x100000;
inline constexpr std::uint32_t INPUT_BIT_KEY0 = 0x200000;
inline constexpr std::uint32_t INPUT_BIT_BACK = 0x400000;
inline constexpr std::uint32_t INPUT_BIT_STAR = 0x800000;
inline constexpr std::uint32_t INPUT_BIT_POUND = 0x1000000;

// Menu keys (directions repeat every 500 ms while held; pound and star only with cheats on),
// bound while a dialog page, the PromptScreen or the SplashPage is on top.
void bindMenuKeys();
// Removes every menu-group binding of the menu table's actions, whatever its key.
void unbindMenuKeys();
// The two soft keys, swapped when "device.conf" asks for it.
void bindSoftkeys();
void unbindSoftkeys();
// The game table, in the game group, bound while the GamePage is on top.
void bindGameKeys();
void unbindGameKeys();

// When a row of a fold table applies: always, or only while the page shows that soft-key label.
enum class FoldCondition : std::uint8_t { Always, LeftLabel, RightLabel };

// One action and the input bits it sets.
struct ActionFold {
    std::uint32_t action;
    std::uint32_t bits;
    FoldCondition condition;
};

// The game world's rules: every action of the game table and the soft keys.
std::span<const ActionFold> gameActionFolds();
// The prompt screen's rules for its menu actions; prompt types with rules of their own look at
// the action before these.
std::span<const ActionFold> menuActionFolds();

// The bits the action sets under the table, with the soft-key labels that show.
std::uint32_t foldAction(std::span<const ActionFold> table, std::uint32_t action, bool leftLabel,
                         bool rightLabel);
