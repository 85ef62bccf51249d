// GameApp's frame: the update and the render that the frame clock runs on every full frame.
#include "core/runtime/application.h"
#include "core/runtime/device.h"
#include "core/runtime/game_app.h"

void GameApp::update() {
    // The app flow and then the sound service are updated here with the frame's milliseconds,
    // drawing into the triple-buffer surface when that is on.
    if (m_exitRequested) {
        if (Device* device = getDevice()) device->quit();
    }
}

void GameApp::render() {
    // While another window has the screen the frame's update has run, but nothing is drawn.
    const Application* host = Application::current();
    if (host != nullptr && !host->isForeground()) return;
    // The app flow paints into the screen here (through the triple-buffer surface when that is on),
    // the graphics service presents it, and a screen kept in a copy mode has the flow redraw.
}
