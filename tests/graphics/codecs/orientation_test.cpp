// Every orientation of key 17, through both decoders: the PNG decoder converts a small image whole
// and a large one row by row into rows or columns, the BMP decoder reads its rows bottom-up, and
// all must land each pixel where the orientation puts it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/pixels/surface_fixture.h"
#include "image_fixture.h"

using namespace imagetest;

namespace {

using OrientationTest = SurfaceTest;

// The picture turned as orientation v says: v + 1 holds mirror horizontally (bit 0), mirror
// vertically (bit 1) and transpose (bit 2). Transposed, a source row becomes a column.
std::vector<std::uint32_t> turned(const Art& art, std::uint32_t orientation, std::int32_t& width,
                                  std::int32_t& height) {
    const std::uint32_t bits = orientation + 1;
    const bool mirrorH = bits & 1;
    const bool mirrorV = bits & 2;
    const bool transpose = bits & 4;
    const std::int32_t w = static_cast<std::int32_t>(art.width);
    const std::int32_t h = static_cast<std::int32_t>(art.height);
    width = transpose ? h : w;
    height = transpose ? w : h;
    std::vector<std::uint32_t> out(art.pixels.size());
    for (std::int32_t i = 0; i < h; ++i) {
        for (std::int32_t j = 0; j < w; ++j) {
            std::int32_t x = mirrorH ? w - 1 - j : j;
            std::int32_t y = mirrorV ? h - 1 - i : i;
            if (transpose) {
                x = mirrorH ? h - 1 - i : i;
                y = mirrorV ? w - 1 - j : j;
            }
            out[static_cast<std::size_t>(y * width + x)] =
                asR5G6B5(art.pixels[static_cast<std::size_t>(i * w + j)]);
        }
    }
    return out;
}

// A picture too large for the PNG decoder to hold whole (300 x 300 RGB rows are 270,000 bytes),
// its colours running with the place.
Art largeArt() {
    constexpr std::uint32_t kSide = 300;
    Art art{kSide, kSide, {}};
    for (std::uint32_t y = 0; y < kSide; ++y) {
        for (std::uint32_t x = 0; x < kSide; ++x)
            art.pixels.push_back(0xff000000 | (x & 0xff) << 16 | (y & 0xff) << 8 | ((x + y) & 0xff));
    }
    return art;
}

TEST_F(OrientationTest, EachOrientationPlacesEveryPixelInBothDecoders) {
    const Art small = sampleArt();
    const Art large = largeArt();
    const struct {
        const char* name;
        const Art& art;
        Bytes bytes;
        std::uint32_t type;
    } images[] = {{"png", small, rgbPng(small, false), RES_TYPE_PNG},
                  {"large png", large, rgbPng(large, false), RES_TYPE_PNG},
                  {"bmp", small, rgbBmp(small), RES_TYPE_BMP}};
    for (const auto& image : images) {
        const Art& art = image.art;
        for (std::uint32_t orientation = 0; orientation <= SURFACE_ORIENTATION_MAX; ++orientation) {
            SCOPED_TRACE(std::string(image.name) + " orientation " + std::to_string(orientation));
            SoftwareSurface surface;
            ASSERT_TRUE(decode(surface, image.bytes, image.type,
                               {surfaceAttr(SURFACE_ATTR_ORIENTATION, orientation)}));
            std::int32_t width = 0;
            std::int32_t height = 0;
            const std::vector<std::uint32_t> want = turned(art, orientation, width, height);
            std::int32_t gotWidth = 0;
            std::int32_t gotHeight = 0;
            ASSERT_TRUE(surface.getSize(gotWidth, gotHeight));
            EXPECT_EQ(gotWidth, width);
            EXPECT_EQ(gotHeight, height);
            EXPECT_EQ(pixelsOf(surface), want);
        }
        // Without key 17 the picture stays as it is.
        SoftwareSurface upright;
        ASSERT_TRUE(decode(upright, image.bytes, image.type));
        std::vector<std::uint32_t> want;
        for (std::uint32_t c : art.pixels) want.push_back(asR5G6B5(c));
        EXPECT_EQ(pixelsOf(upright), want) << image.name;
    }
}

TEST_F(OrientationTest, AGivenSizeMustBeTheTurnedImages) {
    const Bytes png = rgbPng(sampleArt(), false);  // 5 x 3
    const std::uint32_t transposed = 3;            // 3 + 1 = 4: transpose only
    SoftwareSurface surface;
    EXPECT_TRUE(decode(surface, png, RES_TYPE_PNG,
                       {surfaceAttr(SURFACE_ATTR_WIDTH, 3), surfaceAttr(SURFACE_ATTR_HEIGHT, 5),
                        surfaceAttr(SURFACE_ATTR_ORIENTATION, transposed)}));
    EXPECT_FALSE(decode(surface, png, RES_TYPE_PNG,
                        {surfaceAttr(SURFACE_ATTR_WIDTH, 5), surfaceAttr(SURFACE_ATTR_HEIGHT, 3),
                         surfaceAttr(SURFACE_ATTR_ORIENTATION, transposed)}));
    EXPECT_TRUE(decode(surface, png, RES_TYPE_PNG, {surfaceAttr(SURFACE_ATTR_WIDTH, 5)}));
    EXPECT_FALSE(decode(surface, png, RES_TYPE_PNG, {surfaceAttr(SURFACE_ATTR_HEIGHT, 4)}));
}

}  // namespace
