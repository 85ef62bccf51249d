#include "graphics/text/font_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "graphics/text/font_archive.h"

namespace {

using FontRegistryTest = FontArchiveTest;

TEST_F(FontRegistryTest, BuildsEachFontOnceAndKeepsItsSheet) {
    const FontEntries font = packFont(kFrameFontSource, kSheetPngIds[0]);
    ASSERT_TRUE(openFonts({font, std::nullopt}));
    FontRegistry* registry = getFontRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(getFontRegistry(), registry);

    BitmapFont* first = registry->getFont(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLineHeight(), 6);
    EXPECT_EQ(first->measure(u"A i-", TEXT_UP_TO_NUL, TEXT_NO_LIMIT, nullptr), 3 + 1 + 2 + 1 + 1 + 1 + 2);
    ASSERT_NE(first->image(), nullptr);
    EXPECT_EQ(registry->getFont(0), first);
    // The sheet stays with the font; the metrics were copied and let go.
    EXPECT_TRUE(isHeld(FONT_TABLE[0].sheetId));
    EXPECT_FALSE(isHeld(FONT_TABLE[0].metricsId));

    delete registry;
    EXPECT_FALSE(isHeld(FONT_TABLE[0].sheetId));
}

// The glyph 'i' alone: its sheet is one row shorter than the frame font's.
const std::string kShortSheetSource = "height 5\ncolor # FFFFFF\nglyph i\n.\n#\n#\n#\n#\n";

TEST_F(FontRegistryTest, AFontWhoseResourcesAreMissingOrDamagedIsNull) {
    const FontEntries good = packFont(kFrameFontSource, kSheetPngIds[1]);
    FontEntries noMetrics = good;
    noMetrics.metrics.clear();
    FontEntries noSheet = good;
    noSheet.sheetList.clear();
    FontEntries noPng = good;
    noPng.sheetPng.clear();
    FontEntries cutMetrics = good;
    cutMetrics.metrics.resize(cutMetrics.metrics.size() - 3);
    FontEntries cutPng = good;
    cutPng.sheetPng.resize(cutPng.sheetPng.size() / 2);
    FontEntries outside = good;
    outside.sheetPng = packFont(kShortSheetSource, kSheetPngIds[1]).sheetPng;

    struct Case {
        const char* what;
        FontEntries entries;
    };
    const Case cases[] = {{"no metrics", noMetrics},   {"no sheet", noSheet}, {"no PNG", noPng},
                          {"cut metrics", cutMetrics}, {"cut PNG", cutPng},   {"glyphs outside", outside}};
    for (const Case& c : cases) {
        m_manager->close();
        m_archive.close();
        ASSERT_TRUE(openFonts({std::nullopt, c.entries})) << c.what;
        FontRegistry* registry = getFontRegistry();
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(registry->getFont(1), nullptr) << c.what;
        // Nothing of a font that could not be built stays acquired.
        EXPECT_FALSE(isHeld(FONT_TABLE[1].sheetId)) << c.what;
        EXPECT_FALSE(isHeld(FONT_TABLE[1].metricsId)) << c.what;
    }
    EXPECT_EQ(getFontRegistry()->getFont(2), nullptr);
    EXPECT_EQ(getFontRegistry()->getFont(-1), nullptr);
}

// The ink of a glyph: the first pixel of its rectangle on the sheet that is not the colour key.
std::uint32_t inkOf(const BitmapFont& font, char16_t code) {
    constexpr std::uint32_t kKeyedPixel = 0xF81F;
    const GlyphRecord* glyph = font.findGlyph(code);
    if (glyph == nullptr || font.image() == nullptr) return 0;
    const Rect16 rect{glyph->sheetX, glyph->sheetY, glyph->width, glyph->height};
    const SurfaceLock lock(*font.image(), &rect);
    if (!lock.locked()) return 0;
    for (std::int32_t y = 0; y < glyph->height; ++y) {
        for (std::int32_t x = 0; x < glyph->width; ++x) {
            std::uint16_t pixel = 0;
            std::memcpy(&pixel, lock.pixels() + y * lock.pitch() + x * 2, sizeof pixel);
            if (pixel != kKeyedPixel) return pixel;
        }
    }
    return 0;
}

// The archive the build packs from content/: both fonts, every printable ASCII character, white
// ink for font 0 and dark ink for font 1, which is drawn on white.
TEST_F(FontRegistryTest, ThePackedArchiveCarriesBothFonts) {
    const std::filesystem::path path =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tessak.big";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    ASSERT_TRUE(
        openArchiveBytes(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
    const BitmapFont* fonts[] = {getFontRegistry()->getFont(0), getFontRegistry()->getFont(1)};
    for (const BitmapFont* font : fonts) {
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->getAdvance(u' '), 0);
        for (char16_t code = u'!'; code <= u'~'; ++code) {
            EXPECT_NE(font->findGlyph(code), nullptr) << static_cast<char>(code);
        }
    }
    constexpr std::uint32_t kWhite = 0xFFFF;
    EXPECT_EQ(inkOf(*fonts[0], u'A'), kWhite);
    const std::uint32_t dark = inkOf(*fonts[1], u'A');
    EXPECT_NE(dark, 0u);
    EXPECT_LT(dark >> 11, 8u) << "red of font 1's ink";
}

}  // namespace
