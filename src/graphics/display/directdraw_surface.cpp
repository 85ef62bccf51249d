// The platform display's screen surface: its creation over the platform's primary and back
// surfaces, and the locks that reach either the frame buffer or the back surface's memory.
#include <new>

#include "graphics/blit/present_blitters.h"
#include "graphics/display/directdraw_display.h"
#include "graphics/display/graphics_service.h"

namespace {

constexpr std::uintptr_t LOW_BYTE = 0xff;
constexpr std::uint32_t SCALE_SHIFT = 16;
// The present-mode bits of the screen surface: it keeps its frame, in the second style.
constexpr std::uint32_t SCREEN_PRESENT_MODE = SURFACE_PRESENT_KEEPS_FRAME | SURFACE_PRESENT_STYLE_2;

// What the create list asks for. Only keys 1 to 8 are looked at.
struct ScreenRequest {
    bool refused = false;
    std::uint32_t flags = 0;
    SurfaceFormats formats;
};

ScreenRequest readRequest(std::span<const SurfaceAttribute> attributes) {
    ScreenRequest request;
    for (const SurfaceAttribute& attribute : attributes) {
        if (attribute.key == SURFACE_ATTR_END) break;
        const auto value32 = static_cast<std::uint32_t>(attribute.value);
        switch (attribute.key) {
            case SURFACE_ATTR_WIDTH:
            case SURFACE_ATTR_HEIGHT:
                // The screen's size is the screen's.
                request.refused = true;
                break;
            case SURFACE_ATTR_PRIMARY:
                if ((attribute.value & LOW_BYTE) != 0) request.flags |= SURFACE_FLAG_PRIMARY;
                break;
            case SURFACE_ATTR_OPTION:
                if ((attribute.value & LOW_BYTE) != 0) request.flags |= SURFACE_FLAG_OPTION;
                break;
            case SURFACE_ATTR_MIPMAPPED:
                if ((attribute.value & LOW_BYTE) != 0) request.refused = true;
                break;
            case SURFACE_ATTR_COLOR_FORMAT:
                request.formats.color = value32;
                request.flags |= SURFACE_FLAG_HAS_COLOR_FORMAT;
                break;
            case SURFACE_ATTR_DEPTH_FORMAT:
                request.formats.depth = value32;
                request.flags |= SURFACE_FLAG_HAS_DEPTH;
                break;
            case SURFACE_ATTR_STENCIL_FORMAT:
                request.formats.stencil = value32;
                request.flags |= SURFACE_FLAG_HAS_STENCIL;
                break;
            default:
                break;
        }
        if (request.refused) break;
    }
    const std::uint32_t required = SURFACE_FLAG_PRIMARY | SURFACE_FLAG_HAS_COLOR_FORMAT;
    if ((request.flags & required) != required) request.refused = true;
    return request;
}

// The screen's size over a 16.16 scale, kept to 16 bits.
std::int32_t scaledSide(std::int32_t side, std::int32_t scale) {
    const std::int64_t scaled = (std::int64_t{side} << SCALE_SHIFT) / scale;
    return static_cast<std::uint16_t>(scaled);
}

// The format of the back surface a scaled frame is copied onto: the screen's own memory format
// where the present can copy into it, since the blit to the screen then converts nothing a second
// time; otherwise the frame's.
platform::ScreenFormat presentFormat(platform::PrimarySurface& primary, const platform::ScreenFormat& drawn) {
    const platform::ScreenFormat native = primary.nativeFormat();
    BlitterKey key;
    key.srcFormat = pixelFormatFromDesc(drawn);
    key.dstFormat = pixelFormatFromDesc(native);
    key.kind = BLIT_COPY;
    return key.dstFormat != pf::unknown && findPresentBlitter(&key) ? native : drawn;
}

DirectDrawDisplay* directDrawDisplay(GraphicsService* graphics) {
    if (graphics == nullptr) return nullptr;
    // The only platform display the service makes.
    return static_cast<DirectDrawDisplay*>(graphics->platformDisplay());
}

}  // namespace

DirectDrawSurface::DirectDrawSurface() {
    m_flags = (m_flags & ~SURFACE_FLAG_SOFTWARE) | SURFACE_FLAG_DD_CLASS | SURFACE_FLAG_DIRECTDRAW |
              SURFACE_FLAG_DISPLAY_MEMORY;
}

DirectDrawSurface::~DirectDrawSurface() {
    release();
}

bool DirectDrawSurface::create(std::span<const SurfaceAttribute> attributes) {
    release();
    const ScreenRequest request = readRequest(attributes);
    GraphicsService* graphics = getGraphicsService();
    DirectDrawDisplay* display = directDrawDisplay(graphics);
    platform::Screen* screen = display != nullptr ? display->screen() : nullptr;
    const auto refuse = [this] {
        release();
        return false;
    };
    if (request.refused || screen == nullptr) return refuse();
    m_flags |= request.flags;

    m_primary = screen->createPrimary();
    if (!m_primary) return refuse();
    const platform::ScreenMode mode = m_primary->describe();
    m_screenWidth = mode.width;
    m_screenHeight = mode.height;
    std::int32_t frameWidth = mode.width;
    std::int32_t frameHeight = mode.height;
    // A scale of 0 would leave no frame buffer to draw into; such a screen is shown unscaled.
    const bool scaling = graphics->m_scalingOn && graphics->m_scaleX > 0 && graphics->m_scaleY > 0;
    if (scaling) {
        frameWidth = scaledSide(mode.width, graphics->m_scaleX);
        frameHeight = scaledSide(mode.height, graphics->m_scaleY);
        graphics->m_borderFillPending = true;
    }

    const bool scaled = scaling && (frameWidth != mode.width || frameHeight != mode.height);
    // An unscaled frame is drawn into the back surface itself, so that is in the frame's format.
    const platform::ScreenFormat backFormat = scaled ? presentFormat(*m_primary, mode.format) : mode.format;
    m_back = screen->createBack(mode.width, mode.height, backFormat);
    platform::ScreenLock probe;
    if (!m_back || !m_back->lock(probe)) return refuse();
    m_back->unlock();
    m_backFormat = pixelFormatFromDesc(m_back->describe().format);

    m_screenFormat = pixelFormatFromDesc(mode.format);
    if (request.formats.color != pf::unknown && request.formats.color != m_screenFormat) return refuse();

    m_flags |= SCREEN_PRESENT_MODE;
    SurfaceFormats formats = request.formats;
    formats.color = m_screenFormat;
    if (scaled) {
        m_scaled = true;
        // Without its frame buffer the surface could show nothing: that is a failed create.
        if (!createSurfaceBuffers(*this, formats, static_cast<std::uint32_t>(frameWidth),
                                  static_cast<std::uint32_t>(frameHeight), nullptr, nullptr, PITCH_TOP_DOWN,
                                  0, nullptr)) {
            return refuse();
        }
    } else {
        createDepthStencilBuffers(*this, formats, static_cast<std::uint32_t>(mode.width),
                                  static_cast<std::uint32_t>(mode.height));
    }
    m_lockCount = 0;
    m_flags |= SURFACE_FLAG_CREATED;
    return true;
}

void DirectDrawSurface::release() {
    if (m_lockCount > 0) {
        m_lockCount = 1;
        unlock();
    }
    Surface::release();
    m_back.reset();
    m_primary.reset();
    m_scaled = false;
    m_screenFormat = pf::unknown;
    m_backFormat = pf::unknown;
    m_screenWidth = 0;
    m_screenHeight = 0;
}

void DirectDrawSurface::makeCurrent() {
    if (m_primary && (m_scaled || m_back)) setActiveSurface(this);
}

bool DirectDrawSurface::lock(std::uint8_t*& pixels, std::int16_t& pitch, const Rect16* rect) {
    if (m_lockCount == 0) {
        if (m_scaled) {
            if (!BufferedSurface::lock(pixels, pitch, rect)) return false;
            ++m_lockCount;
            return true;
        }
        // The colour buffer is the back surface's memory for as long as the lock lasts.
        platform::ScreenLock back;
        if (!m_primary || !m_back || !m_back->lock(back)) {
            pixels = nullptr;
            pitch = 0;
            return false;
        }
        m_color.reset(new (std::nothrow) PixelBuffer());
        if (!m_color || !m_color->create(m_screenFormat, static_cast<std::uint32_t>(back.width),
                                         static_cast<std::uint32_t>(back.height), false, nullptr, nullptr,
                                         PITCH_GIVEN, static_cast<std::int16_t>(back.pitch), back.pixels)) {
            m_color.reset();
            m_back->unlock();
            pixels = nullptr;
            pitch = 0;
            return false;
        }
    }
    if (!lockSurfaceBuffer(*this, SURFACE_BUFFER_COLOR, &pixels, pitch, rect)) {
        if (m_lockCount == 0 && !m_scaled) {
            m_color.reset();
            m_back->unlock();
        }
        return false;
    }
    ++m_lockCount;
    return true;
}

void DirectDrawSurface::unlock() {
    if (m_lockCount <= 0) return;
    if (--m_lockCount > 0) return;
    if (m_scaled) {
        BufferedSurface::unlock();
        return;
    }
    if (m_back) m_back->unlock();
    m_color.reset();
    m_flags &= ~SURFACE_FLAG_LOCKED;
}

PixelFormat DirectDrawSurface::getFormat() const {
    return m_scaled || m_color ? BufferedSurface::getFormat() : m_screenFormat;
}

bool DirectDrawSurface::getSize(std::int32_t& width, std::int32_t& height) const {
    if (m_lockCount > 0 || m_scaled) return BufferedSurface::getSize(width, height);
    if (m_primary && m_back) {
        const platform::ScreenMode mode = m_back->describe();
        width = mode.width;
        height = mode.height;
        return true;
    }
    width = 0;
    height = 0;
    return false;
}
