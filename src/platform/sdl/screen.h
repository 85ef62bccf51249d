// The desktop's display: the handset's 480 x 640 r5g6b5 screen is an SDL surface of that size,
// shown in the program's window through the window's own surface, pixel for pixel and unsmoothed.
#pragma once

#include "platform/screen.h"

namespace platform::sdl {

class SdlWindow;

class SdlScreen final : public Screen {
public:
    explicit SdlScreen(SdlWindow& window) : m_window(window) {}

    // Needs the window to have been created.
    bool open() override;
    void close() override { m_open = false; }
    bool displayMode(ScreenMode& out) override;
    std::unique_ptr<PrimarySurface> createPrimary() override;
    // Only r5g6b5 back surfaces can be made.
    std::unique_ptr<ScreenSurface> createBack(std::int32_t width, std::int32_t height,
                                              const ScreenFormat& format) override;

private:
    SdlWindow& m_window;
    bool m_open = false;
};

}  // namespace platform::sdl
