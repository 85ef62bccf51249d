// The desktop's display: the handset's 480 x 640 r5g6b5 screen shown in the program's window
// through the window's own surface, pixel for pixel and unsmoothed. A back surface can be that
// surface itself, in its own format, so that a frame doubled into it is shown with no conversion
// in between.
#pragma once

#include <memory>

#include "platform/screen.h"

struct SDL_Surface;

namespace platform::sdl {

class SdlWindow;

// The surface a screen's frames end up in and the call that shows it: the window's own surface,
// or in tests any SDL surface.
class ScreenTarget {
public:
    virtual ~ScreenTarget() = default;
    // Null while there is none (no window yet, or SDL cannot give its surface).
    virtual SDL_Surface* surface() = 0;
    virtual bool show() = 0;
};

class SdlScreen final : public Screen {
public:
    // Shows in the window, which must have been created before open.
    explicit SdlScreen(SdlWindow& window);
    // Shows in a target the caller keeps.
    explicit SdlScreen(ScreenTarget& target) : m_target(target) {}
    ~SdlScreen() override;
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    bool open() override;
    void close() override { m_open = false; }
    // The target's size, in r5g6b5: the format frames are drawn in.
    bool displayMode(ScreenMode& out) override;
    std::unique_ptr<PrimarySurface> createPrimary() override;
    // An r5g6b5 surface of any size, or the target itself when asked for its size and format.
    std::unique_ptr<ScreenSurface> createBack(std::int32_t width, std::int32_t height,
                                              const ScreenFormat& format) override;

private:
    std::unique_ptr<ScreenTarget> m_windowTarget;  // when the screen shows in the window
    ScreenTarget& m_target;
    bool m_open = false;
};

}  // namespace platform::sdl
