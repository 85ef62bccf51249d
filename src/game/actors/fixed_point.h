// Positions, steps and speeds of the sprites are 16.16 fixed point: whole map pixels in the upper
// half, the fraction in the lower.
#pragma once

#include <cstdint>

namespace fixed_point {

inline constexpr int SHIFT = 16;
inline constexpr std::int32_t ONE_PIXEL = std::int32_t{1} << SHIFT;

// The whole pixel a value lies in; the shift is arithmetic, so -0.5 lies in pixel -1.
constexpr std::int32_t wholePixels(std::int32_t fixed) {
    return fixed >> SHIFT;
}

// Whole pixels in 16.16, shifted unsigned so that a value past the range wraps as positions do.
constexpr std::int32_t fromPixels(std::int32_t whole) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole) << SHIFT);
}

}  // namespace fixed_point
