// The graphics service: the one object through which the rest of the program reaches the screen.
// It is a chain of display devices: the software renderer "Zef 1.0", which owns the rasteriser's
// state and draws into software surfaces; the proxy, which keeps the platform display behind the
// renderer and forwards to it; and the registered service, which brings both up, owns the screen
// surface, keeps the Device's display scale and re-creates the screen when the display changes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/base/string.h"
#include "core/runtime/device.h"
#include "core/runtime/service.h"
#include "graphics/display/display_device.h"
#include "graphics/pixels/surface_display.h"

class RasterizerState;

// Screen-surface variants: which devices are behind the service.
enum ScreenVariant : std::uint32_t {
    SCREEN_VARIANT_RENDERER = 1,
    SCREEN_VARIANT_PLATFORM = 2,
    SCREEN_VARIANT_BOTH = 3,
};

// The "Graphics" listener runs before every other listener of its codes.
inline constexpr std::int32_t GRAPHICS_LISTENER_PRIORITY = 0x3fffffff;

// The built-in span-program sets of drawImage's rasteriser path: plain, colour-keyed, and keyed
// with a constant alpha.
inline constexpr std::uint32_t SPAN_SET_PLAIN = 0x03000398;
inline constexpr std::uint32_t SPAN_SET_KEYED = 0x030003f6;
inline constexpr std::uint32_t SPAN_SET_CONST_ALPHA_KEYED = 0x030003d5;

// The renderer acquires them at start-up, each fed with its programs in this order.
struct BuiltinSpanSet {
    std::uint32_t setId;
    std::array<std::uint32_t, 2> programIds;
};
inline constexpr std::array<BuiltinSpanSet, 3> BUILTIN_SPAN_SETS = {{
    {SPAN_SET_PLAIN, {0x030003f5, 0x030003aa}},
    {SPAN_SET_KEYED, {0x030003ee, 0x030003cb}},
    {SPAN_SET_CONST_ALPHA_KEYED, {0x030003da, 0x03000386}},
}};

// Vertices the rasteriser's pool holds for one draw.
inline constexpr std::uint32_t RENDERER_VERTEX_BUFFER_SIZE = 100;

// The chain's registration: the service record under SERVICE_GRAPHICS. The most derived class
// clears the engine's cached pointer when it goes.
class GraphicsServiceBase : public DisplayDeviceBase, public Service {
public:
    GraphicsServiceBase() : Service(SERVICE_GRAPHICS) {}
};

class SoftwareRenderer : public GraphicsServiceBase {
public:
    SoftwareRenderer();
    ~SoftwareRenderer() override;

    Surface* getCurrentSurface() override { return m_currentSurface; }
    // Takes the dirty flag from the current surface.
    void beginFrame(std::uint32_t flags) override;
    void endFrame() override { m_frameOpen = false; }
    void clear(std::uint32_t flags) override;
    void setClearColorPacked(std::uint32_t argb) override { m_clear.setPacked(argb); }
    void setClearColorRecord(const ArgbFixed& color) override;
    void setClearColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) override;
    void setClearDepth(std::int32_t depth) override { m_clear.depth = depth; }
    void setClearStencil(std::uint32_t stencil) override { m_clear.stencil = stencil; }
    const DisplayCaps* getCaps(std::uint32_t kind) override;
    const NarrowString* getName(std::uint32_t kind) override;

    // The rasteriser's state with its tables, the blitters, and the built-in span programs.
    virtual bool initRenderer(const DisplayAttribute* attributes);
    virtual void shutdownRenderer();

    // Registers the software blitters and acquires the built-in span-program sets, each fed its
    // programs; the sets stay acquired until the renderer shuts down.
    void loadBuiltinSpanPrograms();
    void releaseBuiltinSpanPrograms();

    // Null until the renderer is up.
    RasterizerState* rasterizerState() const { return m_rasterizer.get(); }
    const ClearValues& clearValues() const { return m_clear; }

protected:
    ClearValues m_clear;
    DisplayCaps m_caps;
    NarrowString m_name;
    std::unique_ptr<RasterizerState> m_rasterizer;
};

// The renderer with a platform display behind it: frames on software surfaces are the renderer's,
// all others go to the platform display.
class DisplayProxy : public SoftwareRenderer {
public:
    DisplayProxy();
    ~DisplayProxy() override;

    Surface* getCurrentSurface() override;
    void beginFrame(std::uint32_t flags) override;
    void endFrame() override;
    void clear(std::uint32_t flags) override;
    void setClearColorPacked(std::uint32_t argb) override;
    void setClearColorRecord(const ArgbFixed& color) override;
    void setClearColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) override;
    void setClearDepth(std::int32_t depth) override;
    void setClearStencil(std::uint32_t stencil) override;
    const DisplayCaps* getCaps(std::uint32_t kind) override;
    const NarrowString* getName(std::uint32_t kind) override;

    // Makes a new DirectDraw display the platform display; ready when its init succeeds.
    bool createPlatformDisplay(const DisplayAttribute* attributes);
    void destroyPlatformDisplay();
    DisplayDeviceBase* platformDisplay() const { return m_platformDisplay.get(); }

protected:
    std::unique_ptr<DisplayDeviceBase> m_platformDisplay;

private:
    enum class FrameTarget : std::uint8_t { None, Renderer, Platform };
    // Who handles a frame operation: the renderer for a software surface, the platform display
    // for its own, nobody without a current surface.
    FrameTarget frameTarget();
};

class GraphicsService final : public DisplayProxy, public SurfaceDisplay {
public:
    // Surfaces find the service as their display for as long as it exists.
    GraphicsService();
    ~GraphicsService() override;

    // Shuts down first when initialised. GameApp passes scaling on, a black border and a scale
    // of 2.0 both ways, so every frame is drawn at half the screen's size and presented doubled.
    bool init(const DisplayAttribute* attributes) override;
    void shutdown() override;
    // Shows the current surface when it is the platform display's.
    void present(std::int32_t x, std::int32_t y) override;

    PixelFormat getPixelFormat() override { return DisplayDeviceBase::getPixelFormat(); }
    std::uint32_t getSurfaceKind() override { return DisplayDeviceBase::getSurfaceKind(); }
    Surface* getCurrentSurface() override { return DisplayProxy::getCurrentSurface(); }
    // The surface becomes current for the service and the platform display alike.
    void setCurrentSurface(Surface* surface) override;
    // Counts the calls of setCurrentSurface, a surface's release of itself included: while it
    // stands still the current surface is the same one, not made again, so its size holds.
    std::uint32_t surfaceChanges() const { return m_surfaceChanges; }
    // The screen surface: a DirectDraw surface, when the platform display is DirectDraw.
    std::unique_ptr<Surface> createPlatformSurface(std::uint32_t usage, std::uint32_t variant) override;

    // The "Graphics" listener: a display change re-creates the screen surface at the new size.
    std::int32_t onEvent(std::uint32_t code);

private:
    std::uint32_t m_surfaceChanges = 0;
};

// The service's factory: allocates and constructs it.
GraphicsService* createGraphicsService();
// The one graphics service, made on first use; null without an engine.
GraphicsService* getGraphicsService();

// one / scale for each axis, in 16.16; a scale of 0 gives 0.
ScalePair computeInverseScale(std::int32_t one, const ScalePair& scale);
// (Re-)creates the screen surface as the primary display surface in the screen's own format.
bool initScreenSurface(Surface& surface);
// The same effect as a surface's makeCurrent: current for the service and the platform display.
void setActiveSurface(Surface* surface);
