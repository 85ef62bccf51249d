// Widget::render, kept apart as the one part of the base that draws.
#include "ui/widgets/widget.h"

#include "graphics/draw/painter.h"
#include "graphics/draw/render_context.h"

std::int32_t Widget::render() {
    layoutIfNeeded();
    if (!hasState(WIDGET_VISIBLE | WIDGET_ENABLED | WIDGET_DIRTY)) return 0;

    // Invalidations raised from here on, by the widget's own drawing, are ignored.
    m_state |= WIDGET_DRAWING;
    if (m_drawHook != nullptr) m_drawHook(*this, DRAW_PHASE_BEFORE, m_drawHookArgument);

    if (RenderContext* context = getRenderContext()) {
        // The ancestors hold still while they draw, so each child's place costs one step up.
        const RenderPlace outer = m_renderPlace;
        // The place is asked for while the outer one is still kept, then written field by field
        // straight into the widget: a whole-struct copy of a freshly written local stalls on
        // reading back its parts.
        Rect16 rootRect;
        std::int32_t parentX = 0;
        std::int32_t parentY = 0;
        std::int32_t originX = 0;
        std::int32_t originY = 0;
        childOrigin(nullptr, rootRect, parentX, parentY, originX, originY);
        // By value, so that it reaches the clip whole rather than read back from its parts.
        const Rect16 clip = screenRectAt(parentX, parentY);
        const Rect16 saved = context->getClipRect();
        context->setClipRect(clip);
        context->pushMatrix();
        context->translate(pixelsToFixed(m_bounds.x), pixelsToFixed(m_bounds.y));
        m_renderPlace.screenRect = clip;
        m_renderPlace.rootRect = rootRect;
        m_renderPlace.parentX = parentX;
        m_renderPlace.parentY = parentY;
        m_renderPlace.epoch = s_placeEpoch;
        m_renderPlace.kept = true;
        // A render outside its parent's draw hangs on ancestors that are not drawing.
        const bool detached = m_parent != nullptr && (m_parent->m_state & WIDGET_DRAWING) == 0;
        if (detached) ++s_detachedRenders;
        draw();
        if (detached) --s_detachedRenders;
        m_renderPlace = outer;
        context->popMatrix();
        context->setClipRect(saved);
    }

    if (m_drawHook != nullptr) m_drawHook(*this, DRAW_PHASE_AFTER, m_drawHookArgument);
    m_state &= ~(WIDGET_DRAWING | WIDGET_DIRTY);
    startGeneration(REQUEST_REDRAW);
    return 1;
}
