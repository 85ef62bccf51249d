#include "graphics/text/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/text/font_fixture.h"
#include "pack/writers/font_writer.h"

namespace {

using pack::Bytes;

// The metrics of a font with codes as UTF-8 strings, written out byte by byte: glyphs 'a' and
// U+00C4 (a two-byte code), and the space as advance-only.
// clang-format off
const Bytes kHandWritten = {
    2,                          // encoding: UTF-8 code strings
    0xEE, 0xEE, 0xEE, 0xEE,     // not read
    3,                          // line gap
    0xFF,                       // spacing -1
    9,                          // height
    2, 0,                       // two glyphs
    1, 0,                       // one advance-only record
    0, 3, 'a', 0xC3, 0x84,      // code string: 3 bytes, big-endian length
    4, 0, 8, 0, 5, 7, 0, 2, 6, 0,           // 'a': sheet (4, 8), 5 x 7, offset (0, 2), advance 6
    0xF6, 0xFF, 0, 1, 7, 9, 1, 0, 8, 0,     // U+00C4: sheet (-10, 256), 7 x 9, offset (1, 0), advance 8
    0, 1, ' ',                  // code string of the advance-only part
    0, 4,                       // the space: advance 4
};
// clang-format on

TEST(BitmapFontTest, ReadsHandWrittenMetrics) {
    BitmapFont font;
    ASSERT_TRUE(font.load(kHandWritten.data(), static_cast<std::uint32_t>(kHandWritten.size())));
    EXPECT_EQ(font.getHeight(), 9);
    EXPECT_EQ(font.getLineHeight(), 12);
    EXPECT_EQ(font.spacing(), -1);

    const GlyphRecord* a = font.findGlyph(u'a');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->sheetX, 4);
    EXPECT_EQ(a->sheetY, 8);
    EXPECT_EQ(a->width, 5);
    EXPECT_EQ(a->height, 7);
    EXPECT_EQ(a->offsetX, 0);
    EXPECT_EQ(a->offsetY, 2);
    EXPECT_EQ(a->advance, 6);
    const GlyphRecord* umlaut = font.findGlyph(u'\u00C4');
    ASSERT_NE(umlaut, nullptr);
    EXPECT_EQ(umlaut->sheetX, -10);
    EXPECT_EQ(umlaut->sheetY, 256);
    EXPECT_EQ(umlaut->offsetX, 1);

    EXPECT_EQ(font.findGlyph(u' '), nullptr);
    ASSERT_NE(font.findAdvanceOnly(u' '), nullptr);
    EXPECT_EQ(font.getAdvance(u' '), 4);
    EXPECT_EQ(font.getAdvance(u'\u00C4'), 8);
    EXPECT_EQ(font.getAdvance(u'b'), 0);
}

// Both stored forms of the codes, with codes of one, two and three UTF-8 bytes among many glyphs,
// so that the bisection has to walk.
TEST(BitmapFontTest, FindsEveryGlyphInBothStoredForms) {
    for (const bool utf8Codes : {true, false}) {
        pack::FontMetrics metrics = fixedPitchMetrics(5, 1);
        metrics.utf8Codes = utf8Codes;
        for (const char16_t code : {u'\u00E9', u'\u0416', u'\u20AC', u'\uFFFD'}) {
            metrics.glyphs.push_back({code, 0, 0, 3, 3, 0, 0, static_cast<std::int8_t>(code & 0x3F)});
        }
        BitmapFont font;
        loadFont(font, metrics);
        ASSERT_EQ(font.glyphCount(), static_cast<std::int32_t>(metrics.glyphs.size()));
        for (const pack::FontGlyph& expected : metrics.glyphs) {
            const GlyphRecord* glyph = font.findGlyph(expected.code);
            ASSERT_NE(glyph, nullptr) << "code " << static_cast<int>(expected.code) << " utf8 " << utf8Codes;
            EXPECT_EQ(glyph->code, expected.code);
            EXPECT_EQ(glyph->sheetX, expected.sheetX);
            EXPECT_EQ(glyph->advance, expected.advance);
        }
        EXPECT_EQ(font.findGlyph(u'\u00E8'), nullptr);
        EXPECT_EQ(font.getAdvance(u' '), 5);
    }
}

// Codes on both sides of the table's end, and codes with both kinds of record: every lookup agrees
// with a walk over the records, and the advance-only record wins in measuring.
TEST(BitmapFontTest, TableAndSearchFindTheSameRecords) {
    pack::FontMetrics metrics;
    metrics.spacing = 1;
    metrics.glyphs = {{u'A', 0, 0, 3, 3, 0, 0, 3},
                      {u'\u00FF', 3, 0, 4, 3, 0, 0, 4},
                      {u'\u0100', 7, 0, 5, 3, 0, 0, 5},
                      {u'\u0101', 12, 0, 6, 3, 0, 0, 6},
                      {u'\u3000', 18, 0, 7, 3, 0, 0, 7}};
    metrics.advances = {{u' ', 2}, {u'A', 9}, {u'\u0100', 11}, {u'\u3001', 13}};
    BitmapFont font;
    loadFont(font, metrics);
    for (std::uint32_t code = 0; code < 0x3100; ++code) {
        const auto c = static_cast<char16_t>(code);
        const pack::FontGlyph* wantGlyph = nullptr;
        for (const pack::FontGlyph& g : metrics.glyphs) {
            if (g.code == c) wantGlyph = &g;
        }
        const pack::FontAdvance* wantSpace = nullptr;
        for (const pack::FontAdvance& a : metrics.advances) {
            if (a.code == c) wantSpace = &a;
        }
        const GlyphRecord* glyph = font.findGlyph(c);
        const AdvanceOnlyRecord* space = font.findAdvanceOnly(c);
        ASSERT_EQ(glyph != nullptr, wantGlyph != nullptr) << std::hex << code;
        ASSERT_EQ(space != nullptr, wantSpace != nullptr) << std::hex << code;
        if (glyph != nullptr) {
            EXPECT_EQ(glyph->code, c);
        }
        if (space != nullptr) {
            EXPECT_EQ(space->advance, wantSpace->advance);
        }
        const std::int32_t advance = wantSpace ? wantSpace->advance : wantGlyph ? wantGlyph->advance : 0;
        EXPECT_EQ(font.getAdvance(c), advance) << std::hex << code;
    }
    // 9 + 1 + 4 + 1 + 11 + 1 + 6 + 1 + 13: advance-only records first, a glyph otherwise.
    EXPECT_EQ(font.measure(u"A\u00FF\u0100\u0101\u3001", TEXT_UP_TO_NUL, TEXT_NO_LIMIT, nullptr), 47);
}

TEST(BitmapFontTest, MeasuresWithinAWidth) {
    pack::FontMetrics metrics;
    metrics.spacing = 1;
    metrics.glyphs = {{u'a', 0, 0, 5, 5, 0, 0, 5}, {u'b', 5, 0, 6, 5, 0, 0, 6}};
    BitmapFont font;
    loadFont(font, metrics);

    struct Case {
        const char16_t* text;
        std::int32_t count;
        std::int32_t maxWidth;
        std::int32_t width;
        std::int32_t fitting;
    };
    const Case cases[] = {
        {u"ab", TEXT_UP_TO_NUL, TEXT_NO_LIMIT, 12, 2},
        {u"ab", TEXT_UP_TO_NUL, 8, 5, 1},
        {u"ab", TEXT_UP_TO_NUL, 4, 0, 0},
        {u"ab", TEXT_UP_TO_NUL, 13, 12, 2},
        {u"ab", 1, TEXT_NO_LIMIT, 5, 1},
        {u"", TEXT_UP_TO_NUL, TEXT_NO_LIMIT, 0, 0},
        // A character the font lacks still takes the spacing.
        {u"a?b", TEXT_UP_TO_NUL, TEXT_NO_LIMIT, 13, 3},
    };
    for (const Case& c : cases) {
        std::int32_t fitting = -1;
        EXPECT_EQ(font.measure(c.text, c.count, c.maxWidth, &fitting), c.width) << "max " << c.maxWidth;
        EXPECT_EQ(fitting, c.fitting) << "max " << c.maxWidth;
    }
    EXPECT_EQ(font.measure(u"ab", TEXT_UP_TO_NUL, TEXT_NO_LIMIT, nullptr), 12);
}

void expectRefused(const Bytes& bytes, const char* what) {
    BitmapFont font;
    // A good font first, so that a refused load is seen to clear it.
    loadFont(font, fixedPitchMetrics(5, 1));
    EXPECT_FALSE(font.load(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) << what;
    EXPECT_EQ(font.glyphCount(), 0) << what;
    EXPECT_EQ(font.advanceOnlyCount(), 0) << what;
    EXPECT_EQ(font.findGlyph(u'a'), nullptr) << what;
    EXPECT_EQ(font.getLineHeight(), 0) << what;
}

// Every byte of a font is part of its header or a record, so any cut is a damaged font.
TEST(BitmapFontTest, RefusesEveryTruncation) {
    for (const bool utf8Codes : {true, false}) {
        pack::FontMetrics metrics = fixedPitchMetrics(4, 0);
        metrics.utf8Codes = utf8Codes;
        const std::optional<Bytes> bytes = pack::fontMetrics(metrics);
        ASSERT_TRUE(bytes.has_value());
        for (std::size_t size = 0; size < bytes->size(); ++size) {
            BitmapFont font;
            EXPECT_FALSE(font.load(bytes->data(), static_cast<std::uint32_t>(size))) << size << " bytes";
            EXPECT_EQ(font.glyphCount(), 0);
        }
    }
    BitmapFont font;
    EXPECT_FALSE(font.load(nullptr, 100));
}

TEST(BitmapFontTest, RefusesRecordsThatDoNotAddUp) {
    Bytes shortCodes = kHandWritten;  // a code string of one character for two glyphs
    shortCodes[13] = 1;
    expectRefused(shortCodes, "code string shorter than its records");

    Bytes longCodes = kHandWritten;  // a code string running past the end
    longCodes[12] = 0x10;
    expectRefused(longCodes, "code string past the end");

    Bytes badUtf8 = kHandWritten;  // the two-byte code lacks its continuation
    badUtf8[16] = 'x';
    expectRefused(badUtf8, "invalid UTF-8 code");

    Bytes negativeWidth = kHandWritten;
    negativeWidth[21] = 0xFB;
    expectRefused(negativeWidth, "negative glyph width");

    Bytes manyGlyphs = kHandWritten;  // a count far beyond the bytes
    manyGlyphs[8] = 0xFF;
    manyGlyphs[9] = 0x7F;
    expectRefused(manyGlyphs, "glyph count past the end");
}

TEST(BitmapFontTest, NegativeCountsMeanNoRecords) {
    const Bytes bytes = {0, 0, 0, 0, 0, 1, 0, 7, 0xFF, 0xFF, 0xF0, 0xFF};
    BitmapFont font;
    ASSERT_TRUE(font.load(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    EXPECT_EQ(font.glyphCount(), 0);
    EXPECT_EQ(font.advanceOnlyCount(), 0);
    EXPECT_EQ(font.getLineHeight(), 8);
    EXPECT_EQ(font.measure(u"abc", TEXT_UP_TO_NUL, TEXT_NO_LIMIT, nullptr), 0);
}

TEST(BitmapFontTest, ChecksGlyphsAgainstTheSheet) {
    pack::FontMetrics metrics;
    metrics.glyphs = {{u'a', 10, 0, 6, 9, 0, 0, 6}};
    BitmapFont font;
    loadFont(font, metrics);
    EXPECT_TRUE(font.glyphsFitSheet(16, 9));
    EXPECT_FALSE(font.glyphsFitSheet(15, 9));
    EXPECT_FALSE(font.glyphsFitSheet(16, 8));

    metrics.glyphs[0].sheetX = -1;
    loadFont(font, metrics);
    EXPECT_FALSE(font.glyphsFitSheet(100, 100));
}

}  // namespace
