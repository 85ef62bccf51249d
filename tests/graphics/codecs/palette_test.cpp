// Palette resources from PNG-style chunks and from raw words.
#include "graphics/codecs/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "image_fixture.h"

using namespace imagetest;

namespace {

// A chunk as the palette reads it: big-endian length, tag, data, and four CRC bytes it skips.
Bytes chunk(const std::string& tag, const Bytes& data, std::uint32_t length) {
    // The length is passed apart from the data so that a test can claim more bytes than there are.
    // The tag has to be four characters, since the data is copied in at offset 8, right behind it.
    Bytes out(8 + data.size() + 4);
    // The highest byte goes first: a length of 12 shifted right by 24, 16, 8 and 0 gives 00 00 00
    // 0c.
    for (std::size_t i = 0; i < 4; ++i) out.at(i) = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    std::copy(tag.begin(), tag.end(), out.begin() + 4);
    std::copy(data.begin(), data.end(), out.begin() + 8);
    // A fixed value, not worked out from tag and data. Chunks that carry it load, which shows that
    // the palette does not compare it.
    const std::uint8_t crc[] = {0xde, 0xad, 0xbe, 0xef};
    std::copy(std::begin(crc), std::end(crc), out.end() - 4);
    return out;
}
Bytes chunk(const std::string& tag, const Bytes& data) {
    return chunk(tag, data, static_cast<std::uint32_t>(data.size()));
}

const Bytes kFourEntries = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xa0, 0xb0, 0xc0};

// The left side is taken by value and extended, so the caller's bytes stay as they were.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool load(Palette& palette, const Bytes& bytes, std::uint32_t type) {
    MemoryInputStream stream;
    // For empty input the stream is left unattached, so the "empty" case loads from a stream that
    // was never given bytes.
    if (!bytes.empty()) stream.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return palette.load(stream, type);
}

std::vector<std::uint32_t> entriesOf(const Palette& palette) {
    // An emptied palette has null entries and a count of 0. Adding 0 to null is valid, so the
    // result is then an empty vector.
    return std::vector<std::uint32_t>(palette.entries(), palette.entries() + palette.count());
}

TEST(Palette, ChunksGiveEntriesWithTheirTransparency) {
    Palette palette;
    ASSERT_TRUE(
        load(palette, chunk("PLTE", kFourEntries) + chunk("tRNS", {0x00, 0x7f}), RES_TYPE_PALETTE_CHUNKS));
    EXPECT_EQ(palette.entryFormat(), pf::a8r8g8b8);
    EXPECT_EQ(entriesOf(palette),
              (std::vector<std::uint32_t>{0x00102030, 0x7f405060, 0xff708090, 0xffa0b0c0}));
    // Surfaces index the entries by byte, so there is room for 256, zero past the palette's own.
    for (std::size_t i = palette.count(); i < 256; ++i) EXPECT_EQ(palette.entries()[i], 0u);

    // Without tRNS every entry is opaque; a longer tRNS gives alpha only to the entries there are.
    ASSERT_TRUE(load(palette, chunk("PLTE", kFourEntries), RES_TYPE_PALETTE_CHUNKS));
    EXPECT_EQ(entriesOf(palette),
              (std::vector<std::uint32_t>{0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0}));
    ASSERT_TRUE(load(palette, chunk("PLTE", kFourEntries) + chunk("tRNS", {1, 2, 3, 4, 5, 6}),
                     RES_TYPE_PALETTE_CHUNKS));
    EXPECT_EQ(entriesOf(palette),
              (std::vector<std::uint32_t>{0x01102030, 0x02405060, 0x03708090, 0x04a0b0c0}));
}

TEST(Palette, RawWordsAreMadeOpaque) {
    Palette palette;
    // Words are little-endian: 01 02 03 00 is 0x00030201, and its top byte then becomes ff. The
    // 0x80 of the second word is overwritten likewise, and the two last bytes are too few for a
    // third word.
    ASSERT_TRUE(
        load(palette, {0x01, 0x02, 0x03, 0x00, 0x04, 0x05, 0x06, 0x80, 0xee, 0xee}, RES_TYPE_PALETTE_RAW));
    EXPECT_EQ(entriesOf(palette), (std::vector<std::uint32_t>{0xff030201, 0xff060504}));
}

TEST(Palette, BadDataLeavesItEmpty) {
    const Bytes seven(7, 0x11);
    const Bytes plte = chunk("PLTE", kFourEntries);
    // The claimed length 0xfffffff0 is itself a multiple of 3, so that case gets past the first
    // rule and has to be caught by comparing it with the data.
    const struct {
        const char* name;
        Bytes bytes;
        std::uint32_t type;
    } cases[] = {
        {"length not a multiple of 3", chunk("PLTE", seven), RES_TYPE_PALETTE_CHUNKS},
        {"not PLTE first", chunk("tRNS", kFourEntries), RES_TYPE_PALETTE_CHUNKS},
        {"then not tRNS", chunk("PLTE", kFourEntries) + chunk("IEND", {}), RES_TYPE_PALETTE_CHUNKS},
        {"length past the data", chunk("PLTE", kFourEntries, 0xfffffff0), RES_TYPE_PALETTE_CHUNKS},
        {"tRNS cut short", chunk("PLTE", kFourEntries) + Bytes{0, 0, 0, 2, 't', 'R'},
         RES_TYPE_PALETTE_CHUNKS},
        {"no CRC", Bytes(plte.begin(), plte.end() - 2), RES_TYPE_PALETTE_CHUNKS},
        {"another type", chunk("PLTE", kFourEntries), TYPE_PALETTE},
        {"empty", {}, RES_TYPE_PALETTE_CHUNKS},
    };
    for (const auto& c : cases) {
        Palette palette;
        // A good load comes first, so the checks below show that a failed load drops the entries
        // already held, not just that a new palette is empty.
        ASSERT_TRUE(load(palette, chunk("PLTE", kFourEntries), RES_TYPE_PALETTE_CHUNKS));
        EXPECT_FALSE(load(palette, c.bytes, c.type)) << c.name;
        EXPECT_EQ(palette.count(), 0u) << c.name;
        EXPECT_EQ(palette.entries(), nullptr) << c.name;
        EXPECT_EQ(palette.entryFormat(), pf::unknown) << c.name;
    }
}

}  // namespace
