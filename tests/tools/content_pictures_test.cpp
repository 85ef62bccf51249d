// The tiles and sprite images of content/ as the engine decodes and draws them from the packed
// archive: every pixel the colour its source character names, the colour key left clear, and each
// sprite image's second half the first with its axes swapped.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "graphics/draw/image.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/painter_fixture.h"
#include "pack/writers/picture_writer.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(TESSAK_SOURCE_DIR) / ".." / "content";
constexpr std::uint32_t kTileSet0 = 548;
constexpr std::uint32_t kSpriteImages = 1600;

std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint16_t toR5g6b5(std::uint32_t argb) {
    return static_cast<std::uint16_t>(((argb >> 19) & 0x1F) << 11 | ((argb >> 10) & 0x3F) << 5 |
                                      ((argb >> 3) & 0x1F));
}

class ContentPicturesTest : public PainterTest {
protected:
    void SetUp() override {
        PainterTest::SetUp();
        // As every paint pass of the program sets it up: images are keyed by their source format.
        m_context->enable(RenderState::ConfigStateBasedOnSrcFormat);
        m_context->enable(RenderState::ColorKeyTest);
    }

    std::vector<pack::Picture> sheet(const char* file) {
        const std::optional<std::string> palette = readText(kContent / "palette.txt");
        const std::optional<std::string> text = readText(kContent / file);
        std::string why;
        std::optional<pack::PictureColors> colors =
            palette ? pack::parsePalette(*palette, &why) : std::nullopt;
        std::optional<std::vector<pack::Picture>> pictures =
            colors && text ? pack::parsePictureSheet(*text, *colors, &why) : std::nullopt;
        EXPECT_TRUE(pictures) << file << ": " << why;
        if (colors) m_palette = colors->palette;
        return pictures ? *pictures : std::vector<pack::Picture>{};
    }

    // Draws the image on black and compares every pixel with the picture (x, y) read through
    // `place`, so that one picture checks both halves of a sprite image.
    void expectDrawn(std::uint32_t id, const pack::Picture& picture, bool swapped) {
        SCOPED_TRACE(picture.name + (swapped ? " (axes swapped)" : ""));
        clearTarget();
        Image image;
        image.load(id, TRANSFORM_NONE);
        const std::int32_t width = static_cast<std::int32_t>(swapped ? picture.height : picture.width);
        const std::int32_t height = static_cast<std::int32_t>(swapped ? picture.width : picture.height);
        ASSERT_EQ(image.getWidth(), width);
        ASSERT_EQ(image.getHeight(), height);
        image.drawTransformed(m_painter, 0, 0, TRANSFORM_NONE);
        const std::vector<std::uint16_t> pixels = target();
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                const std::int32_t px = swapped ? y : x;
                const std::int32_t py = swapped ? x : y;
                const std::uint32_t color = m_palette.at(picture.indices.at(py * picture.width + px));
                const std::uint16_t want = color == pack::PICTURE_TRANSPARENT ? kBlack : toR5g6b5(color);
                ASSERT_EQ(pixels.at(static_cast<std::size_t>(y) * m_width + x), want)
                    << "at " << x << ", " << y;
            }
        }
        image.release();
    }

    Painter m_painter;
    std::vector<std::uint32_t> m_palette;
};

TEST_F(ContentPicturesTest, TileSetZeroDrawsAsItsSourceDrawsIt) {
    const std::vector<pack::Picture> tiles = sheet("tiles/village.pictures");
    ASSERT_EQ(tiles.size(), 36u);
    for (std::uint32_t k = 0; k < tiles.size(); ++k) expectDrawn(kTileSet0 + k, tiles[k], false);
}

TEST_F(ContentPicturesTest, SpriteImagesDrawUprightAndWithTheirAxesSwapped) {
    const std::vector<pack::Picture> images = sheet("sprites/mira.pictures");
    ASSERT_FALSE(images.empty());
    for (std::uint32_t i = 0; i < images.size(); ++i) {
        expectDrawn(kSpriteImages + 2 * i, images[i], false);
        expectDrawn(kSpriteImages + 2 * i + 1, images[i], true);
    }
}

}  // namespace
