// Image resources: an attribute list in the archive that makes a surface. The resource type says
// which kind of surface (software or DirectDraw, and a variant), or, for the two automatic types,
// leaves the kind to the graphics service.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/resources/typed_resource.h"
#include "graphics/pixels/surface.h"

// What createSurface is asked for.
enum SurfaceUsage : std::uint32_t {
    SURFACE_USAGE_IMAGE = 0,   // images and other surfaces of the program's own
    SURFACE_USAGE_SCREEN = 1,  // the graphics service's screen surface
};
// Variants 2 and 3 are the platform display's.
inline constexpr std::uint32_t SURFACE_VARIANT_PLATFORM = 2;
inline constexpr std::uint32_t SURFACE_VARIANT_BOTH = 3;

// A new surface of the kind: a software surface for images (variants other than the platform
// display's), and for any other kind what the platform display makes, if anything. Null when
// there is no such surface.
std::unique_ptr<Surface> createSurface(std::uint32_t kind, std::uint32_t usage, std::uint32_t variant);

// An image resource type resolved for a device: the type Surface::load is given, and the kind and
// variant of the surface to create.
struct ResolvedImageType {
    std::uint32_t type = 0;
    std::uint32_t kind = 0;
    std::uint32_t variant = 0;
};

// The automatic types take the given surface kind (1 or 2); nothing for another kind or a type
// that is no image type.
std::optional<ResolvedImageType> resolveImageType(std::uint32_t resourceType, std::uint32_t surfaceKind);

class ImageResource final : public TypedResource<Surface> {
public:
    static constexpr std::uint32_t kTypeId = 0x23441af5;

    ImageResource() : TypedResource(kTypeId) {}
    // Resolves the type by the graphics service's surface kind, makes the surface and creates it
    // from the attribute list in the stream; without a stream the surface stays uncreated.
    ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) override;
    // A fixed figure: the pixels are not counted.
    std::uint32_t memorySize() const override;
};
