#include "platform/sdl/screen.h"

#include <SDL.h>

#include "platform/sdl/window.h"

namespace platform::sdl {
namespace {

// Back surfaces are plain SDL surfaces in system memory; SDL needs no lock for them, but one is
// taken anyway so that a surface SDL ever moves elsewhere keeps working.
class SdlBackSurface final : public ScreenSurface {
public:
    explicit SdlBackSurface(SDL_Surface* surface) : m_surface(surface) {}
    ~SdlBackSurface() override { SDL_FreeSurface(m_surface); }
    SdlBackSurface(const SdlBackSurface&) = delete;
    SdlBackSurface& operator=(const SdlBackSurface&) = delete;

    ScreenMode describe() override { return {m_surface->w, m_surface->h, kScreenFormatR5G6B5}; }

    bool lock(ScreenLock& out) override {
        if (SDL_LockSurface(m_surface) != 0) return false;
        out = {static_cast<std::uint8_t*>(m_surface->pixels), m_surface->pitch, m_surface->w, m_surface->h};
        return true;
    }

    void unlock() override { SDL_UnlockSurface(m_surface); }

    bool fill(std::uint32_t pixel) override { return SDL_FillRect(m_surface, nullptr, pixel) == 0; }

    SDL_Surface* sdlSurface() const { return m_surface; }

private:
    SDL_Surface* m_surface;
};

// The window is the screen. Its own surface may hold another pixel format (the X server's, most
// often 32 bits); SDL converts while it copies, channel by channel, so 5-6-5 colours arrive
// exactly. A window of another size than the frame gets it scaled by whole pixels, never
// smoothed.
class SdlPrimarySurface final : public PrimarySurface {
public:
    explicit SdlPrimarySurface(SDL_Window* window) : m_window(window) {}

    ScreenMode describe() override {
        ScreenMode mode{0, 0, kScreenFormatR5G6B5};
        SDL_GetWindowSize(m_window, &mode.width, &mode.height);
        return mode;
    }

    bool blit(ScreenSurface& source) override {
        const auto* back = dynamic_cast<SdlBackSurface*>(&source);
        SDL_Surface* target = SDL_GetWindowSurface(m_window);
        if (back == nullptr || target == nullptr) return false;
        SDL_Surface* frame = back->sdlSurface();
        const bool sameSize = frame->w == target->w && frame->h == target->h;
        const int copied = sameSize ? SDL_BlitSurface(frame, nullptr, target, nullptr)
                                    : SDL_BlitScaled(frame, nullptr, target, nullptr);
        return copied == 0 && SDL_UpdateWindowSurface(m_window) == 0;
    }

private:
    SDL_Window* m_window;
};

}  // namespace

bool SdlScreen::open() {
    // SDL would otherwise put the window's surface on an OpenGL texture where it can, and some
    // OpenGL drivers round colours on the way; the window system's own framebuffer shows them as
    // they are.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_open = m_window.sdlWindow() != nullptr;
    return m_open;
}

bool SdlScreen::displayMode(ScreenMode& out) {
    if (!m_open) return false;
    out.format = kScreenFormatR5G6B5;
    SDL_GetWindowSize(m_window.sdlWindow(), &out.width, &out.height);
    return true;
}

std::unique_ptr<PrimarySurface> SdlScreen::createPrimary() {
    if (!m_open) return nullptr;
    return std::make_unique<SdlPrimarySurface>(m_window.sdlWindow());
}

std::unique_ptr<ScreenSurface> SdlScreen::createBack(std::int32_t width, std::int32_t height,
                                                     const ScreenFormat& format) {
    if (!m_open || format != kScreenFormatR5G6B5 || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, SDL_BITSPERPIXEL(SDL_PIXELFORMAT_RGB565), SDL_PIXELFORMAT_RGB565);
    if (surface == nullptr) return nullptr;
    return std::make_unique<SdlBackSurface>(surface);
}

}  // namespace platform::sdl
