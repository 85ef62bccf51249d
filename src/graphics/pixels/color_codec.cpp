/*
 * Converts single pixels between storage formats. Decoding goes through 8-bit channels and widens
 * them to 16 bits, while encoding goes through a packed 0xAARRGGBB word that each encoder then
 * trims or completes. convertColor chooses the codec by destination, after handling plain depth
 * values on their own. Nothing is kept between calls, and an unsupported format shows as false, as
 * 0 or as an untouched output.
 */
#include "graphics/pixels/color_codec.h"

#include <cstring>

#include "graphics/pixels/channels.h"

using namespace channels;

namespace {

// Channels widened to 8 bits; decodePixel widens them once more to 16.
struct Rgba8 {
    // The brace initialisers below depend on this order, alpha first.
    std::uint32_t a, r, g, b;
};

ArgbFixed readFixed(PixelFormat format, const void* pixel) {
    std::int32_t w[4];
    // Copying allows a pixel at any alignment; 16 bytes are read. Any format other than rgba_fixed
    // is taken as alpha first, so callers must check the format beforehand.
    std::memcpy(w, pixel, sizeof w);
    if (format == pf::rgba_fixed) return {w[3], w[0], w[1], w[2]};
    return {w[0], w[1], w[2], w[3]};
}

// A fixed word as an 8-bit channel: below 0 is 0, above 0xFFFF is 0xFF.
constexpr std::uint32_t clampFixedTo8(std::int32_t v) {
    if (v < 0) return 0;
    if (v > ARGB_FIXED_MAX) return 0xff;
    // Dropping the low byte exactly undoes widen8To16: 0xAB is widened to 0xABAB and comes back as
    // 0xAB.
    return static_cast<std::uint32_t>(v) >> 8;
}

Rgba8 fixedTo8(PixelFormat format, const void* pixel) {
    const ArgbFixed f = readFixed(format, pixel);
    return {clampFixedTo8(f.a), clampFixedTo8(f.r), clampFixedTo8(f.g), clampFixedTo8(f.b)};
}

const std::uint8_t* bytes(const void* pixel) {
    return static_cast<const std::uint8_t*>(pixel);
}

// Blue is stored first and red last, so the bytes 10 20 30 (hex) give 0x302010. Just three bytes
// are read, and the top byte stays 0 for the caller to fill.
std::uint32_t fromR8G8B8(const void* pixel) {
    const std::uint8_t* p = bytes(pixel);
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// 0xAABBGGRR with red and blue exchanged, alpha kept.
constexpr std::uint32_t swapRedBlue(std::uint32_t w) {
    // For example, 0x80112233 becomes 0x80332211.
    return (w & 0xff00ff00) | ((w & 0xff) << 16) | ((w >> 16) & 0xff);
}

// Nothing is masked here: a channel above 0xFF would spill into its neighbour.
constexpr std::uint32_t packArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// x14r6g6b6 and r5g6b5 as 0xFFRRGGBB with their widening rules.
std::uint32_t argbFrom565(std::uint32_t p) {
    return packArgb(0xff, widen5(red565(p)), widen6(green565(p)), widen5(blue565(p)));
}

constexpr std::uint32_t kShift666Red = 12;
constexpr std::uint32_t kShift666Green = 6;
std::uint32_t argbFrom666(std::uint32_t p) {
    return packArgb(0xff, widen6Low((p >> kShift666Red) & kMask6), widen6Low((p >> kShift666Green) & kMask6),
                    widen6Low(p & kMask6));
}

// The 8-bit channels of a pixel in any decodable format; false for the others.
bool decodeTo8(PixelFormat format, const void* pixel, Rgba8* out) {
    // The word is loaded early only for two-byte formats, so a smaller pixel is never read past
    // its end. The wider formats load their own data in their cases.
    const std::uint32_t p16 = (bytesPerPixel(format) == 2) ? load16(pixel) : 0;
    switch (format) {
        case pf::r5g6b5:
            *out = {0xff, widen5(p16 >> 11), widen6((p16 >> 5) & kMask6), widen5(p16 & kMask5)};
            return true;
        // Red sits in the low five bits here. A red of 16 widens to 0x80 by this rule, where the
        // r5g6b5 rule would give 0x84.
        case pf::b5g6r5:
            *out = {0xff, widen5Low(p16 & kMask5), widen6Low((p16 >> 5) & kMask6), widen5Low(p16 >> 11)};
            return true;
        case pf::a1r5g5b5:
            // The one alpha bit is 0 or 0xFF, so 0 or 0xFFFF once widened.
            *out = {(p16 >> 15) ? 0xffu : 0u, widen5((p16 >> 10) & kMask5), widen5((p16 >> 5) & kMask5),
                    widen5(p16 & kMask5)};
            return true;
        // Alpha is the lowest bit, which moves each colour field up by one compared with a1r5g5b5.
        case pf::r5g5b5a1:
            *out = {(p16 & 1) ? 0xffu : 0u, widen5Low(p16 >> 11), widen5Low((p16 >> 6) & kMask5),
                    widen5Low((p16 >> 1) & kMask5)};
            return true;
        // Multiplying by 0x11 repeats the four bits, so 0xA becomes 0xAA and 0xF reaches the full
        // 0xFF.
        case pf::a4r4g4b4:
            *out = {widen4(p16 >> 12), widen4((p16 >> 8) & 0xf), widen4((p16 >> 4) & 0xf), widen4(p16 & 0xf)};
            return true;
        case pf::r4g4b4a4:
            *out = {widen4(p16 & 0xf), widen4(p16 >> 12), widen4((p16 >> 8) & 0xf), widen4((p16 >> 4) & 0xf)};
            return true;
        case pf::x14r6g6b6: {
            const std::uint32_t w = argbFrom666(load32(pixel));
            *out = {0xff, redOf(w), greenOf(w), blueOf(w)};
            return true;
        }
        case pf::r8g8b8: {
            const std::uint32_t w = fromR8G8B8(pixel);
            *out = {0xff, redOf(w), greenOf(w), blueOf(w)};
            return true;
        }
        // The unused top byte is ignored and the pixel counts as opaque.
        case pf::x8r8g8b8: {
            const std::uint32_t w = load32(pixel);
            *out = {0xff, redOf(w), greenOf(w), blueOf(w)};
            return true;
        }
        case pf::a8r8g8b8: {
            const std::uint32_t w = load32(pixel);
            *out = {alphaOf(w), redOf(w), greenOf(w), blueOf(w)};
            return true;
        }
        case pf::a8b8g8r8: {
            const std::uint32_t w = swapRedBlue(load32(pixel));
            *out = {alphaOf(w), redOf(w), greenOf(w), blueOf(w)};
            return true;
        }
        // The output is left unset here, so the caller must not read it after false.
        default:
            return false;
    }
}

// The source as 0xAARRGGBB for the two 32-bit encoders; the alpha byte is what the a8r8g8b8
// encoder returns, and the x8r8g8b8 encoder replaces it except for x8r8g8b8 sources.
bool encodeToArgb(PixelFormat format, const void* pixel, std::uint32_t* out) {
    switch (format) {
        case pf::r5g6b5:
            *out = argbFrom565(load16(pixel));
            return true;
        case pf::x14r6g6b6:
            *out = argbFrom666(load32(pixel));
            return true;
        case pf::r8g8b8:
            *out = kOpaqueAlpha | fromR8G8B8(pixel);
            return true;
        case pf::x8r8g8b8:
        case pf::a8r8g8b8:
            *out = load32(pixel);
            return true;
        case pf::a8b8g8r8:
            *out = swapRedBlue(load32(pixel));
            return true;
        case pf::argb_fixed:
        case pf::rgba_fixed: {
            const Rgba8 c = fixedTo8(format, pixel);
            *out = packArgb(c.a, c.r, c.g, c.b);
            return true;
        }
        // The 16-bit layouts other than r5g6b5 end here although decodeTo8 reads them, so the
        // encoders return 0 for them.
        default:
            return false;
    }
}

}  // namespace

void decodePixel(ArgbFixed* out, PixelFormat format, const void* pixel) {
    // Fixed words are copied as they are, including values outside 0..0xFFFF; clamping happens
    // only on the way into an encoder.
    if (format == pf::argb_fixed || format == pf::rgba_fixed) {
        *out = readFixed(format, pixel);
        return;
    }
    Rgba8 c;
    if (!decodeTo8(format, pixel, &c)) return;
    // A 5-bit channel of 16 has become 0x84 by now and ends as 0x8484.
    out->a = static_cast<std::int32_t>(widen8To16(c.a));
    out->r = static_cast<std::int32_t>(widen8To16(c.r));
    out->g = static_cast<std::int32_t>(widen8To16(c.g));
    out->b = static_cast<std::int32_t>(widen8To16(c.b));
}

std::uint16_t encodeR5G6B5(PixelFormat format, const void* pixel) {
    switch (format) {
        case pf::r5g6b5:
            return load16(pixel);
        // Going through 8 bits would give the same result with more steps: a red of 0x21 widens to
        // 0x85, whose top five bits are 0x10, and 0x21 >> 1 is 0x10 as well.
        case pf::x14r6g6b6: {
            // The top 5, 6 and 5 bits of the 6-bit fields.
            const std::uint32_t p = load32(pixel);
            return static_cast<std::uint16_t>((((p >> kShift666Red) & kMask6) >> 1) << kRedShift565 |
                                              ((p >> kShift666Green) & kMask6) << kGreenShift565 |
                                              (p & kMask6) >> 1);
        }
        default: {
            std::uint32_t argb;
            // 0 is also the code for black, so the caller cannot tell an unsupported source from a
            // black pixel.
            if (!encodeToArgb(format, pixel, &argb)) return 0;
            return argbTo565(argb);
        }
    }
}

std::uint32_t encodeX8R8G8B8(PixelFormat format, const void* pixel) {
    std::uint32_t argb;
    if (!encodeToArgb(format, pixel, &argb)) return 0;
    // An x8r8g8b8 source keeps its unused byte as stored.
    if (format == pf::x8r8g8b8) return argb;
    return kOpaqueAlpha | (argb & kRgbMask);
}

std::uint32_t encodeA8R8G8B8(PixelFormat format, const void* pixel) {
    std::uint32_t argb;
    if (!encodeToArgb(format, pixel, &argb)) return 0;
    // encodeToArgb passes the unused byte through, and without this step it would be taken for
    // alpha: 0x00123456 has to become 0xFF123456.
    if (format == pf::x8r8g8b8) return kOpaqueAlpha | (argb & kRgbMask);
    return argb;
}

bool convertColor(PixelFormat srcFormat, const void* src, PixelFormat dstFormat, void* out) {
    // This must come before the switch on the destination, because the encoders would treat the
    // value as an unknown colour format and give 0.
    if (srcFormat == DEPTH_VALUE_FORMAT) {
        const std::uint32_t value = load32(src);
        switch (dstFormat) {
            case pf::r5g6b5:
                // Keeps the upper half, so 0x12345678 is stored as 0x1234.
                store16(out, static_cast<std::uint16_t>(value >> 16));
                return true;
            case pf::x8r8g8b8:
            case pf::a8r8g8b8:
                store32(out, value);
                return true;
            case pf::argb_fixed: {
                const auto word = static_cast<std::int32_t>(value);
                // The same word goes into all four fields, with no widening or clamping.
                const ArgbFixed all{word, word, word, word};
                std::memcpy(out, &all, sizeof all);
                return true;
            }
            default:
                return false;
        }
    }
    // The result speaks only for the destination. With a source that has no codec it is still
    // true, and out then receives 0 or, for argb_fixed, stays unchanged.
    switch (dstFormat) {
        case pf::r5g6b5:
            store16(out, encodeR5G6B5(srcFormat, src));
            return true;
        case pf::x8r8g8b8:
            store32(out, encodeX8R8G8B8(srcFormat, src));
            return true;
        case pf::a8r8g8b8:
            store32(out, encodeA8R8G8B8(srcFormat, src));
            return true;
        case pf::argb_fixed:
            // Here out is used directly as an ArgbFixed and must be aligned for one; the other
            // branches copy bytes and accept any address.
            decodePixel(static_cast<ArgbFixed*>(out), srcFormat, src);
            return true;
        default:
            return false;
    }
}
