/*
 * Checks the converters that read rows of pixels from a stream and store them in another pixel
 * format, with optional colour key, transposition and mirroring. BytesStream plays the decoder's
 * part; the main test runs the whole rowConverters table over random images and compares it with a
 * per-pixel model, in which sourcePixel decodes a pixel, the key test may skip it, and
 * expectedValue encodes it. It also checks that the stream is read exactly to its end. The smaller
 * tests use the convert helper or a direct call on bytes whose results can be worked out by hand.
 */
#include "graphics/blit/row_converters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <cstring>
#include <random>
#include <vector>

#include "blit_test_support.h"
#include "core/io/input_stream.h"
#include "graphics/pixels/pixel_format.h"

using blittest::Canvas;

namespace {

// The decoder hands rows as a stream; this one serves a byte vector.
class BytesStream : public InputStream {
public:
    explicit BytesStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    bool isOpen() override { return true; }
    std::uint32_t available() override { return static_cast<std::uint32_t>(m_bytes.size() - m_at); }
    void skipRaw(std::uint32_t n) override {
        // Must come before m_at moves, because available() is computed from it. The position stops
        // at the end of the data and does not run past it.
        if (n > available()) m_error = true;
        m_at += std::min(n, available());
    }
    void readRaw(void* buffer, std::uint32_t n) override {
        const std::uint32_t got = std::min(n, available());
        std::memcpy(buffer, m_bytes.data() + m_at, got);
        // The part that could not be read is zeroed, so the caller gets defined bytes along with
        // the error flag.
        std::memset(static_cast<std::uint8_t*>(buffer) + got, 0, n - got);
        m_at += got;
        if (got < n) m_error = true;
    }
    std::size_t at() const { return m_at; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

// Looks the pair up in the table and gives nullptr if it is absent. The callers below call the
// result at once, so they must name a pair that the table holds.
BlitRoutine converterFor(PixelFormat src, PixelFormat dst) {
    for (const RowConverter& c : rowConverters()) {
        if (c.srcFormat == src && c.dstFormat == dst) return c.convert;
    }
    return nullptr;
}

int dstBytes(PixelFormat format) {
    return static_cast<int>(bytesPerPixel(format));
}

std::size_t rowBytes(PixelFormat src, int width) {
    // Two pixels share a byte and an odd width rounds up: 5 pixels take 3 bytes and 23 take 12.
    if (src == pf::p16x8r8g8b8) return static_cast<std::size_t>(width + 1) / 2;
    return static_cast<std::size_t>(width) * bytesPerPixel(src);
}

// Source pixel j of a row as (colour 0xAARRGGBB, palette index).
std::pair<std::uint32_t, int> sourcePixel(PixelFormat src, const std::uint8_t* row, int j,
                                          const std::vector<std::uint32_t>& palette) {
    switch (src) {
        case pf::r8g8b8:
            // Bytes are stored blue first, so {0xff, 0x00, 0x00} is pure blue. The alpha byte
            // stays 0 here; expectedValue fills in opaque where the destination has alpha.
            return {std::uint32_t{row[3 * j + 2]} << 16 | std::uint32_t{row[3 * j + 1]} << 8 | row[3 * j], 0};
        case pf::a8r8g8b8: {
            std::uint32_t w;
            std::memcpy(&w, row + 4 * j, 4);
            return {w, 0};
        }
        case pf::p256x8r8g8b8:
            return {palette[row[j]], row[j]};
        default: {
            // The even pixel is the high nibble: 0x37 holds index 3, then index 7.
            const int index = (j % 2) ? row[j / 2] & 15 : row[j / 2] >> 4;
            return {palette[index], index};
        }
    }
}

// The stored value, from the channels of the source colour.
std::uint32_t expectedValue(PixelFormat src, PixelFormat dst, std::uint32_t c, int index) {
    const std::uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    switch (dst) {
        case pf::r5g6b5:
            return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
        case pf::x14r6g6b6:
            return (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
        case pf::x8r8g8b8:
            return 0xff000000 | r << 16 | g << 8 | b;
        case pf::a8r8g8b8:
            // Alpha survives only from an a8r8g8b8 source. Others become opaque, including palette
            // sources, whatever alpha their entry has.
            return src == pf::a8r8g8b8 ? c : 0xff000000 | r << 16 | g << 8 | b;
        case pf::a4r4g4b4:
            return (src == pf::a8r8g8b8 ? a >> 4 : 15) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
        case pf::a1r5g5b5:
            return 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        default:
            // Palette destinations store the source index unchanged, not a colour.
            return static_cast<std::uint32_t>(index);
    }
}

// Transposing swaps the axes first; mirrorH and mirrorV then act on the destination's own columns
// and rows.
struct Orientation {
    bool transpose, mirrorH, mirrorV;
};

constexpr Orientation kOrientations[] = {
    {false, false, false}, {false, true, false}, {false, false, true}, {false, true, true},
    {true, false, false},  {true, true, false},  {true, false, true},  {true, true, true},
};

TEST(RowConverters, EveryPairMatchesThePerPixelRuleInEveryOrientation) {
    std::mt19937 rng(21);
    constexpr int kPad = 3;
    constexpr std::uint32_t kKey = 0xffff00ff;
    // The larger image has more pixels than a palette has entries, so palette sources are
    // converted through their palette converted ahead.
    constexpr std::pair<int, int> kSizes[] = {{5, 3}, {23, 12}};
    // Pins the table's size, so a converter added or dropped has to be acknowledged here.
    ASSERT_EQ(rowConverters().size(), 17u);
    for (const auto& [kW, kH] : kSizes)
        for (const RowConverter& conv : rowConverters()) {
            std::vector<std::uint32_t> palette(256);
            for (auto& e : palette) e = rng();
            palette[3] = 0x00ff00ff;  // keyed whatever its alpha
            palette[7] = 0x80ff00ff;

            std::vector<std::uint8_t> bytes;
            for (int i = 0; i < kH; ++i) {
                std::vector<std::uint8_t> row(rowBytes(conv.srcFormat, kW));
                for (auto& b : row) b = static_cast<std::uint8_t>(rng());
                // Plants the key colour in pixel 1 of a row, as random bytes would hardly ever hit
                // it.
                if (conv.srcFormat == pf::r8g8b8) std::memcpy(&row[3], "\xff\x00\xff", 3);
                // The key again, now with alpha 0x12 against the 0xff in kKey, to show that alpha
                // is left out of the comparison.
                if (conv.srcFormat == pf::a8r8g8b8) std::memcpy(&row[4], "\xff\x00\xff\x12", 4);
                if (conv.srcFormat == pf::p256x8r8g8b8) row[1] = 3, row[2] = 7;
                // Pixels 0 and 1 become indices 3 and 7, the two keyed palette entries.
                if (conv.srcFormat == pf::p16x8r8g8b8) row[0] = 0x37;
                bytes.insert(bytes.end(), row.begin(), row.end());
                // Filler between rows that rowSkip must step over; reading it as pixels would
                // shift the rows after it.
                bytes.insert(bytes.end(), kPad, 0xee);
            }

            for (bool keyed : {false, true}) {
                for (const Orientation& o : kOrientations) {
                    const int bpp = dstBytes(conv.dstFormat);
                    // Square, so that the transposed image fits too, with a margin of one pixel
                    // around the larger dimension to catch stray writes.
                    const int side = std::max(kW, kH) + 2;
                    Canvas got(side, side, bpp);
                    got.fillRandom(rng);
                    Canvas want = got;
                    BytesStream stream(bytes);
                    BlitConvertArgs args;
                    args.stream = &stream;
                    args.rowSkip = kPad;
                    args.palette = palette.data();
                    args.dstPitch = static_cast<std::int16_t>(got.pitch);
                    args.dst = got.at(1, 1);
                    args.width = kW;
                    args.height = kH;
                    args.colorKey = kKey;
                    args.keyEnabled = keyed;
                    args.transpose = o.transpose;
                    args.mirrorH = o.mirrorH;
                    args.mirrorV = o.mirrorV;
                    conv.convert(&args);

                    const std::size_t stride = rowBytes(conv.srcFormat, kW) + kPad;
                    for (int i = 0; i < kH; ++i) {
                        for (int j = 0; j < kW; ++j) {
                            const auto [color, index] =
                                sourcePixel(conv.srcFormat, &bytes[i * stride], j, palette);
                            // Skipped pixels keep the random background that want shares with got.
                            if (keyed && (color & 0xffffff) == (kKey & 0xffffff)) continue;
                            int x, y;
                            if (!o.transpose) {
                                x = o.mirrorH ? kW - 1 - j : j;
                                y = o.mirrorV ? kH - 1 - i : i;
                            } else {
                                // Source rows become columns here. For the 5 x 3 image, pixel j =
                                // 4 of row i = 0 lands at x = 0, y = 4, or at x = 2, y = 4 with
                                // mirrorH.
                                x = o.mirrorH ? kH - 1 - i : i;
                                y = o.mirrorV ? kW - 1 - j : j;
                            }
                            want.set(1 + x, 1 + y,
                                     expectedValue(conv.srcFormat, conv.dstFormat, color, index));
                        }
                    }
                    ASSERT_EQ(got.bytes, want.bytes)
                        << pixelFormatName(conv.srcFormat) << " -> " << pixelFormatName(conv.dstFormat) << " "
                        << kW << " x " << kH << " keyed " << keyed << " transpose " << o.transpose
                        << " mirror " << o.mirrorH << o.mirrorV;
                    // The padding after the last row must be consumed as well, since bytes ends
                    // with it.
                    EXPECT_EQ(stream.at(), bytes.size());
                    EXPECT_FALSE(stream.hasError());
                }
            }
        }
}

// One converter run over the given bytes into a zeroed destination.
std::vector<std::uint8_t> convert(PixelFormat src, PixelFormat dst, std::vector<std::uint8_t> bytes, int w,
                                  int h, Orientation o = {}, bool keyed = false,
                                  const std::vector<std::uint32_t>& palette = {}) {
    const int bpp = dstBytes(dst);
    // The destination is a square of the longer side, so a transposed result fits. Pixel (x, y) is
    // therefore at index y * side + x, even when the image is narrower than side.
    const int side = std::max(w, h);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(side * side * bpp));
    BytesStream stream(std::move(bytes));
    BlitConvertArgs args;
    // rowSkip is left at its default, so the callers pass rows without padding. The destination
    // starts zeroed, which makes a keyed pixel read back as 0.
    args.stream = &stream;
    args.palette = palette.data();
    args.dstPitch = static_cast<std::int16_t>(side * bpp);
    args.dst = out.data();
    args.width = w;
    args.height = h;
    args.colorKey = 0xffff00ff;
    args.keyEnabled = keyed;
    args.transpose = o.transpose;
    args.mirrorH = o.mirrorH;
    args.mirrorV = o.mirrorV;
    converterFor(src, dst)(&args);
    return out;
}

std::uint16_t u16(const std::vector<std::uint8_t>& v, std::size_t i) {
    // The index counts pixels, not bytes, and the low byte comes first.
    return static_cast<std::uint16_t>(v[2 * i] | v[2 * i + 1] << 8);
}

TEST(RowConverters, HandWrittenPixels) {
    EXPECT_EQ(u16(convert(pf::r8g8b8, pf::r5g6b5, {0xff, 0x00, 0x00}, 1, 1), 0), 0x001f);
    // The bytes are blue 0x40, green 0x80, red 0xff, alpha 0x80; their high nibbles in ARGB order
    // give 0x8f84.
    EXPECT_EQ(u16(convert(pf::a8r8g8b8, pf::a4r4g4b4, {0x40, 0x80, 0xff, 0x80}, 1, 1), 0), 0x8f84);
    // The key compares blue, green and red; one step off is drawn.
    const auto keyed = convert(pf::r8g8b8, pf::r5g6b5, {0xff, 0x00, 0xff, 0xfe, 0x00, 0xff}, 2, 1, {}, true);
    EXPECT_EQ(u16(keyed, 0), 0);
    // Blue 0xfe still cuts down to 31, so the stored value equals a converted key. The pixel is
    // drawn all the same, because the comparison uses the full 8-bit channels of the source.
    EXPECT_EQ(u16(keyed, 1), 0xf81f);
}

TEST(RowConverters, TransposedImagesAreHeightWide) {
    // 3 x 2 pixels of r8g8b8, each pixel's blue byte its number (times 8, so that r5g6b5 keeps it).
    const std::vector<std::uint8_t> bytes = {1 << 3, 0, 0, 2 << 3, 0, 0, 3 << 3, 0, 0,
                                             4 << 3, 0, 0, 5 << 3, 0, 0, 6 << 3, 0, 0};
    const auto plain = convert(pf::r8g8b8, pf::r5g6b5, bytes, 3, 2, {true, false, false});
    EXPECT_EQ(u16(plain, 2 * 3 + 0), 3);  // source (column 2, row 0) at (x 0, y 2)
    const auto mirrored = convert(pf::r8g8b8, pf::r5g6b5, bytes, 3, 2, {true, true, false});
    // The transposed image is 2 wide, so mirroring moves source row 0 from column 0 to column 1.
    // The factor 3 is the side of the square that convert allocates.
    EXPECT_EQ(u16(mirrored, 2 * 3 + 1), 3);  // at (x 1, y 2)
}

TEST(RowConverters, FourBitRowsEndOnAHalfUsedByte) {
    std::vector<std::uint32_t> palette(16);
    for (int i = 0; i < 16; ++i) palette[i] = 0xff000000 | static_cast<std::uint32_t>(i) * 0x10;
    // Width 3: two bytes a row, the third pixel the high nibble of the second byte.
    const auto out =
        convert(pf::p16x8r8g8b8, pf::p256x8r8g8b8, {0x12, 0x3f, 0x45, 0x6f}, 3, 2, {}, false, palette);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 3), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 3, out.begin() + 6),
              (std::vector<std::uint8_t>{4, 5, 6}));
    // Keyed indices are exactly those whose entry is the key colour.
    palette[2] = 0x00ff00ff;
    palette[5] = 0xffff00ff;
    const auto keyed =
        convert(pf::p16x8r8g8b8, pf::p256x8r8g8b8, {0x12, 0x3f, 0x45, 0x6f}, 3, 2, {}, true, palette);
    EXPECT_EQ(std::vector<std::uint8_t>(keyed.begin(), keyed.begin() + 6),
              (std::vector<std::uint8_t>{1, 0, 3, 4, 0, 6}));
}

TEST(RowConverters, AShortStreamReadsAsZerosAndFails) {
    BytesStream stream({0x10, 0x20, 0x30, 0x40});
    // Filled with 0xaa so that the zeros expected in the second pixel prove it was written, not
    // left alone.
    std::vector<std::uint8_t> out(8, 0xaa);
    BlitConvertArgs args;
    args.stream = &stream;
    args.dstPitch = 8;
    args.dst = out.data();
    args.width = 2;
    args.height = 1;
    converterFor(pf::a8r8g8b8, pf::a8r8g8b8)(&args);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40, 0, 0, 0, 0}));
    EXPECT_TRUE(stream.hasError());
}

}  // namespace
