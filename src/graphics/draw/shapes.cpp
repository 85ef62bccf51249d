/*
 * Draws two-point primitives, rectangle frames and tiled surfaces through the current render
 * context. Frames are made of drawShape calls, while tileImage moves the context's matrix and
 * draws pieces at the local origin. State and matrix changes are held by scope objects, so they
 * are undone in reverse order on every way out. Without a context nothing is drawn.
 */
#include "graphics/draw/shapes.h"

#include <algorithm>
#include <array>

#include "graphics/draw/painter.h"
#include "graphics/draw/render_context.h"
#include "graphics/pixels/surface.h"

namespace {

constexpr std::uint32_t kAlphaShift = 24;
// Above this alpha a shape is drawn as opaque, without the alpha test.
constexpr std::uint32_t kOpaqueAlpha = 0xF0;
constexpr std::int32_t kShapeComponents = 2;
constexpr std::int32_t kShapeStride = kShapeComponents * sizeof(std::int16_t);
constexpr std::int32_t kShapeVertices = 2;

// A state group saved and switched off for a scope.
class StateOff {
public:
    StateOff(RenderContext& context, RenderState group, bool active = true)
        : m_context(context), m_group(group), m_active(active) {
        if (!m_active) return;
        // The push has to come before the disable, so that the pop in the destructor brings back
        // the setting the caller had. With active false, neither end touches the context.
        m_context.pushState(m_group);
        m_context.disable(m_group);
    }
    ~StateOff() {
        if (m_active) m_context.popState(m_group);
    }
    StateOff(const StateOff&) = delete;
    StateOff& operator=(const StateOff&) = delete;

private:
    RenderContext& m_context;
    RenderState m_group;
    bool m_active;
};

class MatrixScope {
public:
    explicit MatrixScope(RenderContext& context) : m_context(context) { m_context.pushMatrix(); }
    ~MatrixScope() { m_context.popMatrix(); }
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;

private:
    RenderContext& m_context;
};

}  // namespace

void drawShape(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t argb,
               std::uint32_t primitive) {
    RenderContext* context = getRenderContext();
    if (context == nullptr) return;
    const StateOff noColorKey(*context, RenderState::ColorKeyTest);
    // The comparison is strict: alpha 0xF0 still goes through the alpha test, and 0xF1 is the
    // first value that switches it off.
    const StateOff noAlphaTest(*context, RenderState::AlphaTest, (argb >> kAlphaShift) > kOpaqueAlpha);
    context->setColorPacked(argb);
    // Coordinates are narrowed to 16 bits, so callers must stay within -32768..32767. The array
    // lives until the function returns, which covers the draw call that follows.
    const std::array<std::int16_t, kShapeComponents* kShapeVertices> vertices = {
        static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0), static_cast<std::int16_t>(x1),
        static_cast<std::int16_t>(y1)};
    context->vertexPointer(kShapeComponents, VERTEX_TYPE_SHORT, kShapeStride, vertices.data());
    context->drawArrays(primitive, 0, kShapeVertices);
}

// For x 10, y 20, w 100, h 50 and thickness 2, the top bar spans (10, 20) to (110, 22) and the
// bottom bar (10, 68) to (110, 70). Each bar runs the full length of its side, so leaving out a
// neighbour opens no gap at the corner.
void drawRectFrame(const Rect16& rect, std::uint32_t argb, std::int32_t thickness, std::uint32_t omitMask) {
    const std::int32_t left = rect.x;
    const std::int32_t top = rect.y;
    const std::int32_t right = rect.x + rect.w;
    const std::int32_t bottom = rect.y + rect.h;
    if ((omitMask & FRAME_OMIT_TOP) == 0) drawShape(left, top, right, top + thickness, argb, PRIM_RECTS);
    if ((omitMask & FRAME_OMIT_BOTTOM) == 0)
        drawShape(left, bottom - thickness, right, bottom, argb, PRIM_RECTS);
    if ((omitMask & FRAME_OMIT_LEFT) == 0) drawShape(left, top, left + thickness, bottom, argb, PRIM_RECTS);
    if ((omitMask & FRAME_OMIT_RIGHT) == 0)
        drawShape(right - thickness, top, right, bottom, argb, PRIM_RECTS);
}

bool tileImage(Surface* surface, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;
    // A surface without a size would never step on.
    if (surface == nullptr || !surface->getSize(tileWidth, tileHeight) || tileWidth <= 0 || tileHeight <= 0) {
        return false;
    }
    RenderContext* context = getRenderContext();
    if (context == nullptr) return false;
    const MatrixScope area(*context);
    context->translate(pixelsToFixed(x0), pixelsToFixed(y0));
    // An empty or reversed area skips the loops, and the result is still true.
    for (std::int32_t y = y0; y < y1; y += tileHeight) {
        const std::int32_t bandHeight = std::min(tileHeight, y1 - y);
        {
            // Popping this matrix undoes the horizontal steps, so the next band starts at x0
            // again.
            const MatrixScope band(*context);
            for (std::int32_t x = x0; x < x1; x += tileWidth) {
                // With 32-pixel tiles, an area 70 wide is covered by pieces of 32, 32 and 6.
                const std::int32_t width = std::min(tileWidth, x1 - x);
                const Rect16 piece{0, 0, static_cast<std::int16_t>(width),
                                   static_cast<std::int16_t>(bandHeight)};
                context->drawImage(surface, FLIP_NONE, &piece);
                context->translate(pixelsToFixed(width), 0);
            }
        }
        context->translate(0, pixelsToFixed(tileHeight));
    }
    return true;
}
