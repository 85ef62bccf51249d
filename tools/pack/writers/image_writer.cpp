/*
 * Turns attribute pairs into the stored bytes of an image entry and back, and encodes pixels as
 * PNG or BMP data. For a PNG, pngData checks the row bytes and sets up libpng, then writePng feeds
 * it; output and any error message meet in one PngWriteState, which libpng reaches through its I/O
 * and error pointers. BMP data is built by hand, header fields first, then palette and rows.
 * checkImageAttributes is a separate test that the list writer does not run. Failures come back as
 * false or an empty optional, with the reason stored when the caller passed a string.
 */
#include "pack/writers/image_writer.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <utility>

namespace pack {

namespace {

constexpr std::uint32_t kFullAlpha = 0xff;
constexpr std::size_t kMaxPaletteEntries = 256;
constexpr std::uint16_t kFourBits = 4;
constexpr std::uint16_t kEightBits = 8;
constexpr std::uint16_t kTwentyFourBits = 24;
// A 14-byte file header followed by the 40-byte info header, so with no palette the pixels start
// at byte 54.
constexpr std::uint32_t kBmpHeadersSize = 54;
constexpr std::uint32_t kBmpInfoSize = 40;
constexpr std::int32_t kPixelsPerMetre = 2835;  // 72 dots per inch
constexpr std::size_t kRowAlign = 4;

// Returning false lets a bool function fail in one statement; functions returning an optional
// ignore the result and return nullopt themselves. A null error drops the reason.
bool fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

std::uint32_t channelsOf(PngColor color) {
    switch (color) {
        case PngColor::Grey:
        case PngColor::Palette:
            return 1;
        case PngColor::GreyAlpha:
            return 2;
        case PngColor::Rgb:
            return 3;
        case PngColor::Rgba:
            return 4;
    }
    // Reached only by a value outside the enumerators, which a cast can produce.
    return 0;
}

// libpng reports through these; the message is kept for the caller and the write jumps back.
struct PngWriteState {
    Bytes out;
    std::string message;
};

// libpng calls this many times in the course of one image, so each call appends to what is there.
void writeBytes(png_structp png, png_bytep data, std::size_t length) {
    Bytes& out = static_cast<PngWriteState*>(png_get_io_ptr(png))->out;
    out.insert(out.end(), data, data + length);
}

// The output is in memory, so there is nothing to flush. The function still has to exist: given a
// null flush callback, libpng falls back to its stdio flush, which would take the state pointer
// for a FILE.
void flushBytes(png_structp) {}

// libpng requires that an error handler does not return. The message is copied into the state
// before the jump, which lands at the setjmp in writePng with the value 1.
[[noreturn]] void writeFailed(png_structp png, png_const_charp message) {
    static_cast<PngWriteState*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

// Warnings are dropped and the write goes on; a null handler would select libpng's own, which
// prints them.
void writeWarned(png_structp, png_const_charp) {}

// Everything lives in the state and the source, so the jump back leaves nothing to unwind.
bool writePng(png_structp png, png_infop info, const PngSource& source, png_bytepp rows) {
    // Must come before the other libpng calls here, since an error in one of them jumps back to
    // this line, and this frame must still be active then.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, source.width, source.height, source.bitDepth, static_cast<int>(source.color),
                 source.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The order matters: IHDR is set first, the palette before its transparency, and both before
    // png_write_info, which writes them ahead of the pixel data. A palette image ignores
    // transparentColor.
    if (source.color == PngColor::Palette) {
        std::array<png_color, kMaxPaletteEntries> entries{};
        std::array<png_byte, kMaxPaletteEntries> alphas{};
        const std::size_t count = std::min(source.palette.size(), kMaxPaletteEntries);
        int transparent = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t entry = source.palette[i];
            entries[i] = {static_cast<png_byte>(entry >> 16), static_cast<png_byte>(entry >> 8),
                          static_cast<png_byte>(entry)};
            alphas[i] = static_cast<png_byte>(entry >> 24);
            // Ends as one past the last entry that is not fully opaque. PNG treats palette entries
            // beyond the tRNS data as opaque, so alphas ff, 00, ff need only two stored, and a
            // fully opaque palette gets no tRNS chunk.
            if (alphas[i] != kFullAlpha) transparent = static_cast<int>(i) + 1;
        }
        png_set_PLTE(png, info, entries.data(), static_cast<int>(count));
        if (transparent > 0) png_set_tRNS(png, info, alphas.data(), transparent, nullptr);
    } else if (source.transparentColor) {
        const std::vector<std::uint16_t>& c = *source.transparentColor;
        png_color_16 color{};
        // libpng reads gray for grey images and red, green and blue for RGB ones, so the first
        // value fills both gray and red. Values that are not given stay 0.
        if (!c.empty()) color.red = color.gray = c[0];
        if (c.size() > 1) color.green = c[1];
        if (c.size() > 2) color.blue = c[2];
        png_set_tRNS(png, info, nullptr, 0, &color);
    }
    png_write_info(png, info);
    // The rows are those of the full image even when interlaced; png_write_image makes the Adam7
    // passes itself.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

// Keeps the given order and checks nothing. Key 14 with value 5 becomes the bytes 0e 00 00 00 05
// 00 00 00.
Bytes imageAttributeList(std::span<const ImageAttribute> attributes) {
    Bytes out;
    for (const ImageAttribute& attribute : attributes) {
        putU32(out, attribute.key);
        putU32(out, attribute.value);
    }
    return out;
}

std::vector<ImageAttribute> storedImageAttributes(const Bytes& list) {
    constexpr std::size_t kPairBytes = 8;
    const auto u32At = [&list](std::size_t at) {
        return std::uint32_t{list[at]} | std::uint32_t{list[at + 1]} << 8 |
               std::uint32_t{list[at + 2]} << 16 | std::uint32_t{list[at + 3]} << 24;
    };
    std::vector<ImageAttribute> pairs;
    // Only whole pairs are read: a list of 20 bytes gives two pairs and its last 4 bytes are
    // skipped.
    for (std::size_t at = 0; at + kPairBytes <= list.size(); at += kPairBytes)
        pairs.push_back({u32At(at), u32At(at + 4)});
    return pairs;
}

bool checkImageAttributes(std::span<const ImageAttribute> attributes, std::uint32_t width,
                          std::uint32_t height, std::string* error) {
    if (attributes.size() > IMAGE_MAX_ATTRIBUTES) {
        return fail(error, "an image takes at most " + std::to_string(IMAGE_MAX_ATTRIBUTES) + " attributes");
    }
    std::uint32_t dataKeys = 0;
    bool transposed = false;
    // Two passes are needed because the expected size depends on the orientation, which may come
    // after the width and height in the list.
    for (const ImageAttribute& a : attributes) {
        switch (a.key) {
            case 0:
                return fail(error, "key 0 would end the list");
            case IMAGE_KEY_PRIMARY:
            case IMAGE_KEY_PALETTE:
            case IMAGE_KEY_SHARE:
            case IMAGE_KEY_SHARE_TYPE:
            case IMAGE_KEY_DATA_TYPE:
            case IMAGE_KEY_KEEP_ALPHA:
                return fail(error,
                            "key " + std::to_string(a.key) + " makes an image that does not load or draw");
            case IMAGE_KEY_DATA:
                ++dataKeys;
                break;
            case IMAGE_KEY_ORIENTATION:
                if (a.value > IMAGE_MAX_ORIENTATION) return fail(error, "the orientation is 0 to 6");
                // Orientations 3 to 6 give 4 to 7 and have the bit; 0 to 2 give 1 to 3 and do not.
                // With orientation 3, a 20 x 10 image must be listed as 10 wide and 20 high.
                transposed = ((a.value + 1) & IMAGE_ORIENTATION_TRANSPOSES) != 0;
                break;
            // Width and height wait for the second pass. Other keys, those outside the enum
            // included, are accepted with any value.
            default:
                break;
        }
    }
    // Refuses a list without a data key, an empty list included, as well as one that repeats it.
    if (dataKeys != 1) return fail(error, "an image names its PNG or BMP entry once (key 14)");
    const std::uint32_t wantedWidth = transposed ? height : width;
    const std::uint32_t wantedHeight = transposed ? width : height;
    for (const ImageAttribute& a : attributes) {
        if ((a.key == IMAGE_KEY_WIDTH && a.value != wantedWidth) ||
            (a.key == IMAGE_KEY_HEIGHT && a.value != wantedHeight)) {
            return fail(error, "the size must be the image's: " + std::to_string(wantedWidth) + " x " +
                                   std::to_string(wantedHeight));
        }
    }
    return true;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const Bytes& png) {
    // The signature, then the IHDR chunk's length and tag, then width and height, big-endian.
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kWidthAt = 16;
    constexpr std::size_t kHeaderEnd = 24;
    // The length test comes first, so that neither the signature check nor the reads up to byte 23
    // go past the end.
    if (png.size() < kHeaderEnd || png_sig_cmp(png.data(), 0, kSignature) != 0) return std::nullopt;
    const auto u32At = [&png](std::size_t at) {
        return std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
               std::uint32_t{png[at + 2]} << 8 | png[at + 3];
    };
    return std::make_pair(u32At(kWidthAt), u32At(kWidthAt + 4));
}

std::size_t pngRowBytes(const PngSource& source) {
    const std::size_t bits =
        std::size_t{source.width} * channelsOf(source.color) * static_cast<std::size_t>(source.bitDepth);
    // Rounds up to whole bytes: 5 palette pixels at 4 bits are 20 bits, hence 3 bytes.
    return (bits + kEightBits - 1) / kEightBits;
}

std::optional<Bytes> pngData(const PngSource& source, std::string* error) {
    const std::size_t rowBytes = pngRowBytes(source);
    if (source.width == 0 || source.height == 0 || source.rows.size() != rowBytes * source.height) {
        fail(error, "a PNG needs a size and all of its rows");
        return std::nullopt;
    }
    // libpng holds a pointer to this state from here on, so it must outlive the write struct.
    PngWriteState state;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, writeFailed, writeWarned);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        // Also covers a failed png_create_write_struct, as libpng accepts a null struct here.
        png_destroy_write_struct(&png, nullptr);
        fail(error, "libpng is out of memory");
        return std::nullopt;
    }
    png_set_write_fn(png, &state, writeBytes, flushBytes);
    // One pointer per row into source.rows, without copying pixels. The table belongs to this
    // frame, so a jump back into writePng does not skip its destructor. The const_cast is there
    // because libpng's row type is not const.
    std::vector<png_bytep> rows(source.height);
    for (std::uint32_t y = 0; y < source.height; ++y) {
        rows[y] = const_cast<png_bytep>(source.rows.data() + y * rowBytes);
    }
    const bool written = writePng(png, info, source, rows.data());
    // Done for success and failure alike, before the result is looked at; the output and message
    // are in state and survive it.
    png_destroy_write_struct(&png, &info);
    if (!written) {
        fail(error, "libpng refused the image: " + state.message);
        return std::nullopt;
    }
    return std::move(state.out);
}

std::optional<Bytes> bmpData(const BmpSource& source, std::string* error) {
    const std::uint16_t bits = source.bitsPerPixel;
    if (bits != kFourBits && bits != kEightBits && bits != kTwentyFourBits) {
        fail(error, "a BMP is 4, 8 or 24 bits a pixel");
        return std::nullopt;
    }
    if (source.width <= 0 || source.height <= 0) {
        fail(error, "a BMP needs a size");
        return std::nullopt;
    }
    const auto width = static_cast<std::size_t>(source.width);
    const auto height = static_cast<std::size_t>(source.height);
    // At 4 bits the source still holds one byte per pixel; packing two into a byte happens while
    // writing.
    const std::size_t sourceRow = bits == kTwentyFourBits ? width * 3 : width;
    if (source.pixels.size() != sourceRow * height) {
        fail(error, "a BMP needs all of its pixels");
        return std::nullopt;
    }
    const std::size_t rowBytes = (width * bits + kEightBits - 1) / kEightBits;
    // BMP rows fill a multiple of 4 bytes. A width of 5 takes 3 bytes at 4 bits, padded to 4, and
    // 15 bytes at 24 bits, padded to 16.
    const std::size_t padded = (rowBytes + kRowAlign - 1) / kRowAlign * kRowAlign;
    const std::size_t paletteBytes = bits == kTwentyFourBits ? 0 : source.palette.size() * 4;
    // A palette entry takes 4 bytes, so 16 colours put the pixels at 54 + 64 = 118.
    const auto dataOffset = static_cast<std::uint32_t>(kBmpHeadersSize + paletteBytes);
    const auto imageSize = static_cast<std::uint32_t>(padded * height);

    Bytes out;
    // The file header is the magic, file size, a reserved field and the pixel offset. The info
    // header starts with its own size; a positive height in it marks the rows as bottom-up, and
    // the 0 after the depth means uncompressed.
    putText(out, "BM");
    putU32(out, dataOffset + imageSize);
    putU32(out, 0);
    putU32(out, dataOffset);
    putU32(out, kBmpInfoSize);
    putU32(out, static_cast<std::uint32_t>(source.width));
    putU32(out, static_cast<std::uint32_t>(source.height));
    putU16(out, 1);
    putU16(out, bits);
    putU32(out, 0);
    putU32(out, imageSize);
    putU32(out, static_cast<std::uint32_t>(kPixelsPerMetre));
    putU32(out, static_cast<std::uint32_t>(kPixelsPerMetre));
    putU32(out, bits == kTwentyFourBits ? 0 : static_cast<std::uint32_t>(source.palette.size()));
    putU32(out, 0);
    if (bits != kTwentyFourBits) {
        // The top byte of a BMP palette entry is reserved, so any alpha is cleared. Little-endian
        // order then gives blue, green, red, 0.
        for (std::uint32_t entry : source.palette) putU32(out, entry & 0x00ffffff);
    }
    // The bottom row is stored first.
    for (std::size_t y = height; y-- > 0;) {
        const std::uint8_t* row = source.pixels.data() + y * sourceRow;
        const std::size_t start = out.size();
        if (bits == kFourBits) {
            for (std::size_t x = 0; x < width; x += 2) {
                const std::uint8_t high = row[x] & 0xf;
                // The left pixel takes the high half of the byte. An odd width leaves the last low
                // half 0.
                const std::uint8_t low = x + 1 < width ? row[x + 1] & 0xf : 0;
                putU8(out, static_cast<std::uint8_t>(high << 4 | low));
            }
        } else {
            out.insert(out.end(), row, row + sourceRow);
        }
        // Zero-fills from the end of the row's own bytes to the padded length counted from start.
        out.resize(start + padded, 0);
    }
    return out;
}

}  // namespace pack
