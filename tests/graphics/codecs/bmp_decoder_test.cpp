// BMP images decoded into software surfaces: a fixture of hand-written bytes, files from the
// packer's writer, and files whose headers lie.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/pixels/surface_fixture.h"
#include "image_fixture.h"

using namespace imagetest;

namespace {

using BmpDecoderTest = SurfaceTest;

// A 24-bit BMP of 3 x 2, written out by hand: rows of 9 bytes and 3 of padding, the bottom row
// first. Top row: blue, green, red; bottom row: three greys.
const Bytes kHandWritten = {
    'B',
    'M',
    78,
    0,
    0,
    0,  // file size
    0,
    0,
    0,
    0,  // reserved
    54,
    0,
    0,
    0,  // pixel data offset
    40,
    0,
    0,
    0,  // info header size
    3,
    0,
    0,
    0,  // width
    2,
    0,
    0,
    0,  // height
    1,
    0,  // planes
    24,
    0,  // bits per pixel
    0,
    0,
    0,
    0,  // compression
    24,
    0,
    0,
    0,  // image size
    0x13,
    0x0b,
    0,
    0,  // x pixels per metre
    0x13,
    0x0b,
    0,
    0,  // y pixels per metre
    0,
    0,
    0,
    0,  // colours used
    0,
    0,
    0,
    0,  // important colours
    // bottom row: B, G, R per pixel
    0x10,
    0x10,
    0x10,
    0x80,
    0x80,
    0x80,
    0xf0,
    0xf0,
    0xf0,
    0,
    0,
    0,
    // top row
    0xff,
    0x00,
    0x00,
    0x00,
    0xff,
    0x00,
    0x00,
    0x00,
    0xff,
    0,
    0,
    0,
};

constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kBitsField = 28;
constexpr std::size_t kCompressionField = 30;
constexpr std::size_t kDataOffsetField = 10;
constexpr std::size_t kInfoSizeField = 14;
constexpr std::size_t kColorsUsedField = 46;

Bytes withU32(Bytes bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

Bytes withU16(Bytes bytes, std::size_t at, std::uint16_t value) {
    bytes.at(at) = static_cast<std::uint8_t>(value);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
    return bytes;
}

TEST_F(BmpDecoderTest, TheHandWrittenFileHoldsItsTopRowFirst) {
    SoftwareSurface surface;
    ASSERT_TRUE(decode(surface, kHandWritten, RES_TYPE_BMP));
    EXPECT_EQ(surface.getFormat(), pf::r5g6b5);
    EXPECT_EQ(pixelsOf(surface),
              (std::vector<std::uint32_t>{0x001f, 0x07e0, 0xf800, 0x1082, 0x8410, 0xf79e}));

    m_display.m_format = pf::x8r8g8b8;
    SoftwareSurface wide;
    ASSERT_TRUE(decode(wide, kHandWritten, RES_TYPE_BMP));
    EXPECT_EQ(pixelsOf(wide), (std::vector<std::uint32_t>{0xff0000ff, 0xff00ff00, 0xffff0000, 0xff101010,
                                                          0xff808080, 0xfff0f0f0}));
}

TEST_F(BmpDecoderTest, PaletteFilesAreConvertedOrKeptAsIndices) {
    for (const std::uint16_t bits : {std::uint16_t{4}, std::uint16_t{8}}) {
        const IndexedArt art = sampleIndexedArt(bits == 4 ? 16 : 150);
        const Bytes bmp = indexedBmp(art, bits);
        SCOPED_TRACE(bits);
        SoftwareSurface converted;
        ASSERT_TRUE(decode(converted, bmp, RES_TYPE_BMP));
        std::vector<std::uint32_t> colors;
        for (std::uint8_t index : art.indices) colors.push_back(asR5G6B5(art.palette[index]));
        EXPECT_EQ(pixelsOf(converted), colors);
        EXPECT_EQ(converted.palette(), nullptr) << "a converted image keeps no palette";

        // Kept, even a 4-bit file is stored one index a byte, with its palette made opaque.
        SoftwareSurface kept;
        ASSERT_TRUE(decode(kept, bmp, RES_TYPE_BMP, {surfaceAttr(SURFACE_ATTR_KEEP_PALETTE, 1)}));
        EXPECT_EQ(kept.getFormat(), pf::p256x8r8g8b8);
        EXPECT_EQ(pixelsOf(kept), std::vector<std::uint32_t>(art.indices.begin(), art.indices.end()));
        ASSERT_NE(kept.palette(), nullptr);
        for (std::size_t i = 0; i < art.palette.size(); ++i) EXPECT_EQ(kept.palette()[i], art.palette[i]);
    }
}

TEST_F(BmpDecoderTest, KeyedEntriesReadAsTheBlittersKeyAndKeptIndicesStay) {
    IndexedArt art = sampleIndexedArt(8);
    art.palette[3] = 0xffff00ff;
    const Bytes bmp = indexedBmp(art, 8);
    const std::vector<SurfaceAttribute> key = {surfaceAttr(SURFACE_ATTR_COLOR_KEY, COLOR_KEY)};

    // Converted, a keyed pixel is skipped and shows the fill, which the keyed blitters skip too.
    SoftwareSurface converted;
    ASSERT_TRUE(decode(converted, bmp, RES_TYPE_BMP, key));
    std::vector<std::uint32_t> want;
    for (std::uint8_t index : art.indices)
        want.push_back(index == 3 ? COLOR_KEY_R5G6B5 : asR5G6B5(art.palette[index]));
    EXPECT_EQ(pixelsOf(converted), want);

    // Kept, every pixel keeps its index; the hidden entry carries the key.
    std::vector<SurfaceAttribute> keptKey = key;
    keptKey.push_back(surfaceAttr(SURFACE_ATTR_KEEP_PALETTE, 1));
    SoftwareSurface kept;
    ASSERT_TRUE(decode(kept, bmp, RES_TYPE_BMP, keptKey));
    EXPECT_EQ(pixelsOf(kept), std::vector<std::uint32_t>(art.indices.begin(), art.indices.end()));
    EXPECT_EQ(kept.palette()[3], 0x00ff00ffu);
    EXPECT_EQ(kept.palette()[2], art.palette[2]);
}

TEST_F(BmpDecoderTest, APaletteShorterThanItsIndicesReadsZeroEntries) {
    IndexedArt art = sampleIndexedArt(2);
    art.indices[4] = 200;
    art.indices[7] = 255;
    const Bytes bmp = indexedBmp(art, 8);
    SoftwareSurface surface;
    ASSERT_TRUE(decode(surface, bmp, RES_TYPE_BMP));
    std::vector<std::uint32_t> want;
    for (std::uint8_t index : art.indices) want.push_back(index < 2 ? asR5G6B5(art.palette[index]) : 0);
    EXPECT_EQ(pixelsOf(surface), want);
}

TEST_F(BmpDecoderTest, HeadersThatLieOrRowsThatAreMissingFail) {
    const Bytes cut(kHandWritten.begin(), kHandWritten.end() - 5);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"rows cut short", cut},
        {"headers cut short", Bytes(kHandWritten.begin(), kHandWritten.begin() + 30)},
        {"empty", {}},
        {"magic", withU16(kHandWritten, 0, 0x5842)},
        {"no file size", withU32(kHandWritten, 2, 0)},
        {"wider than its rows", withU32(kHandWritten, kWidthField, 1000)},
        {"taller than its rows", withU32(kHandWritten, kHeightField, 0x7fffffff)},
        {"top-down", withU32(kHandWritten, kHeightField, static_cast<std::uint32_t>(-2))},
        {"no width", withU32(kHandWritten, kWidthField, 0)},
        {"beyond 16 bits", withU32(kHandWritten, kWidthField, 70000)},
        {"32 bits", withU16(kHandWritten, kBitsField, 32)},
        {"16 bits", withU16(kHandWritten, kBitsField, 16)},
        {"1 bit", withU16(kHandWritten, kBitsField, 1)},
        {"compressed", withU32(kHandWritten, kCompressionField, 1)},
        {"data inside the header", withU32(kHandWritten, kDataOffsetField, 20)},
        {"short info header", withU32(kHandWritten, kInfoSizeField, 12)},
        {"palette past the end", withU32(withU16(kHandWritten, kBitsField, 8), kColorsUsedField, 0x40000000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareSurface surface;
        EXPECT_FALSE(decode(surface, c.bytes, RES_TYPE_BMP));
        EXPECT_FALSE(surface.isCreated());
        EXPECT_EQ(surface.colorBuffer(), nullptr);
    }
}

}  // namespace
