// All converters are one loop over a reader of the source format and a writer of the
// destination format. The loop reads a row at a time and works out where each pixel lands from
// two steps (along a source row and from row to row), which covers all seven orientations.
#include "graphics/blit/row_converters.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/io/input_stream.h"
#include "graphics/pixels/channels.h"
#include "graphics/pixels/pixel_buffer.h"

using namespace channels;

namespace {

// A source pixel: its colour as 0xAARRGGBB (for palette sources the entry) and, for palette
// sources, its index.
struct Source {
    std::uint32_t color;
    std::uint8_t index;
};

struct ReadR8G8B8 {
    static std::size_t rowBytes(std::size_t width) { return width * 3; }
    static Source at(const std::uint8_t* row, std::size_t j, const std::uint32_t*) {
        const std::uint8_t* p = row + j * 3;
        return {std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0], 0};
    }
};

struct ReadA8R8G8B8 {
    static std::size_t rowBytes(std::size_t width) { return width * 4; }
    static Source at(const std::uint8_t* row, std::size_t j, const std::uint32_t*) {
        const std::uint8_t* p = row + j * 4;
        return {std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0], 0};
    }
};

// Palette readers also give a pixel's index alone, so that the loop can convert the palette once
// and look each pixel up in it.
struct ReadP256 {
    static constexpr bool kIndexed = true;
    static std::size_t rowBytes(std::size_t width) { return width; }
    static std::uint8_t indexAt(const std::uint8_t* row, std::size_t j) { return row[j]; }
    static Source at(const std::uint8_t* row, std::size_t j, const std::uint32_t* palette) {
        return {palette[row[j]], row[j]};
    }
};

constexpr std::uint32_t kNibbleShift = 4;
constexpr std::uint32_t kNibbleMask = 0xf;

struct ReadP16 {
    static constexpr bool kIndexed = true;
    static std::size_t rowBytes(std::size_t width) { return (width + 1) / 2; }
    static std::uint8_t indexAt(const std::uint8_t* row, std::size_t j) {
        const std::uint8_t pair = row[j / 2];
        return static_cast<std::uint8_t>((j & 1) ? pair & kNibbleMask : pair >> kNibbleShift);
    }
    static Source at(const std::uint8_t* row, std::size_t j, const std::uint32_t* palette) {
        const std::uint8_t index = indexAt(row, j);
        return {palette[index], index};
    }
};

struct WriteR5G6B5 {
    using Out = std::uint16_t;
    static Out put(Source s) { return pack565(redOf(s.color), greenOf(s.color), blueOf(s.color)); }
};

struct WriteA1R5G5B5 {
    using Out = std::uint16_t;
    static constexpr std::uint32_t kOpaque = 0x8000;
    static Out put(Source s) {
        return static_cast<Out>(kOpaque | (redOf(s.color) >> 3) << 10 | (greenOf(s.color) >> 3) << 5 |
                                blueOf(s.color) >> 3);
    }
};

struct WriteA4R4G4B4 {
    using Out = std::uint16_t;
    static Out put(Source s) {
        return static_cast<Out>((alphaOf(s.color) >> 4) << 12 | (redOf(s.color) >> 4) << 8 |
                                (greenOf(s.color) >> 4) << 4 | blueOf(s.color) >> 4);
    }
};

// Palette entries are taken as opaque: their alpha is not used.
struct WriteOpaqueA4R4G4B4 {
    using Out = std::uint16_t;
    static constexpr std::uint32_t kOpaque = 0xf000;
    static Out put(Source s) { return static_cast<Out>(kOpaque | (WriteA4R4G4B4::put(s) & 0x0fff)); }
};

struct WriteX14R6G6B6 {
    using Out = std::uint32_t;
    static Out put(Source s) {
        return (redOf(s.color) >> 2) << 12 | (greenOf(s.color) >> 2) << 6 | blueOf(s.color) >> 2;
    }
};

struct WriteOpaqueArgb {
    using Out = std::uint32_t;
    static Out put(Source s) { return kOpaqueAlpha | (s.color & kRgbMask); }
};

struct WriteArgb {
    using Out = std::uint32_t;
    static Out put(Source s) { return s.color; }
};

struct WriteIndex {
    using Out = std::uint8_t;
    static Out put(Source s) { return s.index; }
};

// Reads one source row; a stream that runs short reads as zeros past its end, as single pixel
// reads would.
bool readRow(InputStream& stream, std::vector<std::uint8_t>& row) {
    const auto wanted = static_cast<std::uint32_t>(row.size());
    const std::uint32_t available = std::min(wanted, stream.remaining());
    stream.read(row.data(), available);
    if (available == wanted) return true;
    // Asking for the rest sets the stream's error flag.
    stream.read(row.data() + available, wanted - available);
    std::memset(row.data() + available, 0, wanted - available);
    return false;
}

// Where each converted pixel goes: the first destination pixel, and the steps along a source row
// and from one source row to the next.
struct Placement {
    std::uint8_t* first;
    std::ptrdiff_t alongRow;
    std::ptrdiff_t nextRow;
};

// The general loop: each pixel read, tested against the key and converted on its own.
template <class Reader, class Writer>
void convertEach(const BlitConvertArgs& a, const Placement& at, std::vector<std::uint8_t>& row) {
    using Out = typename Writer::Out;
    const std::uint32_t key = a.colorKey & kRgbMask;
    const bool keyEnabled = a.keyEnabled;
    const std::uint32_t* const palette = a.palette;
    const std::ptrdiff_t width = a.width;
    const std::ptrdiff_t height = a.height;
    for (std::ptrdiff_t i = 0; i < height; ++i) {
        readRow(*a.stream, row);
        std::uint8_t* out = at.first + i * at.nextRow;
        for (std::ptrdiff_t j = 0; j < width; ++j, out += at.alongRow) {
            const Source s = Reader::at(row.data(), static_cast<std::size_t>(j), palette);
            // A keyed pixel keeps what the destination held.
            if (keyEnabled && (s.color & kRgbMask) == key) continue;
            const Out value = Writer::put(s);
            std::memcpy(out, &value, sizeof value);
        }
        if (a.rowSkip > 0) a.stream->skip(static_cast<std::uint32_t>(a.rowSkip));
    }
}

// Palette sources: every pixel is one of the palette's entries (a palette always holds all 256),
// so each entry is converted and tested against the key once, and each pixel looked up.
template <class Reader, class Writer>
void convertIndexed(const BlitConvertArgs& a, const Placement& at, std::vector<std::uint8_t>& row) {
    using Out = typename Writer::Out;
    const std::uint32_t key = a.colorKey & kRgbMask;
    std::array<Out, PALETTE_ENTRIES> converted{};
    std::array<bool, PALETTE_ENTRIES> keyed{};
    for (std::size_t index = 0; index < PALETTE_ENTRIES; ++index) {
        const Source s{a.palette[index], static_cast<std::uint8_t>(index)};
        converted[index] = Writer::put(s);
        keyed[index] = a.keyEnabled && (s.color & kRgbMask) == key;
    }
    const std::ptrdiff_t width = a.width;
    const std::ptrdiff_t height = a.height;
    for (std::ptrdiff_t i = 0; i < height; ++i) {
        readRow(*a.stream, row);
        std::uint8_t* out = at.first + i * at.nextRow;
        for (std::ptrdiff_t j = 0; j < width; ++j, out += at.alongRow) {
            const std::uint8_t index = Reader::indexAt(row.data(), static_cast<std::size_t>(j));
            if (keyed[index]) continue;
            std::memcpy(out, &converted[index], sizeof(Out));
        }
        if (a.rowSkip > 0) a.stream->skip(static_cast<std::uint32_t>(a.rowSkip));
    }
}

template <class Reader, class Writer>
void convertRows(const void* args) {
    const BlitConvertArgs& a = *static_cast<const BlitConvertArgs*>(args);
    if (a.stream == nullptr || a.width <= 0 || a.height <= 0) return;
    using Out = typename Writer::Out;
    const auto width = static_cast<std::ptrdiff_t>(a.width);
    const auto height = static_cast<std::ptrdiff_t>(a.height);
    const std::ptrdiff_t pixelBytes = sizeof(Out);
    const std::ptrdiff_t pitch = a.dstPitch;

    // Without transpose a source row is a destination row; with it, a destination column, so
    // the image comes out height pixels wide and width pixels tall.
    std::ptrdiff_t alongRow = pixelBytes, nextRow = pitch;
    std::ptrdiff_t firstX = 0, firstY = 0;
    if (!a.transpose) {
        if (a.mirrorH) alongRow = -alongRow, firstX = width - 1;
        if (a.mirrorV) nextRow = -nextRow, firstY = height - 1;
    } else {
        alongRow = pitch;
        nextRow = pixelBytes;
        if (a.mirrorH) nextRow = -nextRow, firstX = height - 1;
        if (a.mirrorV) alongRow = -alongRow, firstY = width - 1;
    }
    const Placement at{a.dst + firstY * pitch + firstX * pixelBytes, alongRow, nextRow};
    std::vector<std::uint8_t> row(Reader::rowBytes(static_cast<std::size_t>(width)));
    if constexpr (requires { Reader::kIndexed; }) {
        // Converting the palette ahead pays only for images of at least as many pixels.
        if (static_cast<std::size_t>(width * height) >= PALETTE_ENTRIES) {
            convertIndexed<Reader, Writer>(a, at, row);
            return;
        }
    }
    convertEach<Reader, Writer>(a, at, row);
}

template <class Reader, class Writer>
constexpr RowConverter converter(PixelFormat src, PixelFormat dst) {
    return {src, dst, &convertRows<Reader, Writer>};
}

constexpr std::array kConverters = {
    converter<ReadR8G8B8, WriteR5G6B5>(pf::r8g8b8, pf::r5g6b5),
    converter<ReadR8G8B8, WriteX14R6G6B6>(pf::r8g8b8, pf::x14r6g6b6),
    converter<ReadR8G8B8, WriteOpaqueArgb>(pf::r8g8b8, pf::x8r8g8b8),
    converter<ReadR8G8B8, WriteOpaqueArgb>(pf::r8g8b8, pf::a8r8g8b8),
    converter<ReadA8R8G8B8, WriteA4R4G4B4>(pf::a8r8g8b8, pf::a4r4g4b4),
    converter<ReadA8R8G8B8, WriteArgb>(pf::a8r8g8b8, pf::a8r8g8b8),
    converter<ReadP16, WriteR5G6B5>(pf::p16x8r8g8b8, pf::r5g6b5),
    converter<ReadP16, WriteA1R5G5B5>(pf::p16x8r8g8b8, pf::a1r5g5b5),
    converter<ReadP16, WriteX14R6G6B6>(pf::p16x8r8g8b8, pf::x14r6g6b6),
    converter<ReadP16, WriteOpaqueArgb>(pf::p16x8r8g8b8, pf::x8r8g8b8),
    converter<ReadP16, WriteIndex>(pf::p16x8r8g8b8, pf::p256x8r8g8b8),
    converter<ReadP256, WriteR5G6B5>(pf::p256x8r8g8b8, pf::r5g6b5),
    converter<ReadP256, WriteA1R5G5B5>(pf::p256x8r8g8b8, pf::a1r5g5b5),
    converter<ReadP256, WriteOpaqueA4R4G4B4>(pf::p256x8r8g8b8, pf::a4r4g4b4),
    converter<ReadP256, WriteX14R6G6B6>(pf::p256x8r8g8b8, pf::x14r6g6b6),
    converter<ReadP256, WriteOpaqueArgb>(pf::p256x8r8g8b8, pf::x8r8g8b8),
    converter<ReadP256, WriteIndex>(pf::p256x8r8g8b8, pf::p256x8r8g8b8),
};

}  // namespace

std::span<const RowConverter> rowConverters() {
    return kConverters;
}
