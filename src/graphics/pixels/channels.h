// Channel arithmetic shared by the codecs, the blitters and the row converters: loading pixel
// words, widening narrow channels to 8 bits and packing 8-bit channels into r5g6b5.
#pragma once

#include <cstdint>
#include <cstring>

namespace channels {

inline std::uint16_t load16(const void* p) {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline std::uint32_t load32(const void* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store16(void* p, std::uint16_t v) {
    std::memcpy(p, &v, sizeof v);
}
inline void store32(void* p, std::uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

// r5g6b5 rules: the top bits repeat into the low ones, so 0 stays 0, the top value becomes 0xFF
// and cutting the low bits off again gives back the channel. (Green takes only its top two
// bits: with three, bit 5 would set bit 2 and a decoded pixel would encode one step greener.)
constexpr std::uint32_t widen5(std::uint32_t v) {
    return (v << 3) | (v >> 2);
}
constexpr std::uint32_t widen6(std::uint32_t v) {
    return (v << 2) | (v >> 4);
}

// The rules of the swapped and the 6-6-6 layouts repeat the low bits instead.
constexpr std::uint32_t widen5Low(std::uint32_t v) {
    return (v << 3) | (v & 7);
}
constexpr std::uint32_t widen6Low(std::uint32_t v) {
    return (v << 2) | (v & 3);
}

constexpr std::uint32_t widen4(std::uint32_t v) {
    return v * 0x11;
}
// 8 bits to the 16 of an argb_fixed word: 0xAB becomes 0xABAB.
constexpr std::uint32_t widen8To16(std::uint32_t v) {
    return v * 0x101;
}

inline constexpr std::uint32_t kRedShift565 = 11;
inline constexpr std::uint32_t kGreenShift565 = 5;
inline constexpr std::uint32_t kMask5 = 0x1f;
inline constexpr std::uint32_t kMask6 = 0x3f;

constexpr std::uint32_t red565(std::uint32_t p) {
    return (p >> kRedShift565) & kMask5;
}
constexpr std::uint32_t green565(std::uint32_t p) {
    return (p >> kGreenShift565) & kMask6;
}
constexpr std::uint32_t blue565(std::uint32_t p) {
    return p & kMask5;
}

// 8-bit channels cut to their top bits.
constexpr std::uint16_t pack565(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<std::uint16_t>(((r >> 3) << kRedShift565) | ((g >> 2) << kGreenShift565) | (b >> 3));
}

// The 0xAARRGGBB word of packed colours and palette entries.
constexpr std::uint32_t alphaOf(std::uint32_t argb) {
    return argb >> 24;
}
constexpr std::uint32_t redOf(std::uint32_t argb) {
    return (argb >> 16) & 0xff;
}
constexpr std::uint32_t greenOf(std::uint32_t argb) {
    return (argb >> 8) & 0xff;
}
constexpr std::uint32_t blueOf(std::uint32_t argb) {
    return argb & 0xff;
}
constexpr std::uint16_t argbTo565(std::uint32_t argb) {
    return static_cast<std::uint16_t>(((argb >> 8) & 0xf800) | ((argb >> 5) & 0x07e0) |
                                      ((argb >> 3) & 0x001f));
}

inline constexpr std::uint32_t kRgbMask = 0x00ffffff;
inline constexpr std::uint32_t kOpaqueAlpha = 0xff000000;

}  // namespace channels
