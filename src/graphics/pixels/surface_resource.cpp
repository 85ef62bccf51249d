/*
 * Turns an image resource's type number into a surface object and has that surface load itself.
 * ImageResource::load asks the display for its surface kind, resolveImageType uses it to replace
 * an automatic type with a concrete one and finds its row in the table, and createSurface makes
 * the object from the row's kind and variant. The concrete type, not the one the caller passed, is
 * what Surface::load receives. Without a display the kind is 0, so automatic types fail while the
 * fixed software types still resolve.
 */
#include "graphics/pixels/surface_resource.h"

#include <array>
#include <new>

#include "graphics/pixels/surface_display.h"

namespace {

constexpr std::uint32_t kImageResourceSize = 8;

struct ImageTypeRow {
    std::uint32_t type;
    std::uint32_t kind;
    std::uint32_t variant;
};

// The automatic types have no row: automaticType has to replace them before the search.
constexpr std::array<ImageTypeRow, 6> kImageTypes = {{
    {RES_TYPE_SURFACE_DD_0, SURFACE_KIND_DIRECTDRAW, 0},
    {RES_TYPE_SURFACE_SW_0, SURFACE_KIND_SOFTWARE, 0},
    {RES_TYPE_SURFACE_DD_1, SURFACE_KIND_DIRECTDRAW, 1},
    {RES_TYPE_SURFACE_SW_1, SURFACE_KIND_SOFTWARE, 1},
    {RES_TYPE_SURFACE_DD_2, SURFACE_KIND_DIRECTDRAW, 2},
    {RES_TYPE_SURFACE_DD_3, SURFACE_KIND_DIRECTDRAW, 3},
}};

// Gives 0 for an automatic type on a device of neither kind, and other types back unchanged. The
// second automatic type becomes variant 2 on DirectDraw but variant 1 in software.
std::uint32_t automaticType(std::uint32_t resourceType, std::uint32_t surfaceKind) {
    if (resourceType == RES_TYPE_SURFACE_AUTO_0) {
        if (surfaceKind == SURFACE_KIND_DIRECTDRAW) return RES_TYPE_SURFACE_DD_0;
        if (surfaceKind == SURFACE_KIND_SOFTWARE) return RES_TYPE_SURFACE_SW_0;
        return 0;
    }
    if (resourceType == RES_TYPE_SURFACE_AUTO_1) {
        if (surfaceKind == SURFACE_KIND_DIRECTDRAW) return RES_TYPE_SURFACE_DD_2;
        if (surfaceKind == SURFACE_KIND_SOFTWARE) return RES_TYPE_SURFACE_SW_1;
        return 0;
    }
    return resourceType;
}

std::uint32_t currentSurfaceKind() {
    SurfaceDisplay* display = surfaceDisplay();
    return display != nullptr ? display->getSurfaceKind() : 0;
}

}  // namespace

std::unique_ptr<Surface> createSurface(std::uint32_t kind, std::uint32_t usage, std::uint32_t variant) {
    if (kind == SURFACE_KIND_SOFTWARE) {
        if (usage != SURFACE_USAGE_IMAGE || variant == SURFACE_VARIANT_PLATFORM ||
            variant == SURFACE_VARIANT_BOTH) {
            return nullptr;
        }
        // With nothrow, running out of memory gives a null pointer, the same answer as a surface
        // that does not exist.
        return std::unique_ptr<Surface>(new (std::nothrow) SoftwareSurface());
    }
    SurfaceDisplay* display = surfaceDisplay();
    return display != nullptr ? display->createPlatformSurface(usage, variant) : nullptr;
}

std::optional<ResolvedImageType> resolveImageType(std::uint32_t resourceType, std::uint32_t surfaceKind) {
    const std::uint32_t type = automaticType(resourceType, surfaceKind);
    for (const ImageTypeRow& row : kImageTypes) {
        if (row.type == type) return ResolvedImageType{type, row.kind, row.variant};
    }
    return std::nullopt;
}

ResourceResult ImageResource::load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) {
    const std::optional<ResolvedImageType> resolved = resolveImageType(resourceType, currentSurfaceKind());
    if (!resolved) {
        // A reload with a type that does not resolve also drops the payload of the earlier load.
        releasePayload();
        m_loaded = false;
        return ResourceResult::Failed;
    }
    return loadPayload(
        id, stream, [&] { return createSurface(resolved->kind, SURFACE_USAGE_IMAGE, resolved->variant); },
        [&](Surface& surface, InputStream& bytes) { return surface.load(&bytes, resolved->type); });
}

std::uint32_t ImageResource::memorySize() const {
    return m_payload ? kImageResourceSize : 0;
}
