// Fixed-point multiplies of the render context and the rasteriser, and the call through which
// the rasteriser runs a native span routine. Every product is formed in 64 bits first.
#pragma once

#include <cstdint>

// Bits 16-47 of a x b: the 16.16 multiply.
constexpr std::int32_t fixedMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((std::int64_t{a} * b) >> 16);
}

// Bits 24-55 of a x b.
constexpr std::int32_t fixedMul24(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((std::int64_t{a} * b) >> 24);
}

// Bits 30-61 of a x b, for 2.30 factors.
constexpr std::int32_t fixedMul30(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((std::int64_t{a} * b) >> 30);
}

// a x b with n fraction bits (callers pass n up to 30).
constexpr std::int32_t fixedMulShift(std::int32_t a, std::int32_t b, int n) {
    return static_cast<std::int32_t>((std::int64_t{a} * b) >> n);
}

// A span routine gets the rasteriser's state and two 32-bit values (edge positions or records).
using SpanRoutine = std::uint32_t (*)(void* context, std::uint32_t a, std::uint32_t b);

inline std::uint32_t callSpanRoutine(SpanRoutine fn, void* context, std::uint32_t a, std::uint32_t b) {
    return fn(context, a, b);
}
