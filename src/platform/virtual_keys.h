// The handset's virtual-key numbers: what its keys send in key messages, and what the key map of
// "device.conf" names. The window implementations send them and the host maps them to game keys.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uint32_t kVkBack = 0x08;
inline constexpr std::uint32_t kVkTab = 0x09;
inline constexpr std::uint32_t kVkLineFeed = 0x0A;
inline constexpr std::uint32_t kVkReturn = 0x0D;
inline constexpr std::uint32_t kVkPause = 0x13;
inline constexpr std::uint32_t kVkEscape = 0x1B;
inline constexpr std::uint32_t kVkSpace = 0x20;
inline constexpr std::uint32_t kVkLeft = 0x25;
inline constexpr std::uint32_t kVkUp = 0x26;
inline constexpr std::uint32_t kVkRight = 0x27;
inline constexpr std::uint32_t kVkDown = 0x28;
// The digits and the letters run in rows from these (the letters as capitals).
inline constexpr std::uint32_t kVkDigit0 = 0x30;
inline constexpr std::uint32_t kVkDigit9 = 0x39;
inline constexpr std::uint32_t kVkLetterA = 0x41;
inline constexpr std::uint32_t kVkNumpad0 = 0x60;
inline constexpr std::uint32_t kVkNumpad9 = 0x69;
// The function keys F1 .. F24 run in a row from here; the keypad's own keys send some of them.
inline constexpr std::uint32_t kVkF1 = 0x70;
inline constexpr std::uint32_t kVkSoftKeyLeft = kVkF1;
inline constexpr std::uint32_t kVkSoftKeyRight = 0x71;
inline constexpr std::uint32_t kVkTalk = 0x72;
inline constexpr std::uint32_t kVkEnd = 0x73;
inline constexpr std::uint32_t kVkVolumeUp = 0x75;
inline constexpr std::uint32_t kVkVolumeDown = 0x76;
inline constexpr std::uint32_t kVkStar = 0x77;
inline constexpr std::uint32_t kVkPound = 0x78;
// The last of the keys that travel as their own number when no game key claims them.
inline constexpr std::uint32_t kVkF16 = 0x7F;
inline constexpr std::uint32_t kVkPower = 0x81;

}  // namespace platform
