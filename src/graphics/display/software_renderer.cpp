// The software renderer "Zef 1.0" and the proxy that puts the platform display behind it.
#include <new>

#include "core/io/memory_input_stream.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "core/runtime/engine.h"
#include "graphics/blit/blitter_registry.h"
#include "graphics/display/directdraw_display.h"
#include "graphics/display/graphics_service.h"
#include "graphics/raster/rasterizer_state.h"
#include "graphics/raster/span_program.h"
#include "graphics/raster/span_program_resource.h"

namespace {

constexpr char RENDERER_NAME[] = "Zef 1.0";
constexpr std::uint32_t RENDERER_SIZE_LIMIT = 2048;
constexpr std::uint32_t RENDERER_DEPTH_LIMIT = 256;
constexpr std::array<std::uint32_t, 8> RENDERER_LIMITS = {
    RENDERER_SIZE_LIMIT, RENDERER_SIZE_LIMIT, RENDERER_DEPTH_LIMIT, RENDERER_DEPTH_LIMIT,
    RENDERER_SIZE_LIMIT, RENDERER_SIZE_LIMIT, RENDERER_DEPTH_LIMIT, RENDERER_DEPTH_LIMIT,
};

// Null without an engine, so callers test it before use.
ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

// One program resource read into the set; the program's resource goes again at once.
void feedSpanProgram(ResourceManager& resources, SpanProgramSet& set, std::uint32_t programId) {
    // A failed acquire returns with nothing to give back; after a successful one the release at
    // the end is reached on every path, also when the payload is of another kind or empty. The
    // release must stay after the load, because the bytes being read belong to the program's
    // resource.
    Resource* program = nullptr;
    if (resources.acquireById(programId, program) == ResourceResult::Failed) return;
    if (const DataBlob* bytes = payloadOf<BlobResource>(program); bytes != nullptr && bytes->size() != 0) {
        MemoryInputStream stream;
        if (stream.attach(bytes->data(), bytes->size())) set.load(stream, bytes->resourceType());
    }
    resources.release(program);
}

bool isSoftwareSurface(const Surface& surface) {
    return (surface.flags() & SURFACE_FLAG_SOFTWARE) != 0;
}

}  // namespace

SoftwareRenderer::SoftwareRenderer() = default;

// For a GraphicsService this finds the renderer already shut down, and since m_rasterizer is null
// by then, the span sets are not released a second time.
SoftwareRenderer::~SoftwareRenderer() {
    shutdownRenderer();
}

// Works on m_currentSurface itself and not on the virtual getCurrentSurface, which the proxy
// answers from the platform display. The frame counts as open even when there is no surface.
void SoftwareRenderer::beginFrame(std::uint32_t /*flags*/) {
    if (m_currentSurface != nullptr) m_currentSurface->clearDirtyFlag();
    m_frameOpen = true;
}

void SoftwareRenderer::clear(std::uint32_t flags) {
    if (m_currentSurface == nullptr) return;
    clearSurfaceSoftware(*m_currentSurface, flags, m_clear.color, static_cast<std::uint32_t>(m_clear.depth),
                         m_clear.stencil);
    // Comes last, so the flag is down on return whatever the clear did to it.
    m_currentSurface->clearDirtyFlag();
}

void SoftwareRenderer::setClearColorRecord(const ArgbFixed& color) {
    m_clear.setColor(color.a, color.r, color.g, color.b);
}

void SoftwareRenderer::setClearColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) {
    m_clear.setColor(a, r, g, b);
}

// Kinds other than software get null. Before initRenderer and after shutdownRenderer the software
// kind still gets a pointer, but to empty caps.
const DisplayCaps* SoftwareRenderer::getCaps(std::uint32_t kind) {
    return kind == SURFACE_KIND_SOFTWARE ? &m_caps : nullptr;
}

const NarrowString* SoftwareRenderer::getName(std::uint32_t kind) {
    return kind == SURFACE_KIND_SOFTWARE ? &m_name : nullptr;
}

// Fails only when the rasteriser's state cannot be allocated; span programs that are not found do
// not stop the renderer. A renderer that is already up must be shut down first, because the reset
// would drop the old state without destroyRasterizerTables or the release of its span sets.
bool SoftwareRenderer::initRenderer(const DisplayAttribute* /*attributes*/) {
    m_rasterizer.reset(new (std::nothrow) RasterizerState());
    if (!m_rasterizer) return false;
    initRasterizerTables(*m_rasterizer, RENDERER_VERTEX_BUFFER_SIZE);
    // Cleared before the append so that a second start does not double the name. The name is
    // filled before the caps are built, since they are given its address.
    m_name.clear();
    m_name.append(RENDERER_NAME);
    m_caps = DisplayCaps::of(SURFACE_KIND_SOFTWARE, &m_name, RENDERER_LIMITS);
    loadBuiltinSpanPrograms();
    m_rendererReady = true;
    return m_rendererReady;
}

// m_rasterizer marks whether there is anything to undo, so a repeated call releases no set twice.
// The tables are destroyed before the state that they hang on.
void SoftwareRenderer::shutdownRenderer() {
    m_name.clear();
    m_caps = {};
    if (m_rasterizer) {
        releaseBuiltinSpanPrograms();
        destroyRasterizerTables(*m_rasterizer);
        m_rasterizer.reset();
    }
    m_rendererReady = false;
}

// The blitters are registered even when there is no resource manager. A set that cannot be
// acquired is skipped and the rest still load; with everything found, three sets take two programs
// each, in the order of the table.
void SoftwareRenderer::loadBuiltinSpanPrograms() {
    registerSoftwareBlitters();
    ResourceManager* resources = resourceManager();
    if (resources == nullptr) return;
    for (const BuiltinSpanSet& builtin : BUILTIN_SPAN_SETS) {
        Resource* resource = nullptr;
        if (resources->acquireById(builtin.setId, resource) == ResourceResult::Failed) continue;
        SpanProgramSet* set = payloadOf<SpanProgramSetResource>(resource);
        // Nothing is released here: the resource stays acquired, and releaseBuiltinSpanPrograms
        // gives it back by its id, whatever its payload.
        if (set == nullptr) continue;
        for (const std::uint32_t programId : builtin.programIds) feedSpanProgram(*resources, *set, programId);
    }
}

void SoftwareRenderer::releaseBuiltinSpanPrograms() {
    ResourceManager* resources = resourceManager();
    if (resources == nullptr) return;
    for (const BuiltinSpanSet& builtin : BUILTIN_SPAN_SETS) resources->releaseById(builtin.setId);
}

DisplayProxy::DisplayProxy() = default;

// Runs before the renderer's destructor, which keeps shutdown's order: platform display first,
// then renderer.
DisplayProxy::~DisplayProxy() {
    destroyPlatformDisplay();
}

// A display whose init fails stays in m_platformDisplay until destroyPlatformDisplay. Only
// m_platformDisplayReady tells whether it started; a test of the pointer says no more than that
// the object exists.
bool DisplayProxy::createPlatformDisplay(const DisplayAttribute* attributes) {
    m_platformDisplay.reset(new (std::nothrow) DirectDrawDisplay());
    m_platformDisplayReady = m_platformDisplay && m_platformDisplay->init(attributes);
    return m_platformDisplayReady;
}

// shutdown is also called on a display whose init failed.
void DisplayProxy::destroyPlatformDisplay() {
    if (m_platformDisplay) {
        m_platformDisplay->shutdown();
        m_platformDisplay.reset();
    }
    m_platformDisplayReady = false;
}

// The platform display's pointer is the one that counts here, not m_currentSurface. Without a
// platform display the answer is null, and frameTarget then picks None.
Surface* DisplayProxy::getCurrentSurface() {
    return m_platformDisplay ? m_platformDisplay->getCurrentSurface() : nullptr;
}

// Worked out afresh on each call and not remembered from beginFrame. The current surface should
// therefore not change kind within a frame, or beginFrame and endFrame would go to different
// devices.
DisplayProxy::FrameTarget DisplayProxy::frameTarget() {
    Surface* current = getCurrentSurface();
    if (current == nullptr) return FrameTarget::None;
    if (isSoftwareSurface(*current)) return FrameTarget::Renderer;
    return m_platformDisplay ? FrameTarget::Platform : FrameTarget::None;
}

void DisplayProxy::beginFrame(std::uint32_t flags) {
    switch (frameTarget()) {
        case FrameTarget::Renderer:
            // The class name is needed: an unqualified call is virtual and would come straight
            // back to this override. The same holds for the other forwarding methods.
            SoftwareRenderer::beginFrame(flags);
            return;
        case FrameTarget::Platform:
            m_platformDisplay->beginFrame(flags);
            return;
        case FrameTarget::None:
            return;
    }
}

void DisplayProxy::endFrame() {
    switch (frameTarget()) {
        case FrameTarget::Renderer:
            SoftwareRenderer::endFrame();
            return;
        case FrameTarget::Platform:
            m_platformDisplay->endFrame();
            return;
        case FrameTarget::None:
            return;
    }
}

// Each device clears with its own stored values, which the setters below keep alike.
void DisplayProxy::clear(std::uint32_t flags) {
    switch (frameTarget()) {
        case FrameTarget::Renderer:
            SoftwareRenderer::clear(flags);
            return;
        case FrameTarget::Platform:
            m_platformDisplay->clear(flags);
            return;
        case FrameTarget::None:
            return;
    }
}

// This and the other clear setters write to both devices, whichever is the frame target, so the
// values still hold when the current surface changes from one kind to the other. A platform
// display made later does not receive values set before it.
void DisplayProxy::setClearColorPacked(std::uint32_t argb) {
    SoftwareRenderer::setClearColorPacked(argb);
    if (m_platformDisplay) m_platformDisplay->setClearColorPacked(argb);
}

void DisplayProxy::setClearColorRecord(const ArgbFixed& color) {
    SoftwareRenderer::setClearColorRecord(color);
    if (m_platformDisplay) m_platformDisplay->setClearColorRecord(color);
}

void DisplayProxy::setClearColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) {
    SoftwareRenderer::setClearColor(a, r, g, b);
    if (m_platformDisplay) m_platformDisplay->setClearColor(a, r, g, b);
}

void DisplayProxy::setClearDepth(std::int32_t depth) {
    SoftwareRenderer::setClearDepth(depth);
    if (m_platformDisplay) m_platformDisplay->setClearDepth(depth);
}

void DisplayProxy::setClearStencil(std::uint32_t stencil) {
    SoftwareRenderer::setClearStencil(stencil);
    if (m_platformDisplay) m_platformDisplay->setClearStencil(stencil);
}

// Tests the pointer and not the ready flag, so a display that failed to start is still asked.
const DisplayCaps* DisplayProxy::getCaps(std::uint32_t kind) {
    if (kind == SURFACE_KIND_SOFTWARE) return SoftwareRenderer::getCaps(kind);
    if (kind == SURFACE_KIND_DIRECTDRAW && m_platformDisplay) return m_platformDisplay->getCaps(kind);
    return nullptr;
}

// createPlatformSurface depends on the null given for the DirectDraw kind when no platform display
// exists.
const NarrowString* DisplayProxy::getName(std::uint32_t kind) {
    if (kind == SURFACE_KIND_SOFTWARE) return SoftwareRenderer::getName(kind);
    if (kind == SURFACE_KIND_DIRECTDRAW && m_platformDisplay) return m_platformDisplay->getName(kind);
    return nullptr;
}
