/*
 * Compresses generated data with zlib and reads it back through InflateInputStream, whole, cut
 * short and damaged. The bytes pass from a ByteSource through a window limited to the packed size
 * and then into the inflater. Bytes placed behind the payload stand in for a following archive
 * entry, so the source's offset tells whether the inflater took more than its share. The stated
 * unpacked size is the other limit: reads may not go beyond it.
 */
#include "core/io/inflate_input_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/io/byte_source.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Text-like data that compresses, long enough to need several input and output blocks.
Bytes sampleData(std::size_t size) {
    Bytes data(size);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Six different letters need far fewer than eight bits each, so the data packs well, and
        // the fixed seed makes each run identical. The higher bits of the state are used because
        // the low bits of such a generator repeat after short periods.
        data[i] = static_cast<std::uint8_t>('a' + (state >> 16) % 6);
    }
    return data;
}

Bytes zlibCompress(const Bytes& data) {
    // compressBound() gives the worst-case size. compress2() then overwrites size with the length
    // really used, and the buffer is trimmed to it.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes packed(size);
    EXPECT_EQ(
        compress2(packed.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION),
        Z_OK);
    packed.resize(size);
    return packed;
}

constexpr std::uint8_t kTrailer = 0xA5;

// An archive-like source: the payload, then bytes of the next entry, read through a window that
// ends exactly at the payload's end.
struct Entry {
    explicit Entry(Bytes payload)
        : packedSize(static_cast<std::uint32_t>(payload.size())), file(withTrailer(payload)) {
        // The window reads through a pointer to the file member, so an Entry must stay where it
        // was built and not be copied or moved.
        window.openWindow(&file, packedSize);
    }
    static Bytes withTrailer(Bytes payload) {
        // With real bytes behind the payload, reading too far in the file would raise no error
        // there; only its offset gives it away.
        payload.insert(payload.end(), 8, kTrailer);
        return payload;
    }
    std::uint32_t packedSize;
    ByteSource file;
    InputStream window;
};

TEST(InflateInputStream, InflatesInPiecesAndNeverReadsPastThePayload) {
    const Bytes data = sampleData(5000);
    Entry entry(zlibCompress(data));
    InflateInputStream stream;
    ASSERT_TRUE(stream.open(&entry.window, entry.packedSize, static_cast<std::uint32_t>(data.size())));
    EXPECT_TRUE(stream.isOpen());

    Bytes out(data.size());
    std::size_t at = 0;
    stream.skip(3);
    at += 3;
    for (std::uint32_t piece : {1u, 700u, 1024u, 2000u}) {
        stream.read(out.data() + at, piece);
        at += piece;
    }
    // The skip and the four pieces cover 3728 bytes, so this takes the last 1272 and ends exactly
    // at the stated size.
    stream.read(out.data() + at, static_cast<std::uint32_t>(data.size() - at));
    EXPECT_FALSE(stream.hasError());
    EXPECT_EQ(stream.remaining(), 0u);
    EXPECT_TRUE(std::equal(data.begin() + 3, data.end(), out.begin() + 3));
    EXPECT_EQ(entry.file.offset(), entry.packedSize) << "the source is read up to the payload's end only";
    EXPECT_FALSE(entry.window.hasError());

    stream.readU8();
    EXPECT_TRUE(stream.hasError()) << "nothing is served past the stated size";
}

TEST(InflateInputStream, IsCutAtTheStatedSize) {
    const Bytes data = sampleData(3000);
    Entry entry(zlibCompress(data));
    InflateInputStream stream;
    // The payload holds 3000 bytes, but the stream must end at the 1500 stated here.
    ASSERT_TRUE(stream.open(&entry.window, entry.packedSize, 1500));
    EXPECT_EQ(stream.remaining(), 1500u);
    Bytes out(1500);
    stream.read(out.data(), 1500);
    EXPECT_FALSE(stream.hasError());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
    stream.skip(1);
    EXPECT_TRUE(stream.hasError());
}

TEST(InflateInputStream, ShortOrCorruptPayloadsFailWithZeros) {
    const Bytes data = sampleData(4000);
    const Bytes packed = zlibCompress(data);
    const auto fullSize = static_cast<std::uint32_t>(data.size());
    struct Case {
        const char* what;
        Bytes payload;
        std::uint32_t unpackedSize;
        std::uint32_t readFrom;  // bytes read successfully before the one that fails
    };
    Bytes corrupt = packed;
    corrupt[packed.size() / 2] ^= 0xFF;
    Bytes badHeader = packed;
    badHeader[0] = 0x00;
    Bytes badChecksum = packed;
    // A zlib stream ends with its checksum, so here all the data inflates and only the final
    // comparison can fail. The read of the full size must therefore wait for that check before it
    // succeeds.
    badChecksum.back() ^= 0x01;
    // In the case with too large a size, 3996 of 4000 bytes are read first. The next request is
    // for 14 with only 4 there, and all 14 must come back as zeros.
    const Case cases[] = {
        {"truncated payload", Bytes(packed.begin(), packed.begin() + packed.size() / 2), fullSize, 0},
        {"flipped byte", corrupt, fullSize, 0},
        {"not a zlib header", badHeader, fullSize, 0},
        {"bad checksum", badChecksum, fullSize, 0},
        {"stated size beyond the data", packed, fullSize + 10, fullSize - 4},
        {"stored block cut short", Bytes{0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 'a', 'b'}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entry entry(c.payload);
        InflateInputStream stream;
        ASSERT_TRUE(stream.open(&entry.window, entry.packedSize, c.unpackedSize));
        Bytes head(c.readFrom);
        // Where readFrom is 0 this is an empty read, which must not raise the error even though
        // the payload is damaged.
        stream.read(head.data(), c.readFrom);
        EXPECT_FALSE(stream.hasError());
        EXPECT_TRUE(std::equal(head.begin(), head.end(), data.begin()));

        // Filled with a nonzero value, so the zeros found afterwards must have been written by the
        // failing read.
        Bytes rest(c.unpackedSize - c.readFrom, 0x55);
        stream.read(rest.data(), static_cast<std::uint32_t>(rest.size()));
        EXPECT_TRUE(stream.hasError());
        EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b == 0; }));
        EXPECT_EQ(stream.available(), 0u);
        EXPECT_EQ(stream.readU32(), 0u);
        EXPECT_LE(entry.file.offset(), entry.packedSize);
    }
}

TEST(InflateInputStream, OpenNeedsASourceAndResetForgetsIt) {
    InflateInputStream stream;
    EXPECT_FALSE(stream.open(nullptr, 10, 10));
    EXPECT_TRUE(stream.hasError());
    EXPECT_FALSE(stream.isOpen());

    const Bytes data = sampleData(100);
    Entry entry(zlibCompress(data));
    ASSERT_TRUE(stream.open(&entry.window, entry.packedSize, 100));
    stream.reset();
    EXPECT_FALSE(stream.isOpen());
    // After the reset nothing of the earlier source or size may remain, so the read below fails
    // and clears the byte.
    EXPECT_EQ(stream.remaining(), 0u);
    std::uint8_t byte = 0x55;
    stream.read(&byte, 1);
    EXPECT_TRUE(stream.hasError());
    EXPECT_EQ(byte, 0);
}

}  // namespace
