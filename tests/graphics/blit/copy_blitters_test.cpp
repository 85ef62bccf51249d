/*
 * Checks the r5g6b5 copy, key, alpha-test, palette and blend routines by drawing one source twice,
 * once with the routine and once with a slow per-pixel reference, then comparing the destination
 * buffers. copyCases pairs a routine with a lambda stating its pixel rule; referenceCopy applies
 * that rule with mirroring, block size and clipping, while clippedCopy sends the routine through
 * clipBlitRects first. Both destinations start from the same random pixels, so a skipped pixel
 * must keep its old value and a stray write shows up. Random seeds are fixed, so a failure
 * repeats. The last tests cover a hand-written mirrored row and the choice of build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "blit_test_support.h"
#include "graphics/blit/blitters.h"
#include "graphics/blit/clip.h"

using blittest::Canvas;
using blittest::referenceBlend;

namespace {

class CopyBlitters : public blittest::EachBlitBuild {};

// Red and blue full, green zero in r5g6b5: 31 << 11 | 0 << 5 | 31.
constexpr std::uint16_t kKey = 0xf81f;

using ReferenceOp = std::function<std::uint16_t(std::uint16_t dst, std::uint32_t src)>;

std::uint32_t nib(std::uint32_t p, int shift) {
    return (p >> shift) & 15;
}

// A source canvas of random pixels, a share of them keyed or transparent so that every skip
// path is taken.
Canvas makeSource(int bpp, std::mt19937& rng) {
    Canvas src(21, 15, bpp);
    src.fillRandom(rng);
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < src.width; ++x) {
            // About a quarter of the pixels go on to be changed; the others stay random.
            if (rng() % 4 != 0) continue;
            // Two-byte sources serve both the keyed and the 4444 routines, so half of the changed
            // pixels become the key and half lose their top four bits, which is alpha in 4444.
            if (bpp == 2) src.set(x, y, rng() % 2 ? kKey : (src.get(x, y) & 0x0fff));
            if (bpp == 4) src.set(x, y, src.get(x, y) & 0x00ffffff);
            if (bpp == 1) src.set(x, y, rng() % 8);  // the palette's keyed entries
        }
    }
    return src;
}

std::vector<std::uint32_t> makePalette(std::mt19937& rng) {
    std::vector<std::uint32_t> palette(256);
    for (auto& e : palette) e = rng();
    // Indices 0 to 7 are the ones makeSource plants in one-byte sources, so the two must change
    // together. The random top byte shows that the key test looks at the low 24 bits alone.
    for (int i = 0; i < 8; ++i) palette[i] = (rng() & 0xff000000) | 0xff00ff;  // keyed, whatever the alpha
    return palette;
}

struct CopyCase {
    const char* name;
    void (*routine)(const BlitCopyArgs&);
    int srcBytes;
    bool scales;  // false: only at 1.0
    // Builds the pixel rule for one palette and alpha. The palette lambdas keep a reference to the
    // vector, so it must outlive the returned op.
    std::function<ReferenceOp(const std::vector<std::uint32_t>& palette, std::uint32_t alpha)> op;
};

std::vector<CopyCase> copyCases() {
    return {
        {"plain", blitCopyR5G6B5, 2, true,
         [](auto&, auto) { return [](std::uint16_t, std::uint32_t s) { return std::uint16_t(s); }; }},
        {"keyed", blitCopyKeyedR5G6B5, 2, true,
         [](auto&, auto) {
             return [](std::uint16_t d, std::uint32_t s) { return s == kKey ? d : std::uint16_t(s); };
         }},
        {"constant alpha", blitBlendConstKeyedR5G6B5, 2, false,
         [](auto&, std::uint32_t a) {
             return [a](std::uint16_t d, std::uint32_t s) {
                 // Alpha 0 is a skip in its own right: the destination must stay bit for bit the
                 // same, with no rounding from a blend.
                 if (s == kKey || a == 0) return d;
                 const std::uint32_t r = s >> 11, g = (s >> 5) & 63, b = s & 31;
                 // Widens the channels to 8 bits by repeating their top bits, so full stays full:
                 // red 31 gives 248 + 7 = 255 and 16 gives 128 + 4 = 132; green 63 gives 252 + 3 =
                 // 255.
                 return referenceBlend(d, r * 8 + r / 4, g * 4 + g / 16, b * 8 + b / 4, a);
             };
         }},
        {"alpha-tested 4444", blitAlphaTestA4R4G4B4ToR5G6B5, 2, true,
         [](auto&, auto) {
             return [](std::uint16_t d, std::uint32_t s) {
                 if (nib(s, 12) == 0) return d;
                 const std::uint32_t r = nib(s, 8), g = nib(s, 4), b = nib(s, 0);
                 // Four bits widen to five or six by the same repetition: 15 becomes 30 + 1 = 31
                 // in red and 60 + 3 = 63 in green, while 7 becomes 14 in red.
                 return std::uint16_t((r * 2 + r / 8) << 11 | (g * 4 + g / 4) << 5 | (b * 2 + b / 8));
             };
         }},
        {"alpha-tested 8888", blitAlphaTestA8R8G8B8ToR5G6B5, 4, true,
         [](auto&, auto) {
             return [](std::uint16_t d, std::uint32_t s) {
                 // A test, not a blend: alpha 1 stores the colour as fully as alpha 255 does.
                 if ((s >> 24) == 0) return d;
                 return std::uint16_t(((s >> 19) & 31) << 11 | ((s >> 10) & 63) << 5 | ((s >> 3) & 31));
             };
         }},
        {"4444 blend", blitBlendA4R4G4B4ToR5G6B5, 2, false,
         [](auto&, auto) {
             return [](std::uint16_t d, std::uint32_t s) {
                 const std::uint32_t a = nib(s, 12);
                 if (a == 0) return d;
                 // Multiplying by 17 repeats the nibble, so 8 becomes 136 (0x88) and 15 becomes
                 // 255. Alpha is widened the same way as the colours.
                 return referenceBlend(d, nib(s, 8) * 17, nib(s, 4) * 17, nib(s, 0) * 17, a * 17);
             };
         }},
        {"palette", blitCopyPaletteToR5G6B5, 1, false,
         [](const std::vector<std::uint32_t>& pal, auto) {
             return [&pal](std::uint16_t, std::uint32_t s) {
                 const std::uint32_t e = pal[s];
                 // The alpha byte of the palette entry plays no part; the top 5, 6 and 5 bits of
                 // the channels are kept.
                 return std::uint16_t(((e >> 19) & 31) << 11 | ((e >> 10) & 63) << 5 | ((e >> 3) & 31));
             };
         }},
        {"palette keyed", blitCopyPaletteKeyedToR5G6B5, 1, false,
         [](const std::vector<std::uint32_t>& pal, auto) {
             return [&pal](std::uint16_t d, std::uint32_t s) {
                 const std::uint32_t e = pal[s];
                 if ((e & 0xffffff) == 0xff00ff) return d;
                 return std::uint16_t(((e >> 19) & 31) << 11 | ((e >> 10) & 63) << 5 | ((e >> 3) & 31));
             };
         }},
        {"palette constant alpha", blitBlendConstPaletteKeyedToR5G6B5, 1, false,
         [](const std::vector<std::uint32_t>& pal, std::uint32_t a) {
             return [&pal, a](std::uint16_t d, std::uint32_t s) {
                 const std::uint32_t e = pal[s];
                 if ((e & 0xffffff) == 0xff00ff || a == 0) return d;
                 return referenceBlend(d, (e >> 16) & 255, (e >> 8) & 255, e & 255, a);
             };
         }},
    };
}

struct Placement {
    int srcX, srcY, width, height;
};

// Draws the source rectangle pixel by pixel at (dx, dy), each pixel a block of sx x sy, clipped
// to the clip box.
void referenceCopy(const Canvas& src, Placement p, Canvas& dst, int dx, int dy, bool mirrorX, bool mirrorY,
                   int sx, int sy, const int clip[4], const ReferenceOp& op) {
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Mirroring picks the source pixel and leaves the destination walk alone, so scaled
            // blocks change places as whole units. With srcX 3 and width 13, x = 0 reads column 15
            // when mirrored.
            const int fromX = p.srcX + (mirrorX ? p.width - 1 - x : x);
            const int fromY = p.srcY + (mirrorY ? p.height - 1 - y : y);
            const std::uint32_t s = src.get(fromX, fromY);
            for (int by = 0; by < sy; ++by) {
                for (int bx = 0; bx < sx; ++bx) {
                    const int tx = dx + x * sx + bx, ty = dy + y * sy + by;
                    // The clip box is x, y, width, height, with the right and bottom edges
                    // exclusive.
                    if (tx < clip[0] || ty < clip[1] || tx >= clip[0] + clip[2] || ty >= clip[1] + clip[3])
                        continue;
                    // The op sees the current destination value, as blends and skips need it.
                    // Blocks do not overlap, so a pixel is blended once at most.
                    dst.set(tx, ty, op(static_cast<std::uint16_t>(dst.get(tx, ty)), s));
                }
            }
        }
    }
}

// Clips as the drawing code does, then calls the blitter on what is left.
void clippedCopy(const CopyCase& c, const Canvas& src, const std::vector<std::uint32_t>& palette, Placement p,
                 Canvas& dst, int dx, int dy, bool mirrorX, bool mirrorY, std::uint8_t alpha,
                 const int clip[4]) {
    std::int32_t x = dx, y = dy;
    std::int16_t sx = static_cast<std::int16_t>(p.srcX), sy = static_cast<std::int16_t>(p.srcY);
    std::int16_t w = static_cast<std::int16_t>(p.width), h = static_cast<std::int16_t>(p.height);
    // The clipper must know about mirroring, because a cut on the left then removes source columns
    // from the right. Width 13 from source column 3, drawn at x = 2 against a clip edge of 8,
    // loses six columns: columns 9 to 15 remain unmirrored, but 3 to 9 mirrored.
    if (!(clipBlitRects(&x, &y, clip[0], clip[1], clip[2], clip[3], &sx, &sy, &w, &h, mirrorX, mirrorY) &
          CLIP_VISIBLE)) {
        return;
    }
    // The scale fields keep their defaults here, and the callers compare against blocks of 1 x 1.
    BlitCopyArgs args;
    args.srcPitch = static_cast<std::int16_t>(src.pitch);
    // Points at the top left of the clipped source rectangle even when mirrored; the routine
    // itself walks backwards.
    args.src = src.at(sx, sy);
    args.palette = palette.data();
    args.dstPitch = static_cast<std::int16_t>(dst.pitch);
    args.dst = dst.at(x, y);
    args.width = w;
    args.height = h;
    args.mirrorX = mirrorX;
    args.mirrorY = mirrorY;
    args.constAlpha = alpha;
    c.routine(args);
}

TEST_P(CopyBlitters, ClippedAndMirroredCopiesMatchThePerPixelReference) {
    std::mt19937 rng(7);
    const int clip[4] = {8, 6, 40, 30};
    const Placement rect{3, 2, 13, 9};  // odd width and offset: unaligned rows and odd ends
    // The clip box covers x 8 to 47 and y 6 to 35. In order: fully inside, cut left, right, top
    // and bottom, cut at two corners (leaving 2 x 1 and 2 x 2 pixels), and two spots wholly
    // outside where nothing may change.
    const int spots[][2] = {{10, 10}, {2, 12},  {42, 8},  {12, 1},  {20, 31},
                            {-3, -2}, {46, 34}, {60, 10}, {20, -20}};
    for (const CopyCase& c : copyCases()) {
        for (std::uint8_t alpha : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{128}, std::uint8_t{255}}) {
            // Cases whose rule ignores alpha run once, at 128. The choice goes by the case name,
            // so a new case that uses constAlpha needs "constant" in its name to get the other
            // values.
            if (alpha != 128 && std::string(c.name).find("constant") == std::string::npos) continue;
            const Canvas src = makeSource(c.srcBytes, rng);
            const std::vector<std::uint32_t> palette = makePalette(rng);
            const ReferenceOp op = c.op(palette, alpha);
            for (const auto& spot : spots) {
                for (int mirror = 0; mirror < 4; ++mirror) {
                    const bool mx = mirror & 1, my = mirror & 2;
                    Canvas got(64, 48, 2);
                    got.fillRandom(rng);
                    Canvas want = got;
                    clippedCopy(c, src, palette, rect, got, spot[0], spot[1], mx, my, alpha, clip);
                    referenceCopy(src, rect, want, spot[0], spot[1], mx, my, 1, 1, clip, op);
                    ASSERT_EQ(got.bytes, want.bytes) << c.name << " at " << spot[0] << "," << spot[1]
                                                     << " mirror " << mirror << " alpha " << int(alpha);
                }
            }
        }
    }
}

TEST_P(CopyBlitters, WholeScalesMakeBlocksAndOthersDrawNothing) {
    std::mt19937 rng(11);
    const int noClip[4] = {0, 0, 1000, 1000};
    const Placement rect{1, 1, 7, 5};
    struct Scale {
        std::int32_t x, y;
        int blockX, blockY;  // 0: nothing is drawn
    };
    // Scales are 16.16 fixed point and the fraction is dropped: 0x18000 is 1.5 and gives blocks of
    // 1. Below 1.0 the block size is 0, and 0x80000 (8.0) still draws while 0x90000 (9.0) does
    // not.
    const Scale scales[] = {
        {0x20000, 0x20000, 2, 2}, {0x30000, 0x20000, 3, 2}, {0x18000, 0x18000, 1, 1},
        {0x10000, 0x30000, 1, 3}, {0x80000, 0x10000, 8, 1}, {0x8000, 0x20000, 0, 0},
        {0x90000, 0x10000, 0, 0}, {0x20000, 0x8000, 2, 0},
    };
    for (const CopyCase& c : copyCases()) {
        const Canvas src = makeSource(c.srcBytes, rng);
        const std::vector<std::uint32_t> palette = makePalette(rng);
        const ReferenceOp op = c.op(palette, 200);
        for (const Scale& s : scales) {
            for (int mirror = 0; mirror < 4; ++mirror) {
                const bool mx = mirror & 1, my = mirror & 2;
                // No clipping happens in this test, so the canvas must hold the largest result: 1
                // + 7 * 8 = 57 columns and 2 + 5 * 3 = 17 rows.
                Canvas got(64, 20, 2);
                got.fillRandom(rng);
                Canvas want = got;
                BlitCopyArgs args;
                args.srcPitch = static_cast<std::int16_t>(src.pitch);
                args.src = src.at(rect.srcX, rect.srcY);
                args.palette = palette.data();
                args.dstPitch = static_cast<std::int16_t>(got.pitch);
                args.dst = got.at(1, 2);
                args.width = rect.width;
                args.height = rect.height;
                args.mirrorX = mx;
                args.mirrorY = my;
                args.constAlpha = 200;
                args.scaleX = s.x;
                args.scaleY = s.y;
                c.routine(args);
                // A blockY of 0 needs no check, since the reference then draws no rows. No entry
                // above is 1.0 on both axes, so cases with scales false must leave the canvas
                // untouched throughout.
                if (s.blockX > 0 && (c.scales || (s.x == 0x10000 && s.y == 0x10000))) {
                    referenceCopy(src, rect, want, 1, 2, mx, my, s.blockX, s.blockY, noClip, op);
                }
                ASSERT_EQ(got.bytes, want.bytes)
                    << c.name << " scale " << std::hex << s.x << "," << s.y << " mirror " << mirror;
            }
        }
    }
}

// Rows of every width around the narrow-row path's limit, keyed pixels at every position of a
// four-pixel word, unaligned on both sides and walked upwards too.
TEST_P(CopyBlitters, KeyedRowsOfEveryNarrowWidthSkipOnlyTheKey) {
    std::mt19937 rng(5);
    const int noClip[4] = {0, 0, 1000, 1000};
    // Taken by position, so the keyed case has to stay second in copyCases.
    const CopyCase keyed = copyCases()[1];
    for (int width = 1; width <= 20; ++width) {
        for (const bool mirrorY : {false, true}) {
            const Canvas src = makeSource(2, rng);
            Canvas got(24, 8, 2);
            got.fillRandom(rng);
            Canvas want = got;
            // Column 1 plus the widest row of 20 just fits the 21-column source.
            const Placement rect{1, 3, width, 5};
            clippedCopy(keyed, src, {}, rect, got, 3, 1, false, mirrorY, 0, noClip);
            referenceCopy(src, rect, want, 3, 1, false, mirrorY, 1, 1, noClip, keyed.op({}, 0));
            ASSERT_EQ(got.bytes, want.bytes) << "width " << width << " mirrored " << mirrorY;
        }
    }
}

TEST_P(CopyBlitters, MirroredRowIsReversed) {
    const std::uint16_t row[4] = {0, 1, 2, 3};
    std::uint16_t out[3] = {};
    BlitCopyArgs args;
    // The source is pixels 1, 2, 3 of the row; the leading 0 would turn up in out if the walk went
    // one pixel too far.
    args.src = reinterpret_cast<const std::uint8_t*>(row + 1);  // an unaligned pair start
    args.srcPitch = 8;
    args.dst = reinterpret_cast<std::uint8_t*>(out);
    args.dstPitch = 6;
    args.width = 3;
    args.height = 1;
    args.mirrorX = true;
    blitCopyR5G6B5(args);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 1);
}

TEST(BlitBuilds, TheBaselineCanAlwaysBeChosenAndAvx2OnlyWhereItRuns) {
    // The selection is shared by the whole process, so it is read before anything here changes it
    // and put back at the end for later tests.
    const BlitBuild machineChoice = selectedBlitBuild();
    EXPECT_TRUE(selectBlitBuild(BlitBuild::Baseline));
    EXPECT_EQ(selectedBlitBuild(), BlitBuild::Baseline);
    const bool avx2 = blitBuildRuns(BlitBuild::Avx2);
    EXPECT_EQ(selectBlitBuild(BlitBuild::Avx2), avx2);
    // A refused selection must leave the earlier one in place, hence Baseline where Avx2 does not
    // run.
    EXPECT_EQ(selectedBlitBuild(), avx2 ? BlitBuild::Avx2 : BlitBuild::Baseline);
    // The machine starts with its best build.
    EXPECT_EQ(machineChoice, avx2 ? BlitBuild::Avx2 : BlitBuild::Baseline);
    selectBlitBuild(machineChoice);
}

INSTANTIATE_FOR_EACH_BLIT_BUILD(CopyBlitters);

}  // namespace
