#include "graphics/draw/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "graphics/draw/painter.h"
#include "graphics/draw/painter_fixture.h"

namespace {

constexpr std::int32_t kWidth = 20;
constexpr std::int32_t kHeight = 10;

class ImageTest : public PainterTest {
protected:
    void SetUp() override {
        PainterTest::SetUp();
        m_image.load(addImage("image 20 x 10", kWidth, kHeight), TRANSFORM_NONE);
        ASSERT_EQ(m_image.getWidth(), kWidth);
        ASSERT_EQ(m_image.getHeight(), kHeight);
    }
    void TearDown() override {
        m_image.release();
        PainterTest::TearDown();
    }

    // Every pixel of the box shows the image pixel `source` names for its place in the box, and
    // nothing is drawn outside it.
    void expectImageAt(const Box& box, const std::function<std::uint16_t(std::int32_t, std::int32_t)>& source,
                       const char* what) {
        EXPECT_EQ(drawnBox(), box) << what;
        const std::vector<std::uint16_t> pixels = target();
        for (std::int32_t y = box.top; y <= box.bottom; ++y) {
            for (std::int32_t x = box.left; x <= box.right; ++x) {
                const std::uint16_t want = source(x - box.left, y - box.top);
                const std::uint16_t got = pixels[static_cast<std::size_t>(y) * m_width + x];
                if (got != want) {
                    ADD_FAILURE() << what << ": at (" << x << ", " << y << ") image pixel (" << (got >> 11)
                                  << ", " << ((got >> 5) & 0x3F) << "), want (" << (want >> 11) << ", "
                                  << ((want >> 5) & 0x3F) << ")";
                    return;
                }
            }
        }
    }

    Painter m_painter;
    Image m_image;
};

// Each transform as the screen shows it: (tx, ty) within the drawn box shows image pixel
// (u, v). Quarter turns are clockwise on the screen.
TEST_F(ImageTest, DrawsEachTransformWholeAtItsCorner) {
    constexpr std::int32_t W = kWidth;
    constexpr std::int32_t H = kHeight;
    struct Case {
        ImageTransform transform;
        const char* name;
        std::uint16_t (*source)(std::int32_t tx, std::int32_t ty);
    };
    const Case cases[] = {
        {TRANSFORM_NONE, "none", [](std::int32_t tx, std::int32_t ty) { return sourcePixel(tx, ty); }},
        {TRANSFORM_MIRROR_ROT180, "mirror rot180",
         [](std::int32_t tx, std::int32_t ty) { return sourcePixel(tx, H - 1 - ty); }},
        {TRANSFORM_MIRROR, "mirror",
         [](std::int32_t tx, std::int32_t ty) { return sourcePixel(W - 1 - tx, ty); }},
        {TRANSFORM_ROT180, "rot180",
         [](std::int32_t tx, std::int32_t ty) { return sourcePixel(W - 1 - tx, H - 1 - ty); }},
        {TRANSFORM_MIRROR_ROT270, "mirror rot270",
         [](std::int32_t tx, std::int32_t ty) { return sourcePixel(ty, tx); }},
        {TRANSFORM_ROT90, "rot90",
         [](std::int32_t tx, std::int32_t ty) { return sourcePixel(ty, H - 1 - tx); }},
        {TRANSFORM_ROT270, "rot270",
         [](std::int32_t tx, std::int32_t ty) { return sourcePixel(W - 1 - ty, tx); }},
        {TRANSFORM_MIRROR_ROT90, "mirror rot90",
         [](std::int32_t tx, std::int32_t ty) { return sourcePixel(W - 1 - ty, H - 1 - tx); }},
    };
    for (const Case& c : cases) {
        clearTarget();
        m_image.drawTransformed(m_painter, 30, 40, c.transform);
        const bool turned = c.transform >= TRANSFORM_MIRROR_ROT270;
        const Box box{30, 40, 30 + (turned ? H : W) - 1, 40 + (turned ? W : H) - 1};
        expectImageAt(box, c.source, c.name);
    }
}

TEST_F(ImageTest, AnchorsMoveTheImageByItsSize) {
    struct Case {
        std::uint32_t anchor;
        Box box;
    };
    const Case cases[] = {
        {0, {100, 50, 119, 59}},
        {ANCHOR_HCENTER | ANCHOR_BOTTOM, {90, 40, 109, 49}},
        {ANCHOR_RIGHT | ANCHOR_VCENTER, {80, 45, 99, 54}},
    };
    for (const Case& c : cases) {
        clearTarget();
        m_image.drawAnchored(m_painter, 100, 50, c.anchor);
        expectImageAt(c.box, sourcePixel, "anchored");
    }
}

TEST_F(ImageTest, OnlyTheVisiblePartIsDrawn) {
    const std::uint32_t square = addImage("square 32", 32, 32);
    Image image;
    image.load(square, TRANSFORM_NONE);
    image.drawTransformed(m_painter, -16, 0, TRANSFORM_NONE);
    expectImageAt(
        {0, 0, 15, 31}, [](std::int32_t tx, std::int32_t ty) { return sourcePixel(tx + 16, ty); },
        "right half");

    // A narrower clip cuts the same way, mirrored or not.
    clearTarget();
    m_painter.setClip(40, 0, 5, 320);
    image.drawTransformed(m_painter, 30, 0, TRANSFORM_MIRROR);
    expectImageAt(
        {40, 0, 44, 31}, [](std::int32_t tx, std::int32_t ty) { return sourcePixel(31 - (tx + 10), ty); },
        "mirrored strip");
    image.release();
}

// Turned near the screen's right edge, the image is still drawn: the clip, which is in the drawn
// frame, does not cut a turned image's stored region.
TEST_F(ImageTest, ATurnedAnchoredImageAtTheEdgeIsDrawn) {
    m_image.drawTransformedAnchored(m_painter, 230, 100, 0, TRANSFORM_ROT90);
    EXPECT_EQ(drawnBox(), (Box{230, 100, 239, 119}));
}

TEST_F(ImageTest, RegionsAreGivenInTheImageAsDrawn) {
    // The left 8 columns of the mirrored image are the stored image's right 8.
    m_image.drawRegion(m_painter, 0, 0, 8, 10, TRANSFORM_MIRROR, 50, 60);
    expectImageAt(
        {50, 60, 57, 69}, [](std::int32_t tx, std::int32_t ty) { return sourcePixel(19 - tx, ty); },
        "mirrored region");

    // Anchored regions name the stored pixels and mirror them in place.
    clearTarget();
    m_image.drawRegionAnchored(m_painter, 0, 0, 8, 10, TRANSFORM_MIRROR, 50, 60, ANCHOR_RIGHT);
    expectImageAt(
        {42, 60, 49, 69}, [](std::int32_t tx, std::int32_t ty) { return sourcePixel(7 - tx, ty); },
        "anchored region");

    // The default transform stands in for -1.
    clearTarget();
    Image turned;
    turned.load(resourceIdForName("image 20 x 10"), TRANSFORM_ROT90);
    turned.drawTransformed(m_painter, 0, 0, TRANSFORM_DEFAULT);
    EXPECT_EQ(drawnBox(), (Box{0, 0, 9, 19}));
    turned.release();
}

TEST_F(ImageTest, AMissingImageDrawsNothingAndHoldsNothing) {
    Image missing;
    missing.load(0x7123, TRANSFORM_NONE);
    EXPECT_EQ(missing.getWidth(), 0);
    EXPECT_EQ(missing.getHeight(), 0);
    missing.drawAnchored(m_painter, 10, 10, 0);
    missing.drawTransformed(m_painter, 10, 10, TRANSFORM_ROT90);
    EXPECT_EQ(drawnCount(), 0);

    // An entry that is no image (the archive's properties, a blob) is not taken for a surface,
    // and is given back at once.
    constexpr std::uint32_t kPropertiesBlob = 900;
    Image notAnImage;
    notAnImage.load(kPropertiesBlob, TRANSFORM_NONE);
    EXPECT_EQ(notAnImage.surface(), nullptr);
    EXPECT_EQ(notAnImage.getWidth(), 0);
    Resource* blob = nullptr;
    EXPECT_FALSE(manager().find(kPropertiesBlob, blob));

    // Each handle holds one reference, given back by release and by its destructor.
    Resource* resource = nullptr;
    ASSERT_TRUE(manager().find(resourceIdForName("image 20 x 10"), resource));
    EXPECT_EQ(resource->refCount(), 2);
    {
        Image second;
        second.load(resourceIdForName("image 20 x 10"), TRANSFORM_NONE);
        EXPECT_EQ(resource->refCount(), 3);
    }
    EXPECT_EQ(resource->refCount(), 2);
}

}  // namespace
