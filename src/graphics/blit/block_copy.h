// The row walk of the copies that only move or widen 16-bit pixels, at any whole scale: each
// source pixel becomes an sx x sy block, whose first row is written pixel by pixel and then copied
// to the block's other rows. The plain r5g6b5 copy and the present's copies into the window's
// formats share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/blit/blit_args.h"
#include "graphics/blit/vector_clones.h"
#include "graphics/pixels/channels.h"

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

// Step is -1 for a mirrored row; a FixedScaleX above 0 is the block width, known to the compiler
// so that it can unroll the block and vectorise the row. Every bound is read into a local first:
// the stores go through byte pointers that could alias the record, and a bound read again after
// each store keeps the loop from being vectorised.
template <int Step, int FixedScaleX, class Widen>
BLIT_INLINE void widenBlocks(const BlitCopyArgs& a, int scaleX, int scaleY, const Widen widen) {
    using Out = decltype(widen(std::uint16_t{}));
    constexpr std::ptrdiff_t inBytes = sizeof(std::uint16_t);
    constexpr std::ptrdiff_t outBytes = sizeof(Out);
    const int sx = FixedScaleX > 0 ? FixedScaleX : scaleX;
    const int sy = scaleY;
    const int width = a.width;
    const int height = a.height;
    const std::ptrdiff_t dstPitch = a.dstPitch;
    if (sy <= 0) return;
    SourceWalk<std::uint16_t> s(a);
    const std::uint8_t* src = s.row;
    const std::ptrdiff_t srcStep = s.rowStep;
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(sx) * outBytes;
    std::uint8_t* dst = a.dst;
    for (int y = 0; y < height; ++y, src += srcStep, dst += sy * dstPitch) {
        for (int x = 0; x < width; ++x) {
            const Out v = widen(channels::load16(src + Step * x * inBytes));
            for (int k = 0; k < sx; ++k) std::memcpy(dst + (x * sx + k) * outBytes, &v, sizeof v);
        }
        for (int r = 1; r < sy; ++r) std::memcpy(dst + r * dstPitch, dst, rowBytes);
    }
}

template <int FixedScaleX, class Widen>
BLIT_INLINE void widenBlocksEitherWay(const BlitCopyArgs& a, int scaleX, int scaleY, const Widen widen) {
    if (a.mirrorX) {
        widenBlocks<-1, FixedScaleX>(a, scaleX, scaleY, widen);
    } else {
        widenBlocks<1, FixedScaleX>(a, scaleX, scaleY, widen);
    }
}

inline constexpr int BLIT_DOUBLE_SCALE = 2;

// The whole part of each 16.16 scale gives the block size; fractions are ignored, and nothing is
// copied outside 1..8 across.
BLIT_INLINE bool blockSize(const BlitCopyArgs& a, int* sx, int* sy) {
    constexpr int maxScale = 8;
    constexpr int scaleShift = 16;
    *sx = a.scaleX >> scaleShift;
    *sy = a.scaleY >> scaleShift;
    return *sx >= 1 && *sx <= maxScale;
}

// The present's scale of 2.0 has a loop of its own.
template <class Widen>
BLIT_INLINE void widenAtWholeScale(const BlitCopyArgs& a, const Widen widen) {
    int sx = 0;
    int sy = 0;
    if (!blockSize(a, &sx, &sy)) return;
    if (sx == BLIT_DOUBLE_SCALE) {
        widenBlocksEitherWay<BLIT_DOUBLE_SCALE>(a, sx, sy, widen);
    } else {
        widenBlocksEitherWay<0>(a, sx, sy, widen);
    }
}
