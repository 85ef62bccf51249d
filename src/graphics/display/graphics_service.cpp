// The graphics service: start-up and shut-down of the device chain, the screen surface, present,
// and the "Graphics" listener.
#include "graphics/display/graphics_service.h"

#include <cstring>
#include <new>

#include "core/runtime/engine.h"
#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "graphics/display/directdraw_display.h"
#include "graphics/pixels/surface_resource.h"

namespace {

constexpr char GRAPHICS_LISTENER_NAME[] = "Graphics";
constexpr std::uint32_t LOW_BYTE = 0xff;
constexpr std::uint32_t SCALE_SHIFT = 16;
// Depths are 16.16 fixed point, so clearing to this value sets every depth to the far end.
constexpr std::int32_t CLEAR_DEPTH_FAR = 0x10000;  // 1.0

// The list ends in 0. Of the three codes only EVENT_DISPLAY_CHANGED makes onEvent act; the others
// return 0 there.
constexpr std::uint32_t GRAPHICS_EVENT_CODES[] = {EVENT_RESUME, EVENT_DISPLAY_CHANGED, EVENT_SCREEN_RESIZED,
                                                  0};

// init passes the service itself as the listener's owner, and the cast relies on that: a listener
// with another owner must not use this callback.
std::int32_t graphicsEventCallback(Event& event, EventListener& listener) {
    return static_cast<GraphicsService*>(listener.m_owner)->onEvent(event.m_eventId);
}

// Both null tests come before strcmp, which may not be given a null pointer. The name itself is
// null while there is no platform display.
bool isPlatformDisplayName(const NarrowString* name) {
    return name != nullptr && name->chars() != nullptr && std::strcmp(name->chars(), "DirectDraw") == 0;
}

}  // namespace

GraphicsService::GraphicsService() {
    setSurfaceDisplay(this);
}

// Shutting down here, before the base destructors run, lets the whole chain go in shutdown's
// order; the destructors of the proxy and the renderer then find nothing left to free. The surface
// display is cleared only if it is still this object, so a service registered later keeps its
// place.
GraphicsService::~GraphicsService() {
    shutdown();
    if (surfaceDisplay() == this) setSurfaceDisplay(nullptr);
    forgetCachedService(&Engine::m_graphics, this);
}

// Brings the chain up in order: attributes, listener, devices, screen surface, clear values. Each
// failure runs shutdown before returning false, so a failed init leaves nothing half built and can
// be tried again. A null attribute list counts as an empty one here.
bool GraphicsService::init(const DisplayAttribute* attributes) {
    if (m_initialised) shutdown();
    for (const DisplayAttribute* attribute = attributes;
         attribute != nullptr && attribute->key != GRAPHICS_ATTR_END; ++attribute) {
        const std::uint32_t value = attribute->value;
        switch (attribute->key) {
            case GRAPHICS_ATTR_OPTION:
                m_option = value;
                break;
            case GRAPHICS_ATTR_SCALING:
                // Only the low byte counts: 0x100 leaves scaling off, 0x101 turns it on. A zero
                // never turns it off again within the same list.
                if ((value & LOW_BYTE) != 0) m_scalingOn = true;
                break;
            case GRAPHICS_ATTR_BORDER_COLOR:
                m_borderColor = value;
                break;
            // A scale that is not positive would divide by zero: it leaves the scale at 1.0.
            case GRAPHICS_ATTR_SCALE_X:
                // The signed cast makes values from 0x80000000 up negative, so they are ignored
                // just as 0 is.
                if (static_cast<std::int32_t>(value) > 0) m_scaleX = static_cast<std::int32_t>(value);
                break;
            case GRAPHICS_ATTR_SCALE_Y:
                if (static_cast<std::int32_t>(value) > 0) m_scaleY = static_cast<std::int32_t>(value);
                break;
            default:
                break;
        }
    }

    m_listener.reset(new (std::nothrow) EventListener(hashName(GRAPHICS_LISTENER_NAME) | ID_NAMED_FLAG, this,
                                                      graphicsEventCallback, GRAPHICS_LISTENER_PRIORITY));
    if (!m_listener) {
        shutdown();
        return false;
    }
    subscribeListenerToList(*m_listener, GRAPHICS_EVENT_CODES, GRAPHICS_LISTENER_PRIORITY);

    // The results of both calls are read from the ready flags below, because one working device is
    // enough to go on.
    initRenderer(attributes);
    createPlatformDisplay(attributes);
    if (!m_rendererReady && !m_platformDisplayReady) {
        shutdown();
        return false;
    }

    m_surfaceKind = m_platformDisplayReady ? SURFACE_KIND_DIRECTDRAW : SURFACE_KIND_SOFTWARE;
    // The last case needs no test: with neither device ready, init has already returned.
    const std::uint32_t variant = m_rendererReady && m_platformDisplayReady ? SCREEN_VARIANT_BOTH
                                  : m_platformDisplayReady                  ? SCREEN_VARIANT_PLATFORM
                                                                            : SCREEN_VARIANT_RENDERER;
    m_screenSurface = createSurface(m_surfaceKind, SURFACE_USAGE_SCREEN, variant);

    if (Device* device = getDevice()) {
        device->m_displayScale = {m_scaleX, m_scaleY};
        // With 0x10000 for 1.0, a display scale of 2.0 (0x20000) gives a touch scale of 0x8000, or
        // 0.5.
        device->m_touchScale = computeInverseScale(DISPLAY_SCALE_ONE, device->m_displayScale);
    }

    if (!m_screenSurface || !initScreenSurface(*m_screenSurface)) {
        shutdown();
        return false;
    }
    m_screenSurface->makeCurrent();
    m_pixelFormat = m_screenSurface->getFormat();
    // The clear values are set only now because the proxy passes them on to a platform display
    // that already exists; set earlier, they would reach the renderer alone.
    setClearColor(0, 0, 0, 0);
    setClearDepth(CLEAR_DEPTH_FAR);
    setClearStencil(0);
    m_initialised = true;
    return true;
}

// Can be called at any stage and more than once, since each step copes with a part that was never
// made. The screen surface goes first, while the platform display still exists to be told that its
// current surface is gone.
void GraphicsService::shutdown() {
    m_screenSurface.reset();
    destroyPlatformDisplay();
    shutdownRenderer();
    m_currentSurface = nullptr;
    m_listener.reset();  // unsubscribes itself
    // The attribute fields go back to their defaults because init writes only those its list
    // names; old values would otherwise carry over. m_surfaceChanges is left alone, so a count
    // remembered from before does not match by chance.
    m_option = 0;
    m_scalingOn = false;
    m_borderColor = DISPLAY_BORDER_DEFAULT;
    m_scaleX = DISPLAY_SCALE_ONE;
    m_scaleY = DISPLAY_SCALE_ONE;
    m_borderFillPending = false;
    m_initialised = false;
}

void GraphicsService::present(std::int32_t x, std::int32_t y) {
    Surface* current = getCurrentSurface();
    if (current == nullptr || (current->flags() & SURFACE_FLAG_SOFTWARE) != 0 || !m_platformDisplay) return;
    m_platformDisplay->present(x, y);
}

// The pointer is stored twice and both copies must agree: the renderer draws into
// m_currentSurface, while getCurrentSurface asks the platform display. The count rises even when
// the same surface is set again.
void GraphicsService::setCurrentSurface(Surface* surface) {
    ++m_surfaceChanges;
    m_currentSurface = surface;
    if (m_platformDisplay) m_platformDisplay->m_currentSurface = surface;
}

// Null means that the usage is not the screen, that no DirectDraw display is there, or that memory
// ran out. The surface is only constructed here; initScreenSurface does the actual creation.
std::unique_ptr<Surface> GraphicsService::createPlatformSurface(std::uint32_t usage,
                                                                std::uint32_t /*variant*/) {
    if (usage != SURFACE_USAGE_SCREEN || !isPlatformDisplayName(getName(SURFACE_KIND_DIRECTDRAW)))
        return nullptr;
    return std::unique_ptr<Surface>(new (std::nothrow) DirectDrawSurface());
}

std::int32_t GraphicsService::onEvent(std::uint32_t code) {
    if (code != EVENT_DISPLAY_CHANGED) return 0;
    if (m_screenSurface) {
        // Created again at the new screen size; the border is painted again on the next present.
        initScreenSurface(*m_screenSurface);
        // Needed although the pointer stays the same: surfaceChanges() must move so that a size
        // remembered from before is read again.
        m_screenSurface->makeCurrent();
    }
    return 1;
}

GraphicsService* createGraphicsService() {
    return new (std::nothrow) GraphicsService();
}

// A service made here is only constructed; init still has to be called before it has a screen.
GraphicsService* getGraphicsService() {
    return findOrCreateService<GraphicsService>(&Engine::m_graphics, SERVICE_GRAPHICS,
                                                [] { return createGraphicsService(); });
}

ScalePair computeInverseScale(std::int32_t one, const ScalePair& scale) {
    const auto inverse = [one](std::int32_t factor) {
        if (factor == 0) return 0;
        // The shift is done in 64 bits because 0x10000 << 16 does not fit in 32. The division
        // drops the remainder: a scale of 3.0 (0x30000) gives 0x5555.
        return static_cast<std::int32_t>((std::int64_t{one} << SCALE_SHIFT) / factor);
    };
    return {inverse(scale.x), inverse(scale.y)};
}

bool initScreenSurface(Surface& surface) {
    const SurfaceAttribute attributes[] = {
        surfaceAttr(SURFACE_ATTR_PRIMARY, 1),
        surfaceAttr(SURFACE_ATTR_OPTION, 1),
        surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, pf::unknown),
        surfaceAttr(SURFACE_ATTR_END, 0),
    };
    return surface.create(attributes);
}

// Goes through getGraphicsService, so it may create the service; without an engine it does
// nothing.
void setActiveSurface(Surface* surface) {
    if (GraphicsService* graphics = getGraphicsService()) graphics->setCurrentSurface(surface);
}
