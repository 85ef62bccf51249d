/*
 * Holds the one table that pairs every named format code with its identifier, and searches it
 * linearly to turn a code into text.
 */
#include "graphics/pixels/pixel_format.h"

#include <array>

namespace {

// The identifier supplies both the text and the pf:: constant, so the two cannot drift apart.
#define TESSAK_FORMAT(name) \
    PixelFormatName {       \
#name, pf::name     \
    }
constexpr std::array kNames = {
    TESSAK_FORMAT(unknown),     TESSAK_FORMAT(r5g6b5),       TESSAK_FORMAT(b5g6r5),
    TESSAK_FORMAT(a1r5g5b5),    TESSAK_FORMAT(r5g5b5a1),     TESSAK_FORMAT(a4r4g4b4),
    TESSAK_FORMAT(r4g4b4a4),    TESSAK_FORMAT(r8g8b8),       TESSAK_FORMAT(b8g8r8),
    TESSAK_FORMAT(x14r6g6b6),   TESSAK_FORMAT(x8r8g8b8),     TESSAK_FORMAT(a8r8g8b8),
    TESSAK_FORMAT(b8g8r8a8),    TESSAK_FORMAT(r8g8b8a8),     TESSAK_FORMAT(a8b8g8r8),
    TESSAK_FORMAT(argb_fixed),  TESSAK_FORMAT(rgba_fixed),   TESSAK_FORMAT(p16x8r8g8b8),
    TESSAK_FORMAT(p16a8r8g8b8), TESSAK_FORMAT(p256x8r8g8b8), TESSAK_FORMAT(p256a8r8g8b8),
};
#undef TESSAK_FORMAT

}  // namespace

std::span<const PixelFormatName> pixelFormatNames() {
    return kNames;
}

const char* pixelFormatName(PixelFormat format) {
    // The whole code must match: 0 gives "unknown", while 0x520104, a depth clear value, gives
    // null.
    for (const PixelFormatName& entry : kNames) {
        if (entry.format == format) return entry.name;
    }
    return nullptr;
}
