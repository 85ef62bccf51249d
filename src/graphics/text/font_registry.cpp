/*
 * Builds fonts on demand from pairs of archive resources and owns them until the registry is
 * destroyed. getFont acquires the sheet and the metrics, checks them together, and stores the font
 * only if both are usable. A stored font stands for one acquisition of its sheet, which the
 * destructor gives back.
 */
#include "graphics/text/font_registry.h"

#include <new>

#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "core/runtime/engine.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_resource.h"

namespace {

ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

// A glyph sheet to draw from: a surface that was created.
Surface* createdSurface(Resource* resource) {
    Surface* surface = payloadOf<ImageResource>(resource);
    return surface != nullptr && (surface->flags() & SURFACE_FLAG_CREATED) != 0 ? surface : nullptr;
}

// The metrics read and checked against the sheet.
bool loadMetrics(BitmapFont& font, Surface& sheet, const DataBlob* metrics) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    font.setImage(&sheet);
    // The order matters: load supplies the records and getSize the dimensions that glyphsFitSheet
    // compares, and a failure at any step skips the rest.
    return metrics != nullptr && font.load(metrics->data(), metrics->size()) &&
           sheet.getSize(width, height) && font.glyphsFitSheet(width, height);
}

}  // namespace

FontRegistry::FontRegistry() : Service(SERVICE_FONT_REGISTRY) {}

FontRegistry::~FontRegistry() {
    // The manager may be null here when there is no current engine; the fonts are then deleted
    // without releasing their sheets.
    ResourceManager* manager = resourceManager();
    for (std::int32_t i = 0; i < FONT_COUNT; ++i) {
        if (!m_fonts[i]) continue;
        if (manager != nullptr) manager->releaseById(FONT_TABLE[i].sheetId);
        m_fonts[i].reset();
    }
}

BitmapFont* FontRegistry::getFont(std::int32_t index) {
    if (index < 0 || index >= FONT_COUNT) return nullptr;
    if (m_fonts[index]) return m_fonts[index].get();
    ResourceManager* manager = resourceManager();
    if (manager == nullptr) return nullptr;

    const FontResources& resources = FONT_TABLE[index];
    // A failed allocation is not tested until both resources have been requested, so that one path
    // below releases whatever was acquired.
    std::unique_ptr<BitmapFont> font(new (std::nothrow) BitmapFont());
    Resource* sheetResource = nullptr;
    manager->acquireById(resources.sheetId, sheetResource);
    Resource* metricsResource = nullptr;
    manager->acquireById(resources.metricsId, metricsResource);

    Surface* sheet = createdSurface(sheetResource);
    const bool built = font != nullptr && sheet != nullptr &&
                       loadMetrics(*font, *sheet, payloadOf<BlobResource>(metricsResource));
    // The metrics are copied into the font; only the sheet stays acquired, and only for a font kept.
    if (metricsResource != nullptr) manager->release(metricsResource);
    if (!built) {
        if (sheetResource != nullptr) manager->release(sheetResource);
        // The slot stays empty, so a later call for this index tries the whole build again.
        return nullptr;
    }
    m_fonts[index] = std::move(font);
    return m_fonts[index].get();
}

FontRegistry* getFontRegistry() {
    return findOrCreateService<FontRegistry>(SERVICE_FONT_REGISTRY);
}
