// The platform display: its start-up over the platform's screen, its frames, clear and present.
#include "graphics/display/directdraw_display.h"

#include "graphics/blit/present_blitters.h"
#include "graphics/display/graphics_service.h"
#include "platform/platform.h"

namespace {

constexpr char DIRECTDRAW_NAME[] = "DirectDraw";
constexpr std::uint32_t DIRECTDRAW_SIZE_LIMIT = 2048;
constexpr std::array<std::uint32_t, 8> DIRECTDRAW_LIMITS = {
    DIRECTDRAW_SIZE_LIMIT, DIRECTDRAW_SIZE_LIMIT, DIRECTDRAW_SIZE_LIMIT, DIRECTDRAW_SIZE_LIMIT,
    DIRECTDRAW_SIZE_LIMIT, DIRECTDRAW_SIZE_LIMIT, DIRECTDRAW_SIZE_LIMIT, DIRECTDRAW_SIZE_LIMIT,
};

constexpr platform::ScreenFormat SCREEN_X8R8G8B8{32, 0xff0000, 0xff00, 0xff};

// The screen surface of the service when it is current and a DirectDraw surface with its
// primary; null otherwise.
DirectDrawSurface* presentableScreen(Surface* current) {
    GraphicsService* graphics = getGraphicsService();
    if (current == nullptr || graphics == nullptr || current != graphics->m_screenSurface.get())
        return nullptr;
    if ((current->flags() & SURFACE_FLAG_DD_CLASS) == 0) return nullptr;
    auto* screen = static_cast<DirectDrawSurface*>(current);
    return screen->primary() != nullptr ? screen : nullptr;
}

// Paints the whole back surface in the border colour, once after every creation of the screen.
void fillBorder(GraphicsService& graphics, const platform::ScreenLock& back, PixelFormat format) {
    BlitterKey key;
    key.srcFormat = pf::a8r8g8b8;
    key.dstFormat = format;
    key.kind = BLIT_FILL;
    if (!findPresentBlitter(&key)) return;
    BlitFillArgs fill;
    fill.pitch = static_cast<std::int16_t>(back.pitch);
    fill.pixels = back.pixels;
    fill.colorFormat = pf::a8r8g8b8;
    fill.color = &graphics.m_borderColor;
    fill.width = back.width;
    fill.height = back.height;
    key.routine(&fill);
    graphics.m_borderFillPending = false;
}

// The frame buffer as its lock gives it.
struct FrameLock {
    const std::uint8_t* pixels;
    std::int16_t pitch;
    std::int32_t width;
    std::int32_t height;
    PixelFormat format;
};

// The frame buffer onto the back surface's top-left corner, scaled by the service's scales.
void copyScaled(const GraphicsService& graphics, const FrameLock& frame, const platform::ScreenLock& back,
                PixelFormat backFormat) {
    BlitterKey key;
    key.srcFormat = frame.format;
    key.dstFormat = backFormat;
    key.kind = BLIT_COPY;
    if (!findPresentBlitter(&key)) return;
    BlitCopyArgs copy;
    copy.srcPitch = frame.pitch;
    copy.src = frame.pixels;
    copy.dstPitch = static_cast<std::int16_t>(back.pitch);
    copy.dst = back.pixels;
    copy.width = frame.width;
    copy.height = frame.height;
    copy.scaleX = graphics.m_scaleX;
    copy.scaleY = graphics.m_scaleY;
    key.routine(&copy);
}

// A clear colour in the back surface's own format, for a colour-fill blit; false for a format
// that has no encoder.
bool encodeClearColor(PixelFormat format, const ArgbFixed& color, std::uint32_t& pixel) {
    switch (format) {
        case pf::r5g6b5:
            pixel = encodeR5G6B5(pf::argb_fixed, &color);
            return true;
        case pf::x8r8g8b8:
            pixel = encodeX8R8G8B8(pf::argb_fixed, &color);
            return true;
        case pf::a8r8g8b8:
            pixel = encodeA8R8G8B8(pf::argb_fixed, &color);
            return true;
        default:
            return false;
    }
}

// The display library's entry point: the platform's screen, taken for the program's window; null
// when the platform has none or it cannot be had.
platform::Screen* DirectDrawCreate() {
    platform::Screen* screen = platform::current().screen;
    return screen != nullptr && screen->open() ? screen : nullptr;
}

}  // namespace

PixelFormat pixelFormatFromDesc(const platform::ScreenFormat& format) {
    if (format == platform::kScreenFormatR5G6B5) return pf::r5g6b5;
    if (format == SCREEN_X8R8G8B8) return pf::x8r8g8b8;
    return pf::unknown;
}

DirectDrawDisplay::DirectDrawDisplay() = default;

DirectDrawDisplay::~DirectDrawDisplay() {
    shutdown();
}

bool DirectDrawDisplay::init(const DisplayAttribute* /*attributes*/) {
    m_screen = DirectDrawCreate();
    if (m_screen == nullptr || !m_screen->displayMode(m_displayMode)) {
        shutdown();
        return false;
    }
    m_name.clear();
    m_name.append(DIRECTDRAW_NAME);
    m_ready = true;
    m_caps = DisplayCaps::of(SURFACE_KIND_DIRECTDRAW, &m_name, DIRECTDRAW_LIMITS);
    return true;
}

void DirectDrawDisplay::shutdown() {
    if (m_screen != nullptr) m_screen->close();
    m_screen = nullptr;
    m_currentSurface = nullptr;
    m_displayMode = {};
    m_name.clear();
    m_caps = {};
    m_ready = false;
}

void DirectDrawDisplay::beginFrame(std::uint32_t /*flags*/) {
    if (m_currentSurface != nullptr) m_currentSurface->clearDirtyFlag();
    m_frameOpen = true;
}

void DirectDrawDisplay::setClearColorRecord(const ArgbFixed& color) {
    m_clear.setColor(color.a, color.r, color.g, color.b);
}

void DirectDrawDisplay::setClearColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) {
    m_clear.setColor(a, r, g, b);
}

const DisplayCaps* DirectDrawDisplay::getCaps(std::uint32_t kind) {
    return kind == SURFACE_KIND_DIRECTDRAW ? &m_caps : nullptr;
}

const NarrowString* DirectDrawDisplay::getName(std::uint32_t kind) {
    return kind == SURFACE_KIND_DIRECTDRAW ? &m_name : nullptr;
}

void DirectDrawDisplay::clear(std::uint32_t flags) {
    Surface* current = m_currentSurface;
    if (current == nullptr) return;
    const auto depth = static_cast<std::uint32_t>(m_clear.depth);
    auto* screen =
        (current->flags() & SURFACE_FLAG_DD_CLASS) != 0 ? static_cast<DirectDrawSurface*>(current) : nullptr;
    if (screen == nullptr) return;
    if (screen->scaled()) {
        clearSurfaceSoftware(*screen, flags, m_clear.color, depth, m_clear.stencil);
        screen->clearDirtyFlag();
        return;
    }
    if (screen->primary() == nullptr || screen->back() == nullptr) return;
    std::uint32_t pixel = 0;
    if ((flags & CLEAR_COLOR) != 0 && encodeClearColor(screen->getFormat(), m_clear.color, pixel)) {
        screen->back()->fill(pixel);
    }
    const std::uint32_t valueFlags = flags & (CLEAR_DEPTH | CLEAR_STENCIL);
    if (valueFlags != 0) clearSurfaceSoftware(*screen, valueFlags, m_clear.color, depth, m_clear.stencil);
    screen->clearDirtyFlag();
}

void DirectDrawDisplay::present(std::int32_t /*x*/, std::int32_t /*y*/) {
    DirectDrawSurface* screen = presentableScreen(m_currentSurface);
    GraphicsService* graphics = getGraphicsService();
    if (screen == nullptr || graphics == nullptr) return;
    if (!screen->scaled()) {
        if (screen->back() != nullptr) screen->primary()->blit(*screen->back());
        return;
    }
    // A frame buffer that cannot be locked has no pixels to show: the frame is skipped.
    std::uint8_t* frame = nullptr;
    std::int16_t framePitch = 0;
    if (!screen->lock(frame, framePitch, nullptr)) return;
    platform::ScreenLock back;
    if (screen->back() != nullptr && screen->back()->lock(back)) {
        if (graphics->m_borderFillPending) fillBorder(*graphics, back, screen->backFormat());
        FrameLock locked{frame, framePitch, 0, 0, screen->getFormat()};
        screen->getSize(locked.width, locked.height);
        copyScaled(*graphics, locked, back, screen->backFormat());
        screen->back()->unlock();
        screen->primary()->blit(*screen->back());
    }
    screen->unlock();
}
