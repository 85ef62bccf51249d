// The bit layout of a 32-bit resource id: which parts the archive and its banks look at, and
// which the resource manager decodes.
//
//   bit 31      named id (never in the archive)
//   bit 30      run-time id, with bit 31 clear (never in the archive)
//   bit 29      banked: the item lives in a bank
//   bits 24-28  class
//   bits 16-23  subclass: for banked ids the bank, RES_SUBCLASS_CURRENT_LANGUAGE for texts
//   bits 0-14   index: archive entries and bank items match on these bits only
#pragma once

#include <cstdint>

inline constexpr std::uint32_t RES_ID_BANKED = 0x20000000;
inline constexpr std::uint32_t RES_ID_CLASS_SHIFT = 24;
inline constexpr std::uint32_t RES_ID_CLASS_MASK = 0x1F;
inline constexpr std::uint32_t RES_ID_SUBCLASS_SHIFT = 16;
inline constexpr std::uint32_t RES_ID_SUBCLASS_MASK = 0xFF;
inline constexpr std::uint32_t RES_ID_INDEX_MASK = 0x7FFF;
inline constexpr std::uint32_t RES_SUBCLASS_CURRENT_LANGUAGE = 0xFF;

// The archive index: aliases, languages with their text banks, and the other banks.
inline constexpr std::uint32_t RES_INDEX_TABLE = 878;

constexpr bool isBankedId(std::uint32_t id) {
    return (id & RES_ID_BANKED) != 0;
}
constexpr std::uint32_t resIdClass(std::uint32_t id) {
    return (id >> RES_ID_CLASS_SHIFT) & RES_ID_CLASS_MASK;
}
constexpr std::uint32_t resIdSubclass(std::uint32_t id) {
    return (id >> RES_ID_SUBCLASS_SHIFT) & RES_ID_SUBCLASS_MASK;
}
constexpr std::uint32_t resIdIndex(std::uint32_t id) {
    return id & RES_ID_INDEX_MASK;
}
