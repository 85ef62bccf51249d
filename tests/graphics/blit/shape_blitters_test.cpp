/*
 * Checks the R5G6B5 line and rectangle-fill routines by running them on small canvases and
 * comparing every pixel with hand-written points, literals or the test support's reference blend.
 * Line tests go through drawnBy, which turns the changed pixels into offsets from the start point.
 * Most fill tests go through fill, which returns the canvas before and after the call, so that
 * pixels outside the rectangle are checked as well. The fill tests are parameterized over the blit
 * builds, while the line tests run once.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <utility>

#include "blit_test_support.h"
#include "graphics/blit/blitters.h"
#include "graphics/pixels/color_codec.h"

using blittest::Canvas;
using blittest::referenceBlend;

namespace {

class FillBlitters : public blittest::EachBlitBuild {};

using Points = std::set<std::pair<int, int>>;

constexpr int kStart = 10;

// The pixels a line from (10, 10) drew onto a black canvas.
Points drawnBy(void (*routine)(const BlitLineArgs&), std::int32_t dx, std::int32_t dy, std::uint32_t argb) {
    // The start sits far enough from each edge that short lines in any direction stay on the
    // canvas. A pixel counts as drawn when it is non-zero, so a colour that encodes to 0 in R5G6B5
    // would go unseen.
    Canvas c(24, 24, 2);
    BlitLineArgs args;
    args.pitch = static_cast<std::int16_t>(c.pitch);
    args.start = c.at(kStart, kStart);
    args.colorFormat = pf::a8r8g8b8;
    args.color = &argb;
    args.dx = dx;
    args.dy = dy;
    routine(args);
    Points drawn;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            if (c.get(x, y) != 0) drawn.insert({x - kStart, y - kStart});
        }
    }
    return drawn;
}

// A line has as many points as its longer axis, without the end point, and a zero-length line
// still draws one. Minor offsets round to nearest, halves moving on: for (4, 1) the third point
// lies at 2 * 1/4 = 0.5 and lands on row 1.
TEST(LineBlitters, CoverTheMajorAxisAndStopBeforeTheEnd) {
    const struct {
        std::int32_t dx, dy;
        Points points;
    } cases[] = {
        {4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},     {0, 0, {{0, 0}}},
        {1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},     {-3, -3, {{0, 0}, {-1, -1}, {-2, -2}}},
        {-4, 2, {{0, 0}, {-1, 1}, {-2, 1}, {-3, 2}}}, {0, -3, {{0, 0}, {0, -1}, {0, -2}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawnBy(blitLineR5G6B5, c.dx, c.dy, 0xffffffff), c.points) << c.dx << "," << c.dy;
    }
}

TEST(LineBlitters, AlphaTestAndBlendUseTheColoursAlpha) {
    EXPECT_TRUE(drawnBy(blitLineAlphaTestR5G6B5, 5, 0, 0x00ffffff).empty());
    EXPECT_EQ(drawnBy(blitLineAlphaTestR5G6B5, 2, 0, 0x01ffffff), (Points{{0, 0}, {1, 0}}));

    Canvas c(8, 1, 2);
    for (int x = 0; x < 8; ++x) c.set(x, 0, 0x07e0);
    const ArgbFixed red{0x8000, 0xffff, 0, 0};  // alpha 0x80 once narrowed
    BlitLineArgs args;
    args.pitch = static_cast<std::int16_t>(c.pitch);
    args.start = c.at(1, 0);
    args.colorFormat = pf::argb_fixed;
    args.color = &red;
    args.dx = 3;
    blitLineBlendR5G6B5(args);
    const std::uint16_t blended = referenceBlend(0x07e0, 0xff, 0, 0, 0x80);
    // The literal pins the reference blend too: at alpha 0x80 green falls from 63 to 31 and red
    // rises from 0 to 15, which packs to 0x7be0.
    EXPECT_EQ(blended, 0x7be0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(c.get(x, 0), (x >= 1 && x <= 3) ? blended : 0x07e0u) << x;
}

struct FillResult {
    Canvas before;
    Canvas after;
};

FillResult fill(void (*routine)(const BlitFillArgs&), std::uint32_t argb, int x, int y, int w, int h) {
    std::mt19937 rng(3);
    Canvas c(16, 10, 2);
    c.fillRandom(rng);
    // The routine must draw into r.after, so the pixel pointer is taken from that copy and not
    // from c.
    FillResult r{c, c};
    BlitFillArgs args;
    args.pitch = static_cast<std::int16_t>(r.after.pitch);
    args.pixels = r.after.at(x, y);
    args.colorFormat = pf::a8r8g8b8;
    args.color = &argb;
    args.width = w;
    args.height = h;
    routine(args);
    return r;
}

bool inside(int x, int y, int x0, int y0, int w, int h) {
    return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h;
}

TEST_P(FillBlitters, FillTestOrBlendExactlyTheRectangle) {
    const struct {
        const char* what;
        void (*routine)(const BlitFillArgs&);
        std::uint32_t argb;
        bool blends;
    } cases[] = {
        {"solid", blitFillR5G6B5, 0x00123456, false},  // alpha plays no part
        {"alpha-tested", blitFillAlphaTestR5G6B5, 0x01123456, false},
        {"blended", blitFillBlendR5G6B5, 0x9c123456, true},
    };
    for (const auto& c : cases) {
        for (const auto& r : {std::array{3, 2, 5, 3}, std::array{0, 0, 16, 10}, std::array{7, 4, 1, 1}}) {
            const FillResult f = fill(c.routine, c.argb, r[0], r[1], r[2], r[3]);
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const auto d = static_cast<std::uint16_t>(f.before.get(x, y));
                    std::uint32_t want = d;
                    if (inside(x, y, r[0], r[1], r[2], r[3])) {
                        // Unblended, 0x123456 packs to 2 << 11 | 13 << 5 | 10 = 0x11aa whatever
                        // was there before.
                        want = c.blends ? referenceBlend(d, 0x12, 0x34, 0x56, 0x9c) : 0x11aa;
                    }
                    ASSERT_EQ(f.after.get(x, y), want) << c.what << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_P(FillBlitters, DrawNothingForAlphaZeroOrNoRows) {
    const FillResult clear = fill(blitFillAlphaTestR5G6B5, 0x00ffffff, 0, 0, 16, 10);
    EXPECT_EQ(clear.after.bytes, clear.before.bytes);
    // The height is signed, so -1 has to count as no rows rather than as a huge number.
    for (int h : {0, -1}) {
        const FillResult f = fill(blitFillR5G6B5, 0xffffffff, 0, 0, 16, h);
        EXPECT_EQ(f.after.bytes, f.before.bytes) << h;
    }
}

TEST_P(FillBlitters, TakeTheClearColourAsArgbFixed) {
    Canvas c(4, 2, 2);
    const ArgbFixed sky{0xffff, 0x4242, 0xaeae, 0xf7f7};
    BlitFillArgs args;
    args.pitch = static_cast<std::int16_t>(c.pitch);
    args.pixels = c.at(0, 0);
    args.colorFormat = pf::argb_fixed;
    args.color = &sky;
    args.width = 4;
    args.height = 2;
    blitFillR5G6B5(args);
    for (int y = 0; y < 2; ++y) {
        // The top bits of each 16-bit channel are kept: 0x42 >> 3 = 8, 0xae >> 2 = 43 and 0xf7 >>
        // 3 = 30 make 0x457e.
        for (int x = 0; x < 4; ++x) EXPECT_EQ(c.get(x, y), 0x457eu);
    }
}

INSTANTIATE_FOR_EACH_BLIT_BUILD(FillBlitters);

}  // namespace
