// The present of a scaled screen: the 240 x 320 frame buffer doubled onto the 480 x 640 back
// surface, through the graphics service as the game calls it, against pixman's nearest-neighbour
// scaled composite doing the same copy on the same pixels. present_frame_to_window doubles into
// the x8r8g8b8 of a desktop window's own surface, widening on the way (SDL's upload of that
// surface is left out); present_scale_2x into an r5g6b5 one, as a 16-bit window has. Before
// timing, each checks that both sides give the same pixels.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "app/game_display.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "support/memory_screen.h"
#include "support/registry_engine.h"

namespace {

constexpr int kScreenW = 480;
constexpr int kScreenH = 640;
constexpr int kFrameW = kScreenW / 2;
constexpr int kFrameH = kScreenH / 2;
constexpr int kFrameBytesPerPixel = 2;

constexpr platform::ScreenFormat kWindowX8R8G8B8{32, 0xff0000, 0xff00, 0xff};

// A window's surface: its format as the screen reports it and as pixman names it.
struct Window {
    platform::ScreenFormat screenFormat;
    pixman_format_code_t pixmanFormat;
    int bytesPerPixel;
};

constexpr Window kWindow16{platform::kScreenFormatR5G6B5, PIXMAN_r5g6b5, 2};
constexpr Window kWindow32{kWindowX8R8G8B8, PIXMAN_x8r8g8b8, 4};

std::vector<std::uint16_t> randomFrame() {
    std::mt19937 rng(4321);
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kFrameW * kFrameH));
    for (std::uint16_t& pixel : frame) pixel = static_cast<std::uint16_t>(rng());
    return frame;
}

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageDeleter>;

// pixman's side: the frame, the window's pixels and the composite that doubles one onto the other.
class PixmanPresent {
public:
    explicit PixmanPresent(const Window& window)
        : m_frame(randomFrame()),
          m_window(static_cast<std::size_t>(kScreenW * kScreenH * window.bytesPerPixel)),
          m_source(pixman_image_create_bits(PIXMAN_r5g6b5, kFrameW, kFrameH,
                                            reinterpret_cast<std::uint32_t*>(m_frame.data()),
                                            kFrameW * kFrameBytesPerPixel)),
          m_target(pixman_image_create_bits(window.pixmanFormat, kScreenW, kScreenH,
                                            reinterpret_cast<std::uint32_t*>(m_window.data()),
                                            kScreenW * window.bytesPerPixel)) {
        // pixman maps target pixels to source pixels: a factor of one half.
        pixman_transform_t half;
        pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
        pixman_image_set_transform(m_source.get(), &half);
        pixman_image_set_filter(m_source.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    }

    void present() {
        pixman_image_composite32(PIXMAN_OP_SRC, m_source.get(), nullptr, m_target.get(), 0, 0, 0, 0, 0, 0,
                                 kScreenW, kScreenH);
        benchmark::DoNotOptimize(m_window.data());
    }
    const std::vector<std::uint8_t>& window() const { return m_window; }

private:
    std::vector<std::uint16_t> m_frame;
    std::vector<std::uint8_t> m_window;
    Image m_source;
    Image m_target;
};

bool samePixels(const fake::MemoryScreenSurface& shown, const std::vector<std::uint8_t>& expected,
                int bytesPerPixel) {
    const auto rowBytes = static_cast<std::size_t>(kScreenW * bytesPerPixel);
    for (int y = 0; y < kScreenH; ++y) {
        if (std::memcmp(shown.pixels() + y * shown.pitch(), expected.data() + y * rowBytes, rowBytes) != 0)
            return false;
    }
    return true;
}

void presentOurs(benchmark::State& state, const Window& window) {
    fake::MemoryScreen screen(kScreenW, kScreenH, window.screenFormat);
    platform::Platform bench;
    bench.screen = &screen;
    platform::Platform* previous = platform::installed() ? &platform::current() : nullptr;
    platform::install(&bench);
    {
        RegistryEngine engine;
        engine.init();
        GraphicsService* graphics = getGraphicsService();
        if (graphics == nullptr || !graphics->init(GAME_APP_DISPLAY_ATTRIBUTES)) {
            state.SkipWithError("the graphics service did not start");
        } else {
            const std::vector<std::uint16_t> frame = randomFrame();
            {
                const SurfaceLock lock(*graphics->getCurrentSurface());
                for (int y = 0; y < kFrameH; ++y) {
                    std::memcpy(lock.pixels() + y * lock.pitch(), frame.data() + y * kFrameW,
                                kFrameW * kFrameBytesPerPixel);
                }
            }
            graphics->present(0, 0);  // the border, once
            PixmanPresent reference(window);
            reference.present();
            if (screen.lastShown() == nullptr ||
                !samePixels(*screen.lastShown(), reference.window(), window.bytesPerPixel)) {
                state.SkipWithError("the present and pixman gave different pixels");
            } else {
                for (auto _ : state) graphics->present(0, 0);
            }
        }
        engine.shutdown();
    }
    platform::install(previous);
    state.SetBytesProcessed(state.iterations() * kScreenW * kScreenH * window.bytesPerPixel);
}

void presentReference(benchmark::State& state, const Window& window) {
    PixmanPresent reference(window);
    for (auto _ : state) reference.present();
    state.SetBytesProcessed(state.iterations() * kScreenW * kScreenH * window.bytesPerPixel);
}

}  // namespace

BENCHMARK_CAPTURE(presentOurs, window32, kWindow32)->Name("present_frame_to_window/ours");
BENCHMARK_CAPTURE(presentReference, window32, kWindow32)->Name("present_frame_to_window/reference");
BENCHMARK_CAPTURE(presentOurs, window16, kWindow16)->Name("present_scale_2x/ours");
BENCHMARK_CAPTURE(presentReference, window16, kWindow16)->Name("present_scale_2x/reference");
