/*
 * Pins down how single pixels are widened to ArgbFixed, packed into the three written formats and
 * converted between any two formats, then checks the format codes and the fixed-point helpers. The
 * codec tests are tables: a pixel is given as raw bytes, run through the codec for its format and
 * compared with a value worked out by hand. Formats without a decoder, encoder or destination have
 * rows or loops of their own, as they must leave the output alone or give 0.
 */
#include "graphics/pixels/color_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "graphics/pixels/fixed_point.h"
#include "graphics/pixels/pixel_format.h"

// gtest finds printers next to the type.
void PrintTo(const ArgbFixed& c, std::ostream* os) {
    *os << std::hex << "{A " << c.a << ", R " << c.r << ", G " << c.g << ", B " << c.b << "}";
}

namespace {

// A pixel as the bytes it has in memory.
std::vector<std::uint8_t> le(std::uint32_t value, int bytes) {
    // Lowest byte first, so le(0xf800, 2) gives 00 f8; bits above the requested bytes are dropped.
    std::vector<std::uint8_t> out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

// Copies the words in the machine's own byte order, which is how the codec reads the four 32-bit
// channels of a fixed-point pixel.
std::vector<std::uint8_t> fixedWords(std::int32_t w0, std::int32_t w1, std::int32_t w2, std::int32_t w3) {
    std::vector<std::uint8_t> out(16);
    const std::int32_t words[4] = {w0, w1, w2, w3};
    std::memcpy(out.data(), words, sizeof words);
    return out;
}

struct DecodeCase {
    const char* what;
    PixelFormat format;
    std::vector<std::uint8_t> pixel;
    ArgbFixed expected;
};

// Each channel is first widened to 8 bits, then that byte is doubled: 0x82 becomes 0x8282. The
// formats differ in which bits fill the gap. r5g6b5 and a1r5g5b5 repeat the top bits, so a 5-bit 1
// becomes 0x08; b5g6r5, r5g5b5a1 and x14r6g6b6 repeat the low ones, so a 5-bit 1 becomes 0x09 and
// a 6-bit 2 becomes 0x0a. Fixed-point input is neither widened nor clamped.
TEST(ColorCodec, DecodesEveryFormatWithItsWideningRule) {
    const DecodeCase cases[] = {
        {"r5g6b5 white", pf::r5g6b5, le(0xffff, 2), {0xffff, 0xffff, 0xffff, 0xffff}},
        {"r5g6b5 red", pf::r5g6b5, le(0xf800, 2), {0xffff, 0xffff, 0, 0}},
        // Green 0x20 widens through its top two bits, so it encodes back to 0x20.
        {"r5g6b5 green", pf::r5g6b5, le(0x0400, 2), {0xffff, 0, 0x8282, 0}},
        {"r5g6b5 low bits", pf::r5g6b5, le(0x0821, 2), {0xffff, 0x0808, 0x0404, 0x0808}},
        {"b5g6r5 repeats low bits", pf::b5g6r5, le(0x0841 | 0x1000, 2), {0xffff, 0x0909, 0x0a0a, 0x1b1b}},
        {"a1r5g5b5 clear", pf::a1r5g5b5, le(0x7fff, 2), {0, 0xffff, 0xffff, 0xffff}},
        {"a1r5g5b5 opaque black", pf::a1r5g5b5, le(0x8000, 2), {0xffff, 0, 0, 0}},
        {"a1r5g5b5 channels", pf::a1r5g5b5, le(0x8421, 2), {0xffff, 0x0808, 0x0808, 0x0808}},
        {"r5g5b5a1 channels", pf::r5g5b5a1, le(0x0843, 2), {0xffff, 0x0909, 0x0909, 0x0909}},
        {"r5g5b5a1 clear", pf::r5g5b5a1, le(0xfffe, 2), {0, 0xffff, 0xffff, 0xffff}},
        {"a4r4g4b4", pf::a4r4g4b4, le(0x8f84, 2), {0x8888, 0xffff, 0x8888, 0x4444}},
        {"r4g4b4a4", pf::r4g4b4a4, le(0x1234, 2), {0x4444, 0x1111, 0x2222, 0x3333}},
        {"r8g8b8 bytes b g r", pf::r8g8b8, {0x10, 0x20, 0x30}, {0xffff, 0x3030, 0x2020, 0x1010}},
        {"x14r6g6b6",
         pf::x14r6g6b6,
         le(0xfffc0000 | 1 << 12 | 2 << 6 | 3, 4),
         {0xffff, 0x0505, 0x0a0a, 0x0f0f}},
        {"x8r8g8b8 ignores top byte", pf::x8r8g8b8, le(0x12345678, 4), {0xffff, 0x3434, 0x5656, 0x7878}},
        {"a8r8g8b8", pf::a8r8g8b8, le(0x80ff0000, 4), {0x8080, 0xffff, 0, 0}},
        {"a8b8g8r8", pf::a8b8g8r8, le(0x80112233, 4), {0x8080, 0x3333, 0x2222, 0x1111}},
        {"argb_fixed copied", pf::argb_fixed, fixedWords(1, -2, 0x20000, 4), {1, -2, 0x20000, 4}},
        {"rgba_fixed reordered", pf::rgba_fixed, fixedWords(1, 2, 3, 4), {4, 1, 2, 3}},
    };
    for (const DecodeCase& c : cases) {
        // No row expects -1, so a channel the decoder fails to write shows up.
        ArgbFixed out{-1, -1, -1, -1};
        decodePixel(&out, c.format, c.pixel.data());
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(ColorCodec, DecodeLeavesTheRecordAloneForFormatsWithoutCodec) {
    // Sixteen bytes, enough for the widest format, should a decoder read the pixel after all.
    const std::array<std::uint8_t, 16> pixel{0xff, 0xff, 0xff, 0xff};
    for (PixelFormat format : {pf::p16x8r8g8b8, pf::p256x8r8g8b8, pf::p256a8r8g8b8, pf::b8g8r8, pf::b8g8r8a8,
                               pf::r8g8b8a8, DEPTH_VALUE_FORMAT, pf::unknown}) {
        ArgbFixed out{1, 2, 3, 4};
        decodePixel(&out, format, pixel.data());
        // The depth format has no name; gtest prints the null pointer as (null).
        EXPECT_EQ(out, (ArgbFixed{1, 2, 3, 4})) << pixelFormatName(format);
    }
}

// One source pixel and what each of the three encoders makes of it; all three are 0 when the
// source format has no encoder.
struct EncodeCase {
    const char* what;
    PixelFormat format;
    std::vector<std::uint8_t> pixel;
    std::uint16_t r5g6b5;
    std::uint32_t x8r8g8b8;
    std::uint32_t a8r8g8b8;
};

// Narrowing cuts low bits off without rounding: in r8g8b8, 0xcc, 0x88 and 0x44 become 25, 34 and
// 8, which pack to 0xcc48. Fixed-point channels are clamped to 0 to 0xffff first, so 0x1ffff
// counts as full and -5 as 0. The a8r8g8b8 result carries the source's alpha or 0xff if it has
// none; the x8r8g8b8 result has 0xff on top, except that an x8r8g8b8 source is passed through
// whole.
TEST(ColorCodec, EncodesIntoTheThreeWrittenFormats) {
    const EncodeCase cases[] = {
        {"r5g6b5", pf::r5g6b5, le(0xf81f, 2), 0xf81f, 0xffff00ff, 0xffff00ff},
        {"r5g6b5 widened", pf::r5g6b5, le(0x0821, 2), 0x0821, 0xff080408, 0xff080408},
        // Top 5, 6 and 5 bits of the 6-bit fields.
        {"x14r6g6b6", pf::x14r6g6b6, le(63u << 12 | 33u << 6 | 3u, 4), 0xfc21, 0xffff850f, 0xffff850f},
        {"r8g8b8", pf::r8g8b8, {0x44, 0x88, 0xcc}, 0xcc48, 0xffcc8844, 0xffcc8844},
        {"x8r8g8b8 keeps its top byte", pf::x8r8g8b8, le(0x12345678, 4), 0x32af, 0x12345678, 0xff345678},
        {"a8r8g8b8", pf::a8r8g8b8, le(0x80ff8040, 4), 0xfc08, 0xffff8040, 0x80ff8040},
        {"a8b8g8r8 swaps red and blue", pf::a8b8g8r8, le(0x804080ff, 4), 0xfc08, 0xffff8040, 0x80ff8040},
        {"argb_fixed clamps", pf::argb_fixed, fixedWords(0xffff, 0x1ffff, -5, 0x0800), 0xf801, 0xffff0008,
         0xffff0008},
        {"argb_fixed alpha", pf::argb_fixed, fixedWords(0x8000, 0, 0x4000, 0), 0x0200, 0xff004000,
         0x80004000},
        {"rgba_fixed", pf::rgba_fixed, fixedWords(0xffff, 0, 0, 0x1234), 0xf800, 0xffff0000, 0x12ff0000},
        {"a4r4g4b4 has no encoder", pf::a4r4g4b4, le(0xffff, 2), 0, 0, 0},
        {"b5g6r5 has no encoder", pf::b5g6r5, le(0xffff, 2), 0, 0, 0},
        {"b8g8r8a8 has no encoder", pf::b8g8r8a8, le(0xffffffff, 4), 0, 0, 0},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(encodeR5G6B5(c.format, c.pixel.data()), c.r5g6b5) << c.what;
        EXPECT_EQ(encodeX8R8G8B8(c.format, c.pixel.data()), c.x8r8g8b8) << c.what;
        EXPECT_EQ(encodeA8R8G8B8(c.format, c.pixel.data()), c.a8r8g8b8) << c.what;
    }
}

TEST(ColorCodec, EveryScreenPixelSurvivesTheRoundTripThroughArgbFixed) {
    // The counter is wider than a pixel, since a 16-bit one would wrap at 0xffff and never end the
    // loop.
    for (std::uint32_t v = 0; v <= 0xffff; ++v) {
        const auto pixel = static_cast<std::uint16_t>(v);
        ArgbFixed wide;
        decodePixel(&wide, pf::r5g6b5, &pixel);
        ASSERT_EQ(encodeR5G6B5(pf::argb_fixed, &wide), pixel);
        // The 8-bit channels must be enough for the way back too, not just the 16-bit ones.
        const std::uint32_t argb = encodeA8R8G8B8(pf::r5g6b5, &pixel);
        ASSERT_EQ(encodeR5G6B5(pf::a8r8g8b8, &argb), pixel);
    }
}

TEST(ColorCodec, ConvertColorWritesOnlyTheFourDestinations) {
    const std::uint32_t red = 0xffff0000;
    // A marker value: a refused conversion must return false and also leave the destination
    // untouched.
    std::uint32_t out = 0xdeadbeef;
    for (PixelFormat dst : {pf::a4r4g4b4, pf::r8g8b8, pf::a8b8g8r8, pf::p256x8r8g8b8, pf::unknown}) {
        EXPECT_FALSE(convertColor(pf::a8r8g8b8, &red, dst, &out)) << pixelFormatName(dst);
        EXPECT_EQ(out, 0xdeadbeefu);
    }
    std::uint16_t screen = 0;
    ASSERT_TRUE(convertColor(pf::a8r8g8b8, &red, pf::r5g6b5, &screen));
    EXPECT_EQ(screen, 0xf800);
    ASSERT_TRUE(convertColor(pf::a8r8g8b8, &red, pf::x8r8g8b8, &out));
    EXPECT_EQ(out, 0xffff0000u);
    ArgbFixed wide;
    ASSERT_TRUE(convertColor(pf::a8r8g8b8, &red, pf::argb_fixed, &wide));
    EXPECT_EQ(wide, (ArgbFixed{0xffff, 0xffff, 0, 0}));
    // Green 0x8000 keeps its top six bits, 32, and blue its top five, 31: 32 << 5 | 31 is 0x041f.
    const ArgbFixed clear{0xffff, 0, 0x8000, 0xffff};
    ASSERT_TRUE(convertColor(pf::argb_fixed, &clear, pf::r5g6b5, &screen));
    EXPECT_EQ(screen, 0x041f);
}

// A depth value is not treated as a colour. A 16-bit destination gets its upper half, 0x00010000
// giving 1, a 32-bit one the whole word, and argb_fixed the same word in all four channels.
TEST(ColorCodec, ConvertColorPassesDepthValuesThrough) {
    const std::uint32_t depth = 0x00010000;
    std::uint16_t screen = 0;
    ASSERT_TRUE(convertColor(DEPTH_VALUE_FORMAT, &depth, pf::r5g6b5, &screen));
    EXPECT_EQ(screen, 0x0001);
    std::uint32_t word = 0;
    ASSERT_TRUE(convertColor(DEPTH_VALUE_FORMAT, &depth, pf::a8r8g8b8, &word));
    EXPECT_EQ(word, depth);
    ArgbFixed wide;
    ASSERT_TRUE(convertColor(DEPTH_VALUE_FORMAT, &depth, pf::argb_fixed, &wide));
    EXPECT_EQ(wide, (ArgbFixed{0x10000, 0x10000, 0x10000, 0x10000}));
    // The stencil format is no destination, even for a depth source.
    EXPECT_FALSE(convertColor(DEPTH_VALUE_FORMAT, &depth, STENCIL_BUFFER_FORMAT, &word));
}

TEST(PixelFormat, CodesCarryTheirFieldsAndNames) {
    EXPECT_EQ(bytesPerPixel(pf::r8g8b8), 3u);
    EXPECT_EQ(bytesPerPixel(pf::argb_fixed), 16u);
    // A palette format can report 0 here, so its pixels cannot be stepped through by this size.
    EXPECT_EQ(bytesPerPixel(pf::p16x8r8g8b8), 0u);
    EXPECT_EQ(channelCount(pf::a8r8g8b8), 4u);
    EXPECT_EQ(formatNumber(pf::b8g8r8), 0x0au);
    EXPECT_TRUE(hasAlpha(pf::b8g8r8a8));
    EXPECT_FALSE(hasAlpha(pf::x8r8g8b8));
    EXPECT_TRUE(isPaletteFormat(pf::p256a8r8g8b8));
    EXPECT_STREQ(pixelFormatName(pf::a4r4g4b4), "a4r4g4b4");
    // Callers have to expect null for a code outside the name table.
    EXPECT_EQ(pixelFormatName(DEPTH_VALUE_FORMAT), nullptr);
    EXPECT_STREQ(pixelFormatNames().front().name, "unknown");
    EXPECT_EQ(pixelFormatNames().size(), 21u);
}

// The product is formed in 64 bits and then shifted down by the number of fraction bits: 0x8000
// times 0x8000, a half times a half, is 0x40000000, and 16 bits lower 0x4000, a quarter. Results
// too large for 32 bits wrap instead of saturating.
TEST(FixedPoint, MultipliesKeepTheirFractionBits) {
    EXPECT_EQ(fixedMul(0x10000, 12345), 12345);
    EXPECT_EQ(fixedMul(0x8000, 0x8000), 0x4000);
    EXPECT_EQ(fixedMul(-0x10000, 0x8000), -0x8000);
    EXPECT_EQ(fixedMul(0x7fffffff, 0x20000), -2);  // bits 16-47 of the product
    EXPECT_EQ(fixedMul24(0x01000000, 0x300), 0x300);
    EXPECT_EQ(fixedMul30(0x40000000, -7), -7);
    EXPECT_EQ(fixedMulShift(0x01000000, 0x01000000, 24), 0x01000000);
    EXPECT_EQ(fixedMulShift(-3, 1, 1), -2);  // arithmetic shift rounds down
}

// The context arrives as an untyped pointer; the caller must pass the address of a std::uint32_t.
std::uint32_t addBoth(void* context, std::uint32_t a, std::uint32_t b) {
    return *static_cast<std::uint32_t*>(context) + a + b;
}

TEST(FixedPoint, SpanRoutinesAreCalledWithTheirContext) {
    std::uint32_t base = 100;
    EXPECT_EQ(callSpanRoutine(addBoth, &base, 20, 3), 123u);
}

}  // namespace
