// The blitters against pixman doing the same operation on the same pixels. pixman blends
// premultiplied colours and rounds where the blitters cut low bits, so blends may differ by one
// step of a 5- or 6-bit channel; copies, keyed copies and fills must agree exactly.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "blit_test_support.h"
#include "graphics/blit/blitters.h"

using blittest::Canvas;

namespace {

class PixmanCompare : public blittest::EachBlitBuild {};

constexpr int kW = 37;  // odd, so rows end on a single pixel
constexpr int kH = 11;

// Drops the reference that creating the image returned. For images made by wrap this leaves the
// pixels alone, as they belong to the Canvas.
struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageDeleter>;

// pixman wants rows a whole number of 32-bit words apart.
Canvas makeCanvas(int bpp) {
    // Pads a row by 5 to 8 bytes, so there is padding even when the pixels already end on a word.
    // At 2 bytes a pixel, 74 + 6 = 80 bytes; at 4 bytes, 148 + 8 = 156.
    return Canvas(kW, kH, bpp, 4 - (kW * bpp) % 4 + 4);
}

Image wrap(pixman_format_code_t format, Canvas& c) {
    // pixman works directly on the canvas bytes without copying them, so the canvas must outlive
    // the image, and compositing onto the image changes the canvas.
    return Image(pixman_image_create_bits(format, c.width, c.height,
                                          reinterpret_cast<std::uint32_t*>(c.bytes.data()), c.pitch));
}

BlitCopyArgs copyArgs(const Canvas& src, Canvas& dst) {
    BlitCopyArgs a;
    a.srcPitch = static_cast<std::int16_t>(src.pitch);
    a.src = src.bytes.data();
    a.dstPitch = static_cast<std::int16_t>(dst.pitch);
    a.dst = dst.bytes.data();
    a.width = src.width;
    a.height = src.height;
    return a;
}

// Largest difference of one channel, in the channel's own steps.
int largestStep(const Canvas& a, const Canvas& b) {
    int most = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::uint32_t p = a.get(x, y), q = b.get(x, y);
            // Shift and mask of red, green and blue in r5g6b5.
            for (const auto& [shift, mask] : {std::pair{11, 31u}, std::pair{5, 63u}, std::pair{0, 31u}}) {
                // Both sides become signed before subtracting; in unsigned arithmetic 3 - 5 would
                // wrap round.
                const int d =
                    std::abs(static_cast<int>((p >> shift) & mask) - static_cast<int>((q >> shift) & mask));
                most = std::max(most, d);
            }
        }
    }
    return most;
}

// Two destinations with the same random start: the blitter draws into ours and composite draws
// into theirs. A test makes a new Pair for each comparison, because drawing uses up the common
// starting point.
struct Pair {
    Canvas ours = makeCanvas(2);
    Canvas theirs = makeCanvas(2);
    explicit Pair(std::mt19937& rng) {
        ours.fillRandom(rng);
        theirs = ours;
    }
    void composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask) {
        const Image dst = wrap(PIXMAN_r5g6b5, theirs);
        pixman_image_composite(op, src, mask, dst.get(), 0, 0, 0, 0, 0, 0, static_cast<std::uint16_t>(kW),
                               static_cast<std::uint16_t>(kH));
    }
};

TEST_P(PixmanCompare, PlainCopyIsSrc) {
    std::mt19937 rng(1);
    Canvas src = makeCanvas(2);
    src.fillRandom(rng);
    Pair p(rng);
    blitCopyR5G6B5(copyArgs(src, p.ours));
    // The temporary image lives until the end of the full expression, so the pointer from get() is
    // still valid during the composite.
    p.composite(PIXMAN_OP_SRC, wrap(PIXMAN_r5g6b5, src).get(), nullptr);
    EXPECT_EQ(p.ours.bytes, p.theirs.bytes);
}

TEST_P(PixmanCompare, KeyedCopyIsOverWithOneBitAlpha) {
    std::mt19937 rng(2);
    Canvas ours = makeCanvas(2), theirs = makeCanvas(2);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // The same image twice: keyed pixels are the clear ones (black, as pixman's colours are
            // premultiplied), the rest widen green to 6 bits.
            std::uint32_t p;
            std::uint32_t screen;
            // Draws again when an opaque pixel would widen to the key itself. That happens for p =
            // 0xfc1f, which pixman would draw and the keyed copy would skip.
            do {
                p = rng() & 0xffff;
                const std::uint32_t g = (p >> 5) & 31;
                // Green 5 bits to 6 by repeating the top bit: 31 becomes 63 and 16 becomes 33. Red
                // moves up one place, as the top bit of p is the alpha.
                screen = (p >> 10 & 31) << 11 | (g << 1 | g >> 4) << 5 | (p & 31);
            } while ((p & 0x8000) && screen == 0xf81f);
            theirs.set(x, y, (p & 0x8000) ? p : 0);
            ours.set(x, y, (p & 0x8000) ? screen : 0xf81f);
        }
    }
    Pair p(rng);
    blitCopyKeyedR5G6B5(copyArgs(ours, p.ours));
    p.composite(PIXMAN_OP_OVER, wrap(PIXMAN_a1r5g5b5, theirs).get(), nullptr);
    EXPECT_EQ(p.ours.bytes, p.theirs.bytes);
}

TEST_P(PixmanCompare, ConstantAlphaBlendIsOverWithASolidMask) {
    std::mt19937 rng(3);
    Canvas src = makeCanvas(2);
    src.fillRandom(rng);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // One blue step off the key, so both sides draw the pixel.
            if (src.get(x, y) == 0xf81f) src.set(x, y, 0xf81e);  // pixman knows no key
        }
    }
    for (std::uint8_t alpha :
         {std::uint8_t{1}, std::uint8_t{64}, std::uint8_t{128}, std::uint8_t{200}, std::uint8_t{255}}) {
        Pair p(rng);
        BlitCopyArgs a = copyArgs(src, p.ours);
        a.constAlpha = alpha;
        blitBlendConstKeyedR5G6B5(a);
        // pixman colours have 16 bits a channel, and 257 maps 255 to 65535 and 128 to 0x8080. The
        // r5g6b5 source is opaque, so the mask's alpha becomes the blend's alpha.
        const pixman_color_t solid{0, 0, 0, static_cast<std::uint16_t>(alpha * 257)};
        const Image mask(pixman_image_create_solid_fill(&solid));
        p.composite(PIXMAN_OP_OVER, wrap(PIXMAN_r5g6b5, src).get(), mask.get());
        EXPECT_LE(largestStep(p.ours, p.theirs), 1) << int(alpha);
    }
}

TEST_P(PixmanCompare, AlphaTestedCopyIsOverOfOpaqueAndClearPixels) {
    std::mt19937 rng(4);
    Canvas src = makeCanvas(4);
    for (int y = 0; y < kH; ++y) {
        // About a third of the pixels are clear and the rest fully opaque. Alphas in between would
        // not compare, since the blitter stores such pixels whole while OVER mixes them.
        for (int x = 0; x < kW; ++x) src.set(x, y, (rng() % 3) ? (0xff000000 | rng()) : 0);
    }
    Pair p(rng);
    blitAlphaTestA8R8G8B8ToR5G6B5(copyArgs(src, p.ours));
    p.composite(PIXMAN_OP_OVER, wrap(PIXMAN_a8r8g8b8, src).get(), nullptr);
    EXPECT_EQ(p.ours.bytes, p.theirs.bytes);
}

TEST_P(PixmanCompare, PerPixelBlendIsOverOfThePremultipliedImage) {
    std::mt19937 rng(5);
    Canvas src = makeCanvas(2);
    Canvas premultiplied = makeCanvas(4);
    src.fillRandom(rng);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t p = src.get(x, y);
            const std::uint32_t a = (p >> 12) * 17;
            // Premultiplies with rounding to nearest, as OVER expects colours already scaled by
            // alpha. Nibble 8 at alpha 8 gives (136 * 136 + 127) / 255 = 73.
            const auto pm = [a](std::uint32_t c4) { return (c4 * 17 * a + 127) / 255; };
            premultiplied.set(x, y, a << 24 | pm(p >> 8 & 15) << 16 | pm(p >> 4 & 15) << 8 | pm(p & 15));
        }
    }
    Pair p(rng);
    blitBlendA4R4G4B4ToR5G6B5(copyArgs(src, p.ours));
    p.composite(PIXMAN_OP_OVER, wrap(PIXMAN_a8r8g8b8, premultiplied).get(), nullptr);
    EXPECT_LE(largestStep(p.ours, p.theirs), 1);
}

TEST_P(PixmanCompare, FillIsPixmanFill) {
    std::mt19937 rng(6);
    Pair p(rng);
    const std::uint32_t argb = 0xff3c7a19;
    BlitFillArgs a;
    a.pitch = static_cast<std::int16_t>(p.ours.pitch);
    // The rectangle covers columns 3 to 31 and rows 2 to 8 of a 37 x 11 canvas, so there is a
    // border on all four sides and the full comparison notices a fill that runs over.
    a.pixels = p.ours.at(3, 2);
    a.colorFormat = pf::a8r8g8b8;
    a.color = &argb;
    a.width = 29;
    a.height = 7;
    blitFillR5G6B5(a);
    // The expected colour cut to 5, 6 and 5 bits: 7, 30 and 3, which is 0x3bc3.
    const std::uint32_t screen = (0x3c >> 3) << 11 | (0x7a >> 2) << 5 | (0x19 >> 3);
    // pixman_fill counts its stride in 32-bit words, hence the division by 4, and returns false if
    // it cannot do the fill.
    ASSERT_TRUE(pixman_fill(reinterpret_cast<std::uint32_t*>(p.theirs.bytes.data()), p.theirs.pitch / 4, 16,
                            3, 2, 29, 7, screen));
    EXPECT_EQ(p.ours.bytes, p.theirs.bytes);
}

INSTANTIATE_FOR_EACH_BLIT_BUILD(PixmanCompare);

}  // namespace
