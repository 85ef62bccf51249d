// The copy blitters. Each is one per-pixel operation, dst = op(dst, src), run by one of two row
// walkers: at scale 1.0, or replicating every source pixel into an sx x sy block. A skipped
// pixel is the operation returning dst, so every loop stays free of branches and stores whole
// rows, which lets the compiler vectorise it.
#include <cstddef>
#include <cstring>

#include "graphics/blit/blitters.h"
#include "graphics/pixels/channels.h"

using namespace channels;

namespace {

constexpr int kMaxScale = 8;
constexpr int kScaleShift = 16;
constexpr std::size_t kDstBytes = sizeof(std::uint16_t);

template <class Src>
Src loadSrc(const std::uint8_t* p) {
    Src v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool atUnitScale(const BlitCopyArgs& a) {
    return a.scaleX == BLIT_SCALE_ONE && a.scaleY == BLIT_SCALE_ONE;
}

// The source walks from the rectangle's last pixel or row when mirrored; the destination always
// goes left to right and top to bottom.
template <class Src>
struct SourceWalk {
    const std::uint8_t* row;
    std::ptrdiff_t rowStep;

    explicit SourceWalk(const BlitCopyArgs& a) : row(a.src), rowStep(a.srcPitch) {
        if (a.mirrorX) row += static_cast<std::ptrdiff_t>(a.width - 1) * sizeof(Src);
        if (a.mirrorY) {
            row += static_cast<std::ptrdiff_t>(a.height - 1) * a.srcPitch;
            rowStep = -rowStep;
        }
    }
};

template <class Src, int Step, class Op>
void opRow(std::uint8_t* dst, const std::uint8_t* src, int width, const Op& op) {
    for (int i = 0; i < width; ++i) {
        const std::uint16_t d = load16(dst + i * kDstBytes);
        store16(dst + i * kDstBytes, op(d, loadSrc<Src>(src + Step * i * static_cast<int>(sizeof(Src)))));
    }
}

template <class Src, class Op>
void copyAtOne(const BlitCopyArgs& a, const Op& op) {
    SourceWalk<Src> s(a);
    std::uint8_t* dst = a.dst;
    for (int y = 0; y < a.height; ++y, dst += a.dstPitch, s.row += s.rowStep) {
        if (a.mirrorX) {
            opRow<Src, -1>(dst, s.row, a.width, op);
        } else {
            opRow<Src, 1>(dst, s.row, a.width, op);
        }
    }
}

// Each source pixel becomes a block of sx x sy destination pixels.
template <class Src, class Op>
void copyScaled(const BlitCopyArgs& a, int sx, int sy, const Op& op) {
    SourceWalk<Src> s(a);
    const int step = a.mirrorX ? -1 : 1;
    std::uint8_t* dst = a.dst;
    for (int y = 0; y < a.height; ++y, s.row += s.rowStep) {
        for (int r = 0; r < sy; ++r, dst += a.dstPitch) {
            std::uint8_t* out = dst;
            for (int x = 0; x < a.width; ++x) {
                const Src v = loadSrc<Src>(s.row + step * x * static_cast<int>(sizeof(Src)));
                for (int k = 0; k < sx; ++k, out += kDstBytes) store16(out, op(load16(out), v));
            }
        }
    }
}

// The whole part of each scale gives the block size; fractions are ignored.
bool blockSize(const BlitCopyArgs& a, int* sx, int* sy) {
    *sx = a.scaleX >> kScaleShift;
    *sy = a.scaleY >> kScaleShift;
    return *sx >= 1 && *sx <= kMaxScale;
}

template <class Src, class Op>
void copyAnyScale(const BlitCopyArgs& a, const Op& op) {
    if (atUnitScale(a)) {
        copyAtOne<Src>(a, op);
        return;
    }
    int sx, sy;
    if (blockSize(a, &sx, &sy)) copyScaled<Src>(a, sx, sy, op);
}

template <class Src, class Op>
void copyUnitScaleOnly(const BlitCopyArgs& a, const Op& op) {
    if (atUnitScale(a)) copyAtOne<Src>(a, op);
}

// To blend: per 8-bit channel (src x A + dst x (255 - A)) >> 8, the destination widened from
// 5-6-5 and the result cut back by dropping low bits. The sum is at most 255 x 255, so the
// result never needs clamping.
inline std::uint16_t blend565(std::uint16_t d, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                              std::uint32_t alpha) {
    const std::uint32_t inverse = 0xff - alpha;
    const std::uint32_t outR = (r * alpha + widen5(red565(d)) * inverse) >> 8;
    const std::uint32_t outG = (g * alpha + widen6(green565(d)) * inverse) >> 8;
    const std::uint32_t outB = (b * alpha + widen5(blue565(d)) * inverse) >> 8;
    return pack565(outR, outG, outB);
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
            blend565(d, widen5(red565(s)), widen6(green565(s)), widen5(blue565(s)), alpha);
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
            blend565(d, widen4(nibble(s, 8)), widen4(nibble(s, 4)), widen4(nibble(s, 0)), widen4(a));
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
        const std::uint16_t blended = blend565(d, redOf(e), greenOf(e), blueOf(e), alpha);
        return (e & kRgbMask) == COLOR_KEY_RGB ? d : blended;
    }
};

// The plain copy moves whole rows; only the mirrored rows go pixel by pixel.
void plainCopyAtOne(const BlitCopyArgs& a) {
    if (a.mirrorX) {
        copyAtOne<std::uint16_t>(a, Copy{});
        return;
    }
    SourceWalk<std::uint16_t> s(a);
    std::uint8_t* dst = a.dst;
    const std::size_t rowBytes = static_cast<std::size_t>(a.width) * kDstBytes;
    for (int y = 0; y < a.height; ++y, dst += a.dstPitch, s.row += s.rowStep)
        std::memcpy(dst, s.row, rowBytes);
}

// The display's present doubles the frame every frame: each source pixel is written as a pair
// into the first row of its block, and that row is copied to the second.
void plainCopyDouble(const BlitCopyArgs& a) {
    SourceWalk<std::uint16_t> s(a);
    const int step = a.mirrorX ? -1 : 1;
    const std::size_t rowBytes = static_cast<std::size_t>(a.width) * 2 * kDstBytes;
    std::uint8_t* dst = a.dst;
    for (int y = 0; y < a.height; ++y, s.row += s.rowStep, dst += 2 * a.dstPitch) {
        for (int x = 0; x < a.width; ++x) {
            const std::uint32_t p = loadSrc<std::uint16_t>(s.row + step * x * static_cast<int>(kDstBytes));
            store32(dst + x * 2 * kDstBytes, p | p << 16);
        }
        std::memcpy(dst + a.dstPitch, dst, rowBytes);
    }
}

// Any other whole scale: the first row of a block is built pixel by pixel and copied to the rest.
void plainCopyScaled(const BlitCopyArgs& a, int sx, int sy) {
    if (sy <= 0) return;
    SourceWalk<std::uint16_t> s(a);
    const int step = a.mirrorX ? -1 : 1;
    const std::size_t rowBytes = static_cast<std::size_t>(a.width) * sx * kDstBytes;
    std::uint8_t* dst = a.dst;
    for (int y = 0; y < a.height; ++y, s.row += s.rowStep) {
        std::uint8_t* out = dst;
        for (int x = 0; x < a.width; ++x) {
            const std::uint16_t v = loadSrc<std::uint16_t>(s.row + step * x * static_cast<int>(kDstBytes));
            for (int k = 0; k < sx; ++k, out += kDstBytes) store16(out, v);
        }
        for (int r = 1; r < sy; ++r) std::memcpy(dst + r * a.dstPitch, dst, rowBytes);
        dst += sy * a.dstPitch;
    }
}

constexpr int kDoubleScale = 2;

}  // namespace

void blitCopyR5G6B5(const BlitCopyArgs& a) {
    if (atUnitScale(a)) {
        plainCopyAtOne(a);
        return;
    }
    int sx, sy;
    if (!blockSize(a, &sx, &sy)) return;
    if (sx == kDoubleScale && sy == kDoubleScale) {
        plainCopyDouble(a);
    } else {
        plainCopyScaled(a, sx, sy);
    }
}

void blitCopyKeyedR5G6B5(const BlitCopyArgs& a) {
    copyAnyScale<std::uint16_t>(a, SkipKey{});
}

void blitAlphaTestA4R4G4B4ToR5G6B5(const BlitCopyArgs& a) {
    copyAnyScale<std::uint16_t>(a, AlphaTest4444{});
}

void blitAlphaTestA8R8G8B8ToR5G6B5(const BlitCopyArgs& a) {
    copyAnyScale<std::uint32_t>(a, AlphaTest8888{});
}

void blitBlendConstKeyedR5G6B5(const BlitCopyArgs& a) {
    if (a.constAlpha == 0) return;
    copyUnitScaleOnly<std::uint16_t>(a, BlendConstSkipKey{a.constAlpha});
}

void blitBlendA4R4G4B4ToR5G6B5(const BlitCopyArgs& a) {
    copyUnitScaleOnly<std::uint16_t>(a, Blend4444{});
}

void blitCopyPaletteToR5G6B5(const BlitCopyArgs& a) {
    copyUnitScaleOnly<std::uint8_t>(a, PaletteCopy{a.palette});
}

void blitCopyPaletteKeyedToR5G6B5(const BlitCopyArgs& a) {
    copyUnitScaleOnly<std::uint8_t>(a, PaletteSkipKey{a.palette});
}

void blitBlendConstPaletteKeyedToR5G6B5(const BlitCopyArgs& a) {
    if (a.constAlpha == 0) return;
    copyUnitScaleOnly<std::uint8_t>(a, PaletteBlendConstSkipKey{a.palette, a.constAlpha});
}
