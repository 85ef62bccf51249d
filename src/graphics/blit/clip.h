// Clipping of copy rectangles and lines against a clip box, and the Bresenham set-up of a line.
// The blitters do no clipping of their own; these routines prepare what they are handed.
#pragma once

#include <cstdint>

// What was cut, and whether anything is left.
inline constexpr std::uint32_t CLIP_LEFT = 0x1;
inline constexpr std::uint32_t CLIP_RIGHT = 0x2;
inline constexpr std::uint32_t CLIP_TOP = 0x4;
inline constexpr std::uint32_t CLIP_BOTTOM = 0x8;
inline constexpr std::uint32_t CLIP_VISIBLE = 0x20;
inline constexpr std::uint32_t CLIP_REJECTED = 0x40;
// Lines only: the start point (not the end) lay beyond that edge.
inline constexpr std::uint32_t CLIP_START_LEFT = 0x1000000;
inline constexpr std::uint32_t CLIP_START_RIGHT = 0x2000000;
inline constexpr std::uint32_t CLIP_START_TOP = 0x4000000;
inline constexpr std::uint32_t CLIP_START_BOTTOM = 0x8000000;

// Whether a copy to (dstX, dstY) lies wholly inside the clip box, where clipBlitRects would change
// nothing and report it visible. Nearly every draw does, so callers test this first, inline.
inline bool isInsideClip(std::int32_t dstX, std::int32_t dstY, std::int32_t width, std::int32_t height,
                         std::int32_t clipX, std::int32_t clipY, std::int32_t clipW, std::int32_t clipH) {
    return dstX >= clipX && dstY >= clipY && std::int64_t{dstX} + width <= std::int64_t{clipX} + clipW &&
           std::int64_t{dstY} + height <= std::int64_t{clipY} + clipH;
}

// Cuts a copy of width x height source pixels from (srcX, srcY) to (dstX, dstY) down to the clip
// box, moving the source corner so that a mirrored copy still shows the same part of the image.
std::uint32_t clipBlitRects(std::int32_t* dstX, std::int32_t* dstY, std::int32_t clipX, std::int32_t clipY,
                            std::int32_t clipW, std::int32_t clipH, std::int16_t* srcX, std::int16_t* srcY,
                            std::int16_t* width, std::int16_t* height, bool mirrorX, bool mirrorY);

// Cuts the line from (x, y) by (dx, dy) to the clip box; the end point is exclusive.
std::uint32_t clipLineToRect(std::int32_t* x, std::int32_t* y, std::int32_t clipX, std::int32_t clipY,
                             std::int32_t clipW, std::int32_t clipH, std::int16_t* dx, std::int16_t* dy);

// One axis of a line, from its signed delta.
struct BresenhamAxis {
    std::int32_t steps = 0;      // |d| - 1 with the sign of d; 0 for d = 0
    std::int32_t sign = 0;       // +1, -1 or 0
    std::int32_t magnitude = 0;  // |d|
    std::int32_t twice = 0;      // 2 |d|
};

BresenhamAxis bresenhamSetup(std::int32_t delta);
