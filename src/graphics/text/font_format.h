// The stored layout of a bitmap font's metrics resource, shared by the reader and the packer's
// writer. All fields are little-endian except the byte length of a code string.
//
//   0   u8   encoding: FONT_ENCODING_UTF8_CODES, or any other value for records with codes
//   1   4 bytes, not read
//   5   s8   line gap (added to the height for the line height)
//   6   s8   spacing (added after every character's advance)
//   7   s8   glyph height in pixels
//   8   s16  glyph count
//   10  s16  advance-only count
//   12  glyph part, then advance-only part (only for positive counts):
//       with UTF-8 codes: a code string (big-endian u16 byte length, that many bytes of UTF-8;
//       the n-th unit is the code of the n-th record), then the records without codes;
//       otherwise each record starts with its s16 code.
//       glyph record: s16 sheet x, s16 sheet y, s8 width, s8 height, s8 x offset, s8 y offset,
//                     s8 advance, s8 reserved
//       advance-only record: s8 reserved, s8 advance
// Glyph records are sorted by code, ascending as unsigned 16-bit values.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t FONT_HEADER_SIZE = 12;
inline constexpr std::uint32_t FONT_HEADER_UNREAD_BYTES = 4;
inline constexpr std::uint8_t FONT_ENCODING_UTF8_CODES = 2;

// Record sizes, without and with their own code.
inline constexpr std::uint32_t FONT_CODE_SIZE = 2;
inline constexpr std::uint32_t FONT_GLYPH_RECORD_SIZE = 10;
inline constexpr std::uint32_t FONT_ADVANCE_RECORD_SIZE = 2;
