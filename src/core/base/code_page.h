// The system code page as the engine meets it: the handset's multibyte conversions and its
// per-character lower case. The engine relies only on ASCII passing unchanged, so the code page
// here is Latin-1: a byte is the unit of the same value, and a unit outside it narrows to '?'.
#pragma once

#include <cstdint>

namespace codepage {

inline constexpr char16_t kLatin1Last = 0xFF;
inline constexpr std::uint8_t kUnmappable = '?';

inline char16_t toWide(std::uint8_t byte) {
    return byte;
}

inline std::uint8_t toNarrow(char16_t unit) {
    return unit <= kLatin1Last ? static_cast<std::uint8_t>(unit) : kUnmappable;
}

// ASCII and Latin-1 capitals (U+00C0 to U+00DE, except the multiplication sign U+00D7) lose their
// case; every other unit stays.
inline char16_t toLower(char16_t unit) {
    constexpr char16_t kCaseOffset = 'a' - 'A';
    constexpr char16_t kLatin1CapitalFirst = 0xC0;
    constexpr char16_t kLatin1CapitalLast = 0xDE;
    constexpr char16_t kMultiplicationSign = 0xD7;
    if (unit >= 'A' && unit <= 'Z') return unit + kCaseOffset;
    if (unit >= kLatin1CapitalFirst && unit <= kLatin1CapitalLast && unit != kMultiplicationSign)
        return unit + kCaseOffset;
    return unit;
}

}  // namespace codepage
