/*
 * Allocates or adopts pixel memory and keeps its pointer, pitch, size and flags in step. The first
 * row is at the pixel pointer and the pitch leads to the next one, so a bottom-up buffer has a
 * negative pitch and points at the last row in memory. A failed create leaves the buffer empty.
 * The mipmapped kind adds a table of levels on top, and filling is left to a blitter looked up by
 * format.
 */
#include "graphics/pixels/pixel_buffer.h"

#include <limits>
#include <new>
#include <utility>

#include "graphics/blit/blitter_registry.h"
#include "graphics/codecs/image_decoder.h"

namespace {

// Pitches are signed 16-bit values; at 4 bytes a pixel this allows rows of up to 8191 pixels.
constexpr std::int32_t kMaxPitch = std::numeric_limits<std::int16_t>::max();

// The 4-bit formats pack two pixels a byte; their rows are the rounded-up half of the width.
bool isFourBit(PixelFormat format) {
    return format == pf::p16x8r8g8b8 || format == pf::p16a8r8g8b8;
}

}  // namespace

bool SurfacePalette::allocate() {
    // The trailing parentheses zero the entries. A failed allocation yields null instead of
    // throwing, and entries then becomes null too.
    owned.reset(new (std::nothrow) std::uint32_t[PALETTE_ENTRIES]());
    entries = owned.get();
    return entries != nullptr;
}

void SurfacePalette::clear() {
    owned.reset();
    // Must be reset together with owned, or it would point at freed memory.
    entries = nullptr;
}

// 5 gives 8, while 8 stays 8. Both 0 and anything above the limit give 0, which the callers refuse
// as a size.
std::uint32_t nextPowerOfTwo(std::uint32_t n) {
    if (n > PIXELBUFFER_MAX_POW2) return 0;
    if (n <= 1) return n;
    std::uint32_t power = 1;
    while (power < n) power <<= 1;
    return power;
}

PixelBuffer::~PixelBuffer() {
    release();
}

// Frees only memory held in m_allocation; pixels supplied by a caller are merely forgotten.
void PixelBuffer::release() {
    m_allocation.reset();
    m_format = pf::unknown;
    m_flags = 0;
    m_pitch = 0;
    m_width = 0;
    m_height = 0;
    m_pixels = nullptr;
}

bool PixelBuffer::create(PixelFormat format, std::uint32_t width, std::uint32_t height, bool roundToPow2,
                         SurfacePalette* palette, const DecodeRequest* request, std::int32_t pitchMode,
                         std::int16_t pitch, std::uint8_t* pixels) {
    // Besides freeing old pixels, this sets size and pitch to 0, which the checks below read as
    // not set.
    release();
    m_format = format;
    if (roundToPow2) {
        width = nextPowerOfTwo(width);
        height = nextPowerOfTwo(height);
        m_flags = PIXELBUFFER_POW2;
    }
    // The fields are 16-bit: a side that does not fit would wrap to a smaller buffer than asked.
    const bool sizeFits = width <= PIXELBUFFER_MAX_SIDE && height <= PIXELBUFFER_MAX_SIDE;
    if (sizeFits) {
        m_width = static_cast<std::uint16_t>(width);
        m_height = static_cast<std::uint16_t>(height);
    }

    const std::int32_t rowBytes = static_cast<std::int32_t>(bytesPerPixel(format) * m_width);
    if (sizeFits && format != pf::unknown && m_width != 0 && m_height != 0 && pitchMode >= 0) {
        if (pitchMode == PITCH_TOP_DOWN || pitchMode == PITCH_BOTTOM_UP) {
            // A row that is too long leaves the pitch at 0, and that rules out both allocating and
            // adopting pixels: 10000 pixels of 4 bytes need 40000.
            if (rowBytes <= kMaxPitch) m_pitch = static_cast<std::int16_t>(rowBytes);
        } else if (pitchMode == PITCH_GIVEN) {
            m_pitch = pitch;
        }
    }

    bool tookPixels = false;
    if (pixels != nullptr && m_width != 0 && m_height != 0 && m_pitch != 0) {
        // The pointer is not moved as makeBottomUp would do, so the caller must already pass the
        // address of the image's first row, the last one in memory.
        if (pitchMode == PITCH_BOTTOM_UP) m_pitch = static_cast<std::int16_t>(-m_pitch);
        m_pixels = pixels;
        m_flags = static_cast<std::uint16_t>(PIXELBUFFER_EXTERNAL | (m_flags & PIXELBUFFER_POW2));
        tookPixels = true;
    }

    bool made = false;
    // With a request the decoder's result alone decides; having adopted the caller's pixels does
    // not count as success.
    if (request != nullptr) {
        if (sizeFits && palette != nullptr) {
            WorkingPalette working{};
            if (request->resourceType == RES_TYPE_PNG) {
                made = decodePng(*this, working, *palette, *request, pitchMode, pixels);
            } else if (request->resourceType == RES_TYPE_BMP) {
                made = decodeBmp(*this, working, *palette, *request, pitchMode, pixels);
            }
        }
    } else if (pixels == nullptr) {
        const std::int32_t magnitude = m_pitch < 0 ? -m_pitch : m_pitch;
        // A given pitch may be wider than the row, as padding, but a narrower one would make rows
        // overlap.
        if (format != pf::unknown && m_width != 0 && height != 0 && m_pitch != 0 && magnitude >= rowBytes) {
            made = allocateRows(pitchMode);
        }
    } else {
        made = tookPixels;
    }
    if (!made) release();
    return made;
}

bool PixelBuffer::allocateRows(std::int32_t pitchMode) {
    // The sign has to be read before the next step removes it.
    const bool bottomUp = pitchMode == PITCH_BOTTOM_UP || m_pitch < 0;
    // Rows are laid out top-down first; a bottom-up buffer is the same memory read from its end.
    if (m_pitch < 0) m_pitch = static_cast<std::int16_t>(-m_pitch);
    const std::size_t bytes = static_cast<std::size_t>(m_pitch) * m_height;
    m_allocation.reset(new (std::nothrow) std::uint8_t[bytes]());
    if (!m_allocation) return false;
    m_pixels = m_allocation.get();
    // Only m_pixels moves; m_allocation keeps the start of the block for freeing it.
    if (bottomUp) makeBottomUp();
    m_flags = static_cast<std::uint16_t>(m_flags | PIXELBUFFER_OWNS_PIXELS);
    return true;
}

void PixelBuffer::makeTopDown() {
    if (m_pixels == nullptr || m_pitch >= 0) return;
    // The pitch is still negative here, so the sum steps back to the lowest address; changing the
    // sign first would move the wrong way.
    m_pixels += static_cast<std::ptrdiff_t>(m_pitch) * (m_height - 1);
    m_pitch = static_cast<std::int16_t>(-m_pitch);
}

void PixelBuffer::makeBottomUp() {
    if (m_pixels == nullptr || m_pitch <= 0) return;
    // With pitch 64 and height 10, the pointer moves on by 576 bytes and the pitch becomes -64.
    m_pixels += static_cast<std::ptrdiff_t>(m_pitch) * (m_height - 1);
    m_pitch = static_cast<std::int16_t>(-m_pitch);
}

std::uint8_t* PixelBuffer::getPixels(std::uint32_t level) const {
    return level == 0 ? m_pixels : nullptr;
}

bool PixelBuffer::setUpImage(PixelFormat format, std::uint32_t imageWidth, std::uint32_t imageHeight,
                             bool transpose, std::int32_t pitchMode, std::uint8_t* pixels) {
    std::uint32_t width = imageWidth;
    std::uint32_t height = imageHeight;
    // Rounding comes before the exchange of sides: a 3 x 5 image becomes 4 x 8, and 8 x 4 when
    // transposed.
    if ((m_flags & PIXELBUFFER_POW2) != 0) {
        width = nextPowerOfTwo(width);
        height = nextPowerOfTwo(height);
    }
    if (transpose) std::swap(width, height);
    if (width == 0 || height == 0 || width > PIXELBUFFER_MAX_SIDE || height > PIXELBUFFER_MAX_SIDE)
        return false;
    // A side of 0 is still open and takes the image's size; one already set must match exactly.
    // These checks precede any change, so a refusal leaves the buffer as it was.
    if ((m_width != 0 && m_width != width) || (m_height != 0 && m_height != height)) return false;

    std::uint32_t rowBytes = bytesPerPixel(format) * width;
    if (isFourBit(format)) {
        rowBytes = (width + 1) / 2;
    } else if (bytesPerPixel(format) == 0) {
        return false;
    }
    // The pitch is 16-bit, in the buffer and in every blitter record.
    if (rowBytes > static_cast<std::uint32_t>(kMaxPitch)) return false;
    const std::int32_t magnitude = m_pitch < 0 ? -m_pitch : m_pitch;
    if (m_pitch != 0 && static_cast<std::uint32_t>(magnitude) != rowBytes) return false;

    // A direction chosen earlier survives, since the sign is saved before the pitch is replaced.
    const bool bottomUp = m_pitch < 0;
    m_format = format;
    m_width = static_cast<std::uint16_t>(width);
    m_height = static_cast<std::uint16_t>(height);
    m_pitch = static_cast<std::int16_t>(bottomUp ? -static_cast<std::int32_t>(rowBytes) : rowBytes);
    if (pixels != nullptr) {
        // The sign test keeps a pitch that is already negative from being turned back.
        if (pitchMode == PITCH_BOTTOM_UP && m_pitch > 0) m_pitch = static_cast<std::int16_t>(-m_pitch);
        m_pixels = pixels;
        m_flags = static_cast<std::uint16_t>(PIXELBUFFER_EXTERNAL | (m_flags & PIXELBUFFER_POW2));
        return true;
    }
    return allocateRows(pitchMode);
}

bool MipmappedPixelBuffer::create(PixelFormat format, std::uint32_t width, std::uint32_t height,
                                  bool roundToPow2, SurfacePalette* palette, const DecodeRequest* request,
                                  std::int32_t pitchMode, std::int16_t pitch, std::uint8_t* pixels) {
    // Cleared first, so that a failed create leaves no pointers to old levels.
    m_levelCount = 0;
    for (std::uint8_t*& level : m_levels) level = nullptr;
    if (!PixelBuffer::create(format, width, height, roundToPow2, palette, request, pitchMode, pitch,
                             pixels)) {
        return false;
    }
    // Has to follow the base create, which resets the flags.
    m_flags = static_cast<std::uint16_t>(m_flags | PIXELBUFFER_MIPMAPPED);
    m_levels[0] = m_pixels;
    m_levelCount = 1;
    return true;
}

std::uint8_t* MipmappedPixelBuffer::getPixels(std::uint32_t level) const {
    // Reads m_pixels rather than the table, so it stays right after the buffer has been turned
    // top-down or bottom-up.
    if (level == 0) return m_pixels;
    return level < kMaxLevels ? m_levels[level] : nullptr;
}

bool fillPixelBuffer(PixelBuffer& buffer, PixelFormat colorFormat, const void* color) {
    if (buffer.pixels() == nullptr || buffer.format() == pf::unknown || isPaletteFormat(buffer.format())) {
        return false;
    }
    BlitterKey key;
    key.srcFormat = colorFormat;
    key.dstFormat = buffer.format();
    key.kind = BLIT_FILL;
    // The routine in the key may be called only after a successful lookup.
    if (!findBlitter(&key)) return false;
    BlitFillArgs args;
    args.pitch = buffer.pitch();
    args.pixels = buffer.pixels();
    args.colorFormat = colorFormat;
    // Only the address is passed on, so the colour must stay valid until the routine returns.
    args.color = color;
    args.width = buffer.width();
    args.height = buffer.height();
    key.routine(&args);
    return true;
}
