#include "graphics/blit/clip.h"

#include <algorithm>

namespace {

// Set with CLIP_REJECTED when both ends of a line lie beyond the same edge.
constexpr std::uint32_t CLIP_OUTSIDE = 0x10;

// Line clipping works in fixed point with 13 fraction bits, and edge crossings as 16.16
// fractions of the delta.
constexpr int kLineFractionBits = 13;
constexpr std::int64_t kOne = 0x10000;

}  // namespace

std::uint32_t clipBlitRects(std::int32_t* dstX, std::int32_t* dstY, std::int32_t clipX, std::int32_t clipY,
                            std::int32_t clipW, std::int32_t clipH, std::int16_t* srcX, std::int16_t* srcY,
                            std::int16_t* width, std::int16_t* height, bool mirrorX, bool mirrorY) {
    if (isInsideClip(*dstX, *dstY, *width, *height, clipX, clipY, clipW, clipH)) return CLIP_VISIBLE;
    const std::int64_t right = std::int64_t{clipX} + clipW;
    const std::int64_t bottom = std::int64_t{clipY} + clipH;
    // Sizes are 16-bit, but the cuts are worked out in 64 bits: a rectangle far outside must be
    // rejected, not wrapped into a large width.
    std::int64_t x = *dstX, y = *dstY, w = *width, h = *height, sx = *srcX, sy = *srcY;
    const auto store = [&](std::uint32_t flags) {
        *dstX = static_cast<std::int32_t>(x);
        *dstY = static_cast<std::int32_t>(y);
        *srcX = static_cast<std::int16_t>(sx);
        *srcY = static_cast<std::int16_t>(sy);
        *width = static_cast<std::int16_t>(std::clamp<std::int64_t>(w, INT16_MIN, INT16_MAX));
        *height = static_cast<std::int16_t>(std::clamp<std::int64_t>(h, INT16_MIN, INT16_MAX));
        return flags;
    };
    std::uint32_t flags = 0;

    if (x < clipX) {
        const std::int64_t cut = clipX - x;
        w -= cut;
        if (w <= 0) return store(CLIP_REJECTED | CLIP_LEFT);
        // A mirrored copy shows the source's right end at the left.
        if (!mirrorX) sx += cut;
        x = clipX;
        flags |= CLIP_LEFT;
    }
    if (x + w > right) {
        const std::int64_t cut = x + w - right;
        w = right - x;
        flags |= CLIP_RIGHT;
        if (w <= 0) return store(flags | CLIP_REJECTED);
        if (mirrorX) sx += cut;
    }
    if (y < clipY) {
        const std::int64_t cut = clipY - y;
        h -= cut;
        if (h <= 0) return store(flags | CLIP_REJECTED | CLIP_TOP);
        if (!mirrorY) sy += cut;
        y = clipY;
        flags |= CLIP_TOP;
    }
    if (y + h <= bottom) return store(flags | CLIP_VISIBLE);
    const std::int64_t cut = y + h - bottom;
    h = bottom - y;
    if (h <= 0) return store(flags | CLIP_REJECTED | CLIP_BOTTOM);
    if (mirrorY) sy += cut;
    return store(flags | CLIP_VISIBLE | CLIP_BOTTOM);
}

namespace {

// One axis of a line in fixed point: its start p and delta dp, with the other axis (q, dq)
// carried along.
struct LineAxis {
    std::int64_t& p;
    std::int64_t& dp;
    std::int64_t& q;
    std::int64_t& dq;
};

// Cuts the line at edge e when it crosses it, keeping the part on the side of inside.
std::uint32_t cutAtEdge(LineAxis line, std::int64_t e, bool lowEdge, std::uint32_t cutFlag,
                        std::uint32_t startFlag) {
    const std::int64_t end = line.p + line.dp;
    if (!(std::min(line.p, end) < e && e < std::max(line.p, end))) return 0;
    const std::int64_t t = ((e - line.p) * kOne) / line.dp;
    if (t > kOne) return 0;
    const bool startBeyond = lowEdge ? line.p < e : line.p > e;
    if (startBeyond) {
        line.p += (line.dp * t) / kOne;
        line.q += (line.dq * t) / kOne;
        line.dp = (line.dp * (kOne - t)) / kOne;
        line.dq = (line.dq * (kOne - t)) / kOne;
        return cutFlag | startFlag;
    }
    line.dp = (line.dp * t) / kOne;
    line.dq = (line.dq * t) / kOne;
    return cutFlag;
}

bool whollyBeyond(std::int64_t a, std::int64_t b, std::int64_t lo, std::int64_t hi) {
    return (a < lo && b < lo) || (a >= hi && b >= hi);
}

}  // namespace

std::uint32_t clipLineToRect(std::int32_t* x, std::int32_t* y, std::int32_t clipX, std::int32_t clipY,
                             std::int32_t clipW, std::int32_t clipH, std::int16_t* dx, std::int16_t* dy) {
    if (clipW <= 0 || clipH <= 0) return CLIP_REJECTED;
    const std::int64_t left = clipX, right = left + clipW, top = clipY, bottom = top + clipH;
    if (whollyBeyond(*x, std::int64_t{*x} + *dx, left, right) ||
        whollyBeyond(*y, std::int64_t{*y} + *dy, top, bottom)) {
        return CLIP_REJECTED | CLIP_OUTSIDE;
    }

    std::int64_t px = std::int64_t{*x} << kLineFractionBits, pdx = std::int64_t{*dx} << kLineFractionBits;
    std::int64_t py = std::int64_t{*y} << kLineFractionBits, pdy = std::int64_t{*dy} << kLineFractionBits;
    const LineAxis alongX{px, pdx, py, pdy};
    const LineAxis alongY{py, pdy, px, pdx};
    std::uint32_t flags = 0;
    flags |= cutAtEdge(alongX, left << kLineFractionBits, true, CLIP_LEFT, CLIP_START_LEFT);
    flags |= cutAtEdge(alongX, right << kLineFractionBits, false, CLIP_RIGHT, CLIP_START_RIGHT);
    if (whollyBeyond(py, py + pdy, top << kLineFractionBits, bottom << kLineFractionBits))
        return CLIP_REJECTED;
    flags |= cutAtEdge(alongY, top << kLineFractionBits, true, CLIP_TOP, CLIP_START_TOP);
    flags |= cutAtEdge(alongY, bottom << kLineFractionBits, false, CLIP_BOTTOM, CLIP_START_BOTTOM);

    // Back to whole pixels; the start stays on a pixel of the box, the exclusive end may lie on
    // its far edge.
    const std::int64_t x0 = std::clamp(px >> kLineFractionBits, left, right - 1);
    const std::int64_t x1 = std::clamp((px + pdx) >> kLineFractionBits, left, right);
    const std::int64_t y0 = std::clamp(py >> kLineFractionBits, top, bottom - 1);
    const std::int64_t y1 = std::clamp((py + pdy) >> kLineFractionBits, top, bottom);
    *x = static_cast<std::int32_t>(x0);
    *y = static_cast<std::int32_t>(y0);
    *dx = static_cast<std::int16_t>(x1 - x0);
    *dy = static_cast<std::int16_t>(y1 - y0);
    return flags | CLIP_VISIBLE;
}

BresenhamAxis bresenhamSetup(std::int32_t delta) {
    if (delta == 0) return {};
    const std::int32_t sign = delta > 0 ? 1 : -1;
    const std::int32_t magnitude = delta * sign;
    return {delta - sign, sign, magnitude, 2 * magnitude};
}
