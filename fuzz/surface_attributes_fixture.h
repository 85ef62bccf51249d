// What the image fuzz targets share: an engine with the software blitters registered, a display
// device with a chosen screen format, and the decode of image data with the options an input picks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "graphics/blit/blitter_registry.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_display.h"
#include "support/registry_engine.h"

namespace imagefuzz {

class FuzzDisplay final : public SurfaceDisplay {
public:
    PixelFormat getPixelFormat() override { return m_format; }
    std::uint32_t getSurfaceKind() override { return SURFACE_KIND_SOFTWARE; }
    Surface* getCurrentSurface() override { return m_current; }
    void setCurrentSurface(Surface* surface) override { m_current = surface; }
    std::unique_ptr<Surface> createPlatformSurface(std::uint32_t, std::uint32_t) override { return nullptr; }

    PixelFormat m_format = pf::r5g6b5;
    Surface* m_current = nullptr;
};

// The registry, the blitters, and the display for one run.
class FuzzEngine final : public RegistryEngine {
public:
    bool init() override {
        if (!RegistryEngine::init()) return false;
        registerSoftwareBlitters();
        setSurfaceDisplay(&m_display);
        return true;
    }
    void shutdown() override {
        setSurfaceDisplay(nullptr);
        m_resourceManager.reset();
        RegistryEngine::shutdown();
    }

    FuzzDisplay m_display;
};

// The screen formats a surface may choose from; the option byte of an input picks one.
inline constexpr PixelFormat kScreens[] = {pf::r5g6b5, pf::x8r8g8b8, pf::a8r8g8b8, pf::x14r6g6b6};

// The attributes an option byte asks for besides the image: bits 0-1 the screen, bit 2 keep the
// palette, bit 3 keep alpha, bit 4 a colour key, bits 5-7 the orientation (7: none).
inline std::vector<SurfaceAttribute> optionAttributes(std::uint8_t options, FuzzDisplay& display) {
    constexpr std::uint32_t kNoOrientation = 7;
    display.m_format = kScreens[options & 3];
    std::vector<SurfaceAttribute> list;
    if (options & 4) list.push_back(surfaceAttr(SURFACE_ATTR_KEEP_PALETTE, 1));
    if (options & 8) list.push_back(surfaceAttr(SURFACE_ATTR_KEEP_ALPHA, 1));
    if (options & 16) list.push_back(surfaceAttr(SURFACE_ATTR_COLOR_KEY, COLOR_KEY));
    if (const std::uint32_t orientation = options >> 5; orientation != kNoOrientation) {
        list.push_back(surfaceAttr(SURFACE_ATTR_ORIENTATION, orientation));
    }
    return list;
}

// Reads every pixel of a created surface, so that a buffer smaller than its size shows.
inline std::uint32_t touchPixels(Surface& surface) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!surface.isCreated() || !surface.getSize(width, height)) return 0;
    const SurfaceLock lock(surface);
    if (!lock.locked() || lock.pixels() == nullptr) return 0;
    const std::uint32_t bytes = std::max<std::uint32_t>(bytesPerPixel(surface.getFormat()), 1);
    std::uint32_t sum = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = lock.pixels() + static_cast<std::ptrdiff_t>(y) * lock.pitch();
        for (std::uint32_t i = 0; i < bytes * static_cast<std::uint32_t>(width); ++i) sum += row[i];
    }
    if (const std::uint32_t* palette = surface.palette()) sum += palette[255];
    return sum;
}

// Decodes image data of the type into a new surface with the options an input's first byte asks
// for, and reads its pixels back.
inline void decodeImage(FuzzEngine& engine, std::uint8_t options, const std::uint8_t* data, std::size_t size,
                        std::uint32_t type) {
    MemoryInputStream stream;
    if (size > 0) stream.attach(data, static_cast<std::uint32_t>(size));
    std::vector<SurfaceAttribute> list = optionAttributes(options, engine.m_display);
    list.push_back(surfaceAttrPointer(SURFACE_ATTR_IMAGE_STREAM, &stream));
    list.push_back(surfaceAttr(SURFACE_ATTR_IMAGE_TYPE, type));
    SoftwareSurface surface;
    if (surface.create(list)) touchPixels(surface);
}

}  // namespace imagefuzz
