// BMP decoding straight into a surface's colour buffer: uncompressed 4-, 8- and 24-bit files with
// their rows bottom-up, the layouts the program's images use.
#include <algorithm>

#include "core/io/input_stream.h"
#include "graphics/codecs/bmp_image.h"
#include "graphics/codecs/image_decoder.h"

using namespace decoding;

namespace {

constexpr std::uint16_t kFourBits = 4;
constexpr std::uint16_t kEightBits = 8;
constexpr std::uint16_t kTwentyFourBits = 24;
constexpr std::uint32_t kEntryBytes = 4;
constexpr std::uint64_t kRowAlign = 4;

bool isSupported(const BmpHeader& header) {
    const std::uint16_t bits = header.bitsPerPixel;
    return header.compression == BMP_COMPRESSION_NONE &&
           (bits == kFourBits || bits == kEightBits || bits == kTwentyFourBits);
}

// Reads the file's palette (blue, green, red, unused per entry) into entries; entries past the
// 256 that palette pixels can index are skipped.
void readPalette(InputStream& stream, const BmpHeader& header, std::uint32_t* entries) {
    const std::uint32_t inFile = header.paletteSize / kEntryBytes;
    const std::uint32_t kept = std::min<std::uint32_t>(inFile, PALETTE_ENTRIES);
    for (std::uint32_t i = 0; i < kept; ++i) entries[i] = stream.readU32();
    stream.skip(header.paletteSize - kept * kEntryBytes);
}

// Palette entries are opaque; with a key, entries of the key's colour are hidden instead.
void applyKey(std::uint32_t* entries, const DecodeRequest& request) {
    const std::uint32_t key = request.colorKey & kRgbMask;
    for (std::size_t i = 0; i < PALETTE_ENTRIES; ++i) {
        const std::uint32_t color = entries[i] & kRgbMask;
        entries[i] = request.colorKeyGiven && color == key ? kHiddenEntry : kOpaque | color;
    }
}

}  // namespace

bool decodeBmp(PixelBuffer& buffer, WorkingPalette& working, SurfacePalette& palette,
               const DecodeRequest& request, std::int32_t pitchMode, std::uint8_t* pixels) {
    if (request.stream == nullptr) return false;
    InputStream& stream = *request.stream;
    BmpHeader header;
    if (!readBmpHeaders(stream, header) || !isSupported(header)) return false;
    if (header.width <= 0 || header.height <= 0 || static_cast<std::uint32_t>(header.width) > kMaxImageSide ||
        static_cast<std::uint32_t>(header.height) > kMaxImageSide) {
        return false;
    }
    const auto width = static_cast<std::uint32_t>(header.width);
    const auto height = static_cast<std::uint32_t>(header.height);
    const std::uint64_t rowBits = std::uint64_t{width} * header.bitsPerPixel;
    const std::uint64_t rowBytes = (rowBits + kEightBits - 1) / kEightBits;
    const std::uint64_t paddedRowBytes = (rowBytes + kRowAlign - 1) / kRowAlign * kRowAlign;

    const bool hasPalette = header.bitsPerPixel <= kEightBits;
    PixelFormat source = pf::r8g8b8;
    if (hasPalette) source = header.bitsPerPixel < kEightBits ? pf::p16x8r8g8b8 : pf::p256x8r8g8b8;
    const bool keyInEffect = request.colorKeyGiven;
    const PixelFormat stored = chooseStoredFormat(buffer, request, keyInEffect, source);
    if (stored == pf::unknown) return false;

    std::uint32_t at = BMP_HEADERS_READ;
    if (!skipToBmpOffset(stream, at, header.paletteOffset)) return false;
    std::uint32_t* entries = nullptr;
    if (hasPalette) {
        if (palette.entries != nullptr) {
            entries = palette.entries;
            stream.skip(header.paletteSize);
        } else if (isPaletteFormat(stored)) {
            if (!palette.allocate()) return false;
            entries = palette.entries;
            readPalette(stream, header, entries);
        } else {
            working.fill(0);
            entries = working.data();
            readPalette(stream, header, entries);
        }
        if (stream.hasError()) return false;
        at += header.paletteSize;
        applyKey(entries, request);
    }

    if (!bmpRowsFit(stream, at, header, paddedRowBytes)) return false;
    if (!buffer.setUpImage(stored, width, height, request.transpose, pitchMode, pixels)) return false;
    fillSkippedPixels(buffer);
    if (!skipToBmpOffset(stream, at, header.dataOffset)) return false;

    // Palette images stored as indices keep every index: their palette carries the key.
    const bool keyEnabled = keyInEffect && !isPaletteFormat(stored);
    const BlitRoutine converter = findConverter(source, stored, keyEnabled);
    if (converter == nullptr) return false;

    BlitConvertArgs args;
    args.stream = &stream;
    args.rowSkip = static_cast<std::int32_t>(paddedRowBytes - rowBytes);
    args.palette = entries;
    args.width = static_cast<std::int32_t>(width);
    args.height = static_cast<std::int32_t>(height);
    args.colorKey = hasPalette ? kPaletteKey : request.colorKey;
    args.keyEnabled = keyEnabled;
    args.transpose = request.transpose;
    args.mirrorH = request.mirrorH;
    args.mirrorV = request.mirrorV;
    // The file's first row is the image's bottom row. Upright, the rows are written upwards from
    // the last destination row; transposed, a source row is a destination column, so the column
    // order is what turns round.
    if (!request.transpose) {
        args.dst = buffer.pixelAt(0, buffer.height() - 1);
        args.dstPitch = static_cast<std::int16_t>(-buffer.pitch());
    } else {
        args.dst = buffer.pixels();
        args.dstPitch = buffer.pitch();
        args.mirrorH = !request.mirrorH;
    }
    converter(&args);
    // Rows that ran short read as zeros; the image is not all there.
    return !stream.hasError();
}
