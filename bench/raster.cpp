// A 64 x 64 r5g6b5 image turned by 30 degrees and scaled by 1.5 into a 240 x 320 r5g6b5 frame:
// the rasteriser with the archive's plain span program, against pixman compositing the same
// image through the same matrix with nearest-neighbour sampling. Before timing, both draw once
// from the same frame and must give the same pixels.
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

// The rasteriser with its state and the plain span program, drawing the image into a frame.
class OurDraw {
public:
    OurDraw()
        : m_state(std::make_unique<RasterizerState>()),
          m_program(span_fixture::loadProgram(span_fixture::PROGRAMS[0])) {
        initRasterizerTables(*m_state, 100);
    }
    bool ready() const { return m_program != nullptr; }

    // What drawImage's rasteriser path does for one image.
    void draw(std::vector<std::uint16_t>& frame) {
        Scene& s = scene();
        RasterizerState& state = *m_state;
        RasterTarget target;
        target.color = {pf::r5g6b5, reinterpret_cast<std::uint8_t*>(frame.data()), 2 * FRAME_W, FRAME_W,
                        FRAME_H};
        const std::int32_t size = IMAGE << 16;
        beginDraw(state, FRAME_W, FRAME_H);
        setRasterClip(state, 0, 0, FRAME_W, FRAME_H);
        bindTargetBuffers(state, target);
        bindSourceImage(state, pf::r5g6b5, reinterpret_cast<const std::uint8_t*>(s.image.data()), 2 * IMAGE,
                        IMAGE, IMAGE, nullptr);
        setSpanProgram(state, m_program.get());
        state.topMatrix() = {fixed(s.e0), fixed(s.e1), fixed(s.e2), fixed(s.e3), fixed(s.tx), fixed(s.ty)};
        rasterizeImage(state, size, size, {0, 0, size, size}, {0, size, size, 0}, false);
    }

private:
    std::unique_ptr<RasterizerState> m_state;
    std::unique_ptr<SpanProgram> m_program;
};

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageDeleter>;

// pixman compositing the image through the same matrix into one frame.
class PixmanDraw {
public:
    explicit PixmanDraw(std::vector<std::uint16_t>& frame) {
        Scene& s = scene();
        m_dst.reset(pixman_image_create_bits(PIXMAN_r5g6b5, FRAME_W, FRAME_H,
                                             reinterpret_cast<std::uint32_t*>(frame.data()), 2 * FRAME_W));
        m_src.reset(pixman_image_create_bits(PIXMAN_r5g6b5, IMAGE, IMAGE,
                                             reinterpret_cast<std::uint32_t*>(s.image.data()), 2 * IMAGE));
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
        pixman_image_set_transform(m_src.get(), &inverse);
        pixman_image_set_filter(m_src.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(m_src.get(), PIXMAN_REPEAT_NONE);
        // The turned image's bounding box in the frame.
        std::array<double, 4> xs{}, ys{};
        const std::array<std::array<double, 2>, 4> corners = {
            {{0, 0}, {0, IMAGE}, {IMAGE, IMAGE}, {IMAGE, 0}}};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            xs[i] = s.e0 * corners[i][0] + s.e1 * corners[i][1] + s.tx;
            ys[i] = s.e2 * corners[i][0] + s.e3 * corners[i][1] + s.ty;
        }
        m_x0 = static_cast<int>(std::floor(*std::min_element(xs.begin(), xs.end())));
        m_y0 = static_cast<int>(std::floor(*std::min_element(ys.begin(), ys.end())));
        m_x1 = static_cast<int>(std::ceil(*std::max_element(xs.begin(), xs.end())));
        m_y1 = static_cast<int>(std::ceil(*std::max_element(ys.begin(), ys.end())));
    }

    void draw() {
        pixman_image_composite32(PIXMAN_OP_OVER, m_src.get(), nullptr, m_dst.get(), m_x0, m_y0, 0, 0, m_x0,
                                 m_y0, m_x1 - m_x0, m_y1 - m_y0);
    }

private:
    Image m_dst, m_src;
    int m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
};

// Both sides drawn once from copies of the frame, to the same pixels; false, with the reason given
// to the benchmark, when they differ.
bool sidesAgree(benchmark::State& st, OurDraw& ours) {
    if (!ours.ready()) {
        st.SkipWithError("no span program");
        return false;
    }
    std::vector<std::uint16_t> mine = scene().frame;
    std::vector<std::uint16_t> theirs = scene().frame;
    ours.draw(mine);
    PixmanDraw(theirs).draw();
    if (mine == theirs) return true;
    st.SkipWithError("the two sides drew different pixels");
    return false;
}

void ours(benchmark::State& st) {
    OurDraw ours;
    if (!sidesAgree(st, ours)) return;
    for (auto _ : st) {
        ours.draw(scene().frame);
        benchmark::ClobberMemory();
    }
}

void reference(benchmark::State& st) {
    OurDraw ours;
    if (!sidesAgree(st, ours)) return;
    PixmanDraw theirs(scene().frame);
    for (auto _ : st) {
        theirs.draw();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(ours)->Name("raster_rotated_64/ours");
BENCHMARK(reference)->Name("raster_rotated_64/reference");

}  // namespace
