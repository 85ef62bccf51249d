/*
 * Wraps the painter and render context in small steps for fills, images and sizes, working in
 * whole pixels and leaving the context's matrix as it was.
 */
#include "ui/widgets/widget_drawing.h"

#include "graphics/display/graphics_service.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/render_context.h"
#include "graphics/draw/shapes.h"
#include "graphics/pixels/surface.h"
#include "ui/paint_target.h"
#include "ui/widgets/widget.h"

void fillOwnRect(const Widget& widget, std::uint32_t argb) {
    fillArea(rectOf(0, 0, widget.bounds().w, widget.bounds().h), argb);
}

void fillArea(const Rect16& rect, std::uint32_t argb) {
    countLayerDraw();
    // The shape takes corners, not a size: (10, 5, 20, 8) is passed as 10, 5, 30, 13.
    drawShape(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, argb, PRIM_RECTS);
}

void drawSurfaceAt(Surface* surface, std::int32_t x, std::int32_t y) {
    RenderContext* context = getRenderContext();
    // Returns before counting, so an image that cannot be drawn adds nothing to the layer's count.
    if (surface == nullptr || context == nullptr) return;
    countLayerDraw();
    context->pushMatrix();
    context->translate(pixelsToFixed(x), pixelsToFixed(y));
    context->drawImage(surface, FLIP_NONE, nullptr);
    context->popMatrix();
}

void surfaceSize(const Surface* surface, std::int32_t& width, std::int32_t& height) {
    width = 0;
    height = 0;
    if (surface == nullptr || !surface->getSize(width, height)) {
        // Cleared again so that nothing a failed getSize wrote reaches the caller.
        width = 0;
        height = 0;
    }
}

void screenSize(std::int32_t& width, std::int32_t& height) {
    GraphicsService* graphics = getGraphicsService();
    surfaceSize(graphics != nullptr ? graphics->getCurrentSurface() : nullptr, width, height);
}
