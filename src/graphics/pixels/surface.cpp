/*
 * Implements what surfaces have in common: making, sharing, locking, describing and releasing
 * their pixel buffers. Creation either builds a colour buffer of the surface's own or borrows
 * another surface's through m_shared, and in both cases adds separate depth and stencil buffers.
 * BufferedSurface forwards its colour calls while m_shared is set, otherwise it works on its own
 * buffers. The flag word ties the steps together: it records what was asked for, who owns the
 * palette and whether a lock is held, and release cuts it back to the bits that outlast the
 * pixels.
 */
#include "graphics/pixels/surface.h"

#include <new>

#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface_display.h"

namespace {

// Borrowed, and null until setSurfaceDisplay is called, so every use here tests it first.
SurfaceDisplay* g_display = nullptr;

// The flags a lock, a share or a create sets on their own; the attribute walk sets the others.
constexpr std::uint32_t kStateFlags = SURFACE_FLAG_LOCKED | SURFACE_FLAG_DIRTY | SURFACE_FLAG_CREATED |
                                      SURFACE_FLAG_SHARED | SURFACE_FLAG_OWNS_PALETTE;

// The keeping bit wins over the losing one, and style 1 over style 2: 0x08 with 0x40 gives 2, 0x10
// with 0x40 gives 4. A keeping or losing bit without a style returns the mode passed in.
std::uint32_t presentModeOf(std::uint32_t flags, std::uint32_t current) {
    if ((flags & SURFACE_PRESENT_KEEPS_FRAME) != 0) {
        if ((flags & SURFACE_PRESENT_STYLE_1) != 0) return 1;
        if ((flags & SURFACE_PRESENT_STYLE_2) != 0) return 2;
        return current;
    }
    if ((flags & SURFACE_PRESENT_LOSES_FRAME) != 0) {
        if ((flags & SURFACE_PRESENT_STYLE_1) != 0) return 3;
        if ((flags & SURFACE_PRESENT_STYLE_2) != 0) return 4;
        return current;
    }
    return 0;
}

// Null means either that no format was asked for or that the buffer could not be made; callers
// cannot tell which.
std::unique_ptr<PixelBuffer> makeValueBuffer(PixelFormat format, std::uint32_t width, std::uint32_t height) {
    if (format == pf::unknown) return nullptr;
    std::unique_ptr<PixelBuffer> buffer(new (std::nothrow) PixelBuffer());
    if (!buffer ||
        !buffer->create(format, width, height, false, nullptr, nullptr, PITCH_TOP_DOWN, 0, nullptr)) {
        return nullptr;
    }
    return buffer;
}

}  // namespace

SurfaceDisplay* surfaceDisplay() {
    return g_display;
}

void setSurfaceDisplay(SurfaceDisplay* display) {
    g_display = display;
}

Surface::Surface() {
    m_typeId = TYPE_SURFACE;
}

Surface::~Surface() {
    // Only Surface's own release can run here; a subclass with more to free releases in its own
    // destructor.
    Surface::release();
}

void Surface::release() {
    // The display lets go first. This also runs from the destructor, where a pointer left behind
    // would dangle.
    if (SurfaceDisplay* display = surfaceDisplay();
        display != nullptr && display->getCurrentSurface() == this) {
        display->setCurrentSurface(nullptr);
    }
    m_palette.clear();
    releaseSurfaceBuffers(*this);
    // Besides the locked, shared and created bits, this drops requests such as 0x400 and the
    // primary bit 0x4.
    m_flags &= SURFACE_FLAGS_KEPT_BY_RELEASE;
}

void Surface::makeCurrent() {
    if (SurfaceDisplay* display = surfaceDisplay()) display->setCurrentSurface(this);
}

PixelFormat Surface::getFormat() const {
    return m_color ? m_color->format() : pf::unknown;
}

// Fills info even when it returns false, which happens when the flags name no kind or no class.
bool Surface::describe(SurfaceInfo& info) const {
    info.kind = 0;
    if ((m_flags & SURFACE_FLAG_SOFTWARE) != 0) {
        info.kind = SURFACE_KIND_SOFTWARE;
    } else if ((m_flags & SURFACE_FLAG_DIRECTDRAW) != 0) {
        info.kind = SURFACE_KIND_DIRECTDRAW;
    }
    info.surfaceClass = SURFACE_CLASS_UNKNOWN;
    if ((m_flags & SURFACE_FLAG_SW_CLASS) != 0) {
        info.surfaceClass = SURFACE_CLASS_SOFTWARE;
    } else if ((m_flags & SURFACE_FLAG_DD_CLASS) != 0) {
        info.surfaceClass = SURFACE_CLASS_DIRECTDRAW;
    }
    info.memory =
        ((m_flags & SURFACE_FLAG_SYSTEM_MEMORY) != 0 ? SURFACE_MEMORY_SYSTEM : SURFACE_MEMORY_NONE) |
        ((m_flags & SURFACE_FLAG_DISPLAY_MEMORY) != 0 ? SURFACE_MEMORY_DISPLAY : SURFACE_MEMORY_NONE);
    // The mode already in info is an input here and survives when the flags carry no style.
    info.presentMode = presentModeOf(m_flags, info.presentMode);

    const bool known = info.kind != 0 && info.surfaceClass != SURFACE_CLASS_UNKNOWN;
    info.width = -1;
    info.height = -1;
    if (known) {
        // The result of getSize is not looked at, so a known surface without buffers reports 0 x
        // 0, not -1 x -1.
        std::int32_t width = 0;
        std::int32_t height = 0;
        getSize(width, height);
        info.width = static_cast<std::int16_t>(width);
        info.height = static_cast<std::int16_t>(height);
    }
    info.primary = (m_flags & SURFACE_FLAG_PRIMARY) != 0;
    info.option = (m_flags & SURFACE_FLAG_OPTION) != 0;
    info.locked = isLocked();
    info.mipmapped = (m_flags & SURFACE_FLAG_MIPMAPPED) != 0;
    info.colorFormatGiven = (m_flags & SURFACE_FLAG_HAS_COLOR_FORMAT) != 0;
    info.hasDepth = (m_flags & SURFACE_FLAG_HAS_DEPTH) != 0;
    info.hasStencil = (m_flags & SURFACE_FLAG_HAS_STENCIL) != 0;
    info.ownsPalette = (m_flags & SURFACE_FLAG_OWNS_PALETTE) != 0;
    info.colorFormat = getFormat();
    info.depthFormat = m_depth ? m_depth->format() : pf::unknown;
    info.stencilFormat = m_stencil ? m_stencil->format() : pf::unknown;
    info.palette = m_palette.entries;
    info.sharedSurface = (m_flags & SURFACE_FLAG_SHARED) != 0 ? m_shared : nullptr;
    return known;
}

BufferedSurface::BufferedSurface() {
    m_flags |= SURFACE_FLAG_SOFTWARE | SURFACE_FLAG_SYSTEM_MEMORY;
}

bool BufferedSurface::lock(std::uint8_t*& pixels, std::int16_t& pitch, const Rect16* rect) {
    // The shared surface does the locking; this surface's own flags stay untouched.
    if (m_shared != nullptr) return m_shared->lock(pixels, pitch, rect);
    return lockSurfaceBuffer(*this, SURFACE_BUFFER_COLOR, &pixels, pitch, rect);
}

void BufferedSurface::unlock() {
    if (m_shared != nullptr) {
        m_shared->unlock();
        return;
    }
    // Locks are not counted: one unlock ends them all, whichever buffer was locked.
    m_flags &= ~SURFACE_FLAG_LOCKED;
}

PixelFormat BufferedSurface::getFormat() const {
    return m_shared != nullptr ? m_shared->getFormat() : Surface::getFormat();
}

bool BufferedSurface::getSize(std::int32_t& width, std::int32_t& height) const {
    if (m_shared != nullptr) return m_shared->getSize(width, height);
    for (const PixelBuffer* buffer : {m_color.get(), m_depth.get(), m_stencil.get()}) {
        if (buffer != nullptr) {
            width = buffer->width();
            height = buffer->height();
            return true;
        }
    }
    // The outputs are left as they were, so callers that ignore the result set them to 0
    // beforehand.
    return false;
}

SoftwareSurface::SoftwareSurface() {
    // Together with the software kind from BufferedSurface, this bit lets describe succeed.
    // Release keeps both, so the surface can be created again.
    m_flags |= SURFACE_FLAG_SW_CLASS;
}

SoftwareSurface::~SoftwareSurface() = default;

bool createSurfaceBuffers(Surface& surface, const SurfaceFormats& formats, std::uint32_t width,
                          std::uint32_t height, std::uint32_t* palette, const DecodeRequest* request,
                          std::int32_t pitchMode, std::int16_t pitch, std::uint8_t* pixels) {
    // Tested before anything changes, so a refused call leaves the surface as it was.
    if (request != nullptr && (pitch != 0 || pixels != nullptr)) return false;
    surface.m_palette.clear();
    if (palette != nullptr) {
        surface.m_palette.entries = palette;
        surface.m_flags &= ~SURFACE_FLAG_OWNS_PALETTE;
    } else {
        // The flag tells who would own a palette, not that one exists; without a decoded palette
        // the entries may stay null.
        surface.m_flags |= SURFACE_FLAG_OWNS_PALETTE;
    }
    if ((surface.m_flags & SURFACE_FLAG_MIPMAPPED) != 0) {
        surface.m_color.reset(new (std::nothrow) MipmappedPixelBuffer());
    } else {
        surface.m_color.reset(new (std::nothrow) PixelBuffer());
    }
    // From here on a false return leaves the flags and whatever was made in place, for release to
    // clear.
    if (!surface.m_color) return false;
    const bool roundToPow2 = (surface.m_flags & SURFACE_FLAG_POW2) != 0;
    if (!surface.m_color->create(formats.color, width, height, roundToPow2, &surface.m_palette, request,
                                 pitchMode, pitch, pixels)) {
        return false;
    }
    createDepthStencilBuffers(surface, formats, width, height);
    return true;
}

void createDepthStencilBuffers(Surface& surface, const SurfaceFormats& formats, std::uint32_t width,
                               std::uint32_t height) {
    surface.m_depth = makeValueBuffer(formats.depth, width, height);
    surface.m_stencil = makeValueBuffer(formats.stencil, width, height);
}

bool shareSurface(Surface& surface, const SurfaceFormats& formats, Object* other, std::uint32_t typeId,
                  std::uint32_t* palette) {
    // What the attribute walk asked for is what the other surface is checked against, and stays
    // asked for once shared.
    const std::uint32_t asked = surface.m_flags & ~kStateFlags;
    // Release drops requests outside its mask, so they are saved before it and put back after.
    // State bits were masked out of the saved word, so an old lock or created bit cannot return.
    surface.release();
    surface.m_flags |= asked;
    // A surface that shared its own pixels would forward every lock to itself.
    if (typeId != TYPE_SURFACE || other == nullptr || other == &surface) return false;
    // The static_cast checks nothing itself, so the type id test has to come before it.
    Surface& source = *static_cast<Surface*>(other);
    SurfaceInfo info;
    if (!source.describe(info)) return false;
    const auto asks = [&](std::uint32_t flag) { return (asked & flag) != 0; };
    // Only what was asked for is compared. A BufferedSurface has the system memory bit from its
    // constructor, so it asks for system memory even without an attribute: a source reporting 2
    // (display) is refused, 3 (both) passes. Depth and stencil are not compared, as they are made
    // anew below.
    const bool agrees = (formats.color == pf::unknown || formats.color == info.colorFormat) &&
                        (palette == nullptr || isPaletteFormat(info.colorFormat)) &&
                        (!asks(SURFACE_FLAG_OPTION) || info.option) &&
                        (!asks(SURFACE_FLAG_SYSTEM_MEMORY) || info.memory == SURFACE_MEMORY_SYSTEM ||
                         info.memory == SURFACE_MEMORY_BOTH) &&
                        (!asks(SURFACE_FLAG_DISPLAY_MEMORY) || info.memory == SURFACE_MEMORY_DISPLAY ||
                         info.memory == SURFACE_MEMORY_BOTH) &&
                        (!asks(SURFACE_FLAG_MIPMAPPED) || info.mipmapped) &&
                        (!asks(SURFACE_FLAG_HAS_COLOR_FORMAT) || info.colorFormatGiven);
    if (!agrees) return false;
    surface.m_flags |= SURFACE_FLAG_SHARED;
    // Borrowed, or null when none was given; the source's own palette is not taken over.
    surface.m_palette.entries = palette;
    // Not owned: the source must outlive this surface or its next release, since later calls go
    // straight through this pointer.
    surface.m_shared = &source;
    // Negative sides become 0 before the unsigned conversion, which would turn -1 into 4294967295.
    const auto width = static_cast<std::uint32_t>(info.width < 0 ? 0 : info.width);
    const auto height = static_cast<std::uint32_t>(info.height < 0 ? 0 : info.height);
    createDepthStencilBuffers(surface, formats, width, height);
    return true;
}

void releaseSurfaceBuffers(Surface& surface) {
    surface.m_color.reset();
    surface.m_shared = nullptr;
    surface.m_depth.reset();
    surface.m_stencil.reset();
}

bool isRectInSurface(const Surface& surface, const Rect16& rect) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Without a buffer the size stays 0 x 0, and only an empty rectangle at the origin fits.
    surface.getSize(width, height);
    return isRectInSize(rect, width, height);
}

// Sees only the surface's own buffers, so the colour index fails on a sharing surface. One set of
// locked bits serves all three.
bool lockSurfaceBuffer(Surface& surface, std::uint32_t index, std::uint8_t** pixels, std::int16_t& pitch,
                       const Rect16* rect) {
    PixelBuffer* buffer = index == SURFACE_BUFFER_COLOR     ? surface.m_color.get()
                          : index == SURFACE_BUFFER_DEPTH   ? surface.m_depth.get()
                          : index == SURFACE_BUFFER_STENCIL ? surface.m_stencil.get()
                                                            : nullptr;
    // Cleared up front so that every failing return leaves both outputs at 0.
    if (pixels != nullptr) *pixels = nullptr;
    pitch = 0;
    if (buffer == nullptr) return false;
    std::uint8_t* at = buffer->getPixels(0);
    if (rect != nullptr) {
        if (!isRectInSurface(surface, *rect)) {
            // A rectangle that does not fit also ends a lock taken earlier.
            surface.m_flags &= ~SURFACE_FLAG_LOCKED;
            return false;
        }
        // At (10, 3) in a 2-byte format with pitch 200 this adds 20 + 600 = 620 bytes; with pitch
        // -200 it adds 20 - 600 = -580, as later rows lie lower in memory. For 4-bit formats x
        // adds nothing, and the pointer stays at the row's start.
        at += static_cast<std::ptrdiff_t>(rect->x) * bytesPerPixel(buffer->format()) +
              static_cast<std::ptrdiff_t>(rect->y) * buffer->pitch();
    }
    pitch = buffer->pitch();
    surface.m_flags |= SURFACE_FLAG_LOCKED;
    if (pixels != nullptr) *pixels = at;
    return true;
}
