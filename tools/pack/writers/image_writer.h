// Writes the entries of an image: its attribute list, and its PNG (through libpng's own writer) or
// BMP data. An image is two entries, the list naming the data's id under key 14; their resource
// types are the program's own (graphics/pixels/surface.h, graphics/codecs/image_decoder.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pack/writers/bytes.h"

namespace pack {

// Stored keys of an attribute list (the surface attribute keys).
enum ImageKey : std::uint32_t {
    IMAGE_KEY_WIDTH = 1,
    IMAGE_KEY_HEIGHT = 2,
    IMAGE_KEY_PRIMARY = 3,
    IMAGE_KEY_OPTION = 4,
    IMAGE_KEY_MIPMAPPED = 5,
    IMAGE_KEY_COLOR_FORMAT = 6,
    IMAGE_KEY_DEPTH_FORMAT = 7,
    IMAGE_KEY_STENCIL_FORMAT = 8,
    IMAGE_KEY_COLOR_KEY = 9,
    IMAGE_KEY_KEEP_PALETTE = 10,
    IMAGE_KEY_PALETTE = 11,
    IMAGE_KEY_SHARE = 12,
    IMAGE_KEY_SHARE_TYPE = 13,
    IMAGE_KEY_DATA = 14,
    IMAGE_KEY_DATA_TYPE = 15,
    IMAGE_KEY_KEEP_ALPHA = 16,
    IMAGE_KEY_ORIENTATION = 17,
};

inline constexpr std::uint32_t IMAGE_MAX_ATTRIBUTES = 12;
inline constexpr std::uint32_t IMAGE_MAX_ORIENTATION = 6;
// Orientation v turns the axes when v + 1 has this bit.
inline constexpr std::uint32_t IMAGE_ORIENTATION_TRANSPOSES = 0x4;

struct ImageAttribute {
    std::uint32_t key = 0;
    std::uint32_t value = 0;
};

// The stored list: u32 (key, value) pairs, little-endian, up to the entry's end (no closing key).
Bytes imageAttributeList(std::span<const ImageAttribute> attributes);

// A list the packer may store for an image of the given size: key 14 given once, at most 12
// pairs, no key 0, no key the program sets itself or cannot serve (3, 11, 12, 13, 15, 16), an
// orientation of 0-6, and a size (keys 1 and 2) equal to the image's, swapped when the
// orientation transposes. False, with the reason in error, otherwise.
bool checkImageAttributes(std::span<const ImageAttribute> attributes, std::uint32_t width,
                          std::uint32_t height, std::string* error = nullptr);

// The pairs of a stored list, for checks of what was packed; trailing bytes are ignored.
std::vector<ImageAttribute> storedImageAttributes(const Bytes& list);

// PNG colour types.
enum class PngColor : int { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct PngSource {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PngColor color = PngColor::Rgb;
    int bitDepth = 8;
    bool interlaced = false;
    // Palette images: 0xAARRGGBB entries; alpha below 0xFF goes into the transparency chunk.
    std::vector<std::uint32_t> palette;
    // RGB and grey images: the transparent colour (red, green, blue, or grey in the first).
    std::optional<std::vector<std::uint16_t>> transparentColor;
    // height rows of samples as PNG packs them (big-endian samples, sub-byte pixels high bits
    // first), each the row's byte count.
    Bytes rows;
};

// Width and height from a PNG's header; nothing for bytes that are no PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const Bytes& png);

// Bytes of a row of the source.
std::size_t pngRowBytes(const PngSource& source);
// Nothing (and the reason in error) when libpng refuses the image or the rows are not all there.
std::optional<Bytes> pngData(const PngSource& source, std::string* error = nullptr);

struct BmpSource {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 24;  // 4, 8 or 24
    // 4 and 8 bits: 0x00RRGGBB entries.
    std::vector<std::uint32_t> palette;
    // Top row first: one index a pixel, or blue, green, red bytes.
    Bytes pixels;
};

// The uncompressed, bottom-up BMP the program reads: a 40-byte info header, the palette, rows
// padded to 4 bytes. Nothing (and the reason in error) for another depth or missing pixels.
std::optional<Bytes> bmpData(const BmpSource& source, std::string* error = nullptr);

}  // namespace pack
