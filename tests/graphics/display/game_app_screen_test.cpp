// GameApp's part in the display: the screen brought up and shown black at start-up, a frame
// presented by every render, and everything let go again at shut-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/app_fixture.h"
#include "app/game_app.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resource.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/frame_clock.h"
#include "graphics/display/graphics_service.h"
#include "graphics/draw/render_context.h"
#include "graphics/raster/span_program_resource.h"
#include "support/fake_platform.h"

namespace {

// Black is all zero bytes in the screen's format, so no pixels need unpacking. A frame without
// bytes would also pass, which is why the start-up test checks the frame's width as well.
bool allBlack(const fake::ScreenFrame& frame) {
    return std::all_of(frame.bytes.begin(), frame.bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// The archive the build packs beside the program, with the span-program sets in it.
std::vector<std::uint8_t> packedArchive() {
    // The path comes from the running program and not from the working directory, so the test can
    // be started from anywhere.
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::ifstream in(folder / "tessak.big", std::ios::binary);
    // If the archive cannot be opened, the stream ends at once and the result is an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(GameAppScreen, StartUpShowsABlackScreenAndEveryRenderPresents) {
    FakePlatform platform;
    putArchive(platform);
    // The device has to exist before init, which writes the touch scale into it. Locals are
    // destroyed in reverse order, so the game goes before the device and the platform it uses.
    const std::unique_ptr<Device> device = createDevice();
    std::unique_ptr<GameApp> game = createGameApp();
    ASSERT_TRUE(game->init());

    GraphicsService* graphics = getGraphicsService();
    ASSERT_NE(graphics, nullptr);
    EXPECT_TRUE(graphics->m_initialised);
    EXPECT_EQ(graphics->getSurfaceKind(), SURFACE_KIND_SOFTWARE) << "images are made for the render context";
    // One half in 16.16 fixed point, the inverse of the display's scale of 2.0.
    EXPECT_EQ(device->m_touchScale.x, 0x8000);
    auto* context = static_cast<SoftwareRenderContext*>(getRenderContext());
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->m_open);
    // Exactly one frame, and it comes from init alone, as no event or tick has reached the game
    // yet.
    ASSERT_EQ(platform.screen.m_frames.size(), 1u);
    EXPECT_TRUE(allBlack(platform.screen.m_frames[0]));
    // The frame is the full screen, not the half-size surface the game draws in.
    EXPECT_EQ(platform.screen.m_frames[0].width, 480);

    game->handleEvent(EVENT_START, 0, 0);
    // Counted after the start event, so a frame presented by the event itself is not taken for one
    // from the ticks.
    const std::size_t before = platform.screen.m_frames.size();
    for (int i = 0; i < 3; ++i) {
        // The clock moves on by one tick delay before each tick, so that a frame falls due without
        // real waiting.
        platform.clock.advance(game->m_deviceOptions.m_tickDelay);
        game->tick();
    }
    EXPECT_GT(platform.screen.m_frames.size(), before);
    EXPECT_TRUE(allBlack(platform.screen.m_frames.back()));

    game->shutdown();
    EXPECT_EQ(platform.screen.m_liveSurfaces, 0);
    EXPECT_FALSE(platform.screen.m_open);
    EXPECT_EQ(findService(SERVICE_GRAPHICS), nullptr);
    EXPECT_EQ(findService(SERVICE_RENDER_CONTEXT), nullptr);
}

TEST(GameAppScreen, WithoutAScreenTheStartFails) {
    FakePlatform platform;
    putArchive(platform);
    // Must be set before init, which is what opens the screen.
    platform.screen.m_failOpen = true;
    std::unique_ptr<GameApp> game = createGameApp();
    EXPECT_FALSE(game->init());
    // Shutting down has to work after a start that stopped half-way, too.
    game->shutdown();
}

TEST(GameAppScreen, TheRendererHoldsTheBuiltInSpanSetsWithTheirProgramsUntilShutDown) {
    FakePlatform platform;
    // This test needs the span programs themselves, so it uses the packed archive in place of the
    // one putArchive supplies.
    platform.files.putFile(u"tessak.big", packedArchive());
    std::unique_ptr<GameApp> game = createGameApp();
    ASSERT_TRUE(game->init());
    for (const BuiltinSpanSet& builtin : BUILTIN_SPAN_SETS) {
        SCOPED_TRACE(builtin.setId);
        Resource* resource = nullptr;
        ASSERT_TRUE(game->m_resourceManager->find(builtin.setId, resource));
        const SpanProgramSet* set = payloadOf<SpanProgramSetResource>(resource);
        ASSERT_NE(set, nullptr);
        // Records 0 and 1 are filled and 2 is null, so the set holds the two built-in programs and
        // nothing after them.
        EXPECT_NE(set->record(0), nullptr);
        EXPECT_NE(set->record(1), nullptr);
        EXPECT_EQ(set->record(2), nullptr);
        // The programs' own resources went again once they were read into the set.
        for (const std::uint32_t program : builtin.programIds) {
            EXPECT_FALSE(game->m_resourceManager->find(program, resource));
        }
    }
    // The service is shut down by itself while the resource manager is still alive, since the
    // manager is needed to see that the set is gone. The game's own shut-down then meets a service
    // that is already down.
    getGraphicsService()->shutdown();
    Resource* resource = nullptr;
    EXPECT_FALSE(game->m_resourceManager->find(BUILTIN_SPAN_SETS[0].setId, resource));
    game->shutdown();
}
