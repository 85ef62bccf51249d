/*
 * Runs tables of cases through the clipping helpers against a box of 100 by 50, checking the
 * returned flags and the geometry that is left. clipBlitRects and clipLineToRect change their
 * arguments in place, so each case works on a copy, and the result counts only when CLIP_VISIBLE
 * is among the flags. bresenhamSetup is checked by itself, one axis at a time.
 */
#include "graphics/blit/clip.h"

#include <gtest/gtest.h>

namespace {

// The target position is 32-bit while source and size are 16-bit, the types clipBlitRects takes by
// pointer.
struct Rect {
    std::int32_t dstX, dstY;
    std::int16_t srcX, srcY, width, height;
    bool operator==(const Rect&) const = default;
};

struct RectCase {
    const char* what;
    Rect in;
    bool mirrorX, mirrorY;
    std::uint32_t flags;
    Rect out;  // checked only when something is left
};

// At the left, x -3 with width 10 loses 3 columns: the target moves to 0 and the width becomes 7.
// Unmirrored, those are the source's first columns, so srcX goes from 0 to 3; mirrored, they are
// its last and srcX stays. At the right, 95 + 10 passes 100 by 5, and only the mirrored source
// moves, from 2 to 7. The low digit of the flags adds up the edges, 1 left, 2 right, 4 top, 8
// bottom, so all four give 0x2f.
TEST(ClipBlitRects, CutsEachEdgeAndMovesTheSourceAsMirroringNeeds) {
    // Clip box (0, 0, 100, 50).
    const RectCase cases[] = {
        {"inside", {5, 5, 1, 2, 10, 10}, false, false, 0x20, {5, 5, 1, 2, 10, 10}},
        {"left", {-3, 5, 0, 0, 10, 4}, false, false, 0x21, {0, 5, 3, 0, 7, 4}},
        {"left mirrored", {-3, 5, 0, 0, 10, 4}, true, false, 0x21, {0, 5, 0, 0, 7, 4}},
        {"right", {95, 5, 2, 0, 10, 4}, false, false, 0x22, {95, 5, 2, 0, 5, 4}},
        {"right mirrored", {95, 5, 2, 0, 10, 4}, true, false, 0x22, {95, 5, 7, 0, 5, 4}},
        {"top", {5, -4, 0, 1, 3, 10}, false, false, 0x24, {5, 0, 0, 5, 3, 6}},
        {"top mirrored", {5, -4, 0, 1, 3, 10}, false, true, 0x24, {5, 0, 0, 1, 3, 6}},
        {"bottom", {5, 45, 0, 1, 3, 10}, false, false, 0x28, {5, 45, 0, 1, 3, 5}},
        {"bottom mirrored", {5, 45, 0, 1, 3, 10}, false, true, 0x28, {5, 45, 0, 6, 3, 5}},
        {"all four", {-1, -1, 0, 0, 102, 52}, false, false, 0x2f, {0, 0, 1, 1, 100, 50}},
        {"wholly left", {-20, 5, 0, 0, 10, 4}, false, false, 0x41, {}},
        {"wholly right", {100, 5, 0, 0, 10, 4}, false, false, 0x42, {}},
        {"wholly above", {5, -10, 0, 0, 10, 4}, false, false, 0x44, {}},
        {"wholly below", {5, 50, 0, 0, 10, 4}, false, false, 0x48, {}},
        // Far outside: in 16-bit arithmetic the cut would wrap into a large visible width.
        {"far left", {-70000, 5, 0, 0, 10, 4}, false, false, 0x41, {}},
        {"far above", {5, -70000, 0, 0, 10, 4}, false, false, 0x44, {}},
        {"far right", {70000, 5, 0, 0, 10, 4}, false, false, 0x42, {}},
    };
    for (const RectCase& c : cases) {
        Rect r = c.in;
        const std::uint32_t flags = clipBlitRects(&r.dstX, &r.dstY, 0, 0, 100, 50, &r.srcX, &r.srcY, &r.width,
                                                  &r.height, c.mirrorX, c.mirrorY);
        EXPECT_EQ(flags, c.flags) << c.what;
        if (flags & CLIP_VISIBLE) {
            EXPECT_TRUE(r == c.out) << c.what << ": " << r.dstX << "," << r.dstY << " src " << r.srcX << ","
                                    << r.srcY << " size " << r.width << "x" << r.height;
        }
    }
}

struct Line {
    std::int32_t x, y;
    std::int16_t dx, dy;
    bool operator==(const Line&) const = default;
};

struct LineCase {
    const char* what;
    Line in;
    std::uint32_t flags;
    Line out;
};

// A start outside repeats its edge bit 24 bits higher: left gives 0x1000021, while a cut end
// leaves just the low bit. From x 110 by -20 the line ends at 90; its start moves to 99, the last
// column inside, so dx becomes -9. The line from (-100, 0) by (200, 100) reaches column 0 at y 50,
// one past the last row, so nothing is left.
TEST(ClipLineToRect, KeepsThePartInsideAndTellsWhichEndWasOutside) {
    // Clip box (0, 0, 100, 50); the end point is exclusive.
    const LineCase cases[] = {
        {"inside", {10, 10, 20, 5}, 0x20, {10, 10, 20, 5}},
        {"a point", {10, 10, 0, 0}, 0x20, {10, 10, 0, 0}},
        {"start left", {-10, 10, 20, 0}, 0x1000021, {0, 10, 10, 0}},
        {"end right", {90, 10, 20, 0}, 0x22, {90, 10, 10, 0}},
        {"start right", {110, 20, -20, 0}, 0x2000022, {99, 20, -9, 0}},
        {"start above", {10, -10, 20, 20}, 0x4000024, {20, 0, 10, 10}},
        {"end below", {10, 40, 0, 20}, 0x28, {10, 40, 0, 10}},
        {"wholly left", {-10, 5, 5, 3}, 0x50, {}},
        {"wholly below", {10, 60, 30, 5}, 0x50, {}},
        // Cut to the box's columns, what is left runs below it.
        {"below after the x cut", {-100, 0, 200, 100}, 0x40, {}},
    };
    for (const LineCase& c : cases) {
        Line l = c.in;
        const std::uint32_t flags = clipLineToRect(&l.x, &l.y, 0, 0, 100, 50, &l.dx, &l.dy);
        EXPECT_EQ(flags, c.flags) << c.what;
        if (flags & CLIP_VISIBLE) {
            EXPECT_TRUE(l == c.out) << c.what << ": " << l.x << "," << l.y << " by " << l.dx << "," << l.dy;
        }
    }
}

// The steps are one fewer than the magnitude and carry the sign: -4 gives -3, 1 gives 0. A delta
// of 0 must stay at 0 steps and not fall to -1.
TEST(BresenhamSetup, GivesStepsSignAndMagnitude) {
    const struct {
        std::int32_t delta;
        BresenhamAxis axis;
    } cases[] = {{4, {3, 1, 4, 8}}, {-4, {-3, -1, 4, 8}}, {0, {0, 0, 0, 0}}, {1, {0, 1, 1, 2}}};
    for (const auto& c : cases) {
        const BresenhamAxis a = bresenhamSetup(c.delta);
        EXPECT_EQ(a.steps, c.axis.steps) << c.delta;
        EXPECT_EQ(a.sign, c.axis.sign) << c.delta;
        EXPECT_EQ(a.magnitude, c.axis.magnitude) << c.delta;
        EXPECT_EQ(a.twice, c.axis.twice) << c.delta;
    }
}

}  // namespace
