/*
 * Parses a BMP front to back into a heap palette and a heap block of rows. readBmpHeaders fills
 * the header and derives where the palette lies, and BmpImage::load then moves palette, gap and
 * rows through one stream that cannot go back. The local `at` mirrors the stream position, so each
 * read or skip must advance both. Sizes from the file are checked against the bytes remaining
 * before memory is allocated for them, and a failed load ends in release().
 */
#include "graphics/codecs/bmp_image.h"

#include <limits>
#include <new>

#include "core/io/input_stream.h"

namespace {

constexpr std::uint8_t kMagic0 = 'B';
constexpr std::uint8_t kMagic1 = 'M';
constexpr std::uint32_t kPaletteEntryBytes = 4;
constexpr std::uint32_t kBitFieldMaskBytes = 12;  // red, green and blue masks
constexpr std::uint32_t kMaxPaletteBits = 8;
constexpr std::uint32_t kReservedBytes = 4;
constexpr std::uint32_t kRowAlignBits = 31;

std::uint32_t saturate(std::uint64_t value) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value > kMax ? kMax : value);
}

// A 4-bit image with colorsUsed 0 has 1 << 4 = 16 entries, so 64 bytes; with colorsUsed 10 it has
// 40. The product is taken in 64 bits because a colorsUsed of 0x40000000 would wrap to 0 in 32 and
// pass for no palette.
std::uint32_t paletteBytes(const BmpHeader& h) {
    if (h.bitsPerPixel <= kMaxPaletteBits) {
        const std::uint64_t entries = h.colorsUsed != 0 ? h.colorsUsed : std::uint64_t{1} << h.bitsPerPixel;
        return saturate(entries * kPaletteEntryBytes);
    }
    constexpr std::uint16_t kSixteenBits = 16;
    constexpr std::uint16_t kThirtyTwoBits = 32;
    const bool masked = (h.bitsPerPixel == kSixteenBits || h.bitsPerPixel == kThirtyTwoBits) &&
                        h.compression == BMP_COMPRESSION_BITFIELDS;
    return masked ? kBitFieldMaskBytes : 0;
}

}  // namespace

bool readBmpHeaders(InputStream& stream, BmpHeader& header) {
    header = BmpHeader{};
    header.magic[0] = stream.readU8();
    header.magic[1] = stream.readU8();
    header.fileSize = stream.readU32();
    stream.skip(kReservedBytes);
    header.dataOffset = stream.readU32();
    header.infoSize = stream.readU32();
    header.width = stream.readS32();
    header.height = stream.readS32();
    header.planes = stream.readU16();
    header.bitsPerPixel = stream.readU16();
    header.compression = stream.readU32();
    header.imageSize = stream.readU32();
    header.xPixelsPerMetre = stream.readS32();
    header.yPixelsPerMetre = stream.readS32();
    header.colorsUsed = stream.readU32();
    header.importantColors = stream.readU32();
    // An infoSize of 40 gives 54, just where the stream now stands; 108 gives 122, so load skips
    // 68 bytes. Below 40 the offset falls behind the stream and skipToBmpOffset refuses it.
    header.paletteOffset = saturate(std::uint64_t{BMP_FILE_HEADER_SIZE} + header.infoSize);
    header.paletteSize = paletteBytes(header);
    return header.magic[0] == kMagic0 && header.magic[1] == kMagic1 && !stream.hasError() &&
           header.fileSize != 0;
}

bool skipToBmpOffset(InputStream& stream, std::uint32_t& at, std::uint32_t offset) {
    // Also keeps the unsigned subtraction below from wrapping. An offset equal to `at` is fine and
    // skips nothing.
    if (offset < at) return false;
    stream.skip(offset - at);
    at = offset;
    return !stream.hasError();
}

bool bmpRowsFit(InputStream& stream, std::uint32_t at, const BmpHeader& header,
                std::uint64_t paddedRowBytes) {
    // The dataOffset test must come before the subtraction below, which would wrap to a huge gap
    // otherwise.
    if (header.width <= 0 || header.height <= 0 || header.dataOffset < at) return false;
    const std::uint64_t needed =
        std::uint64_t{header.dataOffset - at} + paddedRowBytes * static_cast<std::uint64_t>(header.height);
    return needed <= stream.remaining();
}

bool BmpImage::load(InputStream& stream) {
    release();
    if (stream.remaining() == 0) return false;
    // Set early; each failure path below clears it again through release().
    m_loaded = true;
    std::uint32_t at = BMP_HEADERS_READ;
    if (!readBmpHeaders(stream, m_header) || m_header.width <= 0 || m_header.bitsPerPixel == 0 ||
        !skipToBmpOffset(stream, at, m_header.paletteOffset)) {
        release();
        return false;
    }
    // Rows are whole 32-bit words.
    const std::uint64_t rowBytes =
        ((std::uint64_t{m_header.bitsPerPixel} * static_cast<std::uint64_t>(m_header.width) +
          kRowAlignBits) >>
         5) *
        4;
    // The pitch is a signed 32-bit value, so a longer row could not be expressed in it.
    if (rowBytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        release();
        return false;
    }
    if (m_header.paletteSize > 0) {
        if (m_header.paletteSize > stream.remaining()) {
            release();
            return false;
        }
        m_palette.reset(new (std::nothrow) std::uint8_t[m_header.paletteSize]);
        if (!m_palette) {
            release();
            return false;
        }
        m_paletteSize = m_header.paletteSize;
        // Not checked here: the skip to the pixel data below reports a stream error.
        stream.read(m_palette.get(), m_paletteSize);
        at = saturate(std::uint64_t{at} + m_paletteSize);
    }
    // bmpRowsFit counts the gap from `at`, so it has to run before the skip moves `at` to the
    // pixel data.
    if (!bmpRowsFit(stream, at, m_header, rowBytes) || !skipToBmpOffset(stream, at, m_header.dataOffset)) {
        release();
        return false;
    }
    const auto bytes = static_cast<std::size_t>(rowBytes * static_cast<std::uint64_t>(m_header.height));
    m_rowData.reset(new (std::nothrow) std::uint8_t[bytes]);
    if (!m_rowData) {
        release();
        return false;
    }
    stream.read(m_rowData.get(), static_cast<std::uint32_t>(bytes));
    if (stream.hasError()) {
        release();
        return false;
    }
    m_pitch = -static_cast<std::int32_t>(rowBytes);
    // With 3 rows of 16 bytes this points at byte 32, and two steps of the pitch, -16, lead back
    // to byte 0, the bottom image row. m_rows points into m_rowData and owns nothing.
    m_rows =
        m_rowData.get() + static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(m_header.height - 1);
    return true;
}

void BmpImage::release() {
    m_palette.reset();
    m_paletteSize = 0;
    m_rowData.reset();
    m_rows = nullptr;
    m_pitch = 0;
    m_loaded = false;
}

// The resource type is ignored, as every type served here is parsed the same way.
ResourceResult BmpImageResource::load(std::uint32_t id, InputStream* stream, std::uint32_t) {
    return loadPayload(id, stream, [](BmpImage& image, InputStream& bytes) { return image.load(bytes); });
}

std::uint32_t BmpImageResource::memorySize() const {
    return m_payload ? sizeof(BmpImage) : 0;
}
