// Surfaces under test: an engine with the software blitters registered, a display device that
// reports a chosen screen format and surface kind and keeps the current surface, and helpers that
// create surfaces from image bytes and read their pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/io/file_fixture.h"
#include "core/io/memory_input_stream.h"
#include "graphics/blit/blitter_registry.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_display.h"

class TestDisplay final : public SurfaceDisplay {
public:
    PixelFormat getPixelFormat() override { return m_format; }
    std::uint32_t getSurfaceKind() override { return m_kind; }
    Surface* getCurrentSurface() override { return m_current; }
    void setCurrentSurface(Surface* surface) override { m_current = surface; }
    std::unique_ptr<Surface> createPlatformSurface(std::uint32_t, std::uint32_t) override { return nullptr; }

    PixelFormat m_format = pf::r5g6b5;
    std::uint32_t m_kind = SURFACE_KIND_SOFTWARE;
    Surface* m_current = nullptr;
};

// Image bytes kept alive for as long as a surface decodes them.
class ImageBytes {
public:
    explicit ImageBytes(Bytes bytes) : m_bytes(std::move(bytes)) {
        if (!m_bytes.empty()) m_stream.attach(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()));
    }
    InputStream* stream() { return &m_stream; }

private:
    Bytes m_bytes;
    MemoryInputStream m_stream;
};

class SurfaceTest : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        registerSoftwareBlitters();
        setSurfaceDisplay(&m_display);
    }
    void TearDown() override {
        setSurfaceDisplay(nullptr);
        FileTest::TearDown();
    }

    // Decodes the bytes into a new software surface; further attributes go before the image's.
    bool decode(SoftwareSurface& surface, const Bytes& bytes, std::uint32_t type,
                std::vector<SurfaceAttribute> attributes = {}) {
        ImageBytes image(bytes);
        attributes.push_back(surfaceAttrPointer(SURFACE_ATTR_IMAGE_STREAM, image.stream()));
        attributes.push_back(surfaceAttr(SURFACE_ATTR_IMAGE_TYPE, type));
        return surface.create(attributes);
    }

    // Every pixel of the surface's colour buffer as a word of its size, top row first.
    static std::vector<std::uint32_t> pixelsOf(Surface& surface) {
        std::vector<std::uint32_t> out;
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (!surface.getSize(width, height)) return out;
        const SurfaceLock lock(surface);
        if (!lock.locked()) return out;
        const std::uint32_t bytes = bytesPerPixel(surface.getFormat());
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint8_t* row = lock.pixels() + static_cast<std::ptrdiff_t>(y) * lock.pitch();
            for (std::int32_t x = 0; x < width; ++x) {
                std::uint32_t value = 0;
                std::memcpy(&value, row + static_cast<std::size_t>(x) * bytes, bytes);
                out.push_back(value);
            }
        }
        return out;
    }

    TestDisplay m_display;
};
