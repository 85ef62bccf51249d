// Image: a handle on an image resource that knows its size and draws any region of it, anchored,
// mirrored or turned by a quarter, through a Painter. Pages, widgets and the game world hold one
// per picture they show.
#pragma once

#include <cstdint>

#include "core/base/containers.h"

class Painter;
class Surface;

// How an image is mirrored and turned when drawn; tile cells store the same numbers.
enum ImageTransform : std::int32_t {
    TRANSFORM_DEFAULT = -1,  // the image's own default
    TRANSFORM_NONE = 0,
    TRANSFORM_MIRROR_ROT180 = 1,
    TRANSFORM_MIRROR = 2,
    TRANSFORM_ROT180 = 3,
    TRANSFORM_MIRROR_ROT270 = 4,
    TRANSFORM_ROT90 = 5,
    TRANSFORM_ROT270 = 6,
    TRANSFORM_MIRROR_ROT90 = 7,
};

// Which point of the image (x, y) names; without flags its top-left corner.
inline constexpr std::uint32_t ANCHOR_HCENTER = 0x1;
inline constexpr std::uint32_t ANCHOR_VCENTER = 0x2;
inline constexpr std::uint32_t ANCHOR_RIGHT = 0x8;
inline constexpr std::uint32_t ANCHOR_BOTTOM = 0x20;

class Image {
public:
    Image() = default;
    // Lets go of the resource.
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Acquires the image resource; an id that is not found leaves the image empty (0 x 0), and
    // drawing it draws nothing. A handle loaded before lets go of its old resource first.
    void load(std::uint32_t resourceId, std::int32_t defaultTransform);
    // Lets go of the resource; the handle is empty afterwards.
    void release();

    std::int32_t getWidth() const { return m_width; }
    std::int32_t getHeight() const { return m_height; }
    Surface* surface() const { return m_surface; }

    // The region (x, y, w, h) of the image as drawn with the transform, with the whole drawn
    // image's corner at (dx, dy).
    void drawRegion(const Painter& painter, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    std::int32_t transform, std::int32_t dx, std::int32_t dy);
    // The region (x, y, w, h) of the stored image, transformed, placed by the anchor at (dx, dy).
    void drawRegionAnchored(const Painter& painter, std::int32_t x, std::int32_t y, std::int32_t w,
                            std::int32_t h, std::int32_t transform, std::int32_t dx, std::int32_t dy,
                            std::uint32_t anchor);
    // The whole image with its drawn top-left corner at (dx, dy); unturned, only the part inside
    // the clip goes to the render context.
    void drawTransformed(const Painter& painter, std::int32_t dx, std::int32_t dy, std::int32_t transform);
    void drawTransformedAnchored(const Painter& painter, std::int32_t dx, std::int32_t dy,
                                 std::uint32_t anchor, std::int32_t transform);
    void drawAnchored(const Painter& painter, std::int32_t dx, std::int32_t dy, std::uint32_t anchor);

private:
    std::int32_t resolved(std::int32_t transform) const;
    // The region cut to the painter's clip, the clip moved to the image's corner at (dx, dy).
    Rect16 visibleRegion(const Painter& painter, std::int32_t dx, std::int32_t dy) const;
    void drawSource(const Painter& painter, std::int32_t transform, std::int32_t x, std::int32_t y);

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_defaultTransform = TRANSFORM_NONE;
    std::uint32_t m_resourceId = 0;
    Surface* m_surface = nullptr;  // the resource's payload
    // The rectangle every draw hands to the render context.
    Rect16 m_sourceRect;
    // Added to every region's position; nothing moves them from 0.
    std::int32_t m_sourceOffsetX = 0;
    std::int32_t m_sourceOffsetY = 0;
};
