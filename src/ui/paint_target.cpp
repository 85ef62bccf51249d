/*
 * Reaches the service through a pointer cached on the engine, which the destructor gives up.
 * Screen::onBeginPaint fills in the fields that countLayerDraw tests before counting.
 */
#include "ui/paint_target.h"

#include "graphics/draw/offscreen_layer.h"

PaintTarget::PaintTarget() : Service(SERVICE_PAINT_TARGET) {}

PaintTarget::~PaintTarget() {
    forgetCachedService(&Engine::m_paintTarget, this);
}

PaintTarget* getPaintTarget() {
    return findOrCreateService<PaintTarget>(&Engine::m_paintTarget, SERVICE_PAINT_TARGET);
}

void countLayerDraw() {
    PaintTarget* target = getPaintTarget();
    if (target == nullptr || !target->m_countDraws || target->m_layer == nullptr) return;
    target->m_layer->setDrawCount(target->m_layer->drawCount() + 1);
}
