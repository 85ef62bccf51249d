/*
 * Compares the current surface with the one orientation the device options allow, and pushes or
 * pops a flow's rotate page to match. The shell's flag is common to all flows, while
 * m_startedWithMessage belongs to one flow and tells a message shown before its first page from
 * one that came up over its pages.
 */
#include "screens/flows/orientation_rule.h"

#include "core/config/device_config.h"
#include "core/config/device_options.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "ui/app_shell.h"
#include "ui/flow.h"

// Without options or a surface nothing counts as wrong, and neither does a square screen. On a
// portrait-only handset 320 by 240 is wrong and 240 by 320 is right.
bool OrientationRule::wrongOrientation() {
    const DeviceOptions* options = getDeviceOptions();
    GraphicsService* graphics = getGraphicsService();
    Surface* screen = graphics != nullptr ? graphics->getCurrentSurface() : nullptr;
    if (options == nullptr || screen == nullptr) return false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    screen->getSize(width, height);
    if (options->m_orientationSupported == ORIENTATION_SUPPORTED_PORTRAIT_ONLY) return width > height;
    if (options->m_orientationSupported == ORIENTATION_SUPPORTED_LANDSCAPE_ONLY) return height > width;
    return false;
}

void OrientationRule::enter(Flow& flow, std::int32_t firstPage) {
    if (!wrongOrientation()) {
        flow.requestTransition(firstPage, TRANSITION_PUSH);
        return;
    }
    AppShell* shell = getAppShell();
    if (shell != nullptr && shell->rotateMessageShown()) return;
    m_startedWithMessage = true;
    if (shell != nullptr) shell->setRotateMessageShown(true);
    flow.requestTransition(m_rotatePage, TRANSITION_PUSH);
}

void OrientationRule::onResize(Flow& flow, std::int32_t firstPage) {
    AppShell* shell = getAppShell();
    const bool shown = shell != nullptr && shell->rotateMessageShown();
    if (wrongOrientation()) {
        if (shown) return;
        if (shell != nullptr) shell->setRotateMessageShown(true);
        flow.requestTransition(m_rotatePage, TRANSITION_PUSH);
        return;
    }
    // The first page is still owed here, so it is pushed and the message stays beneath it. With
    // the flag cleared, later turns push and pop the message instead.
    if (m_startedWithMessage) {
        m_startedWithMessage = false;
        if (shell != nullptr) shell->setRotateMessageShown(false);
        flow.requestTransition(firstPage, TRANSITION_PUSH);
        return;
    }
    // The flag can only be true when there is a shell, so the pointer needs no test below.
    if (!shown) return;
    // The message went up over this flow's pages: the world waits for its next loading step until
    // the page under it has been drawn again.
    shell->setLoadingHeld(true);
    shell->setRotateMessageShown(false);
    flow.requestTransition(0, TRANSITION_POP);
}
