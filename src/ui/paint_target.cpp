#include "ui/paint_target.h"

#include "graphics/draw/offscreen_layer.h"

PaintTarget::PaintTarget() : Service(SERVICE_PAINT_TARGET) {}

PaintTarget::~PaintTarget() = default;

PaintTarget* getPaintTarget() {
    return findOrCreateService<PaintTarget>(SERVICE_PAINT_TARGET);
}

void countLayerDraw() {
    PaintTarget* target = getPaintTarget();
    if (target == nullptr || !target->m_countDraws || target->m_layer == nullptr) return;
    target->m_layer->setDrawCount(target->m_layer->drawCount() + 1);
}
