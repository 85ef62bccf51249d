// The r5g6b5 blitters against the fastest pixman operation that gives the same pixels, on a whole
// 240 x 320 frame and on 32 x 32 sprites, and the whole-frame copy against memcpy of the same
// bytes. Before a figure is timed its two sides draw once each from the same target, and the
// figure fails unless they agree (within one step a channel for the blends, whose rounding
// differs from pixman's).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/blit/blitters.h"

namespace {

constexpr int kFrameW = 240;
constexpr int kFrameH = 320;
constexpr int kSprite = 32;
constexpr int kSprites = 64;  // drawn per iteration, at fixed places inside the frame
constexpr std::uint8_t kConstAlpha = 160;
constexpr std::uint16_t kKey = 0xf81f;
constexpr std::uint32_t kOpaque = 0xff000000;
// How far apart the two sides of a blend may be, in steps of a 5- or 6-bit channel.
constexpr int kBlendSteps = 1;

// Rows of pixels of one size, a whole number of 32-bit words apart as pixman wants.
struct Pixels {
    int width, height, bpp, pitch;
    std::vector<std::uint32_t> words;

    Pixels(int w, int h, int b)
        : width(w),
          height(h),
          bpp(b),
          pitch((w * b + 3) / 4 * 4),
          words(static_cast<size_t>(pitch / 4 * h)) {}
    std::uint8_t* row(int y) { return reinterpret_cast<std::uint8_t*>(words.data()) + y * pitch; }
    std::uint8_t* at(int x, int y) { return row(y) + x * bpp; }
    template <class T>
    void set(int x, int y, T v) {
        std::memcpy(at(x, y), &v, sizeof v);
    }
    std::uint16_t pixel16(int x, int y) {
        std::uint16_t v;
        std::memcpy(&v, at(x, y), sizeof v);
        return v;
    }
};

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::shared_ptr<pixman_image_t>;

Image wrap(pixman_format_code_t format, Pixels& p) {
    return Image(pixman_image_create_bits(format, p.width, p.height, p.words.data(), p.pitch),
                 ImageDeleter{});
}

// Where a pixel of a w x h image lies: 2 inside an ellipse, 1 on its rim, 0 outside, the
// shape of a typical sprite (opaque body, soft edge, clear corners).
int zone(int x, int y, int w, int h) {
    const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
    const double d = std::sqrt(dx * dx + dy * dy);
    return d < 0.85 ? 2 : (d < 1.0 ? 1 : 0);
}

// An r5g6b5 colour widened to the a8r8g8b8 colour that pixman cuts back to it.
std::uint32_t opaqueArgbOf(std::uint32_t c565) {
    const std::uint32_t r = c565 >> 11, g = (c565 >> 5) & 63, b = c565 & 31;
    return kOpaque | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// An a4r4g4b4 pixel as pixman must be given it to blend the same: alpha and channels widened to
// 8 bits, the channels premultiplied by the alpha.
std::uint32_t premultiplied4444(std::uint32_t p4444) {
    const std::uint32_t a = (p4444 >> 12) * 17;
    const auto channel = [a](std::uint32_t c4) { return (c4 * 17 * a + 127) / 255; };
    return a << 24 | channel(p4444 >> 8 & 15) << 16 | channel(p4444 >> 4 & 15) << 8 | channel(p4444 & 15);
}

// The same image in every source format the figures use. The pixman copies hold what pixman
// needs to do the same work: for the keyed copy, the colours opaque and the keyed pixels clear;
// for the per-pixel blend, the colours premultiplied.
struct Sources {
    Pixels screen, keyed, keyedArgb, argb, argb4444, premultiplied;

    Sources(int w, int h, std::mt19937& rng)
        : screen(w, h, 2),
          keyed(w, h, 2),
          keyedArgb(w, h, 4),
          argb(w, h, 4),
          argb4444(w, h, 2),
          premultiplied(w, h, 4) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int z = zone(x, y, w, h);
                std::uint32_t c565;
                do {
                    c565 = rng() & 0xffff;
                } while (c565 == kKey);
                screen.set(x, y, static_cast<std::uint16_t>(c565));
                keyed.set(x, y, static_cast<std::uint16_t>(z ? c565 : kKey));
                keyedArgb.set(x, y, z ? opaqueArgbOf(c565) : 0u);
                argb.set(x, y, z ? kOpaque | static_cast<std::uint32_t>(rng() & 0xffffff) : 0u);
                const std::uint32_t a4 = z == 2 ? 15 : (z == 1 ? 8 : 0);
                const std::uint32_t p4444 = a4 ? a4 << 12 | (rng() & 0x0fff) : 0;
                argb4444.set(x, y, static_cast<std::uint16_t>(p4444));
                premultiplied.set(x, y, premultiplied4444(p4444));
            }
        }
    }
};

struct Place {
    int x, y;
};

struct Scene {
    std::mt19937 rng{1234};
    Sources frameSrc{kFrameW, kFrameH, rng};
    Sources spriteSrc{kSprite, kSprite, rng};
    Pixels target{kFrameW, kFrameH, 2};
    std::vector<Place> places;

    Scene() {
        for (auto& w : target.words) w = rng();
        for (int i = 0; i < kSprites; ++i) {
            places.push_back({static_cast<int>(rng() % (kFrameW - kSprite + 1)),
                              static_cast<int>(rng() % (kFrameH - kSprite + 1))});
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

enum class Shape { Frame, Sprites };

Sources& sources(Shape shape) {
    return shape == Shape::Frame ? scene().frameSrc : scene().spriteSrc;
}

int shapeWidth(Shape shape) {
    return shape == Shape::Frame ? kFrameW : kSprite;
}
int shapeHeight(Shape shape) {
    return shape == Shape::Frame ? kFrameH : kSprite;
}

// Runs one draw per place: once for the frame, once per sprite.
template <class Draw>
void each(Shape shape, Draw&& draw) {
    if (shape == Shape::Frame) {
        draw(0, 0);
        return;
    }
    for (const Place& p : scene().places) draw(p.x, p.y);
}

BlitCopyArgs copyArgs(Pixels& src, Pixels& dst, int x, int y) {
    BlitCopyArgs a;
    a.srcPitch = static_cast<std::int16_t>(src.pitch);
    a.src = src.row(0);
    a.dstPitch = static_cast<std::int16_t>(dst.pitch);
    a.dst = dst.at(x, y);
    a.width = src.width;
    a.height = src.height;
    a.constAlpha = kConstAlpha;
    return a;
}

// One side of a figure: given the target, it sets up what it needs once and hands back the work
// that is timed, which draws the figure's shape into that target.
using Work = std::function<void()>;
using Side = std::function<Work(Shape, Pixels& target)>;
using Pick = Pixels& (*)(Sources&);

Side ours(void (*routine)(const BlitCopyArgs&), Pick pick) {
    return [routine, pick](Shape shape, Pixels& target) -> Work {
        Pixels& src = pick(sources(shape));
        return [routine, shape, &src, &target] {
            each(shape, [&](int x, int y) { routine(copyArgs(src, target, x, y)); });
        };
    };
}

Side pixman(pixman_op_t op, pixman_format_code_t format, Pick pick, bool constMask) {
    return [=](Shape shape, Pixels& target) -> Work {
        Pixels& src = pick(sources(shape));
        const pixman_color_t solid{0, 0, 0, static_cast<std::uint16_t>(kConstAlpha * 257)};
        Image mask = constMask ? Image(pixman_image_create_solid_fill(&solid), ImageDeleter{}) : nullptr;
        return [op, shape, &src, source = wrap(format, src), mask, dst = wrap(PIXMAN_r5g6b5, target)] {
            each(shape, [&](int x, int y) {
                pixman_image_composite(op, source.get(), mask.get(), dst.get(), 0, 0, 0, 0,
                                       static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                       static_cast<std::uint16_t>(src.width),
                                       static_cast<std::uint16_t>(src.height));
            });
        };
    };
}

// The frame's rows follow each other on both sides, so one block moves it.
Side memcpyFrame() {
    return [](Shape shape, Pixels& target) -> Work {
        Pixels& src = sources(shape).screen;
        const size_t bytes = static_cast<size_t>(src.pitch) * static_cast<size_t>(src.height);
        return [&src, &target, bytes] { std::memcpy(target.row(0), src.row(0), bytes); };
    };
}

constexpr std::uint32_t kFillArgb = kOpaque | 0x38 << 16 | 0x9c << 8 | 0x78;
constexpr std::uint16_t kFillColour = 0x3cef;  // kFillArgb in r5g6b5

Side fillOurs() {
    return [](Shape shape, Pixels& target) -> Work {
        return [shape, &target] {
            each(shape, [&](int x, int y) {
                BlitFillArgs a;
                a.pitch = static_cast<std::int16_t>(target.pitch);
                a.pixels = target.at(x, y);
                a.colorFormat = pf::a8r8g8b8;
                a.color = &kFillArgb;
                a.width = shapeWidth(shape);
                a.height = shapeHeight(shape);
                blitFillR5G6B5(a);
            });
        };
    };
}

Side fillPixman() {
    return [](Shape shape, Pixels& target) -> Work {
        return [shape, &target] {
            each(shape, [&](int x, int y) {
                pixman_fill(target.words.data(), target.pitch / 4, 16, x, y, shapeWidth(shape),
                            shapeHeight(shape), kFillColour);
            });
        };
    };
}

Pixels& screenOf(Sources& s) {
    return s.screen;
}
Pixels& keyedOf(Sources& s) {
    return s.keyed;
}
Pixels& keyedArgbOf(Sources& s) {
    return s.keyedArgb;
}
Pixels& argbOf(Sources& s) {
    return s.argb;
}
Pixels& argb4444Of(Sources& s) {
    return s.argb4444;
}
Pixels& premultipliedOf(Sources& s) {
    return s.premultiplied;
}

// Which shapes a figure is measured on.
enum class Shapes { Both, FrameOnly, SpritesOnly };

struct Figure {
    const char* name;
    Shapes shapes;
    Side ours;
    Side reference;
    int steps;  // how far apart the two sides' pixels may be
};

const std::vector<Figure>& figures() {
    static const std::vector<Figure> all = {
        {"blit_copy", Shapes::FrameOnly, ours(blitCopyR5G6B5, screenOf), memcpyFrame(), 0},
        {"blit_copy", Shapes::SpritesOnly, ours(blitCopyR5G6B5, screenOf),
         pixman(PIXMAN_OP_SRC, PIXMAN_r5g6b5, screenOf, false), 0},
        {"blit_keyed", Shapes::Both, ours(blitCopyKeyedR5G6B5, keyedOf),
         pixman(PIXMAN_OP_OVER, PIXMAN_a8r8g8b8, keyedArgbOf, false), 0},
        {"blit_const_alpha", Shapes::Both, ours(blitBlendConstKeyedR5G6B5, screenOf),
         pixman(PIXMAN_OP_OVER, PIXMAN_r5g6b5, screenOf, true), kBlendSteps},
        {"blit_alpha_test_8888", Shapes::Both, ours(blitAlphaTestA8R8G8B8ToR5G6B5, argbOf),
         pixman(PIXMAN_OP_OVER, PIXMAN_a8r8g8b8, argbOf, false), 0},
        {"blit_blend_4444", Shapes::Both, ours(blitBlendA4R4G4B4ToR5G6B5, argb4444Of),
         pixman(PIXMAN_OP_OVER, PIXMAN_a8r8g8b8, premultipliedOf, false), kBlendSteps},
        {"blit_fill", Shapes::Both, fillOurs(), fillPixman(), 0},
    };
    return all;
}

// Largest difference of one channel between two r5g6b5 targets, in the channel's own steps.
int largestStep(Pixels& a, Pixels& b) {
    struct Channel {
        int shift, mask;
    };
    constexpr Channel kChannels[] = {{11, 31}, {5, 63}, {0, 31}};
    int most = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const int p = a.pixel16(x, y), q = b.pixel16(x, y);
            for (const Channel& c : kChannels) {
                most = std::max(most, std::abs((p >> c.shift & c.mask) - (q >> c.shift & c.mask)));
            }
        }
    }
    return most;
}

// Both sides drawn once from copies of the target: whether they agree within the figure's steps.
bool sidesAgree(const Figure& f, Shape shape) {
    Pixels mine = scene().target;
    Pixels theirs = scene().target;
    f.ours(shape, mine)();
    f.reference(shape, theirs)();
    return largestStep(mine, theirs) <= f.steps;
}

void timed(benchmark::State& state, const Figure& f, const Side& side, Shape shape) {
    if (!sidesAgree(f, shape)) {
        state.SkipWithError("the two sides drew different pixels");
        return;
    }
    const Work work = side(shape, scene().target);
    for (auto _ : state) {
        work();
        benchmark::ClobberMemory();
    }
}

bool measuredOn(Shapes shapes, Shape shape) {
    return shapes == Shapes::Both || (shapes == Shapes::FrameOnly) == (shape == Shape::Frame);
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const auto& [shape, suffix] :
         {std::pair{Shape::Frame, "_frame"}, std::pair{Shape::Sprites, "_sprites"}}) {
        const Shape sh = shape;
        for (const Figure& f : figures()) {
            if (!measuredOn(f.shapes, sh)) continue;
            const std::string figure = std::string(f.name) + suffix;
            benchmark::RegisterBenchmark((figure + "/ours").c_str(),
                                         [sh, &f](benchmark::State& st) { timed(st, f, f.ours, sh); });
            benchmark::RegisterBenchmark((figure + "/reference").c_str(),
                                         [sh, &f](benchmark::State& st) { timed(st, f, f.reference, sh); });
        }
    }
    return true;
}();

}  // namespace
