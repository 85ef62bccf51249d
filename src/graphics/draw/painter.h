// The Painter: what screens and the game world draw rectangles, frames and surfaces with, in whole
// pixels of the current surface, through the render context.
#pragma once

#include <cstdint>

#include "core/base/containers.h"

class Surface;

// Whole pixels as 16.16, wrapping as the matrix arithmetic does.
constexpr std::int32_t pixelsToFixed(std::int32_t pixels) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(pixels) << 16);
}

class Painter {
public:
    // 0xAARRGGBB.
    void setColor(std::uint32_t argb) { m_color = argb; }
    std::uint32_t color() const { return m_color; }

    // The outline of the rectangle from (x, y) to (x + w, y + h), both corners drawn.
    void drawRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;
    void fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;

    // The render context's clip rectangle.
    void setClipRect(const Rect16& rect) const;
    void setClip(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) const;
    void getClip(Rect16& out) const;

    // The source rectangle of the surface with its top-left at (x, y). The matrix is first reset
    // to the identity, so these draw in the surface's own pixels whatever the caller had set.
    void drawImageRegion(Surface* surface, std::int32_t x, std::int32_t y, const Rect16& source,
                         std::uint32_t flip) const;
    // The same, turned about (x, y) by the angle in degrees.
    void drawImageRegionRotated(Surface* surface, std::int32_t x, std::int32_t y, std::int32_t angle,
                                const Rect16& source, std::uint32_t flip) const;

private:
    std::uint32_t m_color = 0;
};
