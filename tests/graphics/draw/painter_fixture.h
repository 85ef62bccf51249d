// Drawing through the render context as the program does: the graphics service and render context
// brought up over the fake platform on the packed tessak.big (its span programs turn images, its
// fonts draw text), a target cleared to black, and images made in memory, registered under names,
// whose every pixel tells where in the image it came from.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/resource_types.h"
#include "core/io/memory_input_stream.h"
#include "core/resources/archive.h"
#include "core/resources/resource_manager.h"
#include "graphics/display/display_fixture.h"
#include "graphics/draw/render_context.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_resource.h"
#include "graphics/text/font_registry.h"
#include "support/memory_image.h"

// The image pixel (u, v) as r5g6b5: u in red, v in green, blue full. Never black, never the key.
constexpr std::uint16_t sourcePixel(std::int32_t u, std::int32_t v) {
    return static_cast<std::uint16_t>((u & 0x1F) << 11 | (v & 0x3F) << 5 | 0x1F);
}
inline constexpr std::uint16_t kBlack = 0;

struct Box {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = -1;  // inclusive
    std::int32_t bottom = -1;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << ", " << box.top << ") to (" << box.right << ", " << box.bottom << ")";
}

class PainterTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        m_engine.m_resourceManager = {new ResourceManager(getResourceHandlerFactory), deleteResourceManager};
        const std::optional<std::vector<std::uint8_t>> archive = archiveBytes();
        ASSERT_TRUE(archive);
        m_platform.files.putFile(u"tessak.big", *archive);
        ASSERT_TRUE(m_archive.open(u"tessak.big"));
        ASSERT_TRUE(manager().open(&m_archive, RESOURCE_MAP_BUCKET_HINT, RESOURCE_MAP_ENTRY_BLOCKS, true));

        ASSERT_TRUE(graphics().init(GAME_APP_DISPLAY));
        m_context = getRenderContext();
        ASSERT_NE(m_context, nullptr);
        ASSERT_TRUE(m_context->open());
        graphics().setSurfaceKind(m_context->getSurfaceKind());
        m_context->attachTarget();
        paint([](std::int32_t, std::int32_t) { return kBlack; });
    }

    void TearDown() override {
        delete findService(SERVICE_FONT_REGISTRY);
        if (m_context != nullptr) {
            m_context->detachTarget();
            m_context->close();
            delete m_context;
        }
        if (GraphicsService* service = getGraphicsService()) service->shutdown();
        m_engine.m_resourceManager.reset();
        m_archive.close();
        DisplayTest::TearDown();
    }

    ResourceManager& manager() { return *m_engine.m_resourceManager; }

    // The archive drawn from: the packed tessak.big beside the tests, unless a test packs its own.
    virtual std::optional<std::vector<std::uint8_t>> archiveBytes() {
        const std::filesystem::path path =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tessak.big";
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in) << path;
        if (!in) return std::nullopt;
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A w x h r5g6b5 image registered under the name, each pixel sourcePixel of its place; its id.
    std::uint32_t addImage(const char* name, std::int32_t w, std::int32_t h) {
        const fake::MemoryImage image = fake::addMemoryImage(manager(), name, w, h);
        EXPECT_NE(image.surface, nullptr) << name;
        if (image.surface != nullptr) fake::paintSurface(*image.surface, sourcePixel);
        return image.id;
    }

    // The target's pixels, top row first.
    std::vector<std::uint16_t> target() {
        std::vector<std::uint16_t> out;
        Surface* surface = graphics().getCurrentSurface();
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (surface == nullptr || !surface->getSize(width, height)) return out;
        const SurfaceLock lock(*surface);
        if (!lock.locked()) return out;
        m_width = width;
        for (std::int32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch());
            out.insert(out.end(), row, row + width);
        }
        return out;
    }

    std::uint16_t at(std::int32_t x, std::int32_t y) {
        const std::vector<std::uint16_t> pixels = target();
        return pixels.at(static_cast<std::size_t>(y) * m_width + x);
    }

    // The smallest box around every pixel that is not black.
    Box drawnBox() {
        const std::vector<std::uint16_t> pixels = target();
        Box box{1 << 20, 1 << 20, -1, -1};
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] == kBlack) continue;
            const auto x = static_cast<std::int32_t>(i % m_width);
            const auto y = static_cast<std::int32_t>(i / m_width);
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
        return box.right < 0 ? Box{} : box;
    }

    std::int32_t drawnCount() {
        const std::vector<std::uint16_t> pixels = target();
        return static_cast<std::int32_t>(
            std::count_if(pixels.begin(), pixels.end(), [](std::uint16_t p) { return p != kBlack; }));
    }

    void clearTarget() {
        paint([](std::int32_t, std::int32_t) { return kBlack; });
    }

    RenderContext* m_context = nullptr;
    ResourceArchive m_archive;
    std::int32_t m_width = 0;
};
