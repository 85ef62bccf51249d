#include "graphics/draw/render_context.h"
#include "ui/widgets/widget.h"

namespace {

// Whole pixels to the render context's 16.16.
constexpr std::int32_t kFixedOne = 0x10000;

}  // namespace

std::int32_t Widget::render() {
    layoutIfNeeded();
    if (!hasState(WIDGET_VISIBLE | WIDGET_ENABLED | WIDGET_DIRTY)) return 0;

    // Invalidations raised from here on, by the widget's own drawing, are ignored.
    m_state |= WIDGET_DRAWING;
    if (m_drawHook != nullptr) m_drawHook(*this, DRAW_PHASE_BEFORE, m_drawHookArgument);

    if (RenderContext* context = getRenderContext()) {
        Rect16 clip;
        screenRect(clip);
        const Rect16 saved = context->getClipRect();
        context->setClipRect(clip);
        context->pushMatrix();
        context->translate(m_bounds.x * kFixedOne, m_bounds.y * kFixedOne);
        draw();
        context->popMatrix();
        context->setClipRect(saved);
    }

    if (m_drawHook != nullptr) m_drawHook(*this, DRAW_PHASE_AFTER, m_drawHookArgument);
    m_state &= ~(WIDGET_DRAWING | WIDGET_DIRTY);
    return 1;
}
