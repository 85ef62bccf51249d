/*
 * Draws outlines, fills and image regions through a Painter, then reads the target back to see
 * which pixels are no longer black. The fixture clears the target before each test, and a test
 * that draws twice clears it in between, since drawnBox and drawnCount would otherwise take in the
 * earlier drawing.
 */
#include "graphics/draw/painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "graphics/draw/painter_fixture.h"

namespace {

using Points = std::set<std::pair<std::int32_t, std::int32_t>>;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint16_t kWhite565 = 0xFFFF;

// An empty target gives an empty set without dividing, so a width still at 0 does no harm.
Points drawnPoints(const std::vector<std::uint16_t>& pixels, std::int32_t width) {
    Points points;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != kBlack)
            points.emplace(static_cast<std::int32_t>(i % width), static_cast<std::int32_t>(i / width));
    }
    return points;
}

TEST_F(PainterTest, AnOutlineClosesItsCorners) {
    Painter painter;
    painter.setColor(kWhite);
    painter.drawRect(10, 10, 5, 5);
    Points expected;
    // Both ends count: size 5 from 10 reaches 15, giving 20 distinct points once the set merges
    // the shared corners.
    for (std::int32_t i = 0; i <= 5; ++i) {
        expected.emplace(10 + i, 10);
        expected.emplace(10 + i, 15);
        expected.emplace(10, 10 + i);
        expected.emplace(15, 10 + i);
    }
    // Read first, because target() sets the m_width used below.
    const std::vector<std::uint16_t> pixels = target();
    EXPECT_EQ(drawnPoints(pixels, m_width), expected);
    EXPECT_EQ(at(12, 15), kWhite565);
}

TEST_F(PainterTest, FillsAndClips) {
    Painter painter;
    painter.setColor(kWhite);
    painter.fillRect(5, 5, 10, 5);
    EXPECT_EQ(drawnBox(), (Box{5, 5, 14, 9}));
    EXPECT_EQ(drawnCount(), 50);

    clearTarget();
    painter.setClip(8, 0, 100, 7);
    Rect16 clip;
    painter.getClip(clip);
    EXPECT_EQ(clip.x, 8);
    EXPECT_EQ(clip.h, 7);
    painter.fillRect(5, 5, 10, 5);
    // Columns 5 to 14 are cut at 8, and rows 5 to 9 end at 6, the clip's last row.
    EXPECT_EQ(drawnBox(), (Box{8, 5, 14, 6}));
    painter.setClipRect(Rect16{0, 0, 240, 320});
}

TEST_F(PainterTest, ImageRegionsDrawInScreenPixelsWhateverTheMatrix) {
    const std::uint32_t id = addImage("tile 8", 8, 8);
    Resource* resource = nullptr;
    ASSERT_TRUE(manager().find(id, resource));
    Surface* surface = payloadOf<ImageResource>(resource);
    Painter painter;
    // A caller's translation is dropped: the region lands at (20, 30) of the screen.
    m_context->translate(pixelsToFixed(50), pixelsToFixed(50));
    painter.drawImageRegion(surface, 20, 30, Rect16{2, 2, 4, 3}, 0);
    EXPECT_EQ(drawnBox(), (Box{20, 30, 23, 32}));
    EXPECT_EQ(at(20, 30), sourcePixel(2, 2));

    // Turned a quarter about its corner: clockwise, so it hangs to the left of x.
    clearTarget();
    painter.drawImageRegionRotated(surface, 40, 30, 90, Rect16{0, 0, 8, 4}, 0);
    // The 8 x 4 region becomes 4 wide and 8 tall, its first pixel now top right.
    EXPECT_EQ(drawnBox(), (Box{36, 30, 39, 37}));
    EXPECT_EQ(at(39, 30), sourcePixel(0, 0));
}

}  // namespace
