// The font writer: pixel sources parse or are refused with their line, and the sheet and metrics
// built from them read back through the program's font reader as the grid drew them.
#include "pack/writers/font_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "graphics/text/bitmap_font.h"

namespace {

// Takes a small pixel font through the whole chain: parsed from text, built into a sheet and
// metrics, written as bytes, loaded by BitmapFont and compared pixel by pixel with the grid. The
// other tests feed in malformed sources and badly ordered metrics and expect a refusal. The glyphs
// below are deliberately not in code order, as the metrics must be sorted by the time they are
// written.
const std::string kSource = R"(# two glyphs and a space
height 4
line_gap 1
spacing 1
color # FFFFFF
color + 102030
space 2

glyph b
#..
###
#+#
###

glyph U+00C4
#.#
...
.+.
...

glyph -
..
..
##
..
)";

// Cannot use ASSERT because it returns a value: a failed parse is recorded and an empty source
// returned, which the caller's glyph count then stops.
pack::FontSource parse(const std::string& text) {
    std::string error;
    std::optional<pack::FontSource> source = pack::parseFontSource(text, &error);
    EXPECT_TRUE(source.has_value()) << error;
    return source.value_or(pack::FontSource{});
}

TEST(FontWriterTest, BuildsASheetAndMetricsFromTheGrid) {
    const pack::FontSource source = parse(kSource);
    ASSERT_EQ(source.glyphs.size(), 3u);
    std::string error;
    const std::optional<pack::BuiltFont> built = pack::buildFont(source, 5, &error);
    ASSERT_TRUE(built.has_value()) << error;

    const pack::FontSheet& sheet = built->sheet;
    // Index 0 belongs to clear pixels; the source's colours follow in the order of their lines,
    // with full alpha added, so 102030 becomes 0xFF102030.
    ASSERT_EQ(sheet.palette.size(), 3u);
    EXPECT_EQ(sheet.palette[0], 0xFFFF00FFu);  // the colour key
    EXPECT_EQ(sheet.palette[1], 0xFFFFFFFFu);  // '#'
    EXPECT_EQ(sheet.palette[2], 0xFF102030u);  // '+'

    const std::optional<pack::Bytes> bytes = pack::fontMetrics(built->metrics);
    ASSERT_TRUE(bytes.has_value());
    BitmapFont font;
    ASSERT_TRUE(font.load(bytes->data(), static_cast<std::uint32_t>(bytes->size())));
    EXPECT_EQ(font.getHeight(), 4);
    // The height of 4 plus the line_gap of 1.
    EXPECT_EQ(font.getLineHeight(), 5);
    EXPECT_EQ(font.getAdvance(u' '), 2);
    EXPECT_TRUE(
        font.glyphsFitSheet(static_cast<std::int32_t>(sheet.width), static_cast<std::int32_t>(sheet.height)));

    // Every pixel of each glyph's grid, found again on the sheet through its metrics; rows cut
    // from the top come back as the y offset.
    for (const pack::FontSourceGlyph& expected : source.glyphs) {
        const GlyphRecord* glyph = font.findGlyph(expected.code);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->width, static_cast<std::int8_t>(expected.width));
        // The source's spacing of 1 is not part of a glyph's advance, which is just its width.
        EXPECT_EQ(glyph->advance, static_cast<std::int8_t>(expected.width));
        for (std::uint32_t row = 0; row < source.height; ++row) {
            for (std::uint32_t column = 0; column < expected.width; ++column) {
                // Stays 0, the clear index, for rows that were cut off and so are not on the
                // sheet; the grid must show '.' there.
                std::uint8_t index = 0;
                // For the dash, offsetY is 2 and height 1: grid row 2 becomes sheet row 0, rows 0
                // and 1 turn negative, and row 3 becomes 1, past the glyph's height.
                const std::int32_t sheetRow = static_cast<std::int32_t>(row) - glyph->offsetY;
                if (sheetRow >= 0 && sheetRow < glyph->height) {
                    index = sheet.pixels[static_cast<std::size_t>(glyph->sheetY + sheetRow) * sheet.width +
                                         static_cast<std::size_t>(glyph->sheetX) + column];
                }
                const char pixel = expected.rows[row][column];
                EXPECT_EQ(index, pixel == '.'   ? 0
                                 : pixel == '#' ? 1
                                                : 2)
                    << "glyph " << static_cast<int>(expected.code) << " at " << column << ", " << row;
            }
        }
    }
    const GlyphRecord* dash = font.findGlyph(u'-');
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->offsetY, 2);
    EXPECT_EQ(dash->height, 1);
}

TEST(FontWriterTest, RefusesMalformedSources) {
    struct Case {
        const char* text;
        const char* line;
    };
    // The line reported is the one at fault: a glyph that ends too early is reported at its own
    // `glyph` line, a ragged row at the row itself.
    const Case cases[] = {
        {"glyph a\n#\n", "line 1"},                                        // no height yet
        {"height 2\ncolor # FFFFFF\nglyph a\n#", "line 3"},                // a row missing
        {"height 2\ncolor # FFFFFF\nglyph a\n#\n##\n", "line 5"},          // ragged rows
        {"height 1\nglyph a\n+\n", "line 3"},                              // a pixel without a colour
        {"height 1\ncolor # FFFFFF\nglyph a\n#\nglyph a\n#\n", "line 5"},  // a glyph twice
        {"height 1\ncolor . 000000\n", "line 2"},                          // '.' is always clear
        {"height 1\ncolor # 12345\n", "line 2"},
        {"height 1\nglyph ab\n#\n", "line 2"},
        {"height 200\n", "line 1"},
        {"height 1\nwidth 3\n", "line 2"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(pack::parseFontSource(c.text, &error).has_value()) << c.text;
        // rfind with position 0 matches only at the start, so the message has to begin with the
        // line number.
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(FontWriterTest, RefusesMetricsTheReaderCouldNotSearch) {
    pack::FontMetrics metrics;
    // Codes must rise strictly: 'b' before 'a' is refused first, then the same code twice.
    metrics.glyphs = {{u'b', 0, 0, 1, 1, 0, 0, 1}, {u'a', 0, 0, 1, 1, 0, 0, 1}};
    std::string error;
    EXPECT_FALSE(pack::fontMetrics(metrics, &error).has_value());
    metrics.glyphs[1].code = u'b';
    EXPECT_FALSE(pack::fontMetrics(metrics).has_value());
}

}  // namespace
