// The records the blitters take, one per kind, and the keys they are registered and found under.
// A blitter is specialised for one source format, one destination format and one combination of
// colour key, alpha test and blend, so no mode is tested per pixel.
#pragma once

#include <cstdint>

#include "graphics/pixels/pixel_format.h"

class InputStream;

enum BlitKind : std::uint32_t {
    BLIT_COPY = 0,
    BLIT_LINE = 1,
    BLIT_CONVERT = 2,
    BLIT_FILL = 3,
};
inline constexpr std::uint32_t BLIT_KIND_COUNT = 4;

enum BlitKeyMode : std::uint32_t {
    BLIT_KEY_NONE = 0,
    BLIT_KEY_EITHER = 1,  // in entries only: matches requests with no key or with this mode
    BLIT_KEY_COLOR = 2,   // source pixels equal to the colour key are skipped
};

// The render context's blend functions; a blitter key carries the function + 1, 0 for no blend.
enum class BlendFunc : std::uint32_t {
    ConstAlphaInvConstAlphaAdd = 0,
    ConstAlphaOneAdd = 1,
    SrcAlphaInvSrcAlphaAdd = 2,
    SrcAlphaOneAdd = 3,
    OneOneAdd = 4,
};

inline constexpr std::uint32_t BLEND_OFF = 0;
constexpr std::uint32_t blendKeyFor(BlendFunc func) {
    return static_cast<std::uint32_t>(func) + 1;
}

// Colour-keyed pixels decode to magenta; the keyed blitters skip it in these forms.
inline constexpr std::uint32_t COLOR_KEY = 0xffff00ff;
inline constexpr std::uint16_t COLOR_KEY_R5G6B5 = 0xf81f;
inline constexpr std::uint32_t COLOR_KEY_RGB = COLOR_KEY & 0x00ffffff;

// 16.16 scale of 1.0.
inline constexpr std::int32_t BLIT_SCALE_ONE = 0x10000;

// The fields are ordered by size, so that the record has no holes: a draw sets one up per blit.
struct BlitCopyArgs {
    const std::uint8_t* src = nullptr;  // the first source pixel of the rectangle
    const std::uint32_t* palette = nullptr;
    std::uint8_t* dst = nullptr;
    std::int32_t width = 0;  // in source pixels, at least 1 (callers clip first)
    std::int32_t height = 0;
    std::int32_t scaleX = BLIT_SCALE_ONE;
    std::int32_t scaleY = BLIT_SCALE_ONE;
    std::int16_t srcPitch = 0;
    std::int16_t dstPitch = 0;
    bool mirrorX = false;
    bool mirrorY = false;
    std::uint8_t constAlpha = 0;  // 0-255
};

struct BlitLineArgs {
    std::int16_t pitch = 0;
    std::uint8_t* start = nullptr;  // the start pixel
    PixelFormat colorFormat = pf::unknown;
    const void* color = nullptr;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

struct BlitFillArgs {
    std::int16_t pitch = 0;
    std::uint8_t* pixels = nullptr;  // the top-left pixel
    PixelFormat colorFormat = pf::unknown;
    const void* color = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What a row converter reads and where it writes: rows of source pixels from a stream, each
// written into the destination with the colour key, transposition and mirroring applied.
struct BlitConvertArgs {
    InputStream* stream = nullptr;           // at the first source row
    std::int32_t rowSkip = 0;                // padding bytes after each source row
    const std::uint32_t* palette = nullptr;  // all 256 entries, for palette sources
    std::int16_t dstPitch = 0;               // negative for a bottom-up destination
    std::uint8_t* dst = nullptr;
    std::int32_t width = 0;  // of the source image
    std::int32_t height = 0;
    std::uint32_t colorKey = 0;  // its low three bytes are compared
    bool keyEnabled = false;
    bool transpose = false;
    bool mirrorH = false;
    bool mirrorV = false;
};

// Every routine takes a pointer to the record of its kind.
using BlitRoutine = void (*)(const void* args);
