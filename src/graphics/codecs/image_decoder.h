// The image decoders: PNG and BMP data from the archive, decoded once, straight into a surface's
// colour buffer. A decoder reads the header, picks the image's source format, looks the stored
// format up in the request's tables, sets the buffer and palette up and hands the pixel rows to
// the row converter for that pair of formats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "graphics/blit/blit_args.h"
#include "graphics/pixels/pixel_buffer.h"
#include "graphics/pixels/pixel_format.h"

class InputStream;

// Resource types of image data.
inline constexpr std::uint32_t RES_TYPE_PNG = 0xb7178678;
inline constexpr std::uint32_t RES_TYPE_BMP = 0xb717945f;

// One conversion a surface allows: images whose own format is `source` are stored as `stored`.
struct FormatPair {
    PixelFormat source = pf::unknown;
    PixelFormat stored = pf::unknown;
};

// Seven pairs are filled, with room for three more; an empty pair matches no image.
inline constexpr std::size_t DECODE_TABLE_PAIRS = 10;
using FormatTable = std::array<FormatPair, DECODE_TABLE_PAIRS>;

// What a surface asks of the decoder (built by the software surface's create).
struct DecodeRequest {
    bool colorKeyGiven = false;
    bool transpose = false;
    bool mirrorH = false;
    bool mirrorV = false;
    InputStream* stream = nullptr;
    std::uint32_t resourceType = 0;
    std::uint32_t colorKey = COLOR_KEY;  // a8r8g8b8; its low three bytes are compared
    // Table B serves images with a colour key in effect, table A the others. The surface fills
    // both with the same pairs; they stay empty when the surface names its format itself.
    FormatTable tableA{};
    FormatTable tableB{};
};

// The scratch palette of a decode whose palette does not outlive it.
using WorkingPalette = std::array<std::uint32_t, PALETTE_ENTRIES>;

// Both decode the request's stream into the buffer. The palette is the surface's: a palette given
// from outside is used as it is, and a palette image stored as indices gets a new palette that the
// surface then owns. False on any failure; the caller empties the buffer.
bool decodePng(PixelBuffer& buffer, WorkingPalette& working, SurfacePalette& palette,
               const DecodeRequest& request, std::int32_t pitchMode, std::uint8_t* pixels);
bool decodeBmp(PixelBuffer& buffer, WorkingPalette& working, SurfacePalette& palette,
               const DecodeRequest& request, std::int32_t pitchMode, std::uint8_t* pixels);

// What both decoders share.
namespace decoding {

// Sides above this decode nothing.
inline constexpr std::uint32_t kMaxImageSide = 0xffff;
// Skipped (colour-keyed) pixels read as this in a stored r5g6b5 image, the key of the keyed blitters.
inline constexpr std::uint32_t kSkippedPixelColor = 0x00ff00ff;
// A palette entry that the key or the transparency data hides: magenta with alpha 0.
inline constexpr std::uint32_t kHiddenEntry = 0x00ff00ff;
// The key the converter compares palette entries with once hidden entries are magenta.
inline constexpr std::uint32_t kPaletteKey = 0x00ff00ff;
inline constexpr std::uint32_t kOpaque = 0xff000000;
inline constexpr std::uint32_t kRgbMask = 0x00ffffff;

// The stored format for an image of this source format: the buffer's own when it names one,
// otherwise the first pair of the request's table with that source (table B with a key in effect),
// with 4-bit palettes stored one index per byte. Unknown when no pair has the source.
PixelFormat chooseStoredFormat(const PixelBuffer& buffer, const DecodeRequest& request, bool keyInEffect,
                               PixelFormat source);

// The BLIT_CONVERT routine for the pair, keyed or not; null when there is none.
BlitRoutine findConverter(PixelFormat source, PixelFormat stored, bool keyed);

// Sets the freshly laid-out buffer to the skipped-pixel colour, so that keyed pixels of an r5g6b5
// image read as the blitters' key. Formats without a fill (palettes, the others) stay zeroed.
void fillSkippedPixels(PixelBuffer& buffer);

}  // namespace decoding
