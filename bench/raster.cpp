// A 64 x 64 r5g6b5 image turned by 30 degrees and scaled by 1.5 into a 240 x 320 r5g6b5 frame:
// the rasteriser with the archive's plain span program, against pixman compositing the same
// image through the same matrix with nearest-neighbour sampling.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "graphics/raster/rasterizer.h"
#include "graphics/raster/span_fixture.h"

namespace {

constexpr int FRAME_W = 240;
constexpr int FRAME_H = 320;
constexpr int IMAGE = 64;
constexpr double ANGLE_DEGREES = 30.0;
constexpr double SCALE = 1.5;
constexpr double CENTRE_X = 120.0;
constexpr double CENTRE_Y = 160.0;

std::int32_t fixed(double v) {
    return static_cast<std::int32_t>(std::lround(v * 65536.0));
}

struct Scene {
    Scene() : frame(FRAME_W * FRAME_H), image(IMAGE * IMAGE) {
        std::mt19937 rng(11);
        for (std::uint16_t& p : image) {
            do {
                p = static_cast<std::uint16_t>(rng());
            } while (p == 0xf81f);
        }
        // The image's centre at the frame's centre, turned and scaled about it.
        const double a = ANGLE_DEGREES * 3.14159265358979323846 / 180.0;
        e0 = SCALE * std::cos(a);
        e1 = -SCALE * std::sin(a);
        e2 = SCALE * std::sin(a);
        e3 = SCALE * std::cos(a);
        const double half = IMAGE / 2.0;
        tx = CENTRE_X - (e0 * half + e1 * half);
        ty = CENTRE_Y - (e2 * half + e3 * half);
    }

    std::vector<std::uint16_t> frame;
    std::vector<std::uint16_t> image;
    double e0, e1, e2, e3, tx, ty;
};

Scene& scene() {
    static Scene s;
    return s;
}

void ours(benchmark::State& st) {
    Scene& s = scene();
    auto state = std::make_unique<RasterizerState>();
    initRasterizerTables(*state, 100);
    const auto program = span_fixture::loadProgram(span_fixture::PROGRAMS[0]);
    if (program == nullptr) {
        st.SkipWithError("no span program");
        return;
    }
    RasterTarget target;
    target.color = {pf::r5g6b5, reinterpret_cast<std::uint8_t*>(s.frame.data()), 2 * FRAME_W, FRAME_W,
                    FRAME_H};
    const std::int32_t size = IMAGE << 16;
    for (auto _ : st) {
        // What drawImage's rasteriser path does for one image.
        beginDraw(*state, FRAME_W, FRAME_H);
        setRasterClip(*state, 0, 0, FRAME_W, FRAME_H);
        bindTargetBuffers(*state, target);
        bindSourceImage(*state, pf::r5g6b5, reinterpret_cast<const std::uint8_t*>(s.image.data()), 2 * IMAGE,
                        IMAGE, IMAGE, nullptr);
        setSpanProgram(*state, program.get());
        state->topMatrix() = {fixed(s.e0), fixed(s.e1), fixed(s.e2), fixed(s.e3), fixed(s.tx), fixed(s.ty)};
        rasterizeImage(*state, size, size, {0, 0, size, size}, {0, size, size, 0}, false);
        benchmark::ClobberMemory();
    }
}

void reference(benchmark::State& st) {
    Scene& s = scene();
    pixman_image_t* dst = pixman_image_create_bits(
        PIXMAN_r5g6b5, FRAME_W, FRAME_H, reinterpret_cast<std::uint32_t*>(s.frame.data()), 2 * FRAME_W);
    pixman_image_t* src = pixman_image_create_bits(
        PIXMAN_r5g6b5, IMAGE, IMAGE, reinterpret_cast<std::uint32_t*>(s.image.data()), 2 * IMAGE);
    // pixman maps destination pixels to source pixels: the inverse of the image's matrix.
    const double det = s.e0 * s.e3 - s.e1 * s.e2;
    const double i0 = s.e3 / det, i1 = -s.e1 / det, i2 = -s.e2 / det, i3 = s.e0 / det;
    pixman_transform_t inverse;
    pixman_transform_init_identity(&inverse);
    inverse.matrix[0][0] = pixman_double_to_fixed(i0);
    inverse.matrix[0][1] = pixman_double_to_fixed(i1);
    inverse.matrix[0][2] = pixman_double_to_fixed(-(i0 * s.tx + i1 * s.ty));
    inverse.matrix[1][0] = pixman_double_to_fixed(i2);
    inverse.matrix[1][1] = pixman_double_to_fixed(i3);
    inverse.matrix[1][2] = pixman_double_to_fixed(-(i2 * s.tx + i3 * s.ty));
    pixman_image_set_transform(src, &inverse);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    // The turned image's bounding box in the frame.
    std::array<double, 4> xs{}, ys{};
    const std::array<std::array<double, 2>, 4> corners = {{{0, 0}, {0, IMAGE}, {IMAGE, IMAGE}, {IMAGE, 0}}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        xs[i] = s.e0 * corners[i][0] + s.e1 * corners[i][1] + s.tx;
        ys[i] = s.e2 * corners[i][0] + s.e3 * corners[i][1] + s.ty;
    }
    const int x0 = static_cast<int>(std::floor(*std::min_element(xs.begin(), xs.end())));
    const int y0 = static_cast<int>(std::floor(*std::min_element(ys.begin(), ys.end())));
    const int x1 = static_cast<int>(std::ceil(*std::max_element(xs.begin(), xs.end())));
    const int y1 = static_cast<int>(std::ceil(*std::max_element(ys.begin(), ys.end())));
    for (auto _ : st) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

BENCHMARK(ours)->Name("raster_rotated_64/ours");
BENCHMARK(reference)->Name("raster_rotated_64/reference");

}  // namespace
