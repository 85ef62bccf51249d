// Pixel buffers: a format, a size and rows of pixels a pitch apart. Surfaces own up to three of
// them (colour, depth, stencil); the blitters and row converters work on their rows, and the image
// decoders fill a colour buffer straight from the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/pixels/pixel_format.h"

struct DecodeRequest;

inline constexpr std::uint16_t PIXELBUFFER_OWNS_PIXELS = 0x1;  // allocated here, freed on release
inline constexpr std::uint16_t PIXELBUFFER_EXTERNAL = 0x2;     // the pixels belong to the caller
inline constexpr std::uint16_t PIXELBUFFER_POW2 = 0x4;         // size rounded up to powers of two
inline constexpr std::uint16_t PIXELBUFFER_MIPMAPPED = 0x8;

// How create lays the rows out.
enum PitchMode : std::int32_t {
    PITCH_TOP_DOWN = 0,   // pitch = width x bytes per pixel
    PITCH_BOTTOM_UP = 1,  // the same, negated: the first displayed row is the last in memory
    PITCH_GIVEN = 2,      // the caller's pitch
};

// Palette pixels index up to 256 entries, so every palette a decoder writes or reads has that many.
inline constexpr std::size_t PALETTE_ENTRIES = 256;

// The a8r8g8b8 entries a surface's palette pixels index: given from outside and borrowed, or
// allocated by a decoder and owned.
struct SurfacePalette {
    std::uint32_t* entries = nullptr;
    std::unique_ptr<std::uint32_t[]> owned;

    // A zeroed palette of PALETTE_ENTRIES, owned and in use; false when memory runs out.
    bool allocate();
    void clear();
};

// Sides are 16-bit; the largest power of two nextPowerOfTwo gives.
inline constexpr std::uint32_t PIXELBUFFER_MAX_POW2 = 65536;
inline constexpr std::uint32_t PIXELBUFFER_MAX_SIDE = 0xffff;

// 0 -> 0, 1 -> 1, otherwise the smallest power of two >= n up to 65536; above that 0.
std::uint32_t nextPowerOfTwo(std::uint32_t n);

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    virtual ~PixelBuffer();

    // Lays out (and unless pixels are given, allocates and zeroes) a buffer of the format, or,
    // with a decode request, decodes the request's image into it; the decoder then picks the
    // format when it is 0 and sets the size, and may allocate the palette. Pixels are used only
    // with a non-zero size and pitch. False, with the buffer empty, on any failure.
    virtual bool create(PixelFormat format, std::uint32_t width, std::uint32_t height, bool roundToPow2,
                        SurfacePalette* palette, const DecodeRequest* request, std::int32_t pitchMode,
                        std::int16_t pitch, std::uint8_t* pixels);
    // Turn a bottom-up buffer into a top-down one and back: the same memory, the rows read the
    // other way. Nothing happens without pixels or when the pitch already has the wanted sign.
    virtual void makeTopDown();
    virtual void makeBottomUp();
    // The pixels of a mip level; a plain buffer has level 0 only.
    virtual std::uint8_t* getPixels(std::uint32_t level) const;

    // Frees owned pixels and empties the buffer.
    void release();

    // For the image decoders, once the stored format is known: sizes the buffer for an image of
    // the given size (rounded up when the buffer rounds, exchanged when transposed), then takes the
    // given pixels or allocates zeroed rows. A size or pitch already set must agree; a pitch must
    // fit its 16 bits. False when they do not, the format has no byte size, or memory runs out.
    bool setUpImage(PixelFormat format, std::uint32_t imageWidth, std::uint32_t imageHeight, bool transpose,
                    std::int32_t pitchMode, std::uint8_t* pixels);

    PixelFormat format() const { return m_format; }
    std::uint16_t flags() const { return m_flags; }
    std::int16_t pitch() const { return m_pitch; }
    std::uint16_t width() const { return m_width; }
    std::uint16_t height() const { return m_height; }
    // The first row to be displayed; for a negative pitch the last row in memory.
    std::uint8_t* pixels() const { return m_pixels; }

    std::uint8_t* pixelAt(int x, int y) const {
        return m_pixels + static_cast<std::ptrdiff_t>(y) * m_pitch +
               static_cast<std::ptrdiff_t>(x) * bytesPerPixel(m_format);
    }

protected:
    PixelFormat m_format = pf::unknown;  // unknown while empty
    std::uint16_t m_flags = 0;
    std::int16_t m_pitch = 0;
    std::uint16_t m_width = 0;
    std::uint16_t m_height = 0;
    std::uint8_t* m_pixels = nullptr;

private:
    // Allocates |m_pitch| x m_height zeroed bytes; a negative pitch (or PITCH_BOTTOM_UP) makes the
    // rows bottom-up.
    bool allocateRows(std::int32_t pitchMode);

    std::unique_ptr<std::uint8_t[]> m_allocation;  // owned pixels, from their first byte in memory
};

// A colour buffer with room for ten mip levels. Only level 0 is ever filled.
class MipmappedPixelBuffer : public PixelBuffer {
public:
    static constexpr std::uint32_t kMaxLevels = 10;

    bool create(PixelFormat format, std::uint32_t width, std::uint32_t height, bool roundToPow2,
                SurfacePalette* palette, const DecodeRequest* request, std::int32_t pitchMode,
                std::int16_t pitch, std::uint8_t* pixels) override;
    // Level 0 is the buffer's pixels; levels 1-9 are never filled; above 9 null.
    std::uint8_t* getPixels(std::uint32_t level) const override;

    std::uint32_t levelCount() const { return m_levelCount; }

private:
    std::uint32_t m_levelCount = 0;
    std::uint8_t* m_levels[kMaxLevels] = {};
};

// Fills the whole buffer with one colour through the BLIT_FILL blitter for (colourFormat -> the
// buffer's format). False when the buffer has no pixels or format, holds palette indices, or no
// such blitter exists.
bool fillPixelBuffer(PixelBuffer& buffer, PixelFormat colorFormat, const void* color);
