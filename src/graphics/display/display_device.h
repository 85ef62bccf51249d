// Display devices: the one interface that the software renderer, the platform display and the
// graphics service share. A device knows the current surface, opens and closes frames on it,
// clears it with its clear values and presents it; the base keeps what every device of the chain
// needs to know about the screen (its format, the surface kind, scale and border).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/base/string.h"
#include "core/runtime/event.h"
#include "graphics/pixels/color_codec.h"
#include "graphics/pixels/pixel_format.h"
#include "graphics/pixels/surface.h"

// GameApp clears colour, depth and stencil together.
inline constexpr std::uint32_t CLEAR_ALL = CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL;

// Keys of the attribute list that init takes; the list ends at key 0.
enum DisplayAttributeKey : std::uint32_t {
    GRAPHICS_ATTR_END = 0,
    GRAPHICS_ATTR_OPTION = 1,
    GRAPHICS_ATTR_SCALING = 2,       // low byte non-zero: draw smaller and scale up on present
    GRAPHICS_ATTR_BORDER_COLOR = 3,  // 0xAARRGGBB around a scaled frame
    GRAPHICS_ATTR_SCALE_X = 4,       // 16.16
    GRAPHICS_ATTR_SCALE_Y = 5,
};

struct DisplayAttribute {
    std::uint32_t key = GRAPHICS_ATTR_END;
    std::uint32_t value = 0;
};

inline constexpr std::int32_t DISPLAY_SCALE_ONE = 0x10000;
inline constexpr std::uint32_t DISPLAY_BORDER_DEFAULT = 0xff000000;

// What a device reports of itself. Nothing in the program reads the limits.
struct DisplayCaps {
    std::uint32_t kind = 0;
    const NarrowString* name = nullptr;
    std::array<std::uint32_t, 8> limits{};
    std::uint32_t one = 0;
    std::uint32_t maxA = 0;
    std::uint32_t maxB = 0;

    // The caps of a device of this kind and name, with its size limits.
    static DisplayCaps of(std::uint32_t kind, const NarrowString* name,
                          const std::array<std::uint32_t, 8>& limits);
};

// The packed 0xAARRGGBB of four 16.16 channels: each is shifted down by 8 and clamped to 0..255,
// so 1.0 and 0xFFFF both give 255 and negative values 0.
std::uint32_t packFixedColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b);

// The values a device clears with. The colour is kept both packed and as four 16.16 channels.
struct ClearValues {
    std::uint32_t packed = 0;
    ArgbFixed color;
    std::int32_t depth = 0;  // 16.16
    std::uint32_t stencil = 0;

    void setColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b);
    void setPacked(std::uint32_t argb);
};

class DisplayDevice {
public:
    virtual ~DisplayDevice() = default;

    // attributes: (key, value) pairs ended by key 0, or null.
    virtual bool init(const DisplayAttribute* attributes) = 0;
    virtual void shutdown() = 0;
    virtual Surface* getCurrentSurface() = 0;
    virtual void beginFrame(std::uint32_t flags) = 0;
    virtual void endFrame() = 0;
    // flags: CLEAR_COLOR, CLEAR_DEPTH, CLEAR_STENCIL.
    virtual void clear(std::uint32_t flags) = 0;
    virtual void present(std::int32_t x, std::int32_t y) = 0;
    // SURFACE_KIND_DIRECTDRAW or SURFACE_KIND_SOFTWARE; other values are ignored.
    virtual void setSurfaceKind(std::uint32_t kind) = 0;
    virtual std::uint32_t getSurfaceKind() = 0;
    virtual void setPixelFormat(PixelFormat format) = 0;
    virtual PixelFormat getPixelFormat() = 0;
    virtual void setClearColorPacked(std::uint32_t argb) = 0;
    virtual void setClearColorRecord(const ArgbFixed& color) = 0;
    virtual void setClearColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) = 0;
    virtual void setClearDepth(std::int32_t depth) = 0;
    virtual void setClearStencil(std::uint32_t stencil) = 0;
    // Null for a kind the device is not.
    virtual const DisplayCaps* getCaps(std::uint32_t kind) = 0;
    virtual const NarrowString* getName(std::uint32_t kind) = 0;
};

class DisplayDeviceBase : public DisplayDevice {
public:
    DisplayDeviceBase() = default;
    ~DisplayDeviceBase() override;
    DisplayDeviceBase(const DisplayDeviceBase&) = delete;
    DisplayDeviceBase& operator=(const DisplayDeviceBase&) = delete;

    void setSurfaceKind(std::uint32_t kind) override;
    std::uint32_t getSurfaceKind() override { return m_surfaceKind; }
    void setPixelFormat(PixelFormat format) override { m_pixelFormat = format; }
    PixelFormat getPixelFormat() override { return m_pixelFormat; }

    bool m_initialised = false;
    bool m_rendererReady = false;
    bool m_platformDisplayReady = false;
    bool m_frameOpen = false;
    PixelFormat m_pixelFormat = pf::unknown;    // the screen surface's
    std::uint32_t m_surfaceKind = 0;            // none until init
    std::unique_ptr<EventListener> m_listener;  // "Graphics"
    std::uint32_t m_option = 0;
    std::int32_t m_scaleX = DISPLAY_SCALE_ONE;
    std::int32_t m_scaleY = DISPLAY_SCALE_ONE;
    std::uint32_t m_borderColor = DISPLAY_BORDER_DEFAULT;
    bool m_scalingOn = false;
    // Set by every creation of the screen surface; the next present paints the border.
    bool m_borderFillPending = false;
    std::unique_ptr<Surface> m_screenSurface;
    Surface* m_currentSurface = nullptr;  // borrowed
};
