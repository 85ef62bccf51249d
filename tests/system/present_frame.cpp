// A frame of known pixels shown in the real window: the desktop platform's window and screen, the
// graphics service brought up as the game brings it up (half-size frame buffer, doubled on
// present), and a pattern drawn into the frame buffer. It prints "ready" once the frame is shown,
// shows it again whenever the window is exposed, and ends when the window is closed or the
// program is asked to stop. present_frame.sh reads the window back and compares.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "app/game_display.h"
#include "core/runtime/device.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "platform/platform.h"
#include "platform/sdl/screen.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window.h"
#include "support/registry_engine.h"

namespace {

constexpr char16_t TITLE[] = u"Tessak frame";

// The pattern present_frame.sh expects: red follows x, green y, blue both, in r5g6b5.
std::uint16_t pattern(std::int32_t x, std::int32_t y) {
    const auto r = static_cast<std::uint32_t>(x) & 0x1f;
    const auto g = static_cast<std::uint32_t>(y) & 0x3f;
    const auto b = static_cast<std::uint32_t>((x >> 3) + (y >> 3)) & 0x1f;
    return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
}

bool drawPattern(Surface& frame) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!frame.getSize(width, height)) return false;
    const SurfaceLock lock(frame);
    if (!lock.locked()) return false;
    for (std::int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(lock.pixels() + y * lock.pitch());
        for (std::int32_t x = 0; x < width; ++x) row[x] = pattern(x, y);
    }
    return true;
}

int show(platform::sdl::SdlWindow& window) {
    GraphicsService* graphics = getGraphicsService();
    if (graphics == nullptr || !graphics->init(GAME_APP_DISPLAY_ATTRIBUTES)) {
        std::fputs("the graphics service did not start\n", stderr);
        return 1;
    }
    Surface* frame = graphics->getCurrentSurface();
    if (frame == nullptr || !drawPattern(*frame)) {
        std::fputs("the frame buffer could not be drawn\n", stderr);
        return 1;
    }
    graphics->present(0, 0);
    std::puts("ready");
    std::fflush(stdout);
    platform::WindowMessage message;
    while (window.nextMessage(message)) {
        if (message.kind == platform::MessageKind::Close) break;
        if (message.kind == platform::MessageKind::Paint) graphics->present(0, 0);
    }
    return 0;
}

}  // namespace

int main() {
    platform::sdl::DesktopPlatform desktop;
    platform::sdl::SdlWindow window;
    platform::sdl::SdlScreen screen(window);
    platform::current().window = &window;
    platform::current().screen = &screen;
    int result = 1;
    if (window.registerClass(TITLE) && window.create(TITLE, window.screenSize())) {
        RegistryEngine engine;
        const std::unique_ptr<Device> device = createDevice();
        if (engine.init()) result = show(window);
        engine.shutdown();
    } else {
        std::fputs("no window\n", stderr);
    }
    platform::current().screen = nullptr;
    platform::current().window = nullptr;
    return result;
}
