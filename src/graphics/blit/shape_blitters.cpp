// Lines and fills in one colour. The colour arrives in any format the colour codecs read; it is
// converted once to a8r8g8b8 and cut to 5-6-5, and its alpha byte drives the test or the blend.
#include <cstddef>

#include "graphics/blit/blend565.h"
#include "graphics/blit/blitters.h"
#include "graphics/blit/clip.h"
#include "graphics/blit/vector_clones.h"
#include "graphics/pixels/channels.h"
#include "graphics/pixels/color_codec.h"

using namespace channels;

namespace {

constexpr std::ptrdiff_t kPixelBytes = sizeof(std::uint16_t);

std::uint32_t colorAsArgb(PixelFormat format, const void* color) {
    std::uint32_t argb = 0;
    convertColor(format, color, pf::a8r8g8b8, &argb);
    return argb;
}

struct Solid {
    std::uint16_t color;
    std::uint16_t operator()(std::uint16_t) const { return color; }
};

// The blend of the copy blitters, with the source channels fixed, in the same 16-bit lanes.
struct BlendWith {
    std::uint16_t r, g, b, alpha;

    explicit BlendWith(std::uint32_t argb)
        : r(static_cast<std::uint16_t>(redOf(argb))),
          g(static_cast<std::uint16_t>(greenOf(argb))),
          b(static_cast<std::uint16_t>(blueOf(argb))),
          alpha(static_cast<std::uint16_t>(alphaOf(argb))) {}

    std::uint16_t operator()(std::uint16_t d) const { return blend565::over(d, r, g, b, alpha); }
};

// The start pixel, then |major| - 1 steps along the major axis (x when both are equal); the
// minor axis moves first whenever the decision value is not negative.
template <class Op>
void drawLine(const BlitLineArgs& a, const Op& op) {
    const BresenhamAxis ax = bresenhamSetup(a.dx);
    const BresenhamAxis ay = bresenhamSetup(a.dy);
    const bool xMajor = ax.magnitude >= ay.magnitude;
    const BresenhamAxis& major = xMajor ? ax : ay;
    const BresenhamAxis& minor = xMajor ? ay : ax;
    const std::ptrdiff_t xStep = ax.sign * kPixelBytes;
    const std::ptrdiff_t yStep = static_cast<std::ptrdiff_t>(ay.sign) * a.pitch;
    const std::ptrdiff_t majorStep = xMajor ? xStep : yStep;
    const std::ptrdiff_t minorStep = xMajor ? yStep : xStep;

    std::uint8_t* p = a.start;
    store16(p, op(load16(p)));
    std::int32_t decision = minor.twice - major.magnitude;
    for (std::int32_t i = 1; i < major.magnitude; ++i) {
        if (decision >= 0) {
            p += minorStep;
            decision -= major.twice;
        }
        p += majorStep;
        decision += minor.twice;
        store16(p, op(load16(p)));
    }
}

// The record and the operation are copied into locals: the stores go through byte pointers, which
// could alias them, and the compiler would reload them for every pixel instead of vectorising.
template <class Op>
BLIT_INLINE void fillRect(const BlitFillArgs& a, const Op opIn) {
    const Op op = opIn;
    const int width = a.width, height = a.height;
    const std::ptrdiff_t pitch = a.pitch;
    std::uint8_t* row = a.pixels;
    for (int y = 0; y < height; ++y, row += pitch) {
        for (int x = 0; x < width; ++x) store16(row + x * kPixelBytes, op(load16(row + x * kPixelBytes)));
    }
}

// The vectorised bodies. Each is built twice (BLIT_BUILDS) and reached only through the plain
// function of the same name below, which runs the selected build.
BLIT_INLINE void blitFillR5G6B5Body(const BlitFillArgs& a) {
    fillRect(a, Solid{argbTo565(colorAsArgb(a.colorFormat, a.color))});
}

BLIT_INLINE void blitFillAlphaTestR5G6B5Body(const BlitFillArgs& a) {
    const std::uint32_t argb = colorAsArgb(a.colorFormat, a.color);
    if (alphaOf(argb) == 0) return;
    fillRect(a, Solid{argbTo565(argb)});
}

BLIT_INLINE void blitFillBlendR5G6B5Body(const BlitFillArgs& a) {
    fillRect(a, BlendWith(colorAsArgb(a.colorFormat, a.color)));
}

BLIT_BUILDS(blitFillR5G6B5, BlitFillArgs)
BLIT_BUILDS(blitFillAlphaTestR5G6B5, BlitFillArgs)
BLIT_BUILDS(blitFillBlendR5G6B5, BlitFillArgs)

}  // namespace

void blitLineR5G6B5(const BlitLineArgs& a) {
    drawLine(a, Solid{argbTo565(colorAsArgb(a.colorFormat, a.color))});
}

void blitLineAlphaTestR5G6B5(const BlitLineArgs& a) {
    const std::uint32_t argb = colorAsArgb(a.colorFormat, a.color);
    if (alphaOf(argb) == 0) return;
    drawLine(a, Solid{argbTo565(argb)});
}

void blitLineBlendR5G6B5(const BlitLineArgs& a) {
    drawLine(a, BlendWith(colorAsArgb(a.colorFormat, a.color)));
}

void blitFillR5G6B5(const BlitFillArgs& a) {
    BLIT_RUN_SELECTED(blitFillR5G6B5, BlitFillArgs, a);
}

void blitFillAlphaTestR5G6B5(const BlitFillArgs& a) {
    BLIT_RUN_SELECTED(blitFillAlphaTestR5G6B5, BlitFillArgs, a);
}

void blitFillBlendR5G6B5(const BlitFillArgs& a) {
    BLIT_RUN_SELECTED(blitFillBlendR5G6B5, BlitFillArgs, a);
}
