// Colour codecs: one pixel of any format to the 16-bit-per-channel argb_fixed record and back
// into the three formats the display and the drawing code write. They run once per colour change
// or clear; per-pixel work lives in the blitters and converters.
#pragma once

#include <cstdint>

#include "graphics/pixels/pixel_format.h"

// The argb_fixed colour record: four words, each 0..0xFFFF when it comes from a decoder. Words
// from elsewhere may lie outside; the encoders clamp them.
struct ArgbFixed {
    std::int32_t a = 0;
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;

    bool operator==(const ArgbFixed&) const = default;
};

inline constexpr std::int32_t ARGB_FIXED_MAX = 0xffff;

// Reads one pixel of the given format at pixel and writes it to out. A format without a decoder
// (palettes, b8g8r8, b8g8r8a8, r8g8b8a8, the value formats) leaves out unchanged.
void decodePixel(ArgbFixed* out, PixelFormat format, const void* pixel);

// Read one pixel of the given format and return it in the named format; 0 for a source format
// the encoder does not take.
std::uint16_t encodeR5G6B5(PixelFormat format, const void* pixel);
std::uint32_t encodeX8R8G8B8(PixelFormat format, const void* pixel);
std::uint32_t encodeA8R8G8B8(PixelFormat format, const void* pixel);

// The colour conversion of the line and fill blitters and the software clear. Writes the
// destination value (2, 4 or 16 bytes) to out; false, with nothing written, for a destination
// other than r5g6b5, x8r8g8b8, a8r8g8b8 and argb_fixed. A DEPTH_VALUE_FORMAT source is a plain
// 32-bit value passed through.
bool convertColor(PixelFormat srcFormat, const void* src, PixelFormat dstFormat, void* out);
