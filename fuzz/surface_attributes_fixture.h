// What the image fuzz targets share: an engine with the software blitters registered, a display
// device with a chosen screen format, and one archive file served from memory, so that image
// resources can name PNG, BMP and palette entries.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/engine.h"
#include "core/runtime/service.h"
#include "graphics/blit/blitter_registry.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_display.h"
#include "platform/platform.h"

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
class FuzzEngine final : public Engine {
public:
    bool init() override {
        m_services = std::make_unique<ServiceRegistry>();
        if (!m_services->init(SERVICE_REGISTRY_BUCKET_HINT, SERVICE_REGISTRY_ENTRY_BLOCKS, true))
            return false;
        registerSoftwareBlitters();
        setSurfaceDisplay(&m_display);
        return true;
    }
    void shutdown() override {
        setSurfaceDisplay(nullptr);
        m_resourceManager.reset();
        if (m_services) deleteAllServices(*m_services);
        m_services.reset();
    }
    void tick() override {}
    void handleEvent(std::uint32_t, std::int32_t, std::int32_t) override {}
    void update() override {}
    void render() override {}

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

// One read-only archive file held in memory.
class MemoryFiles final : public platform::Files {
public:
    explicit MemoryFiles(std::u16string name) : m_name(std::move(name)) {}
    void set(std::vector<std::uint8_t> bytes) { m_bytes = std::move(bytes); }

    std::u16string modulePath() override { return u"tessak.exe"; }
    Handle open(const std::u16string& path, OpenMode mode) override {
        if (path != m_name || mode != OpenMode::Read) return kClosed;
        m_position = 0;
        return 1;
    }
    void close(Handle) override {}
    std::uint32_t read(Handle, void* buffer, std::uint32_t n) override {
        const std::uint32_t got = std::min<std::uint32_t>(n, size() - std::min(m_position, size()));
        if (got != 0) std::memcpy(buffer, m_bytes.data() + m_position, got);
        m_position += got;
        return got;
    }
    std::uint32_t write(Handle, const void*, std::uint32_t) override { return 0; }
    bool seek(Handle, std::int32_t offset, Origin origin) override {
        const std::int64_t base = origin == Origin::Begin     ? 0
                                  : origin == Origin::Current ? m_position
                                                              : size();
        if (base + offset < 0) return false;
        m_position = static_cast<std::uint32_t>(base + offset);
        return true;
    }
    bool tell(Handle, std::uint32_t& position) override {
        position = m_position;
        return true;
    }
    bool size(Handle, std::uint32_t& bytes) override {
        bytes = size();
        return true;
    }
    bool flush(Handle) override { return true; }
    bool sync(Handle) override { return true; }
    bool move(const std::u16string&, const std::u16string&) override { return false; }
    bool replace(const std::u16string&, const std::u16string&) override { return false; }
    bool remove(const std::u16string&) override { return false; }

private:
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }

    std::u16string m_name;
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_position = 0;
};

}  // namespace imagefuzz
