// Pictures drawn in characters: palettes and sheets parse or are refused with their line, and a
// picture packs into PNG rows and its axes-swapped copy as drawn.
#include "pack/writers/picture_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kPalette = R"(# the test's colours
. transparent
k 1c1424   outline
g 4c9a3c
)";

TEST(PictureWriter, SheetPacksIntoPaletteRowsAndSwapsItsAxes) {
    std::string why;
    const auto colors = pack::parsePalette(kPalette, &why);
    ASSERT_TRUE(colors) << why;
    EXPECT_EQ(colors->palette,
              (std::vector<std::uint32_t>{pack::PICTURE_TRANSPARENT, 0xff1c1424, 0xff4c9a3c}));
    const auto sheet =
        pack::parsePictureSheet("# two\npicture a b\nkg.\n.gk\n\npicture c\ng\n", *colors, &why);
    ASSERT_TRUE(sheet) << why;
    ASSERT_EQ(sheet->size(), 2u);
    const pack::Picture& first = (*sheet)[0];
    EXPECT_EQ(first.name, "a b");
    EXPECT_EQ(first.width, 3u);
    EXPECT_EQ(first.height, 2u);
    EXPECT_EQ(first.indices, (pack::Bytes{1, 2, 0, 0, 2, 1}));

    const pack::Picture swapped = pack::swapAxes(first);
    EXPECT_EQ(swapped.width, 2u);
    EXPECT_EQ(swapped.height, 3u);
    EXPECT_EQ(swapped.indices, (pack::Bytes{1, 0, 2, 2, 0, 1}));

    // Four bits a pixel, high nibble first, each row padded to its byte.
    const pack::PngSource png = pack::picturePng(first, colors->palette);
    EXPECT_EQ(png.bitDepth, 4);
    EXPECT_EQ(png.rows, (pack::Bytes{0x12, 0x00, 0x02, 0x10}));
    EXPECT_TRUE(pack::pngData(png, &why)) << why;
    std::vector<std::uint32_t> wide(17, pack::PICTURE_OPAQUE);
    EXPECT_EQ(pack::picturePng(first, wide).bitDepth, 8);
}

TEST(PictureWriter, RefusesMalformedSources) {
    const auto colors = pack::parsePalette(kPalette);
    ASSERT_TRUE(colors);
    const char* const palettes[] = {"k 1c14\n", "k\n", "kk 102030\n", "k 102030\nk 203040\n", "# none\n"};
    for (const char* text : palettes) EXPECT_FALSE(pack::parsePalette(text)) << text;
    const char* const sheets[] = {
        "kg\n",                          // pixels before any picture
        "picture a\nkg\nk\n",            // ragged rows
        "picture a\nkx\n",               // a character without a colour
        "picture a\n",                   // no rows
        "picture a\nk\npicture a\ng\n",  // a name twice
        "",                              // no pictures
    };
    for (const char* text : sheets) {
        std::string why;
        EXPECT_FALSE(pack::parsePictureSheet(text, *colors, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

}  // namespace
