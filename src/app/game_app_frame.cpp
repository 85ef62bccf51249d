// GameApp's frame: the update and the render that the frame clock runs on every full frame.
#include "audio/sound_service.h"
#include "core/runtime/application.h"
#include "core/runtime/device.h"
#include "core/runtime/frame_clock.h"
#include "core/runtime/game_app.h"
#include "graphics/display/graphics_service.h"

void GameApp::update() {
    // The app flow is updated here with the frame's milliseconds, drawing into the triple-buffer
    // surface when that is on; the sound service follows it, ending the sounds that have finished.
    if (SoundService* sound = getSoundService()) sound->update(m_frameClock->m_frameMs);
    if (m_exitRequested) {
        if (Device* device = getDevice()) device->quit();
    }
}

void GameApp::render() {
    // While another window has the screen the frame's update has run, but nothing is drawn.
    const Application* host = Application::current();
    if (host != nullptr && !host->isForeground()) return;
    // The app flow paints into the screen here (through the triple-buffer surface when that is on).
    if (GraphicsService* graphics = m_graphics) graphics->present(0, 0);
    // A screen kept in a copy mode has the flow redraw here.
}
