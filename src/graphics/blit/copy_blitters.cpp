// The copy blitters. Each is one per-pixel operation, dst = op(dst, src), run by one of two row
// walkers: at scale 1.0, or replicating every source pixel into an sx x sy block. A skipped
// pixel is the operation returning dst, so every loop stays free of branches and stores whole
// rows, which lets the compiler vectorise it.
#include <array>
#include <cstddef>
#include <cstring>

#include "graphics/blit/blend565.h"
#include "graphics/blit/blitters.h"
#include "graphics/blit/block_copy.h"
#include "graphics/blit/vector_clones.h"
#include "graphics/pixels/channels.h"

using namespace channels;

namespace {

constexpr std::size_t kDstBytes = sizeof(std::uint16_t);

template <class Src>
Src loadSrc(const std::uint8_t* p) {
    Src v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

BLIT_INLINE bool atUnitScale(const BlitCopyArgs& a) {
    return a.scaleX == BLIT_SCALE_ONE && a.scaleY == BLIT_SCALE_ONE;
}

// The operation is taken by value: the stores go through byte pointers, which could alias it, and
// a reference would be reloaded for every pixel instead of vectorised.
template <class Src, int Step, class Op>
BLIT_INLINE void opRow(std::uint8_t* dst, const std::uint8_t* src, int width, const Op op) {
    for (int i = 0; i < width; ++i) {
        const std::uint16_t d = load16(dst + i * kDstBytes);
        store16(dst + i * kDstBytes, op(d, loadSrc<Src>(src + Step * i * static_cast<int>(sizeof(Src)))));
    }
}

// The row loops keep the record's fields in locals for the same reason: every store could have
// changed the record, so a bound read from it would be read again after each row.
template <class Src, int Step, class Op>
BLIT_INLINE void opRows(std::uint8_t* dst, std::ptrdiff_t dstPitch, SourceWalk<Src> s, int width, int height,
                        const Op op) {
    for (int y = 0; y < height; ++y, dst += dstPitch, s.row += s.rowStep)
        opRow<Src, Step>(dst, s.row, width, op);
}

template <class Src, class Op>
BLIT_INLINE void copyAtOne(const BlitCopyArgs& a, const Op& op) {
    const SourceWalk<Src> s(a);
    if (a.mirrorX) {
        opRows<Src, -1>(a.dst, a.dstPitch, s, a.width, a.height, op);
    } else {
        opRows<Src, 1>(a.dst, a.dstPitch, s, a.width, a.height, op);
    }
}

// Each source pixel becomes a block of sx x sy destination pixels.
template <class Src, class Op>
BLIT_INLINE void copyScaled(const BlitCopyArgs& a, int sx, int sy, const Op& op) {
    SourceWalk<Src> s(a);
    const int step = a.mirrorX ? -1 : 1;
    const int width = a.width, height = a.height;
    const std::ptrdiff_t dstPitch = a.dstPitch;
    const Op blockOp = op;
    std::uint8_t* dst = a.dst;
    for (int y = 0; y < height; ++y, s.row += s.rowStep) {
        for (int r = 0; r < sy; ++r, dst += dstPitch) {
            std::uint8_t* out = dst;
            for (int x = 0; x < width; ++x) {
                const Src v = loadSrc<Src>(s.row + step * x * static_cast<int>(sizeof(Src)));
                for (int k = 0; k < sx; ++k, out += kDstBytes) store16(out, blockOp(load16(out), v));
            }
        }
    }
}

template <class Src, class Op>
BLIT_INLINE void copyAnyScale(const BlitCopyArgs& a, const Op& op) {
    if (atUnitScale(a)) {
        copyAtOne<Src>(a, op);
        return;
    }
    int sx, sy;
    if (blockSize(a, &sx, &sy)) copyScaled<Src>(a, sx, sy, op);
}

template <class Src, class Op>
BLIT_INLINE void copyUnitScaleOnly(const BlitCopyArgs& a, const Op& op) {
    if (atUnitScale(a)) copyAtOne<Src>(a, op);
}

constexpr std::uint32_t kNibble = 0xf;
constexpr std::uint32_t nibble(std::uint16_t p, int shift) {
    return (p >> shift) & kNibble;
}

struct Copy {
    std::uint16_t operator()(std::uint16_t, std::uint16_t s) const { return s; }
};

struct SkipKey {
    std::uint16_t operator()(std::uint16_t d, std::uint16_t s) const { return s == COLOR_KEY_R5G6B5 ? d : s; }
};

struct BlendConstSkipKey {
    std::uint32_t alpha;
    std::uint16_t operator()(std::uint16_t d, std::uint16_t s) const {
        const std::uint16_t blended =
            blend565::over(d, widen5(red565(s)), widen6(green565(s)), widen5(blue565(s)), alpha);
        return s == COLOR_KEY_R5G6B5 ? d : blended;
    }
};

struct AlphaTest4444 {
    std::uint16_t operator()(std::uint16_t d, std::uint16_t s) const {
        const std::uint32_t r = nibble(s, 8), g = nibble(s, 4), b = nibble(s, 0);
        const auto out =
            static_cast<std::uint16_t>(((r << 1) | (r >> 3)) << kRedShift565 |
                                       ((g << 2) | (g >> 2)) << kGreenShift565 | ((b << 1) | (b >> 3)));
        return nibble(s, 12) == 0 ? d : out;
    }
};

struct AlphaTest8888 {
    std::uint16_t operator()(std::uint16_t d, std::uint32_t s) const {
        return alphaOf(s) == 0 ? d : argbTo565(s);
    }
};

struct Blend4444 {
    std::uint16_t operator()(std::uint16_t d, std::uint16_t s) const {
        const std::uint32_t a = nibble(s, 12);
        const std::uint16_t blended =
            blend565::over(d, widen4(nibble(s, 8)), widen4(nibble(s, 4)), widen4(nibble(s, 0)), widen4(a));
        return a == 0 ? d : blended;
    }
};

struct PaletteCopy {
    const std::uint32_t* palette;
    std::uint16_t operator()(std::uint16_t, std::uint8_t index) const { return argbTo565(palette[index]); }
};

struct PaletteSkipKey {
    const std::uint32_t* palette;
    std::uint16_t operator()(std::uint16_t d, std::uint8_t index) const {
        const std::uint32_t entry = palette[index];
        return (entry & kRgbMask) == COLOR_KEY_RGB ? d : argbTo565(entry);
    }
};

struct PaletteBlendConstSkipKey {
    const std::uint32_t* palette;
    std::uint32_t alpha;
    std::uint16_t operator()(std::uint16_t d, std::uint8_t index) const {
        const std::uint32_t e = palette[index];
        const std::uint16_t blended = blend565::over(d, redOf(e), greenOf(e), blueOf(e), alpha);
        return (e & kRgbMask) == COLOR_KEY_RGB ? d : blended;
    }
};

// The plain copy moves whole rows; only the mirrored rows go pixel by pixel.
BLIT_INLINE void plainCopyAtOne(const BlitCopyArgs& a) {
    if (a.mirrorX) {
        copyAtOne<std::uint16_t>(a, Copy{});
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(a.width) * kDstBytes;
    const auto rowBytesPitch = static_cast<std::ptrdiff_t>(rowBytes);
    if (!a.mirrorY && a.srcPitch == rowBytesPitch && a.dstPitch == rowBytesPitch) {
        // Whole frames: the rows follow each other on both sides.
        std::memcpy(a.dst, a.src, rowBytes * static_cast<std::size_t>(a.height));
        return;
    }
    SourceWalk<std::uint16_t> s(a);
    std::uint8_t* dst = a.dst;
    const int height = a.height;
    const std::ptrdiff_t dstPitch = a.dstPitch;
    for (int y = 0; y < height; ++y, dst += dstPitch, s.row += s.rowStep) std::memcpy(dst, s.row, rowBytes);
}

struct Same16 {
    std::uint16_t operator()(std::uint16_t p) const { return p; }
};

// The vectorised bodies. Each is built twice (BLIT_BUILDS) and reached only through the plain
// function of the same name below, which runs the selected build.
BLIT_INLINE void blitCopyR5G6B5Body(const BlitCopyArgs& a) {
    if (atUnitScale(a)) {
        plainCopyAtOne(a);
        return;
    }
    // The display's present doubles the frame every frame, through the loop for a scale of 2.
    widenAtWholeScale(a, Same16{});
}

// Rows narrower than this (a glyph is a handful of pixels) go four pixels to a 64-bit word, in
// every build: the vector loop's set-up per row costs more than such a row, and its scalar tail
// branches on every pixel, which a glyph's shape makes the branch predictor miss.
constexpr int kNarrowRowPixels = 16;
constexpr std::uint16_t kLaneLow = 0x7fff;
constexpr std::uint16_t kLaneHigh = 0x8000;
constexpr int kLaneTopBit = 15;
constexpr std::uint16_t kLaneAll = 0xffff;

// The 16-bit value in every lane of a word.
template <class Word>
constexpr Word everyLane(std::uint16_t value) {
    Word word = 0;
    for (std::size_t lane = 0; lane < sizeof(Word) / kDstBytes; ++lane) {
        word = static_cast<Word>(static_cast<std::uint64_t>(word) << 16 | value);
    }
    return word;
}

// Each lane of s that holds the colour key keeps the lane of d, every other lane takes s. Lanes
// never carry into each other: (x & 0x7fff) + 0x7fff stays below 0x10000.
template <class Word>
BLIT_INLINE Word mergeSkippingKey(Word d, Word s) {
    constexpr Word low = everyLane<Word>(kLaneLow);
    constexpr Word high = everyLane<Word>(kLaneHigh);
    constexpr Word one = everyLane<Word>(1);
    const Word x = static_cast<Word>(s ^ everyLane<Word>(COLOR_KEY_R5G6B5));
    const Word live = static_cast<Word>((((x & low) + low) | x) & high);
    const Word keyed = static_cast<Word>(((live >> kLaneTopBit) ^ one) * kLaneAll);
    return static_cast<Word>((s & static_cast<Word>(~keyed)) | (d & keyed));
}

// Two words of a row, the second at secondOffset bytes, which may overlap the first: both are read
// before either is written, and a pixel merged twice comes out the same.
template <class Word>
BLIT_INLINE void mergeTwoSkippingKey(std::uint8_t* dst, const std::uint8_t* src, std::size_t secondOffset) {
    Word d0;
    Word d1;
    Word s0;
    Word s1;
    std::memcpy(&d0, dst, sizeof d0);
    std::memcpy(&d1, dst + secondOffset, sizeof d1);
    std::memcpy(&s0, src, sizeof s0);
    std::memcpy(&s1, src + secondOffset, sizeof s1);
    d0 = mergeSkippingKey(d0, s0);
    d1 = mergeSkippingKey(d1, s1);
    std::memcpy(dst, &d0, sizeof d0);
    std::memcpy(dst + secondOffset, &d1, sizeof d1);
}

// Eight 16-bit lanes: the two words of a four-to-eight-pixel row side by side, so that one compare
// finds the keyed pixels of both.
using PixelLanes = std::uint16_t __attribute__((vector_size(2 * sizeof(std::uint64_t))));

// A row of four to eight pixels as two words reaching from its two ends, which may overlap
// (second is the byte offset of the later one): both are read before either is written, and a
// pixel merged twice comes out the same.
BLIT_INLINE void keyedRowFourToEight(std::uint8_t* dst, const std::uint8_t* src, std::size_t second) {
    std::array<std::uint64_t, 2> d;
    std::array<std::uint64_t, 2> s;
    std::memcpy(&d[0], dst, sizeof d[0]);
    std::memcpy(&d[1], dst + second, sizeof d[1]);
    std::memcpy(&s[0], src, sizeof s[0]);
    std::memcpy(&s[1], src + second, sizeof s[1]);
    PixelLanes dl;
    PixelLanes sl;
    std::memcpy(&dl, d.data(), sizeof dl);
    std::memcpy(&sl, s.data(), sizeof sl);
    const auto keyed = reinterpret_cast<PixelLanes>(sl == COLOR_KEY_R5G6B5);
    const PixelLanes out = (sl & ~keyed) | (dl & keyed);
    std::memcpy(d.data(), &out, sizeof out);
    std::memcpy(dst, &d[0], sizeof d[0]);
    std::memcpy(dst + second, &d[1], sizeof d[1]);
}

BLIT_INLINE void keyedPixel(std::uint8_t* dst, const std::uint8_t* src) {
    std::uint16_t d = load16(dst);
    d = mergeSkippingKey(d, load16(src));
    store16(dst, d);
}

constexpr int kWordPixels = sizeof(std::uint64_t) / kDstBytes;
constexpr int kPairPixels = sizeof(std::uint32_t) / kDstBytes;

// The byte offset of the later of the two words that cover a row of the width.
constexpr std::size_t secondWordAt(int width, int wordPixels) {
    return static_cast<std::size_t>(width - wordPixels) * kDstBytes;
}

// A row of one to eight pixels.
BLIT_INLINE void keyedRowUpToEight(std::uint8_t* dst, const std::uint8_t* src, int width) {
    if (width >= kWordPixels) {
        keyedRowFourToEight(dst, src, secondWordAt(width, kWordPixels));
    } else if (width >= kPairPixels) {
        mergeTwoSkippingKey<std::uint32_t>(dst, src, secondWordAt(width, kPairPixels));
    } else {
        keyedPixel(dst, src);
    }
}

// Whether the narrow-row path takes the copy: it neither mirrors rows nor scales.
bool takesNarrowKeyedPath(const BlitCopyArgs& a) {
    return atUnitScale(a) && !a.mirrorX && a.width > 0 && a.width < kNarrowRowPixels;
}

// Every row of the copy through row(dst, src), the walk's bounds in locals.
template <class Row>
BLIT_INLINE void forEachKeyedRow(const BlitCopyArgs& a, Row row) {
    SourceWalk<std::uint16_t> s(a);
    std::uint8_t* dst = a.dst;
    const std::ptrdiff_t dstPitch = a.dstPitch;
    const int height = a.height;
    for (int y = 0; y < height; ++y, dst += dstPitch, s.row += s.rowStep) row(dst, s.row);
}

void keyedCopyNarrow(const BlitCopyArgs& a) {
    constexpr int chunkPixels = 2 * sizeof(std::uint64_t) / kDstBytes;
    const int width = a.width;
    // Rows of up to eight pixels (a glyph's, say) all go one of keyedRowUpToEight's ways, so the
    // way is chosen once for the copy rather than in every row.
    if (width >= kWordPixels && width <= chunkPixels) {
        const std::size_t second = secondWordAt(width, kWordPixels);
        forEachKeyedRow(a, [second](std::uint8_t* dst, const std::uint8_t* src) {
            keyedRowFourToEight(dst, src, second);
        });
        return;
    }
    if (width >= kPairPixels && width < kWordPixels) {
        const std::size_t second = secondWordAt(width, kPairPixels);
        forEachKeyedRow(a, [second](std::uint8_t* dst, const std::uint8_t* src) {
            mergeTwoSkippingKey<std::uint32_t>(dst, src, second);
        });
        return;
    }
    if (width < kPairPixels) {
        forEachKeyedRow(a, [](std::uint8_t* dst, const std::uint8_t* src) { keyedPixel(dst, src); });
        return;
    }
    forEachKeyedRow(a, [width](std::uint8_t* dst, const std::uint8_t* src) {
        int x = 0;
        for (; width - x > chunkPixels; x += chunkPixels) {
            mergeTwoSkippingKey<std::uint64_t>(dst + x * kDstBytes, src + x * kDstBytes,
                                               sizeof(std::uint64_t));
        }
        keyedRowUpToEight(dst + x * kDstBytes, src + x * kDstBytes, width - x);
    });
}

BLIT_INLINE void blitCopyKeyedR5G6B5Body(const BlitCopyArgs& a) {
    copyAnyScale<std::uint16_t>(a, SkipKey{});
}

BLIT_INLINE void blitAlphaTestA4R4G4B4ToR5G6B5Body(const BlitCopyArgs& a) {
    copyAnyScale<std::uint16_t>(a, AlphaTest4444{});
}

BLIT_INLINE void blitAlphaTestA8R8G8B8ToR5G6B5Body(const BlitCopyArgs& a) {
    copyAnyScale<std::uint32_t>(a, AlphaTest8888{});
}

BLIT_INLINE void blitBlendConstKeyedR5G6B5Body(const BlitCopyArgs& a) {
    if (a.constAlpha == 0) return;
    copyUnitScaleOnly<std::uint16_t>(a, BlendConstSkipKey{a.constAlpha});
}

BLIT_INLINE void blitBlendA4R4G4B4ToR5G6B5Body(const BlitCopyArgs& a) {
    copyUnitScaleOnly<std::uint16_t>(a, Blend4444{});
}

BLIT_INLINE void blitCopyPaletteToR5G6B5Body(const BlitCopyArgs& a) {
    copyUnitScaleOnly<std::uint8_t>(a, PaletteCopy{a.palette});
}

BLIT_INLINE void blitCopyPaletteKeyedToR5G6B5Body(const BlitCopyArgs& a) {
    copyUnitScaleOnly<std::uint8_t>(a, PaletteSkipKey{a.palette});
}

BLIT_INLINE void blitBlendConstPaletteKeyedToR5G6B5Body(const BlitCopyArgs& a) {
    if (a.constAlpha == 0) return;
    copyUnitScaleOnly<std::uint8_t>(a, PaletteBlendConstSkipKey{a.palette, a.constAlpha});
}

BLIT_BUILDS(blitCopyR5G6B5, BlitCopyArgs)
BLIT_BUILDS(blitCopyKeyedR5G6B5, BlitCopyArgs)
BLIT_BUILDS(blitAlphaTestA4R4G4B4ToR5G6B5, BlitCopyArgs)
BLIT_BUILDS(blitAlphaTestA8R8G8B8ToR5G6B5, BlitCopyArgs)
BLIT_BUILDS(blitBlendConstKeyedR5G6B5, BlitCopyArgs)
BLIT_BUILDS(blitBlendA4R4G4B4ToR5G6B5, BlitCopyArgs)
BLIT_BUILDS(blitCopyPaletteToR5G6B5, BlitCopyArgs)
BLIT_BUILDS(blitCopyPaletteKeyedToR5G6B5, BlitCopyArgs)
BLIT_BUILDS(blitBlendConstPaletteKeyedToR5G6B5, BlitCopyArgs)

}  // namespace

void blitCopyR5G6B5(const BlitCopyArgs& a) {
    BLIT_RUN_SELECTED(blitCopyR5G6B5, BlitCopyArgs, a);
}

void blitCopyKeyedR5G6B5(const BlitCopyArgs& a) {
    // A narrow copy has no use for a vector build, so it goes before the choice of one.
    if (takesNarrowKeyedPath(a)) {
        keyedCopyNarrow(a);
        return;
    }
    BLIT_RUN_SELECTED(blitCopyKeyedR5G6B5, BlitCopyArgs, a);
}

void blitAlphaTestA4R4G4B4ToR5G6B5(const BlitCopyArgs& a) {
    BLIT_RUN_SELECTED(blitAlphaTestA4R4G4B4ToR5G6B5, BlitCopyArgs, a);
}

void blitAlphaTestA8R8G8B8ToR5G6B5(const BlitCopyArgs& a) {
    BLIT_RUN_SELECTED(blitAlphaTestA8R8G8B8ToR5G6B5, BlitCopyArgs, a);
}

void blitBlendConstKeyedR5G6B5(const BlitCopyArgs& a) {
    BLIT_RUN_SELECTED(blitBlendConstKeyedR5G6B5, BlitCopyArgs, a);
}

void blitBlendA4R4G4B4ToR5G6B5(const BlitCopyArgs& a) {
    BLIT_RUN_SELECTED(blitBlendA4R4G4B4ToR5G6B5, BlitCopyArgs, a);
}

void blitCopyPaletteToR5G6B5(const BlitCopyArgs& a) {
    BLIT_RUN_SELECTED(blitCopyPaletteToR5G6B5, BlitCopyArgs, a);
}

void blitCopyPaletteKeyedToR5G6B5(const BlitCopyArgs& a) {
    BLIT_RUN_SELECTED(blitCopyPaletteKeyedToR5G6B5, BlitCopyArgs, a);
}

void blitBlendConstPaletteKeyedToR5G6B5(const BlitCopyArgs& a) {
    BLIT_RUN_SELECTED(blitBlendConstPaletteKeyedToR5G6B5, BlitCopyArgs, a);
}
