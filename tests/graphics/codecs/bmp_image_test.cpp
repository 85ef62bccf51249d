// BMP images kept in memory as resources: the file's palette and rows as stored.
#include "graphics/codecs/bmp_image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/io/memory_input_stream.h"
#include "image_fixture.h"

using namespace imagetest;

namespace {

bool load(BmpImage& image, const Bytes& bytes) {
    MemoryInputStream stream;
    if (!bytes.empty()) stream.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return image.load(stream);
}

TEST(BmpImage, KeepsThePaletteAndPointsAtTheTopRow) {
    const IndexedArt art = sampleIndexedArt(6);  // 5 x 3, rows of 5 bytes padded to 8
    const Bytes bmp = indexedBmp(art, 8);
    BmpImage image;
    ASSERT_TRUE(load(image, bmp));
    EXPECT_TRUE(image.loaded());
    EXPECT_EQ(image.header().width, 5);
    EXPECT_EQ(image.header().height, 3);
    EXPECT_EQ(image.pitch(), -8);
    ASSERT_EQ(image.paletteSize(), 6u * 4);
    for (std::size_t i = 0; i < art.palette.size(); ++i) {
        std::uint32_t entry = 0;
        std::memcpy(&entry, image.palette() + i * 4, 4);
        EXPECT_EQ(entry, art.palette[i] & 0xffffff);
    }
    // Row y of the picture lies y pitches from the top row.
    for (std::uint32_t y = 0; y < art.height; ++y) {
        const std::uint8_t* row = image.rows() + static_cast<std::ptrdiff_t>(y) * image.pitch();
        for (std::uint32_t x = 0; x < art.width; ++x)
            EXPECT_EQ(row[x], art.indices[y * art.width + x]) << x << "," << y;
    }
    image.release();
    EXPECT_FALSE(image.loaded());
    EXPECT_EQ(image.rows(), nullptr);
    EXPECT_EQ(image.palette(), nullptr);
}

TEST(BmpImage, RefusesFilesWhoseRowsAreNotThere) {
    const Bytes bmp = indexedBmp(sampleIndexedArt(6), 8);
    Bytes wide = bmp;
    wide[18] = 0xff;  // width 255: rows the file does not hold
    Bytes huge = bmp;
    huge[25] = 0x7f;  // height near 2^31
    for (const Bytes& bytes :
         {Bytes{}, Bytes(bmp.begin(), bmp.end() - 1), wide, huge, Bytes(bmp.begin(), bmp.begin() + 40)}) {
        BmpImage image;
        EXPECT_FALSE(load(image, bytes));
        EXPECT_FALSE(image.loaded());
        EXPECT_EQ(image.rows(), nullptr);
    }
}

}  // namespace
