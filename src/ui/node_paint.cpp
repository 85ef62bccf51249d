// The parts of UiNode that reach the graphics service and the render context.
#include "ui/node.h"

#include "graphics/display/graphics_service.h"
#include "graphics/draw/render_context.h"

bool UiNode::createLayer(std::int32_t kind, std::int32_t /*width*/, std::int32_t /*height*/,
                         std::uint32_t /*format*/, const Rect16* /*rect*/) {
    // The size, format and covered part would describe the layer to a platform that makes them;
    // this one makes none.
    if (getRenderContext() == nullptr) return false;
    m_layer.reset(createOffscreenLayer());
    if (m_layer == nullptr) return false;
    m_layerKind = kind;
    return true;
}

void UiNode::beginPaint() {
    if (GraphicsService* graphics = getGraphicsService()) graphics->beginFrame(0);
    if (RenderContext* context = getRenderContext()) {
        context->attachTarget();
        context->enable(RenderState::ConfigStateBasedOnSrcFormat);
        // Software surfaces key their transparent pixels.
        if (context->getSurfaceKind() == SURFACE_KIND_SOFTWARE) context->enable(RenderState::ColorKeyTest);
        if (m_layer != nullptr) {
            m_layer->begin(0);
            context->beginLayer(m_layer.get(), m_layerKind);
        }
    }
    onBeginPaint();
}

void UiNode::endPaint() {
    if (RenderContext* context = getRenderContext()) {
        if (m_layer != nullptr) {
            context->endLayer();
            context->compositeLayer(m_layer.get());
        }
        context->detachTarget();
    }
    if (GraphicsService* graphics = getGraphicsService()) graphics->endFrame();
}
