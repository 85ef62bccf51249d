// PNG decoding through libpng, with the program's own memory and read callbacks. libpng reports
// errors by jumping back to the point set with setjmp, so everything the decode owns lives in the
// PngDecoder object and the function that sets the jump point holds only plain locals.
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/io/input_stream.h"
#include "core/io/memory_input_stream.h"
#include "graphics/codecs/image_decoder.h"

using namespace decoding;

namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr std::uint32_t kReadAhead = 512;
constexpr int kEightBits = 8;
constexpr int kFourBits = 4;
constexpr std::size_t kRgbBytes = 3;
constexpr std::size_t kRgbaBytes = 4;
constexpr std::uint32_t kFullAlpha = 0xff;
// Images whose packed rows fit this are held whole while they are converted; larger ones go a
// row at a time, so that no image holds its rows twice in memory.
constexpr std::size_t kWholeImageBytes = 256 * 1024;

enum class PngKind { Palette, Rgb, Rgba };

// libpng asks for a few bytes at a time (chunk lengths, tags, CRCs), so small reads are served
// from a buffer refilled 512 bytes at a time; the unread bytes sit at the buffer's end.
struct PngReadState {
    std::array<std::uint8_t, kReadAhead> buffer{};
    InputStream* stream = nullptr;
    std::uint32_t buffered = 0;
};

void* pngAlloc(png_structp, png_alloc_size_t size) {
    return std::malloc(size);
}

void pngFree(png_structp, png_voidp pointer) {
    std::free(pointer);
}

// The program logs nothing; an error ends the decode by jumping back to it.
[[noreturn]] void pngFailed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) {}

std::uint32_t serveBuffered(PngReadState& state, png_bytep& out, std::size_t& length) {
    const auto served = static_cast<std::uint32_t>(std::min<std::size_t>(length, state.buffered));
    std::memcpy(out, state.buffer.data() + kReadAhead - state.buffered, served);
    state.buffered -= served;
    out += served;
    length -= served;
    return served;
}

// Data that ends early is an error: libpng would otherwise go on with bytes that are not there.
void pngReadData(png_structp png, png_bytep out, std::size_t length) {
    auto& state = *static_cast<PngReadState*>(png_get_io_ptr(png));
    serveBuffered(state, out, length);
    if (length == 0) return;
    InputStream& stream = *state.stream;
    if (length >= kReadAhead) {
        if (stream.remaining() < length) png_error(png, "short");
        stream.read(out, static_cast<std::uint32_t>(length));
    } else {
        const std::uint32_t refill = std::min(stream.remaining(), kReadAhead);
        stream.read(state.buffer.data() + kReadAhead - refill, refill);
        state.buffered = refill;
        serveBuffered(state, out, length);
        if (length != 0) png_error(png, "short");
    }
    if (stream.hasError()) png_error(png, "stream");
}

// The image's own format and the key in effect: the request's, else one taken from the
// transparency data.
struct PngFormats {
    PixelFormat source = pf::unknown;
    bool keyInEffect = false;
    std::uint32_t key = 0;
};

struct Transparency {
    bool present = false;
    const png_byte* alpha = nullptr;  // palette images: one value per entry, count of them
    int count = 0;
    const png_color_16* color = nullptr;  // other images: the transparent colour
};

PngFormats choosePngFormats(PngKind kind, bool fourBit, const Transparency& trns,
                            const DecodeRequest& request) {
    PngFormats formats;
    if (request.colorKeyGiven) {
        formats.keyInEffect = true;
        formats.key = request.colorKey & kRgbMask;
    }
    if (kind != PngKind::Palette) {
        if (trns.present && trns.color != nullptr && !formats.keyInEffect) {
            formats.keyInEffect = true;
            formats.key = std::uint32_t{trns.color->red & 0xffu} << 16 |
                          std::uint32_t{trns.color->green & 0xffu} << 8 | (trns.color->blue & 0xffu);
        }
        formats.source = kind == PngKind::Rgb ? pf::r8g8b8 : pf::a8r8g8b8;
        return formats;
    }
    bool partialAlpha = false;
    if (trns.present) {
        if (!formats.keyInEffect) {
            formats.keyInEffect = true;
            formats.key = kPaletteKey;
        }
        for (int i = 0; i < trns.count; ++i) {
            if (trns.alpha[i] != 0 && trns.alpha[i] != kFullAlpha) partialAlpha = true;
        }
    }
    if (fourBit) {
        formats.source = partialAlpha ? pf::p16a8r8g8b8 : pf::p16x8r8g8b8;
    } else {
        formats.source = partialAlpha ? pf::p256a8r8g8b8 : pf::p256x8r8g8b8;
    }
    return formats;
}

// Palette images of 4 or 8 bits and RGB and RGBA images of 8-bit samples, not interlaced: the
// rows of these are what the row converters read.
bool isSupported(int colorType, int bitDepth, int interlace) {
    if (interlace != PNG_INTERLACE_NONE) return false;
    if (colorType == PNG_COLOR_TYPE_PALETTE) return bitDepth == kFourBits || bitDepth == kEightBits;
    return (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA) &&
           bitDepth == kEightBits;
}

class PngDecoder {
public:
    explicit PngDecoder(InputStream& stream) { m_read.stream = &stream; }
    ~PngDecoder() {
        if (m_png != nullptr) png_destroy_read_struct(&m_png, m_info != nullptr ? &m_info : nullptr, nullptr);
    }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    bool open() {
        m_png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned, nullptr,
                                         pngAlloc, pngFree);
        if (m_png == nullptr) return false;
        // libpng lets some errors pass as warnings, among them a chunk longer than it may
        // allocate, which it then allocates and zeroes whole: an error here is an error.
        png_set_benign_errors(m_png, 0);
        m_info = png_create_info_struct(m_png);
        if (m_info == nullptr) return false;
        png_set_read_fn(m_png, &m_read, pngReadData);
        return true;
    }

    bool decode(PixelBuffer& buffer, WorkingPalette& working, SurfacePalette& palette,
                const DecodeRequest& request, std::int32_t pitchMode, std::uint8_t* pixels);

private:
    void writePalette(std::uint32_t* entries, const Transparency& trns, const PngFormats& formats);
    void convertRows(PixelBuffer& buffer, const DecodeRequest& request, PngKind kind, BlitRoutine converter,
                     BlitConvertArgs args, std::uint32_t width, std::uint32_t height);

    PngReadState m_read;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    std::unique_ptr<std::uint8_t[]> m_row;
    MemoryInputStream m_rowStream;
};

bool PngDecoder::decode(PixelBuffer& buffer, WorkingPalette& working, SurfacePalette& palette,
                        const DecodeRequest& request, std::int32_t pitchMode, std::uint8_t* pixels) {
    if (setjmp(png_jmpbuf(m_png)) != 0) return false;

    png_byte signature[kSignatureBytes] = {};
    m_read.stream->read(signature, kSignatureBytes);
    if (m_read.stream->hasError() || !png_check_sig(signature, kSignatureBytes)) return false;
    png_set_sig_bytes(m_png, kSignatureBytes);
    png_read_info(m_png, m_info);
    png_read_update_info(m_png, m_info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(m_png, m_info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!isSupported(colorType, bitDepth, interlace) || width > kMaxImageSide || height > kMaxImageSide) {
        return false;
    }
    const PngKind kind = colorType == PNG_COLOR_TYPE_PALETTE ? PngKind::Palette
                         : colorType == PNG_COLOR_TYPE_RGB   ? PngKind::Rgb
                                                             : PngKind::Rgba;

    Transparency trns;
    png_bytep trnsAlpha = nullptr;
    png_color_16p trnsColor = nullptr;
    trns.present = png_get_tRNS(m_png, m_info, &trnsAlpha, &trns.count, &trnsColor) != 0;
    trns.alpha = trnsAlpha;
    if (kind != PngKind::Palette) trns.color = trnsColor;
    const PngFormats formats = choosePngFormats(kind, bitDepth == kFourBits, trns, request);
    const PixelFormat stored = chooseStoredFormat(buffer, request, formats.keyInEffect, formats.source);
    if (stored == pf::unknown) return false;

    std::uint32_t* entries = nullptr;
    if (kind == PngKind::Palette) {
        if (palette.entries != nullptr) {
            entries = palette.entries;
        } else {
            if (isPaletteFormat(stored)) {
                if (!palette.allocate()) return false;
                entries = palette.entries;
            } else {
                working.fill(0);
                entries = working.data();
            }
            writePalette(entries, trns, formats);
        }
    }

    if (!buffer.setUpImage(stored, width, height, request.transpose, pitchMode, pixels)) return false;
    fillSkippedPixels(buffer);

    const bool keyEnabled = formats.keyInEffect && !isPaletteFormat(stored);
    const BlitRoutine converter = findConverter(formats.source, stored, keyEnabled);
    if (converter == nullptr) return false;

    BlitConvertArgs args;
    args.palette = entries;
    args.colorKey = kind == PngKind::Palette ? kPaletteKey : formats.key;
    args.keyEnabled = keyEnabled;
    convertRows(buffer, request, kind, converter, args, width, height);
    return true;
}

void PngDecoder::writePalette(std::uint32_t* entries, const Transparency& trns, const PngFormats& formats) {
    png_colorp plte = nullptr;
    int count = 0;
    if (png_get_PLTE(m_png, m_info, &plte, &count) == 0) return;
    count = std::min(count, static_cast<int>(PALETTE_ENTRIES));
    for (int i = 0; i < count; ++i) {
        const std::uint32_t color =
            std::uint32_t{plte[i].red} << 16 | std::uint32_t{plte[i].green} << 8 | plte[i].blue;
        const bool hasAlpha = trns.present && i < trns.count;
        const std::uint32_t alpha = hasAlpha ? trns.alpha[i] : kFullAlpha;
        const bool hidden = (hasAlpha && alpha == 0) || (formats.keyInEffect && color == formats.key);
        entries[i] = hidden ? kHiddenEntry : alpha << 24 | color;
    }
}

void PngDecoder::convertRows(PixelBuffer& buffer, const DecodeRequest& request, PngKind kind,
                             BlitRoutine converter, BlitConvertArgs args, std::uint32_t width,
                             std::uint32_t height) {
    const std::size_t rowBytes = png_get_rowbytes(m_png, m_info);
    const bool whole = rowBytes * height <= kWholeImageBytes;
    const std::size_t heldRows = whole ? height : 1;
    m_row.reset(new (std::nothrow) std::uint8_t[rowBytes * heldRows]);
    if (!m_row) png_error(m_png, "memory");
    const std::size_t pixelBytes = kind == PngKind::Rgba ? kRgbaBytes : kRgbBytes;
    const auto readRow = [&](std::uint8_t* into) {
        png_read_row(m_png, into, nullptr);
        // PNG samples are red, green, blue (, alpha); the converters read blue first.
        if (kind != PngKind::Palette) {
            for (std::size_t at = 0; at + pixelBytes <= rowBytes; at += pixelBytes)
                std::swap(into[at], into[at + 2]);
        }
    };

    args.stream = &m_rowStream;
    args.dstPitch = buffer.pitch();
    args.width = static_cast<std::int32_t>(width);
    args.transpose = request.transpose;
    if (whole) {
        // A small image is read whole and converted in one call, which applies the mirroring and
        // transposition itself, so the converter's set-up is paid once an image, not once a row.
        for (std::uint32_t row = 0; row < height; ++row) readRow(m_row.get() + row * rowBytes);
        m_rowStream.attach(m_row.get(), static_cast<std::uint32_t>(rowBytes * height));
        args.height = static_cast<std::int32_t>(height);
        args.mirrorH = request.mirrorH;
        args.mirrorV = request.mirrorV;
        args.dst = buffer.pixelAt(0, 0);
        converter(&args);
        return;
    }
    args.height = 1;
    for (std::uint32_t row = 0; row < height; ++row) {
        readRow(m_row.get());
        m_rowStream.attach(m_row.get(), static_cast<std::uint32_t>(rowBytes));
        // One row at a time: the row lands on a destination row, or a column when transposed, and
        // the mirroring along the other axis is the choice of that row or column.
        if (!request.transpose) {
            args.mirrorH = request.mirrorH;
            const std::uint32_t dstRow = request.mirrorV ? height - 1 - row : row;
            args.dst = buffer.pixelAt(0, static_cast<int>(dstRow));
        } else {
            args.mirrorV = request.mirrorV;
            const std::uint32_t dstColumn = request.mirrorH ? buffer.width() - 1u - row : row;
            args.dst = buffer.pixelAt(static_cast<int>(dstColumn), 0);
        }
        converter(&args);
    }
}

}  // namespace

bool decodePng(PixelBuffer& buffer, WorkingPalette& working, SurfacePalette& palette,
               const DecodeRequest& request, std::int32_t pitchMode, std::uint8_t* pixels) {
    if (request.stream == nullptr) return false;
    PngDecoder decoder(*request.stream);
    return decoder.open() && decoder.decode(buffer, working, palette, request, pitchMode, pixels);
}
