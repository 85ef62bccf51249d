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

#include "core/base/object.h"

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

// Classes and subclasses with a meaning of their own to the resource manager.
inline constexpr std::uint32_t RES_CLASS_TEXT = 1;
inline constexpr std::uint32_t RES_CLASS_REMAP = 6;
// Class RES_CLASS_REMAP: an alias, whose index picks its target in the index's remap table...
inline constexpr std::uint32_t RES_SUBCLASS_ALIAS = 1;
// ...or a composite of entries named by three consecutive remap slots, which nothing can load.
inline constexpr std::uint32_t RES_SUBCLASS_COMPOSITE = 0;

// A localised text is TEXT_ID_BASE plus its text number: banked, class RES_CLASS_TEXT, from the
// bank of the current language.
inline constexpr std::uint32_t TEXT_ID_BASE = 0x21FF0000;

// Ids made at run time (a named id, or one from the id counter) are never looked up in the
// archive and are never decoded as fields.
constexpr bool isNamedId(std::uint32_t id) {
    return (id & ID_NAMED_FLAG) != 0;
}
constexpr bool isRuntimeId(std::uint32_t id) {
    return (id & ID_NAMED_FLAG) == 0 && (id & ID_RUNTIME_FLAG) != 0;
}
