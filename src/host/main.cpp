// The desktop program: the SDL platform stands in for the handset, and the host runs the game on it.
#include "host/mobile_application.h"
#include "platform/sdl/screen.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window.h"

int main() {
    platform::sdl::DesktopPlatform desktop;
    platform::sdl::SdlWindow window;
    platform::sdl::SdlScreen screen(window);
    platform::current().window = &window;
    platform::current().screen = &screen;
    const int result = WinMain();
    platform::current().screen = nullptr;
    platform::current().window = nullptr;
    return result;
}
