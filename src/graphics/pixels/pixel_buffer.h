// The pixel buffer as the blitters and row converters see it: a format, a size and rows of
// pixels a pitch apart. Surfaces own up to three of them (colour, depth, stencil).
#pragma once

#include <cstdint>

#include "graphics/pixels/pixel_format.h"

inline constexpr std::uint16_t PIXELBUFFER_OWNS_PIXELS = 0x1;  // allocated here, freed on release
inline constexpr std::uint16_t PIXELBUFFER_EXTERNAL = 0x2;     // the pixels belong to the caller
inline constexpr std::uint16_t PIXELBUFFER_POW2 = 0x4;         // size rounded up to powers of two
inline constexpr std::uint16_t PIXELBUFFER_MIPMAPPED = 0x8;

struct PixelBuffer {
    PixelFormat format = pf::unknown;  // unknown while empty
    std::uint16_t flags = 0;
    std::int16_t pitch = 0;  // bytes from one row to the next; negative for a bottom-up buffer
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // The first row to be displayed; for a negative pitch the last row in memory.
    std::uint8_t* pixels = nullptr;
};
