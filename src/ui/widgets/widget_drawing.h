// The drawing steps the widgets share, each counted on the painting screen's layer first.
#pragma once

#include <cstdint>

#include "core/base/containers.h"

class Surface;
class Widget;

// A rectangle from whole pixels.
inline Rect16 rectOf(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(w),
            static_cast<std::int16_t>(h)};
}

// Whether a fill in the packed colour overwrites what is under it. Widgets never paint with
// blending forced on (the paint bracket sets the blend state from each draw's source), so a colour
// of full alpha is written as it is.
inline constexpr int ARGB_ALPHA_SHIFT = 24;
inline constexpr std::uint32_t ARGB_ALPHA_FULL = 0xff;
constexpr bool isOpaque(std::uint32_t argb) {
    return argb >> ARGB_ALPHA_SHIFT == ARGB_ALPHA_FULL;
}

// The widget's own rectangle, (0, 0) to its size, filled with the colour.
void fillOwnRect(const Widget& widget, std::uint32_t argb);
// A rectangle of the widget filled with the colour.
void fillArea(const Rect16& rect, std::uint32_t argb);
// The whole surface, unflipped, with its top-left at (x, y).
void drawSurfaceAt(Surface* surface, std::int32_t x, std::int32_t y);
// The surface's size; 0 x 0 without one.
void surfaceSize(const Surface* surface, std::int32_t& width, std::int32_t& height);
// The graphics service's current surface's size; 0 x 0 without one.
void screenSize(std::int32_t& width, std::int32_t& height);
