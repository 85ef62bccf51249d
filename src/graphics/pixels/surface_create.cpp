// The software surface's create: the attribute walk, the choice of stored formats for decoded
// images, and the buffers.
#include <array>

#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_display.h"

namespace {

// Attributes masked with this are judged by their low byte alone: 0x100 reads as no, 0x101 as yes.
constexpr std::uintptr_t kLowByte = 0xff;

// Everything the walk took from the list.
struct CreateAttributes {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    SurfaceFormats formats;
    // Kept apart from the value below, which has a default, so the decode request can say whether
    // the list gave a colour key.
    bool colorKeyGiven = false;
    std::uint32_t colorKey = COLOR_KEY;
    bool keepPalette = false;
    bool keepAlpha = false;
    std::uint32_t* palette = nullptr;
    bool shareGiven = false;
    Object* share = nullptr;
    std::uint32_t shareType = 0;
    bool imageGiven = false;
    InputStream* imageStream = nullptr;
    std::uint32_t imageType = 0;
    std::uint32_t orientation = 0;  // ORIENT_ bits, 0 without key 17
};

template <class T>
T* pointerValue(std::uintptr_t value) {
    return reinterpret_cast<T*>(value);
}

// Keeps the low 32 bits; where uintptr_t is 64 bits wide the upper half is dropped.
std::uint32_t value32(std::uintptr_t value) {
    return static_cast<std::uint32_t>(value);
}

// Walks the list up to key 0 (or its end), setting the flags the keys ask for. False for a list
// the software surface refuses: a primary surface, a key after the keys it must come before, or
// an orientation out of range.
bool walkAttributes(std::span<const SurfaceAttribute> list, CreateAttributes& out, std::uint32_t& flags) {
    // Both live only during the walk. They catch a type key given twice and let other cases refuse
    // a key that comes too late.
    bool seenShareType = false;
    bool seenImageType = false;
    for (const SurfaceAttribute& attribute : list) {
        if (attribute.key == SURFACE_ATTR_END) break;
        const std::uintptr_t value = attribute.value;
        switch (attribute.key) {
            case SURFACE_ATTR_WIDTH:
                out.width = value32(value);
                break;
            case SURFACE_ATTR_HEIGHT:
                out.height = value32(value);
                break;
            case SURFACE_ATTR_PRIMARY:
                if ((value & kLowByte) != 0) return false;
                break;
            case SURFACE_ATTR_OPTION:
                if ((value & kLowByte) != 0) flags |= SURFACE_FLAG_OPTION;
                break;
            case SURFACE_ATTR_MIPMAPPED:
                if ((value & kLowByte) != 0) flags |= SURFACE_FLAG_MIPMAPPED;
                break;
            case SURFACE_ATTR_COLOR_FORMAT:
                out.formats.color = value32(value);
                flags |= SURFACE_FLAG_HAS_COLOR_FORMAT;
                break;
            case SURFACE_ATTR_DEPTH_FORMAT:
                out.formats.depth = value32(value);
                flags |= SURFACE_FLAG_HAS_DEPTH;
                break;
            case SURFACE_ATTR_STENCIL_FORMAT:
                out.formats.stencil = value32(value);
                flags |= SURFACE_FLAG_HAS_STENCIL;
                break;
            case SURFACE_ATTR_COLOR_KEY:
                // The colour key has to stand before the share keys; after either of them it is
                // refused, whatever its value.
                if (out.shareGiven || seenShareType) return false;
                out.colorKeyGiven = true;
                out.colorKey = value32(value);
                break;
            case SURFACE_ATTR_KEEP_PALETTE:
                out.keepPalette = value != 0;
                break;
            case SURFACE_ATTR_PALETTE:
                out.palette = pointerValue<std::uint32_t>(value);
                break;
            case SURFACE_ATTR_SHARE:
                out.shareGiven = true;
                out.share = pointerValue<Object>(value);
                break;
            case SURFACE_ATTR_SHARE_TYPE:
                // A share type may appear once and must precede the image keys. SURFACE_ATTR_SHARE
                // itself may stand on either side of it.
                if (seenShareType || out.imageGiven || seenImageType) return false;
                seenShareType = true;
                out.shareType = value32(value);
                break;
            case SURFACE_ATTR_IMAGE_STREAM:
                out.imageGiven = true;
                out.imageStream = pointerValue<InputStream>(value);
                break;
            case SURFACE_ATTR_IMAGE_TYPE:
                // The counterpart of the share type's rule: once a share key has been seen, an
                // image type is refused.
                if (seenImageType || out.shareGiven || seenShareType) return false;
                seenImageType = true;
                out.imageType = value32(value);
                break;
            case SURFACE_ATTR_KEEP_ALPHA:
                out.keepAlpha = value != 0;
                break;
            case SURFACE_ATTR_ORIENTATION:
                // Compared at full width before value32 narrows it: a 64-bit 0x100000001 is
                // refused here, while narrowed first it would read as 1.
                if (value > SURFACE_ORIENTATION_MAX) return false;
                out.orientation = orientationFlags(value32(value));
                break;
            default:
                // An unknown key is passed over and does not fail the list.
                break;
        }
    }
    return true;
}

bool isSixteenBitScreen(PixelFormat screen) {
    return screen == pf::r5g6b5 || screen == pf::x14r6g6b6;
}

// The conversions a surface that leaves the format to the screen allows: opaque images in the
// screen's format (or x8r8g8b8 on 32-bit screens), images with alpha as a4r4g4b4 on 16-bit screens
// unless kept as a8r8g8b8, palette images in the screen's format unless their palette is kept.
bool chooseScreenPairs(PixelFormat screen, bool keepPalette, bool keepAlpha, FormatTable& table) {
    PixelFormat opaque = pf::unknown;
    if (isSixteenBitScreen(screen)) {
        opaque = screen;
    } else if (screen == pf::x8r8g8b8 || screen == pf::a8r8g8b8) {
        opaque = pf::x8r8g8b8;
    } else {
        // Another screen format, pf::unknown included, gives no format to store opaque images in,
        // so the create that asked for one fails.
        return false;
    }
    // On an r5g6b5 screen images with alpha become a4r4g4b4, or a8r8g8b8 with keepAlpha; on a
    // 32-bit screen they are a8r8g8b8 either way.
    const PixelFormat withAlpha = !keepAlpha && isSixteenBitScreen(screen) ? pf::a4r4g4b4 : pf::a8r8g8b8;
    constexpr std::array kPaletteFormats = {pf::p16x8r8g8b8, pf::p16a8r8g8b8, pf::p256x8r8g8b8,
                                            pf::p256a8r8g8b8};
    // Each row pairs a decoded format with its stored one. Three direct and four palette formats
    // make seven rows, which the table must have room for. keepAlpha does not reach the palette
    // rows: p256a8r8g8b8 on an r5g6b5 screen is stored as r5g6b5 unless the palette is kept.
    std::size_t at = 0;
    table[at++] = {pf::r5g6b5, opaque};
    table[at++] = {pf::r8g8b8, opaque};
    table[at++] = {pf::a8r8g8b8, withAlpha};
    for (const PixelFormat format : kPaletteFormats) table[at++] = {format, keepPalette ? format : opaque};
    return true;
}

PixelFormat screenFormat() {
    SurfaceDisplay* display = surfaceDisplay();
    return display != nullptr ? display->getPixelFormat() : pf::unknown;
}

}  // namespace

// Drops what the surface held, walks the list, then goes one of three ways: share another surface,
// decode an image, or make buffers without one. A failure on the way releases again before
// returning false.
bool SoftwareSurface::create(std::span<const SurfaceAttribute> attributes) {
    release();
    CreateAttributes list;
    // The walk sets bits straight in m_flags, so a list refused halfway has already left some
    // there when the failure branch below runs.
    bool made = walkAttributes(attributes, list, m_flags);
    // A share takes precedence: the width, height and image attributes are not passed on.
    if (made && list.shareGiven) {
        made = shareSurface(*this, list.formats, list.share, list.shareType, list.palette);
    } else if (made) {
        DecodeRequest request;
        // Stays null when the list names no image, and so tells createSurfaceBuffers that there is
        // nothing to decode.
        const DecodeRequest* decode = nullptr;
        if (list.imageGiven) {
            request.colorKeyGiven = list.colorKeyGiven;
            request.colorKey = list.colorKey;
            request.mirrorH = (list.orientation & ORIENT_MIRROR_H) != 0;
            request.mirrorV = (list.orientation & ORIENT_MIRROR_V) != 0;
            request.transpose = (list.orientation & ORIENT_TRANSPOSE) != 0;
            request.stream = list.imageStream;
            request.resourceType = list.imageType;
            // Only a list that leaves the colour format open needs the screen here; with a format
            // given, both tables stay as DecodeRequest sets them up.
            if (list.formats.color == pf::unknown) {
                made = chooseScreenPairs(screenFormat(), list.keepPalette, list.keepAlpha, request.tableA);
                request.tableB = request.tableA;
            }
            decode = &request;
        } else if (list.formats.color == pf::unknown) {
            list.formats.color = screenFormat();
        }
        // The short circuit matters: when no screen pairs could be chosen, no buffers are made.
        made = made && createSurfaceBuffers(*this, list.formats, list.width, list.height, list.palette,
                                            decode, PITCH_TOP_DOWN, 0, nullptr);
    }
    if (!made) {
        release();
        return false;
    }
    // Set last, after the buffers or the share succeeded, so a create that fails never raises it.
    m_flags |= SURFACE_FLAG_CREATED;
    return true;
}
