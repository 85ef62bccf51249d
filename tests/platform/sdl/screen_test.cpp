#include "platform/sdl/screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "graphics/display/display_fixture.h"
#include "graphics/pixels/channels.h"

namespace {

using namespace channels;

// An SDL surface as the screen's target, standing in for a window's surface of its format.
class SurfaceTarget final : public platform::sdl::ScreenTarget {
public:
    SurfaceTarget(std::int32_t width, std::int32_t height, std::uint32_t format)
        : m_surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format)) {}
    ~SurfaceTarget() override { SDL_FreeSurface(m_surface); }
    SurfaceTarget(const SurfaceTarget&) = delete;
    SurfaceTarget& operator=(const SurfaceTarget&) = delete;

    SDL_Surface* surface() override { return m_surface; }
    bool show() override {
        ++m_shows;
        return true;
    }

    // The raw pixel at (x, y), whatever its size.
    std::uint32_t pixel(std::int32_t x, std::int32_t y) const {
        std::uint32_t value = 0;
        const std::uint8_t bytes = m_surface->format->BytesPerPixel;
        std::memcpy(&value,
                    static_cast<const std::uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * bytes,
                    bytes);
        return value;
    }

    SDL_Surface* m_surface;
    std::int32_t m_shows = 0;
};

std::uint16_t pattern(std::int32_t x, std::int32_t y) {
    return static_cast<std::uint16_t>(x * 37 + y * 1021 + 5);
}

// Whether a target pixel shows an r5g6b5 colour. Pixels the present writes itself must be
// exactly what SDL stores for the colour widened as the codecs widen it (the unused byte of a
// 32-bit pixel aside); pixels SDL converts need only keep the bits of each channel that the
// frame and the target both have, since SDL widens some formats a step apart.
bool shows(const SDL_Surface& target, std::uint32_t pixel, std::uint16_t colour, bool writtenByPresent) {
    const std::uint32_t r = widen5(red565(colour));
    const std::uint32_t g = widen6(green565(colour));
    const std::uint32_t b = widen5(blue565(colour));
    const SDL_PixelFormat& f = *target.format;
    if (writtenByPresent) {
        const std::uint32_t rgb = f.Rmask | f.Gmask | f.Bmask;
        const std::uint32_t expected = SDL_MapRGB(&f, static_cast<std::uint8_t>(r),
                                                  static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
        return (pixel & rgb) == (expected & rgb);
    }
    std::uint8_t gotR = 0;
    std::uint8_t gotG = 0;
    std::uint8_t gotB = 0;
    SDL_GetRGB(pixel, &f, &gotR, &gotG, &gotB);
    const auto same = [](std::uint32_t got, std::uint32_t want, std::uint32_t mask, int frameBits) {
        const int shift = 8 - std::min(std::popcount(mask), frameBits);
        return got >> shift == want >> shift;
    };
    return same(gotR, r, f.Rmask, 5) && same(gotG, g, f.Gmask, 6) && same(gotB, b, f.Bmask, 5);
}

// The display chain of the fake platform, shown on the desktop's screen.
using SdlScreenTest = DisplayTest;

}  // namespace

// The window's surface after a present holds the doubled frame buffer, in whatever format SDL
// gives the window: written there straight by the present where it knows the format, converted
// by SDL from an r5g6b5 back surface where it does not.
TEST_F(SdlScreenTest, AfterAPresentTheWindowHoldsTheDoubledFrameInItsOwnFormat) {
    struct Case {
        const char* what;
        std::uint32_t format;
        std::int32_t width;
        PixelFormat back;  // the format the frame is doubled into
    };
    const Case cases[] = {
        {"x8r8g8b8, as X servers of depth 24 give", SDL_PIXELFORMAT_RGB888, 480, pf::x8r8g8b8},
        {"a8r8g8b8", SDL_PIXELFORMAT_ARGB8888, 480, pf::x8r8g8b8},
        {"r5g6b5, as X servers of depth 16 give", SDL_PIXELFORMAT_RGB565, 480, pf::r5g6b5},
        {"an odd width leaves a border column", SDL_PIXELFORMAT_RGB888, 481, pf::x8r8g8b8},
        {"x8b8g8r8", SDL_PIXELFORMAT_BGR888, 480, pf::r5g6b5},
        {"x1r5g5b5", SDL_PIXELFORMAT_RGB555, 480, pf::r5g6b5},
        {"r8g8b8 packed", SDL_PIXELFORMAT_RGB24, 480, pf::r5g6b5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfaceTarget target(c.width, 640, c.format);
        platform::sdl::SdlScreen sdlScreen(target);
        ASSERT_NE(target.surface(), nullptr);
        platform::current().screen = &sdlScreen;
        ASSERT_TRUE(graphics().init(RED_BORDER_DISPLAY));
        EXPECT_EQ(screen().backFormat(), c.back);
        paint(pattern);
        graphics().present(0, 0);
        graphics().present(0, 0);

        EXPECT_EQ(target.m_shows, 2);
        const bool writtenByPresent = c.back != pf::r5g6b5 || c.format == SDL_PIXELFORMAT_RGB565;
        std::int32_t mismatches = 0;
        for (std::int32_t y = 0; y < 640; ++y) {
            for (std::int32_t x = 0; x < c.width; ++x) {
                const std::uint16_t colour = x < 480 ? pattern(x / 2, y / 2) : RED_R5G6B5;
                if (!shows(*target.m_surface, target.pixel(x, y), colour, writtenByPresent) &&
                    mismatches++ < 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << target.pixel(x, y)
                                  << ", not r5g6b5 " << colour;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
        graphics().shutdown();
        platform::current().screen = &m_platform.screen;
    }
}
