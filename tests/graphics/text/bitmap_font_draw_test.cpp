// Text drawn through the render context: each glyph's rectangle of the sheet at the pen, cut to
// the limits, in the current matrix.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/draw/painter.h"
#include "graphics/draw/painter_fixture.h"
#include "graphics/text/bitmap_font.h"
#include "graphics/text/font_fixture.h"

namespace {

class FontDrawTest : public PainterTest {
protected:
    void SetUp() override {
        PainterTest::SetUp();
        const std::uint32_t sheetId = addImage("glyph sheet", 32, 8);
        Resource* sheet = nullptr;
        ASSERT_TRUE(manager().find(sheetId, sheet));
        pack::FontMetrics metrics;
        metrics.height = 8;
        metrics.spacing = 1;
        metrics.glyphs = {
            {u'a', 0, 0, 8, 6, 0, 1, 8},   // 8 x 6 from (0, 0), one row down
            {u'b', 8, 0, 5, 8, 1, 0, 6},   // 5 x 8 from (8, 0), one column right
            {u'c', 16, 0, 5, 8, 0, 0, 5},  // 5 x 8 from (16, 0)
        };
        metrics.advances = {{u' ', 3}};
        m_font.setImage(payloadOf<ImageResource>(sheet));
        loadFont(m_font, metrics);
    }

    // The sheet's (u, v) as drawn with the top-left of the sheet rectangle (sx, sy) at (x, y).
    void expectGlyph(std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy, std::int32_t w,
                     std::int32_t h) {
        for (std::int32_t v = 0; v < h; ++v) {
            for (std::int32_t u = 0; u < w; ++u) {
                ASSERT_EQ(at(x + u, y + v), sourcePixel(sx + u, sy + v)) << "at " << x + u << ", " << y + v;
            }
        }
    }

    BitmapFont m_font;
};

TEST_F(FontDrawTest, PlacesGlyphsAtThePenWithTheirOffsets) {
    // '?' has no record and is skipped without moving the pen.
    m_font.drawText(u"ab ?a", TEXT_UP_TO_NUL, 10, 20, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
    expectGlyph(10, 21, 0, 0, 8, 6);
    expectGlyph(20, 20, 8, 0, 5, 8);
    expectGlyph(30, 21, 0, 0, 8, 6);
    EXPECT_EQ(drawnCount(), 2 * 48 + 40);
    EXPECT_EQ(drawnBox(), (Box{10, 20, 37, 27}));

    // A count stops early; the coordinates add to the current matrix.
    clearTarget();
    m_context->translate(pixelsToFixed(100), pixelsToFixed(100));
    m_font.drawText(u"ba", 1, 0, 0, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
    EXPECT_EQ(drawnBox(), (Box{101, 100, 105, 107}));
}

TEST_F(FontDrawTest, CutsGlyphsToTheLimits) {
    // 'c' moves the pen to 6: only 4 columns of the 8-wide 'a' fit in 10.
    m_font.drawText(u"ca", TEXT_UP_TO_NUL, 0, 0, 10, TEXT_NO_LIMIT);
    expectGlyph(6, 1, 0, 0, 4, 6);
    EXPECT_EQ(drawnBox(), (Box{0, 0, 9, 7}));

    // Rows are counted from y, the offset included: 'a' starts a row down, so 3 of its rows fit in 4.
    clearTarget();
    m_font.drawText(u"ab", TEXT_UP_TO_NUL, 0, 0, TEXT_NO_LIMIT, 4);
    EXPECT_EQ(drawnBox(), (Box{0, 0, 14, 3}));
    expectGlyph(0, 1, 0, 0, 8, 3);

    // Past the width nothing more is drawn.
    clearTarget();
    m_font.drawText(u"ccc", TEXT_UP_TO_NUL, 0, 0, 5, TEXT_NO_LIMIT);
    EXPECT_EQ(drawnBox(), (Box{0, 0, 4, 7}));
}

}  // namespace
