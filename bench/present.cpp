// The present of a scaled screen: the 240 x 320 frame buffer copied onto the 480 x 640 back
// surface with every pixel doubled, through the graphics service as the game calls it, against
// pixman's nearest-neighbour scaled composite doing the same copy on the same pixels.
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
constexpr int kBytesPerPixel = 2;

std::vector<std::uint16_t> randomFrame() {
    std::mt19937 rng(4321);
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kFrameW * kFrameH));
    for (std::uint16_t& pixel : frame) pixel = static_cast<std::uint16_t>(rng());
    return frame;
}

void presentOurs(benchmark::State& state) {
    fake::MemoryScreen screen(kScreenW, kScreenH);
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
                                kFrameW * kBytesPerPixel);
                }
            }
            graphics->present(0, 0);  // the border, once
            for (auto _ : state) graphics->present(0, 0);
        }
        engine.shutdown();
    }
    platform::install(previous);
    state.SetBytesProcessed(state.iterations() * kScreenW * kScreenH * kBytesPerPixel);
}

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageDeleter>;

void presentReference(benchmark::State& state) {
    std::vector<std::uint16_t> frame = randomFrame();
    std::vector<std::uint16_t> back(static_cast<std::size_t>(kScreenW * kScreenH));
    const Image source(pixman_image_create_bits(PIXMAN_r5g6b5, kFrameW, kFrameH,
                                                reinterpret_cast<std::uint32_t*>(frame.data()),
                                                kFrameW * kBytesPerPixel));
    const Image target(pixman_image_create_bits(PIXMAN_r5g6b5, kScreenW, kScreenH,
                                                reinterpret_cast<std::uint32_t*>(back.data()),
                                                kScreenW * kBytesPerPixel));
    // pixman maps target pixels to source pixels: a factor of one half.
    pixman_transform_t half;
    pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(source.get(), &half);
    pixman_image_set_filter(source.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source.get(), nullptr, target.get(), 0, 0, 0, 0, 0, 0,
                                 kScreenW, kScreenH);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * kScreenW * kScreenH * kBytesPerPixel);
}

}  // namespace

BENCHMARK(presentOurs)->Name("present_scale_2x/ours");
BENCHMARK(presentReference)->Name("present_scale_2x/reference");
