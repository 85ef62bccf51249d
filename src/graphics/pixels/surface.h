// Surfaces: what the system draws into and draws from (the screen, the triple buffer, every image
// and glyph sheet). A surface owns up to three pixel buffers (colour, depth, stencil), an optional
// palette and a word of flags. It is created from a list of (key, value) attributes, given in code
// or read from an image resource; created from image data, it decodes the PNG or BMP straight into
// its colour buffer in a format chosen from the screen's.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/base/containers.h"
#include "core/base/object.h"
#include "graphics/pixels/color_codec.h"
#include "graphics/pixels/pixel_buffer.h"
#include "graphics/pixels/pixel_format.h"

class InputStream;
class Surface;
class BufferedSurface;

inline constexpr std::uint32_t TYPE_SURFACE = 0xc9403f77;

// Surface flags.
inline constexpr std::uint32_t SURFACE_FLAG_SW_CLASS = 0x1;  // a SoftwareSurface
inline constexpr std::uint32_t SURFACE_FLAG_DD_CLASS = 0x2;  // a DirectDrawSurface
inline constexpr std::uint32_t SURFACE_FLAG_PRIMARY = 0x4;   // the display's primary surface
// Present-mode bits, reported by describe. After a present that loses the frame (0x10) the game
// redraws; the DirectDraw screen surface keeps it (0x08) with the second style (0x40). No surface
// sets 0x20.
inline constexpr std::uint32_t SURFACE_PRESENT_KEEPS_FRAME = 0x08;
inline constexpr std::uint32_t SURFACE_PRESENT_LOSES_FRAME = 0x10;
inline constexpr std::uint32_t SURFACE_PRESENT_STYLE_1 = 0x20;
inline constexpr std::uint32_t SURFACE_PRESENT_STYLE_2 = 0x40;
inline constexpr std::uint32_t SURFACE_FLAG_SOFTWARE = 0x100;         // kind SURFACE_KIND_SOFTWARE
inline constexpr std::uint32_t SURFACE_FLAG_DIRECTDRAW = 0x200;       // kind SURFACE_KIND_DIRECTDRAW
inline constexpr std::uint32_t SURFACE_FLAG_OPTION = 0x400;           // required of a shared surface
inline constexpr std::uint32_t SURFACE_FLAG_SYSTEM_MEMORY = 0x800;    // pixels in heap buffers
inline constexpr std::uint32_t SURFACE_FLAG_DISPLAY_MEMORY = 0x1000;  // pixels in display surfaces
inline constexpr std::uint32_t SURFACE_FLAG_POW2 = 0x4000;            // no attribute sets it
inline constexpr std::uint32_t SURFACE_FLAG_MIPMAPPED = 0x8000;
inline constexpr std::uint32_t SURFACE_FLAG_HAS_COLOR_FORMAT = 0x10000;  // key 6 was given, even as 0
inline constexpr std::uint32_t SURFACE_FLAG_HAS_DEPTH = 0x20000;
inline constexpr std::uint32_t SURFACE_FLAG_HAS_STENCIL = 0x80000;
inline constexpr std::uint32_t SURFACE_FLAG_SHARED = 0x400000;  // colour pixels of another surface
inline constexpr std::uint32_t SURFACE_FLAG_OWNS_PALETTE = 0x800000;
inline constexpr std::uint32_t SURFACE_FLAG_LOCKED = 0x07000000;  // all three bits while locked
inline constexpr std::uint32_t SURFACE_FLAG_DIRTY = 0x08000000;
inline constexpr std::uint32_t SURFACE_FLAG_CREATED = 0x80000000;  // the last create succeeded
// Release keeps the class, kind, memory and present-mode bits.
inline constexpr std::uint32_t SURFACE_FLAGS_KEPT_BY_RELEASE = 0x1b7b;

enum SurfaceKind : std::uint32_t {
    SURFACE_KIND_DIRECTDRAW = 1,
    SURFACE_KIND_SOFTWARE = 2,
};

// Keys of an attribute list; image resources store the same numbers.
enum SurfaceAttributeKey : std::uint32_t {
    SURFACE_ATTR_END = 0,
    SURFACE_ATTR_WIDTH = 1,
    SURFACE_ATTR_HEIGHT = 2,
    SURFACE_ATTR_PRIMARY = 3,       // low byte non-zero: the primary display surface
    SURFACE_ATTR_OPTION = 4,        // low byte non-zero: SURFACE_FLAG_OPTION
    SURFACE_ATTR_MIPMAPPED = 5,     // low byte non-zero: a mip-mapped colour buffer
    SURFACE_ATTR_COLOR_FORMAT = 6,  // 0: chosen from the screen's format
    SURFACE_ATTR_DEPTH_FORMAT = 7,
    SURFACE_ATTR_STENCIL_FORMAT = 8,
    SURFACE_ATTR_COLOR_KEY = 9,      // a8r8g8b8 key for decoding
    SURFACE_ATTR_KEEP_PALETTE = 10,  // palette images keep their palette format
    SURFACE_ATTR_PALETTE = 11,       // palette entries from outside (borrowed)
    SURFACE_ATTR_SHARE = 12,         // the object whose colour pixels are shared
    SURFACE_ATTR_SHARE_TYPE = 13,    // its type id; must be TYPE_SURFACE
    SURFACE_ATTR_IMAGE_STREAM = 14,  // a stream of image data to decode
    SURFACE_ATTR_IMAGE_TYPE = 15,    // RES_TYPE_PNG or RES_TYPE_BMP
    SURFACE_ATTR_KEEP_ALPHA = 16,    // images with alpha stay a8r8g8b8 on 16-bit screens
    SURFACE_ATTR_ORIENTATION = 17,   // 0-6, see orientationFlags
};

// Orientation v is v + 1 read as bits.
inline constexpr std::uint32_t SURFACE_ORIENTATION_MAX = 6;
inline constexpr std::uint32_t ORIENT_MIRROR_H = 0x1;
inline constexpr std::uint32_t ORIENT_MIRROR_V = 0x2;
inline constexpr std::uint32_t ORIENT_TRANSPOSE = 0x4;
constexpr std::uint32_t orientationFlags(std::uint32_t orientation) {
    return orientation + 1;
}

// One (key, value) pair. Values are wide enough for the pointers keys 11, 12 and 14 carry; the
// stored lists of image resources hold 32-bit values.
struct SurfaceAttribute {
    std::uint32_t key = SURFACE_ATTR_END;
    std::uintptr_t value = 0;
};

constexpr SurfaceAttribute surfaceAttr(std::uint32_t key, std::uint32_t value) {
    return {key, value};
}
inline SurfaceAttribute surfaceAttrPointer(std::uint32_t key, const void* pointer) {
    return {key, reinterpret_cast<std::uintptr_t>(pointer)};
}

// Resource types of images: an attribute list that creates a surface. The automatic two become
// one of the others by the graphics service's surface kind.
inline constexpr std::uint32_t RES_TYPE_SURFACE_DD_0 = 0xe179f4be;
inline constexpr std::uint32_t RES_TYPE_SURFACE_SW_0 = 0xe179efbe;
inline constexpr std::uint32_t RES_TYPE_SURFACE_DD_1 = 0x59f4bc42;
inline constexpr std::uint32_t RES_TYPE_SURFACE_SW_1 = 0x59efbc42;
inline constexpr std::uint32_t RES_TYPE_SURFACE_DD_2 = 0x59f4bc59;
inline constexpr std::uint32_t RES_TYPE_SURFACE_DD_3 = 0x9f4bc472;
inline constexpr std::uint32_t RES_TYPE_SURFACE_AUTO_0 = 0xfc31810d;
inline constexpr std::uint32_t RES_TYPE_SURFACE_AUTO_1 = 0x593f8140;

// An image resource's list: at most this many pairs are read; more create nothing.
inline constexpr std::uint32_t IMAGE_ATTRIBUTE_PAIRS_MAX = 12;
// Room for the stored pairs and those load appends.
inline constexpr std::uint32_t IMAGE_ATTRIBUTE_LIST_ROOM = 15;

enum SurfaceClass : std::uint32_t {
    SURFACE_CLASS_SOFTWARE = 0,
    SURFACE_CLASS_DIRECTDRAW = 1,
    SURFACE_CLASS_UNKNOWN = 0xffffffff,
};

enum SurfaceMemory : std::uint32_t {
    SURFACE_MEMORY_NONE = 0,
    SURFACE_MEMORY_SYSTEM = 1,
    SURFACE_MEMORY_DISPLAY = 2,
    SURFACE_MEMORY_BOTH = 3,
};

// What describe reports.
struct SurfaceInfo {
    std::uint32_t kind = 0;  // SurfaceKind, 0 when unknown
    std::uint32_t surfaceClass = SURFACE_CLASS_UNKNOWN;
    std::uint32_t memory = SURFACE_MEMORY_NONE;
    // 0 without present-mode bits; 1 and 2 keep the frame, 3 and 4 lose it.
    std::uint32_t presentMode = 0;
    std::int16_t width = -1;  // -1 when kind or class is unknown
    std::int16_t height = -1;
    bool primary = false;
    bool option = false;
    bool locked = false;
    bool mipmapped = false;
    bool colorFormatGiven = false;
    bool hasDepth = false;
    bool hasStencil = false;
    bool ownsPalette = false;
    PixelFormat colorFormat = pf::unknown;  // unknown when the buffer is absent
    PixelFormat depthFormat = pf::unknown;
    PixelFormat stencilFormat = pf::unknown;
    std::uint32_t* palette = nullptr;
    const Surface* sharedSurface = nullptr;
};

// The three formats handed from create to createSurfaceBuffers.
struct SurfaceFormats {
    PixelFormat color = pf::unknown;
    PixelFormat depth = pf::unknown;
    PixelFormat stencil = pf::unknown;
};

enum SurfaceBufferIndex : std::uint32_t {
    SURFACE_BUFFER_COLOR = 0,
    SURFACE_BUFFER_DEPTH = 1,
    SURFACE_BUFFER_STENCIL = 2,
};

class Surface : public Object {
public:
    Surface();
    // Releases, then frees.
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    virtual std::uint32_t getKind() const = 0;
    // Creates the surface from an image resource's stored attribute list (see surface_load.cpp).
    virtual bool load(InputStream* stream, std::uint32_t resourceType);
    // Nothing asks it; every surface answers 0.
    virtual std::uint32_t reservedQuery() const { return 0; }
    virtual bool create(std::span<const SurfaceAttribute> attributes) = 0;
    // Leaves the graphics service when current, frees an owned palette and the buffers, and keeps
    // only the class, kind, memory and present-mode flags.
    virtual void release();
    // The surface becomes the current surface of the graphics service and its platform display.
    virtual void makeCurrent();
    virtual void setDirtyFlag() { m_flags |= SURFACE_FLAG_DIRTY; }
    virtual BufferedSurface* asBufferedSurface() { return nullptr; }
    // The colour pixels (moved to the rectangle's corner) and their pitch; a rectangle must lie
    // inside the surface. False, with both outputs 0 and the surface unlocked, otherwise.
    virtual bool lock(std::uint8_t*& pixels, std::int16_t& pitch, const Rect16* rect = nullptr) = 0;
    virtual void unlock() = 0;
    virtual bool isLocked() const { return (m_flags & SURFACE_FLAG_LOCKED) != 0; }
    // The colour buffer's format, unknown without one.
    virtual PixelFormat getFormat() const;
    // The size of the first buffer present (colour, depth, stencil); false with none.
    virtual bool getSize(std::int32_t& width, std::int32_t& height) const = 0;
    virtual bool describe(SurfaceInfo& info) const;

    std::uint32_t flags() const { return m_flags; }
    bool isCreated() const { return (m_flags & SURFACE_FLAG_CREATED) != 0; }
    // The display device's beginFrame and clear take the dirty flag away again.
    void clearDirtyFlag() { m_flags &= ~SURFACE_FLAG_DIRTY; }
    std::uint32_t* palette() const { return m_palette.entries; }
    // Null for a shared surface, whose colour pixels are sharedSurface()'s.
    PixelBuffer* colorBuffer() const { return m_color.get(); }
    Surface* sharedSurface() const { return m_shared; }
    PixelBuffer* depthBuffer() const { return m_depth.get(); }
    PixelBuffer* stencilBuffer() const { return m_stencil.get(); }

protected:
    std::uint32_t m_flags = 0;
    SurfacePalette m_palette;
    std::unique_ptr<PixelBuffer> m_color;
    Surface* m_shared = nullptr;  // with SURFACE_FLAG_SHARED
    std::unique_ptr<PixelBuffer> m_depth;
    std::unique_ptr<PixelBuffer> m_stencil;

    friend bool createSurfaceBuffers(Surface& surface, const SurfaceFormats& formats, std::uint32_t width,
                                     std::uint32_t height, std::uint32_t* palette,
                                     const DecodeRequest* request, std::int32_t pitchMode, std::int16_t pitch,
                                     std::uint8_t* pixels);
    friend void createDepthStencilBuffers(Surface& surface, const SurfaceFormats& formats,
                                          std::uint32_t width, std::uint32_t height);
    friend bool shareSurface(Surface& surface, const SurfaceFormats& formats, Object* other,
                             std::uint32_t typeId, std::uint32_t* palette);
    friend void releaseSurfaceBuffers(Surface& surface);
    friend bool lockSurfaceBuffer(Surface& surface, std::uint32_t index, std::uint8_t** pixels,
                                  std::int16_t& pitch, const Rect16* rect);
};

// Surfaces whose pixels live in heap pixel buffers: the software surface, and the DirectDraw
// screen surface's frame buffer.
class BufferedSurface : public Surface {
public:
    BufferedSurface();

    std::uint32_t getKind() const override { return SURFACE_KIND_SOFTWARE; }
    BufferedSurface* asBufferedSurface() override { return this; }
    // A shared surface forwards lock, unlock, getFormat and getSize to the surface it shares.
    bool lock(std::uint8_t*& pixels, std::int16_t& pitch, const Rect16* rect = nullptr) override;
    void unlock() override;
    PixelFormat getFormat() const override;
    bool getSize(std::int32_t& width, std::int32_t& height) const override;
};

class SoftwareSurface : public BufferedSurface {
public:
    SoftwareSurface();
    ~SoftwareSurface() override;

    // Releases first, so a surface can be created again. See surface_create.cpp.
    bool create(std::span<const SurfaceAttribute> attributes) override;
};

// Holds a surface locked for its scope.
class SurfaceLock {
public:
    explicit SurfaceLock(Surface& surface, const Rect16* rect = nullptr)
        : m_surface(surface), m_locked(surface.lock(m_pixels, m_pitch, rect)) {}
    ~SurfaceLock() {
        if (m_locked) m_surface.unlock();
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    bool locked() const { return m_locked; }
    std::uint8_t* pixels() const { return m_pixels; }
    std::int16_t pitch() const { return m_pitch; }

private:
    Surface& m_surface;
    std::uint8_t* m_pixels = nullptr;
    std::int16_t m_pitch = 0;
    bool m_locked;
};

// Makes the colour buffer (a mip-mapped one with SURFACE_FLAG_MIPMAPPED), decoding the request's
// image into it when one is given, then the depth and stencil buffers. A palette given here is
// borrowed; without one the surface owns whatever palette the decoder makes. A request cannot go
// with a pitch or pixels.
bool createSurfaceBuffers(Surface& surface, const SurfaceFormats& formats, std::uint32_t width,
                          std::uint32_t height, std::uint32_t* palette, const DecodeRequest* request,
                          std::int32_t pitchMode, std::int16_t pitch, std::uint8_t* pixels);
// A zeroed top-down buffer for each non-zero depth and stencil format; failures are not reported.
void createDepthStencilBuffers(Surface& surface, const SurfaceFormats& formats, std::uint32_t width,
                               std::uint32_t height);
// Makes the surface use the colour pixels of another, which must be a surface (typeId) that
// agrees with what this one asks for. Releases the surface first.
bool shareSurface(Surface& surface, const SurfaceFormats& formats, Object* other, std::uint32_t typeId,
                  std::uint32_t* palette);
// Deletes the three buffers; a shared colour surface is only let go.
void releaseSurfaceBuffers(Surface& surface);
// The rectangle lies inside the surface's size, in 16-bit arithmetic.
bool isRectInSurface(const Surface& surface, const Rect16& rect);
// The same test against a size already read, for a run of rectangles of one surface. The right and
// bottom edges wrap through 16 bits.
inline bool isRectInSize(const Rect16& rect, std::int32_t width, std::int32_t height) {
    const auto right = static_cast<std::int16_t>(static_cast<std::uint16_t>(rect.x + rect.w));
    const auto bottom = static_cast<std::int16_t>(static_cast<std::uint16_t>(rect.y + rect.h));
    return rect.x >= 0 && rect.y >= 0 && right >= 0 && bottom >= 0 && right <= width && bottom <= height;
}
// Locks one of the surface's own buffers (SurfaceBufferIndex); pixels may be null.
bool lockSurfaceBuffer(Surface& surface, std::uint32_t index, std::uint8_t** pixels, std::int16_t& pitch,
                       const Rect16* rect);

// Clear flags of the display devices.
inline constexpr std::uint32_t CLEAR_COLOR = 0x10000;
inline constexpr std::uint32_t CLEAR_DEPTH = 0x20000;
inline constexpr std::uint32_t CLEAR_STENCIL = 0x40000;

// Fills the flagged buffers with the clear values through their BLIT_FILL blitters; a buffer whose
// format has none is left as it was.
void clearSurfaceSoftware(Surface& surface, std::uint32_t flags, const ArgbFixed& color, std::uint32_t depth,
                          std::uint32_t stencil);
