/*
 * Draws outlines, fills and surface regions by passing them to the shape drawing or to the shared
 * render context. Rectangles go to drawShape with the painter's own colour, while image regions
 * set up a position matrix and call drawImage under it. The clip and the matrix belong to the
 * context, so painters share them. Without a context the clip setters and image draws do nothing.
 */
#include "graphics/draw/painter.h"

#include "graphics/draw/render_context.h"
#include "graphics/draw/shapes.h"

namespace {

// The top matrix reset and (x, y) pushed, for one draw of a surface.
class ImageMatrix {
public:
    // The reset comes before the push, so the pop leaves the identity on top, not the matrix the
    // caller had.
    ImageMatrix(RenderContext& context, std::int32_t x, std::int32_t y) : m_context(context) {
        m_context.loadIdentity();
        m_context.pushMatrix();
        m_context.translate(pixelsToFixed(x), pixelsToFixed(y));
    }
    ~ImageMatrix() { m_context.popMatrix(); }
    ImageMatrix(const ImageMatrix&) = delete;
    ImageMatrix& operator=(const ImageMatrix&) = delete;

private:
    RenderContext& m_context;
};

}  // namespace

// drawRect(0, 0, 10, 5) has its right line at x = 10 and its bottom line at y = 5, so the frame
// spans 11 by 6 pixels.
void Painter::drawRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const {
    drawShape(x, y, x, y + h, m_color, PRIM_LINES);
    drawShape(x + w, y, x + w, y + h, m_color, PRIM_LINES);
    drawShape(x, y, x + w, y, m_color, PRIM_LINES);
    // The lines end short of their last pixel: the bottom one reaches one further to close the corner.
    drawShape(x, y + h, x + w + 1, y + h, m_color, PRIM_LINES);
}

void Painter::fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const {
    drawShape(x, y, x + w, y + h, m_color, PRIM_RECTS);
}

void Painter::setClipRect(const Rect16& rect) const {
    if (RenderContext* context = getRenderContext()) context->setClipRect(rect);
}

void Painter::setClip(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) const {
    if (RenderContext* context = getRenderContext()) context->setClip(x, y, w, h);
}

void Painter::getClip(Rect16& out) const {
    RenderContext* context = getRenderContext();
    out = context != nullptr ? context->getClipRect() : Rect16{};
}

void Painter::drawImageRegion(Surface* surface, std::int32_t x, std::int32_t y, const Rect16& source,
                              std::uint32_t flip) const {
    RenderContext* context = getRenderContext();
    if (context == nullptr) return;
    const ImageMatrix matrix(*context, x, y);
    context->drawImage(surface, flip, &source);
}

void Painter::drawImageRegionRotated(Surface* surface, std::int32_t x, std::int32_t y, std::int32_t angle,
                                     const Rect16& source, std::uint32_t flip) const {
    RenderContext* context = getRenderContext();
    if (context == nullptr) return;
    const ImageMatrix matrix(*context, x, y);
    // Turning after the translation keeps (x, y) as the pivot; the other order would swing the
    // position itself about the origin.
    context->rotate(pixelsToFixed(angle));
    context->drawImage(surface, flip, &source);
}
