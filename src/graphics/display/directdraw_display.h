// The platform display: frames reach the screen through the platform's screen interface, a
// primary surface and a back surface of the screen's size. With scaling on (GameApp always asks
// for 2.0) the screen surface's pixels are a frame buffer of the screen's size over the scale;
// everything is drawn there, and each present fills the back surface's border once, copies the
// frame buffer onto it with the scaling copy blitter and blits it to the primary. That back
// surface is in the screen's own memory format where the copy can write it (a desktop window's
// x8r8g8b8), so the frame is widened in the same pass that doubles it. Without scaling the
// screen surface's pixels are the back surface itself, locked while drawing.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/string.h"
#include "graphics/display/display_device.h"
#include "graphics/pixels/surface.h"
#include "platform/screen.h"

// The pixel format of a screen format: r5g6b5 and x8r8g8b8 are known, anything else is 0.
PixelFormat pixelFormatFromDesc(const platform::ScreenFormat& format);

class DirectDrawDisplay final : public DisplayDeviceBase {
public:
    DirectDrawDisplay();
    ~DirectDrawDisplay() override;

    // Takes the platform's screen for the program's window; false (shut down again) without one.
    bool init(const DisplayAttribute* attributes) override;
    void shutdown() override;
    Surface* getCurrentSurface() override { return m_currentSurface; }
    void beginFrame(std::uint32_t flags) override;
    void endFrame() override { m_frameOpen = false; }
    void clear(std::uint32_t flags) override;
    // Shows the graphics service's screen surface when it is current.
    void present(std::int32_t x, std::int32_t y) override;
    void setClearColorPacked(std::uint32_t argb) override { m_clear.setPacked(argb); }
    void setClearColorRecord(const ArgbFixed& color) override;
    void setClearColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) override;
    void setClearDepth(std::int32_t depth) override { m_clear.depth = depth; }
    void setClearStencil(std::uint32_t stencil) override { m_clear.stencil = stencil; }
    const DisplayCaps* getCaps(std::uint32_t kind) override;
    const NarrowString* getName(std::uint32_t kind) override;

    // The open screen, or null before init.
    platform::Screen* screen() const { return m_screen; }
    const platform::ScreenMode& displayMode() const { return m_displayMode; }
    bool ready() const { return m_ready; }

private:
    ClearValues m_clear;
    bool m_ready = false;
    DisplayCaps m_caps;
    NarrowString m_name;
    platform::Screen* m_screen = nullptr;  // borrowed from the platform
    platform::ScreenMode m_displayMode;
};

// The screen surface of the platform display.
class DirectDrawSurface final : public BufferedSurface {
public:
    DirectDrawSurface();
    ~DirectDrawSurface() override;

    std::uint32_t getKind() const override { return SURFACE_KIND_DIRECTDRAW; }
    // Takes the primary surface and a back surface of the screen's size from the platform display;
    // refuses a size, a mip-mapped buffer, a list without the primary key or the colour format,
    // and a colour format other than the screen's.
    bool create(std::span<const SurfaceAttribute> attributes) override;
    void release() override;
    void makeCurrent() override;
    // Nested locks are counted; the first one of an unscaled surface locks the back surface.
    bool lock(std::uint8_t*& pixels, std::int16_t& pitch, const Rect16* rect = nullptr) override;
    void unlock() override;
    PixelFormat getFormat() const override;
    // Scaled: the frame buffer's size, which is all drawing code sees of the screen.
    bool getSize(std::int32_t& width, std::int32_t& height) const override;

    bool scaled() const { return m_scaled; }
    // The back surface's format: the frame's, or (scaled) the screen's own memory format.
    PixelFormat backFormat() const { return m_backFormat; }
    platform::PrimarySurface* primary() const { return m_primary.get(); }
    platform::ScreenSurface* back() const { return m_back.get(); }

private:
    std::unique_ptr<platform::PrimarySurface> m_primary;
    std::unique_ptr<platform::ScreenSurface> m_back;
    std::int32_t m_lockCount = 0;
    bool m_scaled = false;
    // The screen's format and size: an unscaled surface has no colour buffer while unlocked.
    PixelFormat m_screenFormat = pf::unknown;
    PixelFormat m_backFormat = pf::unknown;
    std::int32_t m_screenWidth = 0;
    std::int32_t m_screenHeight = 0;
};
