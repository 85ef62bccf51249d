#include "platform/sdl/screen.h"

#include <SDL.h>

#include "platform/sdl/window.h"

namespace platform::sdl {
namespace {

constexpr std::uint32_t kBitsPerByte = 8;

// Bits per pixel as the pixels are stored: SDL counts x8r8g8b8 as 24 bits, the display as 32.
ScreenFormat formatOf(const SDL_Surface& surface) {
    const SDL_PixelFormat& f = *surface.format;
    return {f.BytesPerPixel * kBitsPerByte, f.Rmask, f.Gmask, f.Bmask};
}

// The target's size, in the format frames are drawn in.
ScreenMode modeOf(ScreenTarget& target) {
    ScreenMode mode{0, 0, kScreenFormatR5G6B5};
    if (const SDL_Surface* surface = target.surface()) {
        mode.width = surface->w;
        mode.height = surface->h;
    }
    return mode;
}

class WindowTarget final : public ScreenTarget {
public:
    explicit WindowTarget(SdlWindow& window) : m_window(window) {}

    SDL_Surface* surface() override {
        return m_window.sdlWindow() != nullptr ? SDL_GetWindowSurface(m_window.sdlWindow()) : nullptr;
    }
    bool show() override {
        return m_window.sdlWindow() != nullptr && SDL_UpdateWindowSurface(m_window.sdlWindow()) == 0;
    }

private:
    SdlWindow& m_window;
};

// The back surfaces the display draws into or copies onto, locked the same way.
class SdlBackSurface : public ScreenSurface {
public:
    bool lock(ScreenLock& out) override {
        SDL_Surface* surface = current();
        if (surface == nullptr || SDL_LockSurface(surface) != 0) return false;
        m_locked = surface;
        out = {static_cast<std::uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
        return true;
    }

    void unlock() override {
        if (m_locked != nullptr) SDL_UnlockSurface(m_locked);
        m_locked = nullptr;
    }

    bool fill(std::uint32_t pixel) override {
        SDL_Surface* surface = current();
        return surface != nullptr && SDL_FillRect(surface, nullptr, pixel) == 0;
    }

protected:
    // The SDL surface behind it now; null when it cannot be had.
    virtual SDL_Surface* current() = 0;

private:
    SDL_Surface* m_locked = nullptr;
};

// A plain r5g6b5 surface in system memory, which SDL converts into the target when it is shown.
// SDL needs no lock for it, but one is taken anyway so that a surface SDL ever moves elsewhere
// keeps working.
class FrameSurface final : public SdlBackSurface {
public:
    explicit FrameSurface(SDL_Surface* surface) : m_surface(surface) {}
    ~FrameSurface() override {
        unlock();
        SDL_FreeSurface(m_surface);
    }
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    ScreenMode describe() override { return {m_surface->w, m_surface->h, kScreenFormatR5G6B5}; }
    SDL_Surface* sdlSurface() const { return m_surface; }

private:
    SDL_Surface* current() override { return m_surface; }

    SDL_Surface* m_surface;
};

// The target itself. SDL may make the window's surface again (after a resize): a lock takes the
// one of now, and refuses one of another size or format than the display asked for.
class TargetSurface final : public SdlBackSurface {
public:
    TargetSurface(ScreenTarget& target, const ScreenMode& mode) : m_target(target), m_mode(mode) {}
    ~TargetSurface() override { unlock(); }
    TargetSurface(const TargetSurface&) = delete;
    TargetSurface& operator=(const TargetSurface&) = delete;

    ScreenMode describe() override { return m_mode; }

private:
    SDL_Surface* current() override {
        SDL_Surface* surface = m_target.surface();
        const bool same = surface != nullptr && surface->w == m_mode.width && surface->h == m_mode.height &&
                          formatOf(*surface) == m_mode.format;
        return same ? surface : nullptr;
    }

    ScreenTarget& m_target;
    ScreenMode m_mode;
};

// The target is the screen. Its surface may hold another pixel format than the frame (the X
// server's, most often 32 bits): a back surface in that format is shown as it stands, an r5g6b5
// one is converted by SDL while it copies, channel by channel, so 5-6-5 colours arrive exactly. A
// target of another size than that frame gets it scaled by whole pixels, never smoothed.
class SdlPrimarySurface final : public PrimarySurface {
public:
    explicit SdlPrimarySurface(ScreenTarget& target) : m_target(target) {}

    ScreenMode describe() override { return modeOf(m_target); }

    ScreenFormat nativeFormat() override {
        const SDL_Surface* surface = m_target.surface();
        return surface != nullptr ? formatOf(*surface) : kScreenFormatR5G6B5;
    }

    bool blit(ScreenSurface& source) override {
        if (dynamic_cast<TargetSurface*>(&source) != nullptr) return m_target.show();
        const auto* back = dynamic_cast<FrameSurface*>(&source);
        SDL_Surface* target = m_target.surface();
        if (back == nullptr || target == nullptr) return false;
        SDL_Surface* frame = back->sdlSurface();
        const bool sameSize = frame->w == target->w && frame->h == target->h;
        const int copied = sameSize ? SDL_BlitSurface(frame, nullptr, target, nullptr)
                                    : SDL_BlitScaled(frame, nullptr, target, nullptr);
        return copied == 0 && m_target.show();
    }

private:
    ScreenTarget& m_target;
};

}  // namespace

SdlScreen::SdlScreen(SdlWindow& window)
    : m_windowTarget(std::make_unique<WindowTarget>(window)), m_target(*m_windowTarget) {}

SdlScreen::~SdlScreen() = default;

bool SdlScreen::open() {
    // SDL would otherwise put the window's surface on an OpenGL texture where it can, and some
    // OpenGL drivers round colours on the way; the window system's own framebuffer shows them as
    // they are.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_open = m_target.surface() != nullptr;
    return m_open;
}

bool SdlScreen::displayMode(ScreenMode& out) {
    if (!m_open) return false;
    out = modeOf(m_target);
    return true;
}

std::unique_ptr<PrimarySurface> SdlScreen::createPrimary() {
    if (!m_open) return nullptr;
    return std::make_unique<SdlPrimarySurface>(m_target);
}

std::unique_ptr<ScreenSurface> SdlScreen::createBack(std::int32_t width, std::int32_t height,
                                                     const ScreenFormat& format) {
    if (!m_open || width <= 0 || height <= 0) return nullptr;
    const SDL_Surface* target = m_target.surface();
    if (target != nullptr && target->w == width && target->h == height && formatOf(*target) == format) {
        return std::make_unique<TargetSurface>(m_target, ScreenMode{width, height, format});
    }
    if (format != kScreenFormatR5G6B5) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, SDL_BITSPERPIXEL(SDL_PIXELFORMAT_RGB565), SDL_PIXELFORMAT_RGB565);
    if (surface == nullptr) return nullptr;
    return std::make_unique<FrameSurface>(surface);
}

}  // namespace platform::sdl
