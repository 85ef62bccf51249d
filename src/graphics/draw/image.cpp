/*
 * Loads image resources and turns requests to draw them into source rectangles, mirror flags and
 * turns for a Painter. The handle keeps one acquired resource, named by its id, and borrows the
 * surface inside it until release. The draw calls first replace the default transform, then place
 * the image by anchor and turn, and end in drawSource, which reads the rectangle left in
 * m_sourceRect. That shared rectangle is why drawing changes the handle and why two draws on one
 * handle must not overlap.
 */
#include "graphics/draw/image.h"

#include "core/resources/resource_manager.h"
#include "core/runtime/engine.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/render_context.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_resource.h"

namespace {

constexpr std::int32_t kQuarterTurn = 90;
constexpr std::int32_t kThreeQuarterTurns = 270;

// What each transform hands to drawImage: the mirroring, and the turn in degrees.
struct TransformRow {
    std::uint32_t flip;
    std::int32_t turn;
};
// Indexed by the transform's number, so the rows must keep the order of the enum. A half turn is
// the same as mirroring both ways, which leaves only quarter turns for the rotated draw.
constexpr TransformRow kTransforms[] = {
    {FLIP_NONE, 0},                   // TRANSFORM_NONE
    {FLIP_Y, 0},                      // TRANSFORM_MIRROR_ROT180
    {FLIP_X, 0},                      // TRANSFORM_MIRROR
    {FLIP_X | FLIP_Y, 0},             // TRANSFORM_ROT180
    {FLIP_X, kThreeQuarterTurns},     // TRANSFORM_MIRROR_ROT270
    {FLIP_NONE, kQuarterTurn},        // TRANSFORM_ROT90
    {FLIP_NONE, kThreeQuarterTurns},  // TRANSFORM_ROT270
    {FLIP_X, kQuarterTurn},           // TRANSFORM_MIRROR_ROT90
};
constexpr std::int32_t kTransformCount = static_cast<std::int32_t>(std::size(kTransforms));

// Numbers outside the table draw untransformed. TRANSFORM_DEFAULT is -1 and falls in that group,
// so resolved must run first.
const TransformRow& rowOf(std::int32_t transform) {
    return kTransforms[transform >= 0 && transform < kTransformCount ? transform : TRANSFORM_NONE];
}

ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

// (x, y) moved so that the anchor's point of a w x h box lies there.
void applyAnchor(std::uint32_t anchor, std::int32_t w, std::int32_t h, std::int32_t& x, std::int32_t& y) {
    // The flags add up, and none leaves the point alone. A 10 x 4 box with RIGHT and VCENTER at
    // (100, 50) moves to (90, 48). Half of an odd size is rounded down: 5 gives 2.
    if ((anchor & ANCHOR_HCENTER) != 0) x -= w >> 1;
    if ((anchor & ANCHOR_VCENTER) != 0) y -= h >> 1;
    if ((anchor & ANCHOR_RIGHT) != 0) x -= w;
    if ((anchor & ANCHOR_BOTTOM) != 0) y -= h;
}

// Values must fit in 16 signed bits, -32768 to 32767; the casts keep only the low half of larger
// ones.
Rect16 rect16(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return Rect16{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(w),
                  static_cast<std::int16_t>(h)};
}

}  // namespace

Image::~Image() {
    release();
}

// The old resource is released before the new one is acquired, even when both ids are the same.
void Image::load(std::uint32_t resourceId, std::int32_t defaultTransform) {
    release();
    m_resourceId = resourceId;
    if (ResourceManager* manager = resourceManager()) {
        Resource* resource = nullptr;
        manager->acquireById(resourceId, resource);
        m_surface = payloadOf<ImageResource>(resource);
        if (m_surface != nullptr && !m_surface->getSize(m_width, m_height)) m_width = m_height = 0;
        // A resource of another kind is no image: it goes back at once.
        if (resource != nullptr && m_surface == nullptr) manager->release(resource);
        // A zero id marks the handle as holding nothing, so release does not give back a resource
        // it no longer has.
        if (m_surface == nullptr) m_resourceId = 0;
    }
    m_defaultTransform = defaultTransform;
}

// Does nothing more on a second call, as the id is 0 by then. The default transform is kept.
void Image::release() {
    if (m_resourceId != 0) {
        if (ResourceManager* manager = resourceManager()) manager->releaseById(m_resourceId);
    }
    m_resourceId = 0;
    m_surface = nullptr;
    m_width = m_height = 0;
    m_sourceRect = Rect16{};
    m_sourceOffsetX = m_sourceOffsetY = 0;
}

std::int32_t Image::resolved(std::int32_t transform) const {
    return transform == TRANSFORM_DEFAULT ? m_defaultTransform : transform;
}

// Callers must fill m_sourceRect first and pass a resolved transform.
void Image::drawSource(const Painter& painter, std::int32_t transform, std::int32_t x, std::int32_t y) {
    const TransformRow& row = rowOf(transform);
    if (row.turn == 0) {
        painter.drawImageRegion(m_surface, x, y, m_sourceRect, row.flip);
    } else {
        painter.drawImageRegionRotated(m_surface, x, y, row.turn, m_sourceRect, row.flip);
    }
}

// Takes the region in drawn coordinates and finds the stored pixels that appear there. With an
// image 100 wide mirrored in x, region x = 10, w = 20 reads from stored column 100 - 10 - 20 = 70
// and lands at dx + 10. A turn gets no corner shift here; drawTransformed has already added it.
void Image::drawRegion(const Painter& painter, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       std::int32_t transform, std::int32_t dx, std::int32_t dy) {
    transform = resolved(transform);
    const std::uint32_t flip = rowOf(transform).flip;
    std::int32_t sourceX = x + m_sourceOffsetX;
    std::int32_t sourceY = y + m_sourceOffsetY;
    // A mirrored image shows the region from the opposite side of the stored one.
    if ((flip & FLIP_X) != 0) sourceX = m_width - m_sourceOffsetX - x - w;
    if ((flip & FLIP_Y) != 0) sourceY = m_height - m_sourceOffsetY - y - h;
    m_sourceRect = rect16(sourceX, sourceY, w, h);
    drawSource(painter, transform, dx + x + m_sourceOffsetX, dy + y + m_sourceOffsetY);
}

// Here the region is in stored coordinates, so mirroring does not move it: x = 10, w = 20 reads
// stored columns 10 to 29 under any transform. The anchor uses the size before the turn.
void Image::drawRegionAnchored(const Painter& painter, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h, std::int32_t transform, std::int32_t dx, std::int32_t dy,
                               std::uint32_t anchor) {
    transform = resolved(transform);
    applyAnchor(anchor, w, h, dx, dy);
    // A turn swings the region about its corner: the corner moves to where the turned region
    // starts.
    const std::int32_t turn = rowOf(transform).turn;
    // For a 30 x 10 region, a turn of 270 moves the start down by 30 and a turn of 90 moves it
    // right by 10.
    if (turn == kThreeQuarterTurns) dy += w;
    if (turn == kQuarterTurn) dx += h;
    m_sourceRect = rect16(x + m_sourceOffsetX, y + m_sourceOffsetY, w, h);
    drawSource(painter, transform, dx, dy);
}

// Moves the clip into the image's coordinates and cuts the image to it. A 100 x 50 image at (-30,
// 10) under a clip of (0, 0, 240, 320) sees that clip at (30, -10), which leaves the region (30,
// 0, 70, 50).
Rect16 Image::visibleRegion(const Painter& painter, std::int32_t dx, std::int32_t dy) const {
    Rect16 region = rect16(0, 0, m_width, m_height);
    Rect16 clip;
    painter.getClip(clip);
    clip.x = static_cast<std::int16_t>(clip.x - dx);
    clip.y = static_cast<std::int16_t>(clip.y - dy);
    intersectRect(region, clip);
    return region;
}

void Image::drawTransformed(const Painter& painter, std::int32_t dx, std::int32_t dy,
                            std::int32_t transform) {
    transform = resolved(transform);
    const std::int32_t turn = rowOf(transform).turn;
    if (turn == kThreeQuarterTurns) dy += m_width;
    if (turn == kQuarterTurn) dx += m_height;
    // A turned image is drawn whole; an unturned one only where it can be seen.
    const Rect16 region = turn == 0 ? visibleRegion(painter, dx, dy) : rect16(0, 0, m_width, m_height);
    // Stops here for an image wholly outside the clip and for an empty handle, whose size is 0 x
    // 0.
    if (region.w <= 0 || region.h <= 0) return;
    drawRegion(painter, region.x, region.y, region.w, region.h, transform, dx, dy);
}

// A 40 x 20 image anchored RIGHT and BOTTOM at (200, 100) gets its corner at (160, 80). Turned by
// 90 it then covers 20 x 40 from that corner, so its right edge lies at 180.
void Image::drawTransformedAnchored(const Painter& painter, std::int32_t dx, std::int32_t dy,
                                    std::uint32_t anchor, std::int32_t transform) {
    // The anchor places the image by its own size before any turn; then it is drawn as
    // drawTransformed draws it.
    applyAnchor(anchor, m_width, m_height, dx, dy);
    drawTransformed(painter, dx, dy, transform);
}

// Draws the image as stored and ignores the default given to load; to use that, pass
// TRANSFORM_DEFAULT to drawTransformedAnchored.
void Image::drawAnchored(const Painter& painter, std::int32_t dx, std::int32_t dy, std::uint32_t anchor) {
    drawTransformedAnchored(painter, dx, dy, anchor, TRANSFORM_NONE);
}
