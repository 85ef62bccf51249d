/*
 * Holds the steps the image decoders share: a decoder picks the stored format first, lays the
 * buffer out in it, prefills that buffer and looks up the converter for the same pair of formats.
 */
#include "graphics/codecs/image_decoder.h"

#include "graphics/blit/blitter_registry.h"

namespace decoding {

PixelFormat chooseStoredFormat(const PixelBuffer& buffer, const DecodeRequest& request, bool keyInEffect,
                               PixelFormat source) {
    if (buffer.format() != pf::unknown) return buffer.format();
    const FormatTable& table = keyInEffect ? request.tableB : request.tableA;
    for (const FormatPair& pair : table) {
        // Empty pairs are passed over rather than ending the search, so filled pairs may follow
        // them.
        if (pair.source == pf::unknown || pair.source != source) continue;
        // Kept 4-bit palettes are stored one index a byte, which the blitters read.
        if (pair.stored == pf::p16x8r8g8b8) return pf::p256x8r8g8b8;
        if (pair.stored == pf::p16a8r8g8b8) return pf::p256a8r8g8b8;
        return pair.stored;
    }
    return pf::unknown;
}

BlitRoutine findConverter(PixelFormat source, PixelFormat stored, bool keyed) {
    BlitterKey key;
    key.srcFormat = source;
    key.dstFormat = stored;
    key.keyMode = keyed ? BLIT_KEY_EITHER : BLIT_KEY_NONE;
    key.kind = BLIT_CONVERT;
    // The result comes back inside the key, and callers must test the routine for null.
    findBlitter(&key);
    return key.routine;
}

void fillSkippedPixels(PixelBuffer& buffer) {
    fillPixelBuffer(buffer, pf::a8r8g8b8, &kSkippedPixelColor);
}

}  // namespace decoding
