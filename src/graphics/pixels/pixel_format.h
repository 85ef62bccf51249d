// Pixel-format codes: every buffer, blitter, clear value and colour of the graphics stack carries
// one. A code packs the format number, flags, channel count and bytes per pixel into 32 bits.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

// Pixels are little-endian words in memory; the blitters move them as native words.
static_assert(std::endian::native == std::endian::little, "pixel words are stored little-endian");

using PixelFormat = std::uint32_t;

// Bits 0-7: bytes per pixel (0: two pixels per byte). Bits 8-11: channels. Bits 12-15: flags.
// Bits 16-23: the format number.
inline constexpr std::uint32_t PF_BYTES_MASK = 0x1f;
inline constexpr std::uint32_t PF_CHANNELS_SHIFT = 8;
inline constexpr std::uint32_t PF_CHANNELS_MASK = 0xf;
inline constexpr std::uint32_t PF_PACKED = 0x1000;   // channels are bit fields of one word
inline constexpr std::uint32_t PF_ALPHA = 0x4000;    // has an alpha channel
inline constexpr std::uint32_t PF_PALETTE = 0x8000;  // pixels index a8r8g8b8 palette entries
inline constexpr std::uint32_t PF_FORMAT_NUMBER = 0x00ff0000;
inline constexpr std::uint32_t PF_FORMAT_NUMBER_SHIFT = 16;

// The named formats, by the identifiers of the format-name table.
namespace pf {
inline constexpr PixelFormat unknown = 0;
inline constexpr PixelFormat r5g6b5 = 0x021302;  // the screen format
inline constexpr PixelFormat b5g6r5 = 0x031302;
inline constexpr PixelFormat a1r5g5b5 = 0x045402;
inline constexpr PixelFormat r5g5b5a1 = 0x055402;
inline constexpr PixelFormat a4r4g4b4 = 0x065402;
inline constexpr PixelFormat r4g4b4a4 = 0x075402;
inline constexpr PixelFormat r8g8b8 = 0x090303;  // bytes B, G, R
// Named only; no codec, blitter or converter takes it. Its layout word follows r8g8b8's.
inline constexpr PixelFormat b8g8r8 = 0x0a0303;
inline constexpr PixelFormat x14r6g6b6 = 0x081304;
inline constexpr PixelFormat x8r8g8b8 = 0x0b0304;
inline constexpr PixelFormat a8r8g8b8 = 0x0c4404;  // also packed colours and palette entries
inline constexpr PixelFormat b8g8r8a8 = 0x0d4404;  // known to have alpha; no codec handles it
inline constexpr PixelFormat r8g8b8a8 = 0x0e4404;  // as b8g8r8a8
inline constexpr PixelFormat a8b8g8r8 = 0x0f4404;
inline constexpr PixelFormat argb_fixed = 0x1e4410;  // four i32 words A, R, G, B, 0..0xFFFF each
inline constexpr PixelFormat rgba_fixed = 0x1f4410;  // four i32 words R, G, B, A
inline constexpr PixelFormat p16x8r8g8b8 = 0x328300;
inline constexpr PixelFormat p16a8r8g8b8 = 0x33c400;
inline constexpr PixelFormat p256x8r8g8b8 = 0x348301;
inline constexpr PixelFormat p256a8r8g8b8 = 0x35c401;
}  // namespace pf

// Codes of one-channel values that are not colours.
inline constexpr PixelFormat DEPTH_VALUE_FORMAT = 0x520104;     // a 32-bit depth clear value
inline constexpr PixelFormat STENCIL_VALUE_FORMAT = 0x570104;   // a 32-bit stencil clear value
inline constexpr PixelFormat STENCIL_BUFFER_FORMAT = 0x550101;  // an 8-bit stencil buffer

// Bytes per pixel as code that steps through memory needs it (0 for the 4-bit formats).
constexpr std::uint32_t bytesPerPixel(PixelFormat format) {
    return format & PF_BYTES_MASK;
}
constexpr std::uint32_t channelCount(PixelFormat format) {
    return (format >> PF_CHANNELS_SHIFT) & PF_CHANNELS_MASK;
}
constexpr std::uint32_t formatNumber(PixelFormat format) {
    return (format & PF_FORMAT_NUMBER) >> PF_FORMAT_NUMBER_SHIFT;
}
constexpr bool hasAlpha(PixelFormat format) {
    return (format & PF_ALPHA) != 0;
}
constexpr bool isPaletteFormat(PixelFormat format) {
    return (format & PF_PALETTE) != 0;
}

struct PixelFormatName {
    const char* name;
    PixelFormat format;
};

// The format-name table, in its own order, starting with "unknown".
std::span<const PixelFormatName> pixelFormatNames();

// The identifier of a named format, or null for a code outside the table.
const char* pixelFormatName(PixelFormat format);
