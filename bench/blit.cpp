// The r5g6b5 blitters against pixman doing the same work on the same pixels, on a whole
// 240 x 320 frame and on 32 x 32 sprites, and the plain copy against memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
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
};

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageDeleter>;

Image wrap(pixman_format_code_t format, Pixels& p) {
    return Image(pixman_image_create_bits(format, p.width, p.height, p.words.data(), p.pitch));
}

// Where a pixel of a w x h image lies: 2 inside an ellipse, 1 on its rim, 0 outside, the
// shape of a typical sprite (opaque body, soft edge, clear corners).
int zone(int x, int y, int w, int h) {
    const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
    const double d = std::sqrt(dx * dx + dy * dy);
    return d < 0.85 ? 2 : (d < 1.0 ? 1 : 0);
}

// The same image in every source format the figures use. The pixman copies hold what pixman
// needs to do the same work: clear pixels black (its colours are premultiplied), and the
// one-bit-alpha image for the keyed copy.
struct Sources {
    Pixels screen, keyed, oneBitAlpha, argb, argb4444;

    Sources(int w, int h, std::mt19937& rng)
        : screen(w, h, 2), keyed(w, h, 2), oneBitAlpha(w, h, 2), argb(w, h, 4), argb4444(w, h, 2) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int z = zone(x, y, w, h);
                // A 1-5-5-5 colour and the same colour in 5-6-5 (green widened), never the key.
                std::uint32_t c555, c565;
                do {
                    c555 = rng() & 0x7fff;
                    const std::uint32_t g = (c555 >> 5) & 31;
                    c565 = (c555 >> 10) << 11 | (g << 1 | g >> 4) << 5 | (c555 & 31);
                } while (c565 == kKey);
                screen.set(x, y, static_cast<std::uint16_t>(c565));
                keyed.set(x, y, static_cast<std::uint16_t>(z ? c565 : kKey));
                oneBitAlpha.set(x, y, static_cast<std::uint16_t>(z ? 0x8000 | c555 : 0));
                argb.set(x, y, z ? 0xff000000 | (rng() & 0xffffff) : 0u);
                const std::uint32_t a4 = z == 2 ? 15 : (z == 1 ? 8 : 0);
                argb4444.set(x, y, static_cast<std::uint16_t>(a4 ? a4 << 12 | (rng() & 0x0fff) : 0));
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

// Runs one draw per place: once for the frame, once per sprite.
template <class Draw>
void each(Shape shape, Draw&& draw) {
    Scene& s = scene();
    if (shape == Shape::Frame) {
        draw(0, 0);
        return;
    }
    for (const Place& p : s.places) draw(p.x, p.y);
}

Sources& sources(Shape shape) {
    return shape == Shape::Frame ? scene().frameSrc : scene().spriteSrc;
}

using Pick = Pixels& (*)(Sources&);

void ours(benchmark::State& state, Shape shape, void (*routine)(const BlitCopyArgs&), Pick pick) {
    Pixels& src = pick(sources(shape));
    Pixels& dst = scene().target;
    for (auto _ : state) {
        each(shape, [&](int x, int y) { routine(copyArgs(src, dst, x, y)); });
        benchmark::ClobberMemory();
    }
}

void theirs(benchmark::State& state, Shape shape, pixman_op_t op, pixman_format_code_t format, Pick pick,
            bool constMask) {
    Pixels& src = pick(sources(shape));
    const Image source = wrap(format, src);
    const Image target = wrap(PIXMAN_r5g6b5, scene().target);
    const pixman_color_t solid{0, 0, 0, static_cast<std::uint16_t>(kConstAlpha * 257)};
    const Image mask(constMask ? pixman_image_create_solid_fill(&solid) : nullptr);
    for (auto _ : state) {
        each(shape, [&](int x, int y) {
            pixman_image_composite(op, source.get(), mask.get(), target.get(), 0, 0, 0, 0,
                                   static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                   static_cast<std::uint16_t>(src.width),
                                   static_cast<std::uint16_t>(src.height));
        });
        benchmark::ClobberMemory();
    }
}

void memcpyRows(benchmark::State& state, Shape shape) {
    Pixels& src = sources(shape).screen;
    Pixels& dst = scene().target;
    const size_t rowBytes = static_cast<size_t>(src.width) * 2;
    for (auto _ : state) {
        if (shape == Shape::Frame && src.pitch == dst.pitch) {
            // One block: the frame's rows are contiguous on both sides.
            std::memcpy(dst.row(0), src.row(0), rowBytes * static_cast<size_t>(src.height));
        } else {
            each(shape, [&](int x, int y) {
                for (int r = 0; r < src.height; ++r) std::memcpy(dst.at(x, y + r), src.row(r), rowBytes);
            });
        }
        benchmark::ClobberMemory();
    }
}

constexpr std::uint16_t kFillColour = 0x3cef;

void fillOurs(benchmark::State& state, Shape shape) {
    Pixels& dst = scene().target;
    const int w = shape == Shape::Frame ? kFrameW : kSprite, h = shape == Shape::Frame ? kFrameH : kSprite;
    const std::uint32_t argb = 0xff000000 | 0x38 << 16 | 0x9c << 8 | 0x78;  // 0x3cef in r5g6b5
    for (auto _ : state) {
        each(shape, [&](int x, int y) {
            BlitFillArgs a;
            a.pitch = static_cast<std::int16_t>(dst.pitch);
            a.pixels = dst.at(x, y);
            a.colorFormat = pf::a8r8g8b8;
            a.color = &argb;
            a.width = w;
            a.height = h;
            blitFillR5G6B5(a);
        });
        benchmark::ClobberMemory();
    }
}

void fillTheirs(benchmark::State& state, Shape shape) {
    Pixels& dst = scene().target;
    const int w = shape == Shape::Frame ? kFrameW : kSprite, h = shape == Shape::Frame ? kFrameH : kSprite;
    for (auto _ : state) {
        each(shape, [&](int x, int y) {
            pixman_fill(dst.words.data(), dst.pitch / 4, 16, x, y, w, h, kFillColour);
        });
        benchmark::ClobberMemory();
    }
}

Pixels& screenOf(Sources& s) {
    return s.screen;
}
Pixels& keyedOf(Sources& s) {
    return s.keyed;
}
Pixels& oneBitOf(Sources& s) {
    return s.oneBitAlpha;
}
Pixels& argbOf(Sources& s) {
    return s.argb;
}
Pixels& argb4444Of(Sources& s) {
    return s.argb4444;
}

struct CopyFigure {
    const char* name;
    void (*routine)(const BlitCopyArgs&);
    Pick oursFrom;
    pixman_op_t op;
    pixman_format_code_t format;
    Pick theirsFrom;
    bool constMask;
};

const CopyFigure kCopies[] = {
    {"blit_copy", blitCopyR5G6B5, screenOf, PIXMAN_OP_SRC, PIXMAN_r5g6b5, screenOf, false},
    {"blit_keyed", blitCopyKeyedR5G6B5, keyedOf, PIXMAN_OP_OVER, PIXMAN_a1r5g5b5, oneBitOf, false},
    {"blit_const_alpha", blitBlendConstKeyedR5G6B5, screenOf, PIXMAN_OP_OVER, PIXMAN_r5g6b5, screenOf, true},
    {"blit_alpha_test_8888", blitAlphaTestA8R8G8B8ToR5G6B5, argbOf, PIXMAN_OP_OVER, PIXMAN_a8r8g8b8, argbOf,
     false},
    {"blit_blend_4444", blitBlendA4R4G4B4ToR5G6B5, argb4444Of, PIXMAN_OP_OVER, PIXMAN_a4r4g4b4, argb4444Of,
     false},
};

[[maybe_unused]] const bool kRegistered = [] {
    for (const auto& [shape, suffix] :
         {std::pair{Shape::Frame, "_frame"}, std::pair{Shape::Sprites, "_sprites"}}) {
        const Shape sh = shape;
        for (const CopyFigure& f : kCopies) {
            const std::string figure = std::string(f.name) + suffix;
            benchmark::RegisterBenchmark((figure + "/ours").c_str(), [sh, &f](benchmark::State& st) {
                ours(st, sh, f.routine, f.oursFrom);
            });
            benchmark::RegisterBenchmark((figure + "/reference").c_str(), [sh, &f](benchmark::State& st) {
                theirs(st, sh, f.op, f.format, f.theirsFrom, f.constMask);
            });
        }
        const std::string memcpyFigure = std::string("blit_copy_memcpy") + suffix;
        benchmark::RegisterBenchmark((memcpyFigure + "/ours").c_str(),
                                     [sh](benchmark::State& st) { ours(st, sh, blitCopyR5G6B5, screenOf); });
        benchmark::RegisterBenchmark((memcpyFigure + "/reference").c_str(),
                                     [sh](benchmark::State& st) { memcpyRows(st, sh); });
        const std::string fillFigure = std::string("blit_fill") + suffix;
        benchmark::RegisterBenchmark((fillFigure + "/ours").c_str(),
                                     [sh](benchmark::State& st) { fillOurs(st, sh); });
        benchmark::RegisterBenchmark((fillFigure + "/reference").c_str(),
                                     [sh](benchmark::State& st) { fillTheirs(st, sh); });
    }
    return true;
}();

}  // namespace
