// An r5g6b5 image resource made in memory and registered under a name, as the program's own
// images are loaded from the archive, so that an Image handle can load it by id. Header-only:
// tests, benchmarks and fuzz targets share it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resource.h"
#include "graphics/pixels/pixel_format.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_resource.h"

namespace fake {

struct MemoryImage {
    std::uint32_t id = 0;
    Surface* surface = nullptr;  // null when it could not be made
};

// A w x h image under the name's id; its pixels are left for the caller to paint.
inline MemoryImage addMemoryImage(ResourceManager& manager, const char* name, std::int32_t w,
                                  std::int32_t h) {
    std::vector<std::uint8_t> list;
    const std::uint32_t words[] = {SURFACE_ATTR_WIDTH,        static_cast<std::uint32_t>(w),
                                   SURFACE_ATTR_HEIGHT,       static_cast<std::uint32_t>(h),
                                   SURFACE_ATTR_COLOR_FORMAT, pf::r5g6b5};
    for (const std::uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) list.push_back(static_cast<std::uint8_t>(word >> shift));
    }
    MemoryInputStream stream;
    stream.attach(list.data(), static_cast<std::uint32_t>(list.size()));
    MemoryImage image;
    std::unique_ptr<Resource> resource;
    if (!manager.handlerFactory()->create(RES_TYPE_SURFACE_SW_0, resource)) return image;
    Resource* added = nullptr;
    image.id = resourceIdForName(name);
    if (loadAndAddResource(std::move(resource), image.id, &stream, RES_TYPE_SURFACE_SW_0, added) !=
        ResourceResult::Loaded) {
        return image;
    }
    image.surface = payloadOf<ImageResource>(added);
    return image;
}

// Every pixel of the surface from pixel(x, y).
template <class Pixel>
void paintSurface(Surface& surface, Pixel&& pixel) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!surface.getSize(width, height)) return;
    const SurfaceLock lock(surface);
    if (!lock.locked()) return;
    for (std::int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(lock.pixels() + y * lock.pitch());
        for (std::int32_t x = 0; x < width; ++x) row[x] = pixel(x, y);
    }
}

}  // namespace fake
