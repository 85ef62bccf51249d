/*
 * Widens 16-bit frames into 32-bit screen pixels and fills areas of such a surface with one
 * colour. A lookup asks the general registry first, then a small constant table here, and leaves
 * the routine it found in the caller's key. The table's copy entry leads to a plain function that
 * picks the baseline or AVX2 build on each call.
 */
#include "graphics/blit/present_blitters.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "graphics/blit/blitters.h"
#include "graphics/blit/block_copy.h"
#include "graphics/blit/vector_clones.h"
#include "graphics/pixels/channels.h"
#include "graphics/pixels/color_codec.h"

using namespace channels;

namespace {

constexpr std::uint32_t kRedShift8888 = 16;
constexpr std::uint32_t kGreenShift8888 = 8;

struct WidenToX8R8G8B8 {
    std::uint32_t operator()(std::uint16_t p) const {
        // Shifts bind tighter than the ORs, so each widened channel reaches its own byte before
        // they are merged; blue already sits in the lowest.
        return kOpaqueAlpha | widen5(red565(p)) << kRedShift8888 | widen6(green565(p)) << kGreenShift8888 |
               widen5(blue565(p));
    }
};

BLIT_INLINE void blitCopyR5G6B5ToX8R8G8B8Body(const BlitCopyArgs& a) {
    widenAtWholeScale(a, WidenToX8R8G8B8{});
}

// Must follow the body above, since both generated functions call it by name.
BLIT_BUILDS(blitCopyR5G6B5ToX8R8G8B8, BlitCopyArgs)

constexpr std::uint32_t kNoTest = 0;
constexpr PixelFormat kAnySource = pf::unknown;

template <class Args, void (*Routine)(const Args&)>
constexpr BlitRoutine entry = &blitEntryPoint<Args, Routine>;

constexpr std::array<BlitterEntry, 2> kPresentBlitters = {{
    {pf::r5g6b5, pf::x8r8g8b8, BLIT_KEY_NONE, kNoTest, BLEND_OFF, BLIT_COPY,
     entry<BlitCopyArgs, blitCopyR5G6B5ToX8R8G8B8>},
    {kAnySource, pf::x8r8g8b8, BLIT_KEY_NONE, kNoTest, BLEND_OFF, BLIT_FILL,
     entry<BlitFillArgs, blitFillX8R8G8B8>},
}};

}  // namespace

void blitCopyR5G6B5ToX8R8G8B8(const BlitCopyArgs& a) {
    BLIT_RUN_SELECTED(blitCopyR5G6B5ToX8R8G8B8, BlitCopyArgs, a);
}

// The border is filled once after each creation of the screen: no vector build is worth having.
void blitFillX8R8G8B8(const BlitFillArgs& a) {
    std::uint32_t argb = 0;
    convertColor(a.colorFormat, a.color, pf::a8r8g8b8, &argb);
    // The colour's own alpha is dropped: 0x80123456 is stored as 0xFF123456.
    const std::uint32_t pixel = kOpaqueAlpha | (argb & kRgbMask);
    const int width = a.width;
    const int height = a.height;
    // Counted in bytes, not pixels, because the row pointer is a byte pointer.
    const std::ptrdiff_t pitch = a.pitch;
    std::uint8_t* row = a.pixels;
    for (int y = 0; y < height; ++y, row += pitch) {
        for (int x = 0; x < width; ++x) store32(row + x * sizeof pixel, pixel);
    }
}

bool findPresentBlitter(BlitterKey* key) {
    if (findBlitter(key)) return true;
    const auto found = std::find_if(kPresentBlitters.begin(), kPresentBlitters.end(),
                                    [key](const BlitterEntry& e) { return e.matches(*key); });
    // Written on failure too, so the key then holds null rather than an earlier routine.
    key->routine = found != kPresentBlitters.end() ? found->routine : nullptr;
    return key->routine != nullptr;
}
