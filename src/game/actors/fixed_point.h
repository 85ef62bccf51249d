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

// Area files give speeds and distances in 24/100 pixel per update.
inline constexpr std::int64_t SPEED_UNIT_NUMERATOR = 24;
inline constexpr std::int64_t SPEED_UNIT_DENOMINATOR = 100;

// v x 24 / 100 pixels in 16.16, the fraction kept.
constexpr std::int32_t scaledSpeed(std::int16_t v) {
    return static_cast<std::int32_t>(std::int64_t{v} * ONE_PIXEL * SPEED_UNIT_NUMERATOR /
                                     SPEED_UNIT_DENOMINATOR);
}

// v x 24 / 100 whole pixels in 16.16.
constexpr std::int32_t wholeSpeed(std::int16_t v) {
    return fromPixels(
        static_cast<std::int32_t>(std::int64_t{v} * SPEED_UNIT_NUMERATOR / SPEED_UNIT_DENOMINATOR));
}

}  // namespace fixed_point
