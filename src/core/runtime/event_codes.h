// The engine's 32-bit event codes and the game key numbers that key events carry. One table for
// the whole program, so that the host, the engine and the pages agree on every number.
#pragma once

#include <cstdint>

// Events the host queues and GameApp dispatches once per tick. A key event carries the game key in
// its first parameter; a pointer event the button (or button mask) and the packed point.
inline constexpr std::uint32_t EVENT_START = 0x67542658;
inline constexpr std::uint32_t EVENT_EXIT = 0x36754280;
inline constexpr std::uint32_t EVENT_PAUSE = 0x54246de3;
inline constexpr std::uint32_t EVENT_RESUME = 0x75424363;
inline constexpr std::uint32_t EVENT_REDRAW = 0x24314258;
inline constexpr std::uint32_t EVENT_DISPLAY_CHANGED = 0x747ab255;
inline constexpr std::uint32_t EVENT_SCREEN_RESIZED = 0x32b482c3;
inline constexpr std::uint32_t EVENT_KEY_DOWN = 0xc7424be6;
inline constexpr std::uint32_t EVENT_KEY_UP = 0x43a39818;
inline constexpr std::uint32_t EVENT_POINTER_MOVE = 0x8251b8de;
inline constexpr std::uint32_t EVENT_POINTER_DOWN = 0x8918794c;
inline constexpr std::uint32_t EVENT_POINTER_UP = 0x52a91971;
inline constexpr std::uint32_t EVENT_POINTER_DOUBLE_CLICK = 0x7b8428cd;
inline constexpr std::uint32_t EVENT_EXTERNAL = 0x695fb416;

// Interruptions, the clamshell and the stylus. The desktop host never queues these, but GameApp,
// the flows, the key bindings and the widgets all answer them.
inline constexpr std::uint32_t EVENT_INTERRUPT_BEGIN = 0x8408f369;
inline constexpr std::uint32_t EVENT_INTERRUPT_END = 0x6740942f;
inline constexpr std::uint32_t EVENT_CLAMSHELL_CLOSED = 0x5152a73b;
inline constexpr std::uint32_t EVENT_CLAMSHELL_OPENED = 0x518e1a3b;
inline constexpr std::uint32_t EVENT_STYLUS_DOWN = 0x35c43e56;
inline constexpr std::uint32_t EVENT_STYLUS_MOVE = 0x35cb8f1c;
inline constexpr std::uint32_t EVENT_STYLUS_UP = 0x35c38d1c;
inline constexpr std::uint32_t EVENT_STYLUS_OTHER = 0x5707b968;

// Posted by the root widget of a page when a control reports select, back or its third kind.
inline constexpr std::uint32_t EVENT_UI_SELECT = 0x07b18a47;
inline constexpr std::uint32_t EVENT_UI_BACK = 0x21204844;
inline constexpr std::uint32_t EVENT_UI_AUX = 0x3ed25c89;

// Actions the key bindings post: (game key, tick count in ms) are their two parameters.
inline constexpr std::uint32_t ACTION_MENU_UP = 0x3f972120;
inline constexpr std::uint32_t ACTION_MENU_DOWN = 0x972028c1;
inline constexpr std::uint32_t ACTION_MENU_LEFT = 0x9720a3cb;
inline constexpr std::uint32_t ACTION_MENU_RIGHT = 0x7214ff0d;
inline constexpr std::uint32_t ACTION_SELECT = 0x2074d009;
inline constexpr std::uint32_t ACTION_BACK = 0x97204784;
inline constexpr std::uint32_t ACTION_SOFTKEY_LEFT = 0x5f61a84a;
inline constexpr std::uint32_t ACTION_SOFTKEY_RIGHT = 0xd45f52de;
inline constexpr std::uint32_t ACTION_POUND = 0x9720e687;
inline constexpr std::uint32_t ACTION_STAR = 0x172fd542;
inline constexpr std::uint32_t ACTION_HOLD_UP = 0x20174fb7;
inline constexpr std::uint32_t ACTION_HOLD_DOWN = 0x172ebf3e;
inline constexpr std::uint32_t ACTION_HOLD_LEFT = 0x172e3434;
inline constexpr std::uint32_t ACTION_HOLD_RIGHT = 0x71fd83f5;
inline constexpr std::uint32_t ACTION_PRESS_UP = 0x0173fb22;
inline constexpr std::uint32_t ACTION_PRESS_DOWN = 0x71ebf3b1;
inline constexpr std::uint32_t ACTION_PRESS_LEFT = 0x71e34311;
inline constexpr std::uint32_t ACTION_PRESS_RIGHT = 0x0fd83f07;
inline constexpr std::uint32_t ACTION_FIRE = 0x172e9965;
inline constexpr std::uint32_t ACTION_KEY0 = 0x72017599;
inline constexpr std::uint32_t ACTION_KEY1 = 0x72017598;
inline constexpr std::uint32_t ACTION_KEY3 = 0x7201759a;
inline constexpr std::uint32_t ACTION_KEY7 = 0x7201759e;
inline constexpr std::uint32_t ACTION_KEY9 = 0x72017590;

// Game keys: the host's numbers for the handset's keys. A key without a name here travels as its
// own character code (letters, punctuation), so these values must not move.
inline constexpr std::int32_t GAME_KEY_POWER = 1;
inline constexpr std::int32_t GAME_KEY_TALK = 2;
inline constexpr std::int32_t GAME_KEY_END = 3;
inline constexpr std::int32_t GAME_KEY_UP = 4;
inline constexpr std::int32_t GAME_KEY_DOWN = 5;
inline constexpr std::int32_t GAME_KEY_LEFT = 6;
inline constexpr std::int32_t GAME_KEY_RIGHT = 7;
inline constexpr std::int32_t GAME_KEY_SELECT = 11;
inline constexpr std::int32_t GAME_KEY_BACK = 12;
inline constexpr std::int32_t GAME_KEY_SOFTKEY_LEFT = 15;
inline constexpr std::int32_t GAME_KEY_SOFTKEY_RIGHT = 16;
inline constexpr std::int32_t GAME_KEY_VOLUME_UP = 17;
inline constexpr std::int32_t GAME_KEY_VOLUME_DOWN = 18;
inline constexpr std::int32_t GAME_KEY_POUND = 35;
inline constexpr std::int32_t GAME_KEY_STAR = 42;
inline constexpr std::int32_t GAME_KEY_0 = 48;
inline constexpr std::int32_t GAME_KEY_1 = 49;
inline constexpr std::int32_t GAME_KEY_2 = 50;
inline constexpr std::int32_t GAME_KEY_3 = 51;
inline constexpr std::int32_t GAME_KEY_4 = 52;
inline constexpr std::int32_t GAME_KEY_5 = 53;
inline constexpr std::int32_t GAME_KEY_6 = 54;
inline constexpr std::int32_t GAME_KEY_7 = 55;
inline constexpr std::int32_t GAME_KEY_8 = 56;
inline constexpr std::int32_t GAME_KEY_9 = 57;
