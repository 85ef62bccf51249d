// GameApp's frame: the update and the render that the frame clock runs on every full frame.
#include <cstdint>

#include "app/game_app.h"
#include "app/game_display.h"
#include "audio/sound_service.h"
#include "core/runtime/application.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/frame_clock.h"
#include "graphics/display/graphics_service.h"
#include "graphics/draw/render_context.h"
#include "graphics/draw/triple_buffer.h"
#include "graphics/pixels/surface.h"
#include "ui/flow.h"

namespace {

// The present modes of SurfaceInfo that lose the frame.
inline constexpr std::uint32_t PRESENT_MODE_LOSES_FRAME = 3;
inline constexpr std::uint32_t PRESENT_MODE_LOSES_FRAME_STYLED = 4;

}  // namespace

Surface* enterTripleBuffer(GameApp& app) {
    if (!app.m_deviceOptions.m_tripleBufferingEnabled || app.m_graphics == nullptr) return nullptr;
    app.m_tripleBufferScreen = app.m_graphics->getCurrentSurface();
    Surface* buffer = getTripleBufferSurface();
    if (buffer != nullptr) buffer->makeCurrent();
    return buffer;
}

void leaveTripleBuffer(GameApp& app, Surface* buffer, bool copy) {
    if (!app.m_deviceOptions.m_tripleBufferingEnabled) return;
    if (app.m_tripleBufferScreen != nullptr) app.m_tripleBufferScreen->makeCurrent();
    RenderContext* context = app.m_renderContext;
    if (!copy || buffer == nullptr || context == nullptr) return;
    context->pushMatrix();
    context->drawImage(buffer, FLIP_NONE, nullptr);
    context->popMatrix();
}

void GameApp::update() {
    Surface* buffer = enterTripleBuffer(*this);
    if (m_appFlow) m_appFlow->update(m_frameClock->m_frameMs);
    // The sound service follows the flow, ending the sounds that have finished.
    if (SoundService* sound = getSoundService()) sound->update(m_frameClock->m_frameMs);
    leaveTripleBuffer(*this, buffer, true);
    if (m_exitRequested) {
        if (Device* device = getDevice()) device->quit();
    }
}

void GameApp::render() {
    // While another window has the screen the frame's update has run, but nothing is drawn.
    const Application* host = Application::current();
    if (host != nullptr && !host->isForeground()) return;
    GraphicsService* graphics = m_graphics;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (Surface* screen = graphics != nullptr ? graphics->getCurrentSurface() : nullptr) {
        screen->getSize(width, height);
    }
    Surface* buffer = enterTripleBuffer(*this);
    if (m_appFlow) m_appFlow->paint();
    leaveTripleBuffer(*this, buffer, true);
    if (buffer != nullptr && m_renderContext != nullptr) {
        m_renderContext->setClip(0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
    }
    if (graphics != nullptr) graphics->present(0, 0);
    // A screen whose present loses the frame has the pages draw it whole again next time; the
    // redraw goes to the flow straight, not through the listeners.
    SurfaceInfo info;
    Surface* screen = graphics != nullptr ? graphics->getCurrentSurface() : nullptr;
    if (m_appFlow && screen != nullptr && screen->describe(info) &&
        (info.presentMode == PRESENT_MODE_LOSES_FRAME ||
         info.presentMode == PRESENT_MODE_LOSES_FRAME_STYLED)) {
        m_appFlow->handleEvent(EVENT_REDRAW, 0, 0);
    }
}
