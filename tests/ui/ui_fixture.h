// The engines the UI tests run on, over the fake platform. UiTest: the registry, pools, listener
// table and frame clock of the runtime tests, and a resource manager over an archive that each
// test builds with the packer's writers; its resources are made by the program's own type table,
// except one test type whose loading takes a set time on the fake clock. UiAppTest: GameApp
// itself, started on the packed tessak.big, with the graphics service, the render context and
// the fonts of the program, drawing 240 x 320 frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/game_app.h"
#include "app/resource_types.h"
#include "core/io/input_stream.h"
#include "core/io/memory_input_stream.h"
#include "core/resources/archive.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/device.h"
#include "core/runtime/runtime_fixture.h"
#include "graphics/display/graphics_service.h"
#include "graphics/draw/render_context.h"
#include "graphics/pixels/pixel_format.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_resource.h"
#include "graphics/text/font_registry.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/bytes.h"
#include "pack/writers/index_writer.h"

namespace ui_test {

using pack::Bytes;

// Entries of this type load as an empty payload after the fake clock has moved on by the
// milliseconds their bytes give (one byte).
inline constexpr std::uint32_t TYPE_SLOW_RESOURCE = 0x51070001;

// A u16 count and that many u32 values: the table resource's bytes.
inline Bytes tableBytes(const std::vector<std::uint32_t>& values) {
    Bytes out;
    pack::putU16(out, static_cast<std::uint16_t>(values.size()));
    for (std::uint32_t value : values) pack::putU32(out, value);
    return out;
}

class UiTest : public testing::Test {
protected:
    void SetUp() override {
        s_clock = &m_platform.clock;
        ASSERT_TRUE(m_engine.init());
        m_engine.m_resourceManager = {new ResourceManager(&UiTest::factory), deleteResourceManager};
    }

    void TearDown() override {
        m_engine.m_resourceManager.reset();
        m_archive.close();
        m_engine.shutdown();
        s_clock = nullptr;
    }

    // Writes the archive (with an empty index) and opens the manager on it.
    void openArchive(pack::ArchiveWriter& writer) {
        const std::optional<Bytes> index = pack::indexResource(pack::IndexTable{});
        ASSERT_TRUE(index.has_value());
        ASSERT_TRUE(writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, *index));
        m_platform.files.putFile(u"tessak.big", writer.build());
        ASSERT_TRUE(m_archive.open(u"tessak.big"));
        ASSERT_TRUE(manager().open(&m_archive, RESOURCE_MAP_BUCKET_HINT, RESOURCE_MAP_ENTRY_BLOCKS, true));
    }

    ResourceManager& manager() { return *m_engine.m_resourceManager; }

    // The acquisitions of the id not yet released; 0 when it is not held.
    std::int32_t holds(std::uint32_t id) {
        Resource* resource = nullptr;
        return manager().find(id, resource) ? resource->refCount() : 0;
    }

    // One frame of the root group: the events posted since the last one are delivered.
    void runPostedEvents() { m_engine.m_frameClock->m_rootGroup->run(); }

    FakePlatform m_platform;
    TestEngine m_engine;
    ResourceArchive m_archive;

private:
    class SlowResource final : public Resource {
    public:
        void releasePayload() override {}
        std::uint32_t memorySize() const override { return 0; }
        void* payload() override { return this; }
        ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t type) override;
    };

    class Factory final : public ResourceHandlerFactory {
    public:
        bool create(std::uint32_t type, std::unique_ptr<Resource>& out) override {
            if (type == TYPE_SLOW_RESOURCE) {
                out = std::make_unique<SlowResource>();
            } else {
                out = createResource(type);
            }
            return out != nullptr;
        }
    };

    static ResourceHandlerFactory* factory() {
        return findOrCreateService<ResourceHandlerFactory>(SERVICE_RESOURCE_HANDLER_FACTORY,
                                                           [] { return new Factory(); });
    }

    static inline fake::FakeClock* s_clock = nullptr;
};

inline ResourceResult UiTest::SlowResource::load(std::uint32_t id, InputStream* stream,
                                                 std::uint32_t /*type*/) {
    m_id = id;
    m_loaded = true;
    if (stream != nullptr && s_clock != nullptr) s_clock->advance(stream->readU8());
    return ResourceResult::Loaded;
}

// The tessak.big the build packs beside the tests; empty when it is not there.
inline Bytes packedArchive() {
    std::ifstream in(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tessak.big",
                     std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UiAppTest : public testing::Test {
protected:
    void SetUp() override {
        const Bytes archive = packedArchive();
        ASSERT_FALSE(archive.empty()) << "tessak.big is packed beside the tests";
        m_platform.files.putFile(u"tessak.big", archive);
        beforeStart();
        m_device = createDevice();
        m_app = createGameApp();
        ASSERT_TRUE(m_app->init());
        m_context = getRenderContext();
        ASSERT_NE(m_context, nullptr);
    }

    void TearDown() override {
        m_app->shutdown();
        m_app.reset();
        m_device.reset();
    }

    // Files to put beside the program before it starts ("softkey.conf", "device.conf").
    virtual void beforeStart() {}

    // A w x h r5g6b5 image of one colour, registered under the name; null when it cannot be made.
    Surface* makeImage(const char* name, std::int32_t w, std::int32_t h, std::uint16_t colour) {
        Bytes list;
        for (const std::uint32_t word : {std::uint32_t{SURFACE_ATTR_WIDTH}, static_cast<std::uint32_t>(w),
                                         std::uint32_t{SURFACE_ATTR_HEIGHT}, static_cast<std::uint32_t>(h),
                                         std::uint32_t{SURFACE_ATTR_COLOR_FORMAT}, pf::r5g6b5})
            pack::putU32(list, word);
        MemoryInputStream stream;
        stream.attach(list.data(), static_cast<std::uint32_t>(list.size()));
        std::unique_ptr<Resource> resource;
        if (!m_app->m_resourceManager->handlerFactory()->create(RES_TYPE_SURFACE_SW_0, resource))
            return nullptr;
        Resource* added = nullptr;
        loadAndAddResource(std::move(resource), resourceIdForName(name), &stream, RES_TYPE_SURFACE_SW_0,
                           added);
        Surface* surface = payloadOf<ImageResource>(added);
        if (surface == nullptr) return nullptr;
        const SurfaceLock lock(*surface);
        if (!lock.locked()) return nullptr;
        for (std::int32_t y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(lock.pixels() + y * lock.pitch());
            std::fill(row, row + w, colour);
        }
        return surface;
    }

    // The frame the widgets draw into, 240 x 320.
    Surface* frame() { return getGraphicsService()->getCurrentSurface(); }
    BitmapFont* font() { return getFontRegistry()->getFont(0); }

    FakePlatform m_platform;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<GameApp> m_app;
    RenderContext* m_context = nullptr;
};

}  // namespace ui_test
