// The blend that the copy, line and fill blitters share: an 8-bit source colour over an r5g6b5
// pixel by an 8-bit alpha, in 16-bit arithmetic so that vector loops keep 16-bit lanes.
#pragma once

#include <cstdint>

#include "graphics/blit/vector_clones.h"
#include "graphics/pixels/channels.h"

namespace blend565 {

// Per 8-bit channel (src x A + dst x (255 - A)) >> 8. The sum is at most 255 x 255, so it fits 16
// bits and never needs clamping; 16-bit lanes let the vectoriser use 16-bit multiplies, twice as
// many per instruction as 32-bit ones.
BLIT_INLINE std::uint16_t channel(std::uint16_t s, std::uint16_t d, std::uint16_t alpha) {
    const auto inverse = static_cast<std::uint16_t>(0xff - alpha);
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(s * alpha + d * inverse) >> 8);
}

// The destination widened from 5-6-5, the result cut back by dropping low bits.
BLIT_INLINE std::uint16_t over(std::uint16_t d, std::uint16_t r, std::uint16_t g, std::uint16_t b,
                               std::uint16_t alpha) {
    using namespace channels;
    const auto dr = static_cast<std::uint16_t>(d >> kRedShift565);
    const auto dg = static_cast<std::uint16_t>((d >> kGreenShift565) & kMask6);
    const auto db = static_cast<std::uint16_t>(d & kMask5);
    const std::uint16_t outR = channel(r, static_cast<std::uint16_t>(widen5(dr)), alpha);
    const std::uint16_t outG = channel(g, static_cast<std::uint16_t>(widen6(dg)), alpha);
    const std::uint16_t outB = channel(b, static_cast<std::uint16_t>(widen5(db)), alpha);
    return static_cast<std::uint16_t>((outR >> 3) << kRedShift565 | (outG >> 2) << kGreenShift565 |
                                      outB >> 3);
}

}  // namespace blend565
