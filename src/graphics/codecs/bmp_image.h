// BMP files: the headers both BMP readers share, and BmpImage, a parsed BMP kept in memory as a
// resource of its own (file palette and rows as stored, bottom-up).
//
// File layout, little-endian:
//   0  'B' 'M', u32 file size, 4 reserved bytes, u32 offset of the pixel data
//   14 info header: u32 its size (40 or more), i32 width, i32 height, u16 planes, u16 bits per
//      pixel, u32 compression, u32 image size, i32 x and i32 y pixels per metre, u32 colours used,
//      u32 important colours
//   14 + info size: palette, 4 bytes an entry (blue, green, red, unused), or three bit masks
//   pixel data offset: rows padded to 4 bytes, the bottom row first
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/object.h"
#include "core/resources/typed_resource.h"

class InputStream;

// Besides BMP entries (RES_TYPE_BMP), BmpImageResource reads this type: the BMP half of an image
// with a separate palette.
inline constexpr std::uint32_t RES_TYPE_BMP_WITH_PALETTE = 0x107dd145;

inline constexpr std::uint32_t BMP_FILE_HEADER_SIZE = 14;
inline constexpr std::uint32_t BMP_INFO_HEADER_SIZE = 40;
// Compression 0: rows of plain pixels. 3: 16- and 32-bit pixels with bit masks in place of a palette.
inline constexpr std::uint32_t BMP_COMPRESSION_NONE = 0;
inline constexpr std::uint32_t BMP_COMPRESSION_BITFIELDS = 3;

struct BmpHeader {
    std::uint8_t magic[2] = {};
    std::uint32_t fileSize = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xPixelsPerMetre = 0;
    std::int32_t yPixelsPerMetre = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t importantColors = 0;
    // Derived: where the palette starts and its size in bytes (4 an entry for up to 8 bits per
    // pixel, the three masks for 16 and 32 bits with bit fields, else none). Sizes that do not
    // fit 32 bits read as the largest value, which no stream holds.
    std::uint32_t paletteOffset = 0;
    std::uint32_t paletteSize = 0;
};

// Reads the file header and the 40 bytes of the info header the program uses; the stream then
// stands after them. True when the magic is "BM", the stream had no error and the file size is
// not 0.
bool readBmpHeaders(InputStream& stream, BmpHeader& header);

// Bytes readBmpHeaders consumes: the file header and the info fields above.
inline constexpr std::uint32_t BMP_HEADERS_READ = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE;

// The readers walk the file front to back, keeping `at`, how far the stream stands from the
// file's start. Skips forward to a file offset; false for an offset behind the stream or an error.
bool skipToBmpOffset(InputStream& stream, std::uint32_t& at, std::uint32_t offset);

// A file whose size fields lie is refused before anything is allocated: the image must be at
// least a pixel each way, stored bottom-up (positive height), and its rows of paddedRowBytes must
// all lie in the stream from the pixel-data offset on, which must not lie behind `at`.
bool bmpRowsFit(InputStream& stream, std::uint32_t at, const BmpHeader& header, std::uint64_t paddedRowBytes);

class BmpImage : public Object {
public:
    BmpImage() = default;

    // Reads the whole file: headers, palette bytes and rows. False (and released) for an empty
    // stream, bad headers, rows that are not all there, or a stream error.
    bool load(InputStream& stream);
    void release();

    bool loaded() const { return m_loaded; }
    const BmpHeader& header() const { return m_header; }
    // Negative: the rows are stored bottom-up.
    std::int32_t pitch() const { return m_pitch; }
    const std::uint8_t* palette() const { return m_palette.get(); }
    std::uint32_t paletteSize() const { return m_paletteSize; }
    // The top image row, which is the last row in memory; rows step by pitch().
    const std::uint8_t* rows() const { return m_rows; }

private:
    bool m_loaded = false;
    BmpHeader m_header;
    std::int32_t m_pitch = 0;
    std::unique_ptr<std::uint8_t[]> m_palette;
    std::uint32_t m_paletteSize = 0;
    std::unique_ptr<std::uint8_t[]> m_rowData;  // from the first row in memory
    const std::uint8_t* m_rows = nullptr;
};

class BmpImageResource final : public TypedResource<BmpImage> {
public:
    static constexpr std::uint32_t kTypeId = 0x824d74f7;

    BmpImageResource() : TypedResource(kTypeId) {}
    ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) override;
    // The object only: its rows and palette are not counted.
    std::uint32_t memorySize() const override;
};
