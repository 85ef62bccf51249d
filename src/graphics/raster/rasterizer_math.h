// Small arithmetic the rasteriser's files share: 32-bit sums and products that wrap (coordinates
// and row addresses are 32-bit values that may overflow on garbage input), and the constants of
// its 16.16 rounding rules.
#pragma once

#include <cstdint>

namespace raster {

inline constexpr int FIXED_SHIFT = 16;
// Added before a shift to round a 16.16 value to the pixel whose centre it reaches.
inline constexpr std::int32_t FIXED_HALF = 0x8000;
inline constexpr std::int32_t FIXED_HALF_BELOW = 0x7fff;

constexpr std::int32_t add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t neg(std::int32_t a) {
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
}
// Whole pixels to 16.16 and back (the shift is arithmetic).
constexpr std::int32_t toFixed(std::int32_t whole) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole) << FIXED_SHIFT);
}
constexpr std::int32_t wholePart(std::int32_t fixed) {
    return fixed >> FIXED_SHIFT;
}
// The first pixel of a span from x (its centre is not left of x), and the pixel after its last.
constexpr std::int32_t firstPixel(std::int32_t x) {
    return wholePart(add(x, FIXED_HALF_BELOW));
}
constexpr std::int32_t endPixel(std::int32_t x) {
    return wholePart(add(x, FIXED_HALF));
}
// Row or column addresses: a 32-bit address moved by a signed number of bytes.
constexpr std::uint32_t offsetAddress(std::uint32_t address, std::int32_t bytes) {
    return address + static_cast<std::uint32_t>(bytes);
}

}  // namespace raster
