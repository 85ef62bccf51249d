// Coloured shapes, frames and tiled surfaces in whole pixels, drawn through the render context.
#pragma once

#include <cstdint>

#include "core/base/containers.h"

class Surface;

// Sides drawRectFrame leaves out.
inline constexpr std::uint32_t FRAME_OMIT_TOP = 0x1;
inline constexpr std::uint32_t FRAME_OMIT_BOTTOM = 0x2;
inline constexpr std::uint32_t FRAME_OMIT_LEFT = 0x4;
inline constexpr std::uint32_t FRAME_OMIT_RIGHT = 0x8;

// The primitive (PRIM_LINES or PRIM_RECTS) through the two points, in the colour 0xAARRGGBB. The
// colour key never hides a shape, and a nearly opaque colour is drawn whole (no alpha test).
void drawShape(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t argb,
               std::uint32_t primitive);

// Bars `thickness` wide along the inside of the rectangle, but for the sides in omitMask.
void drawRectFrame(const Rect16& rect, std::uint32_t argb, std::int32_t thickness, std::uint32_t omitMask);

// The surface repeated from (x0, y0) to (x1, y1) and cut at the right and bottom edges. False, and
// nothing drawn, without a surface or for one without a size.
bool tileImage(Surface* surface, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
