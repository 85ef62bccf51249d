// The engine's own printf engines, in an 8-bit and a UTF-16 form with the same directives, and the
// numbered placeholders (%0s, %1s, ...) that localised texts carry.
//
// Directives: %[flags][width][.precision][h|l|L]conversion, with the flags - + space # 0, a width
// and precision of digits or '*', and the conversions s U c d i u o x X p n %. Every integer
// argument is 32 bits (int or unsigned int) whatever the length letter; %p takes a pointer, %n an
// std::int32_t*, %s and %U a string of the engine's own width. Two things differ from the C
// library on purpose: a zero value always prints its digit ("%.0d" of 0 is "0"), and '#' always
// adds its prefix ("%#x" of 0 is "0x0", "%#o" of 0 is "00").
//
// The engines write into the caller's buffer and stop at its end: the output is always
// terminated, and the result counts the characters stored before the terminator.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <span>

class String;

// Conversion flags.
inline constexpr std::uint32_t FMT_ZEROPAD = 0x01;  // '0'
inline constexpr std::uint32_t FMT_SIGN = 0x02;     // signed conversion
inline constexpr std::uint32_t FMT_PLUS = 0x04;     // '+'
inline constexpr std::uint32_t FMT_SPACE = 0x08;    // ' '
inline constexpr std::uint32_t FMT_LEFT = 0x10;     // '-'
inline constexpr std::uint32_t FMT_SPECIAL = 0x20;  // '#'
inline constexpr std::uint32_t FMT_LARGE = 0x40;    // upper-case digits

// The 8-bit engine.
std::int32_t formatString(std::span<char> buffer, const char* format, ...);
std::int32_t vformatString(std::span<char> buffer, const char* format, std::va_list args);

// The UTF-16 engine. %c prints the argument's low 8 bits, as in the 8-bit engine.
std::int32_t formatWideString(std::span<char16_t> buffer, const char16_t* format, ...);
std::int32_t vformatWideString(std::span<char16_t> buffer, const char16_t* format, std::va_list args);

// Reads the decimal digits at the cursor (value * 10 + digit, wrapping in 32 bits) and leaves the
// cursor on the first other character; 0 when there are none.
std::int32_t parseDecimalRun(const char*& cursor);
std::int32_t parseDecimalRunWide(const char16_t*& cursor);

// Replaces the placeholders %0s .. %<count-1>s of the template by the arguments, in index order,
// then every "%%s" left by "s". A count below 1 only does the second step.
String substitutePlaceholders(String text, std::span<const String> arguments, std::int32_t count);
