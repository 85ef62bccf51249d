// Images for the decoder tests: small pictures as 0xAARRGGBB pixels, written as PNG by libpng's
// writer and as BMP by the packer's writer, the stored values a decoded pixel should have, and
// surgery on PNG chunks for data that lies.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/pixels/channels.h"
#include "pack/writers/bytes.h"
#include "pack/writers/image_writer.h"

namespace imagetest {

using pack::Bytes;

// A picture and its size.
struct Art {
    // The helpers take pixels to hold width * height entries, row after row without padding.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, top row first
};

using channels::alphaOf;
using channels::blueOf;
using channels::greenOf;
using channels::redOf;

// What each stored format holds for a colour (from the format's layout, not from the converters).
inline std::uint32_t asR5G6B5(std::uint32_t c) {
    // Low bits are cut off, not rounded: 0x808080 gives 16 << 11 | 32 << 5 | 16 = 0x8410.
    return (redOf(c) >> 3) << 11 | (greenOf(c) >> 2) << 5 | blueOf(c) >> 3;
}
inline std::uint32_t asA4R4G4B4(std::uint32_t c) {
    // Keeps the high half of each channel: 0x80ff4020 becomes 0x8f42.
    return (alphaOf(c) >> 4) << 12 | (redOf(c) >> 4) << 8 | (greenOf(c) >> 4) << 4 | blueOf(c) >> 4;
}
inline std::uint32_t asX8R8G8B8(std::uint32_t c) {
    // The unused byte is expected to read as 0xff, whatever alpha the colour had.
    return 0xff000000 | (c & 0xffffff);
}
inline std::uint32_t asX14R6G6B6(std::uint32_t c) {
    // Uses 18 bits, six a channel: 0xff8040 becomes 63 << 12 | 32 << 6 | 16 = 0x3f810.
    return (redOf(c) >> 2) << 12 | (greenOf(c) >> 2) << 6 | blueOf(c) >> 2;
}

// A 5 x 3 picture of distinct colours, with partial alpha.
inline Art sampleArt() {
    Art art{5, 3, {}};
    for (std::uint32_t y = 0; y < art.height; ++y) {
        for (std::uint32_t x = 0; x < art.width; ++x) {
            // The steps are sized for 5 x 3, where the last pixel is 0xd0e01066. A sixth column
            // would take red to 0x110 and spill into alpha. Alpha runs from 0x30 to 0xd0, so no
            // pixel is fully clear or opaque.
            const std::uint32_t alpha = 0x30 + 0x28 * x;
            art.pixels.push_back(alpha << 24 | (0x20 + 0x30 * x) << 16 | (0x90 - 0x40 * y) << 8 |
                                 (0x11 * (x + y)));
        }
    }
    return art;
}

// A palette picture: indices into a palette of distinct opaque colours.
struct IndexedArt {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> palette;  // 0xAARRGGBB
    std::vector<std::uint8_t> indices;
};

// The number of colours must not be 0, since the indices are taken modulo it.
inline IndexedArt sampleIndexedArt(std::uint32_t colors) {
    IndexedArt art{5, 3, {}, {}};
    // For larger palettes red, green and blue run over into the bits above them, but the entries
    // stay opaque because alpha is already all ones. They also stay distinct up to 256 colours, as
    // the low byte, i * 3 modulo 256, does not repeat.
    for (std::uint32_t i = 0; i < colors; ++i)
        art.palette.push_back(0xff000000 | (i * 0x1f) << 16 | (0xff - i * 9) << 8 | i * 3);
    // Steps of 7 mix the indices: with 16 colours the first row is 0, 7, 14, 5, 12.
    for (std::uint32_t i = 0; i < art.width * art.height; ++i)
        art.indices.push_back(static_cast<std::uint8_t>((i * 7) % colors));
    return art;
}

// Writes red, green, blue and perhaps alpha for each pixel, 3 or 4 bytes, with no padding between
// rows.
inline Bytes rgbRows(const Art& art, bool withAlpha) {
    Bytes rows;
    for (std::uint32_t c : art.pixels) {
        rows.push_back(static_cast<std::uint8_t>(redOf(c)));
        rows.push_back(static_cast<std::uint8_t>(greenOf(c)));
        rows.push_back(static_cast<std::uint8_t>(blueOf(c)));
        if (withAlpha) rows.push_back(static_cast<std::uint8_t>(alphaOf(c)));
    }
    return rows;
}

inline Bytes writtenPng(const pack::PngSource& source) {
    std::string why;
    const std::optional<Bytes> png = pack::pngData(source, &why);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed write is recorded
    // here and the caller goes on with empty bytes.
    EXPECT_TRUE(png) << why;
    return png.value_or(Bytes{});
}

inline Bytes rgbPng(const Art& art, bool withAlpha) {
    pack::PngSource source;
    source.width = art.width;
    source.height = art.height;
    source.color = withAlpha ? pack::PngColor::Rgba : pack::PngColor::Rgb;
    source.rows = rgbRows(art, withAlpha);
    return writtenPng(source);
}

// Indices packed at the bit depth, rows starting on a byte.
inline Bytes packedIndices(const IndexedArt& art, int bitDepth) {
    // The depth must divide 8, and each index must fit in it. The leftmost pixel takes the highest
    // bits: at depth 4 the row 0, 7, 14, 5, 12 becomes 0x07, 0xe5, 0xc0.
    Bytes rows;
    const std::uint32_t perByte = 8 / static_cast<std::uint32_t>(bitDepth);
    for (std::uint32_t y = 0; y < art.height; ++y) {
        for (std::uint32_t x = 0; x < art.width; x += perByte) {
            std::uint8_t byte = 0;
            for (std::uint32_t k = 0; k < perByte; ++k) {
                // Past the end of the row the spare bits are filled with 0 instead of pixels from
                // the next row.
                const std::uint32_t index = x + k < art.width ? art.indices[y * art.width + x + k] : 0;
                byte = static_cast<std::uint8_t>(byte | index << (8 - bitDepth * static_cast<int>(k + 1)));
            }
            rows.push_back(byte);
        }
    }
    return rows;
}

inline Bytes palettePng(const IndexedArt& art, int bitDepth) {
    pack::PngSource source;
    source.width = art.width;
    source.height = art.height;
    source.color = pack::PngColor::Palette;
    source.bitDepth = bitDepth;
    source.palette = art.palette;
    source.rows = packedIndices(art, bitDepth);
    return writtenPng(source);
}

inline Bytes indexedBmp(const IndexedArt& art, std::uint16_t bits) {
    pack::BmpSource source;
    source.width = static_cast<std::int32_t>(art.width);
    source.height = static_cast<std::int32_t>(art.height);
    source.bitsPerPixel = bits;
    // The fourth byte of a BMP palette entry is reserved, so alpha is dropped and written as 0.
    for (std::uint32_t entry : art.palette) source.palette.push_back(entry & 0xffffff);
    // One index a byte is handed over even for 4 bits per pixel; packing them is left to the
    // writer.
    source.pixels.assign(art.indices.begin(), art.indices.end());
    std::string why;
    const std::optional<Bytes> bmp = pack::bmpData(source, &why);
    EXPECT_TRUE(bmp) << why;
    return bmp.value_or(Bytes{});
}

inline Bytes rgbBmp(const Art& art) {
    pack::BmpSource source;
    source.width = static_cast<std::int32_t>(art.width);
    source.height = static_cast<std::int32_t>(art.height);
    source.bitsPerPixel = 24;
    for (std::uint32_t c : art.pixels) {
        // BMP stores a pixel as blue, green, red, the reverse of the PNG rows above.
        source.pixels.push_back(static_cast<std::uint8_t>(blueOf(c)));
        source.pixels.push_back(static_cast<std::uint8_t>(greenOf(c)));
        source.pixels.push_back(static_cast<std::uint8_t>(redOf(c)));
    }
    std::string why;
    const std::optional<Bytes> bmp = pack::bmpData(source, &why);
    EXPECT_TRUE(bmp) << why;
    return bmp.value_or(Bytes{});
}

// Four bytes must be there from the given position. Each is widened before the shift so that a
// high byte above 0x7f does not land in a signed int's sign bit.
inline std::uint32_t bigEndian32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

inline void putBigEndian32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The PNG with the first chunk of the tag given new data and a CRC that matches it, so that only
// what the data says is wrong.
inline Bytes withChunk(const Bytes& png, const std::string& tag, const Bytes& data) {
    constexpr std::size_t kSignature = 8;
    // A chunk is a 4-byte length, a 4-byte tag, the data and a 4-byte CRC, so 12 bytes beyond its
    // data; the condition keeps the length and tag reads within the file.
    for (std::size_t at = kSignature; at + 12 <= png.size();) {
        const std::uint32_t length = bigEndian32(png, at);
        const std::string name(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::size_t next = at + 12 + length;
        if (name == tag) {
            Bytes out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
            putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
            // The CRC covers the tag and the data but not the length, so the two are joined before
            // it is computed.
            Bytes typed(tag.begin(), tag.end());
            typed.insert(typed.end(), data.begin(), data.end());
            out.insert(out.end(), typed.begin(), typed.end());
            putBigEndian32(
                out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
            out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(next), png.end());
            return out;
        }
        at = next;
    }
    // A missing tag fails the test, though the unchanged PNG is still returned so that the caller
    // can go on.
    ADD_FAILURE() << "no " << tag << " chunk";
    return png;
}

// The 13 bytes of an IHDR chunk.
inline Bytes ihdr(std::uint32_t width, std::uint32_t height, int bitDepth, pack::PngColor color) {
    Bytes out;
    putBigEndian32(out, width);
    putBigEndian32(out, height);
    out.push_back(static_cast<std::uint8_t>(bitDepth));
    // The enum's numeric value goes straight into the colour type byte, so it has to equal PNG's
    // own code.
    out.push_back(static_cast<std::uint8_t>(color));
    // The last three bytes are the compression method, the filter method and interlacing; 0 means
    // deflate, the standard filters and no interlacing.
    out.push_back(0);
    out.push_back(0);
    out.push_back(0);
    return out;
}

}  // namespace imagetest
