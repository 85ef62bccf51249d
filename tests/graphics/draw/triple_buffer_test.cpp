/*
 * Checks the off-screen buffer first through getTripleBufferSurface alone, then through whole
 * frames of the application. The accessor reads the current surface, makes a buffer of the same
 * size and format, and keeps it in the resource manager under a portrait or landscape name. In the
 * application, EVENT_START makes the buffer when the device option is on, and a tick then copies
 * it to the screen, which ends up current again. The order therefore matters: option, start event,
 * clock step, tick.
 */
#include "graphics/draw/triple_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "app/app_fixture.h"
#include "app/game_app.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "graphics/draw/painter_fixture.h"

namespace {

TEST_F(PainterTest, TripleBufferTakesTheScreensSizeAndOrientation) {
    Surface* screen = graphics().getCurrentSurface();
    ASSERT_NE(screen, nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(screen->getSize(width, height));
    // The portrait name expected below holds only for a screen taller than it is wide.
    ASSERT_LT(width, height);

    Surface* portrait = getTripleBufferSurface();
    ASSERT_NE(portrait, nullptr);
    // A second call finds the buffer already made instead of making another.
    EXPECT_EQ(getTripleBufferSurface(), portrait);
    Resource* found = nullptr;
    EXPECT_TRUE(manager().findByName(TRIPLE_BUFFER_PORTRAIT_NAME, found));
    EXPECT_FALSE(manager().findByName(TRIPLE_BUFFER_LANDSCAPE_NAME, found));
    std::int32_t bufferWidth = 0;
    std::int32_t bufferHeight = 0;
    ASSERT_TRUE(portrait->getSize(bufferWidth, bufferHeight));
    EXPECT_EQ(bufferWidth, width);
    EXPECT_EQ(bufferHeight, height);
    EXPECT_EQ(portrait->getFormat(), screen->getFormat());

    // Turned on its side, the screen gets a buffer of its own; the first stays.
    m_context->detachTarget();
    SoftwareSurface landscape;
    ASSERT_TRUE(landscape.create(std::array{surfaceAttr(SURFACE_ATTR_WIDTH, 320),
                                            surfaceAttr(SURFACE_ATTR_HEIGHT, 240),
                                            surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, pf::r5g6b5)}));
    // The accessor takes its size from whichever surface is current, so the 320 by 240 one has to
    // be current before the next call.
    landscape.makeCurrent();
    Surface* sideways = getTripleBufferSurface();
    ASSERT_NE(sideways, nullptr);
    EXPECT_NE(sideways, portrait);
    EXPECT_TRUE(manager().findByName(TRIPLE_BUFFER_LANDSCAPE_NAME, found));
    ASSERT_TRUE(sideways->getSize(bufferWidth, bufferHeight));
    EXPECT_EQ(bufferWidth, 320);
    EXPECT_EQ(bufferHeight, 240);
    // landscape is a local, so the screen becomes current again before it is destroyed.
    screen->makeCurrent();
    m_context->attachTarget();
}

}  // namespace

namespace {

constexpr std::uint32_t kFrameMs = 60;

class GameAppTripleBufferTest : public testing::Test {
protected:
    // If init fails, gtest skips the test body but still runs TearDown, so shutdown is called then
    // as well.
    void SetUp() override {
        putArchive(m_platform);
        ASSERT_TRUE(m_game->init());
    }
    void TearDown() override { m_game->shutdown(); }

    // Looks the names up instead of calling getTripleBufferSurface, which would make the very
    // buffer whose absence is tested.
    bool hasBuffer() {
        Resource* found = nullptr;
        return m_game->m_resourceManager->findByName(TRIPLE_BUFFER_PORTRAIT_NAME, found) ||
               m_game->m_resourceManager->findByName(TRIPLE_BUFFER_LANDSCAPE_NAME, found);
    }

    // Members are destroyed in reverse order: the game first, then the device, and the platform
    // last.
    FakePlatform m_platform;
    std::unique_ptr<Device> m_device = createDevice();
    std::unique_ptr<GameApp> m_game = createGameApp();
};

TEST_F(GameAppTripleBufferTest, FramesGoThroughTheBufferOnlyWhenItIsOn) {
    // Start-up made the font registry with the other services.
    EXPECT_NE(findService(SERVICE_FONT_REGISTRY), nullptr);
    Surface* screen = getGraphicsService()->getCurrentSurface();
    ASSERT_NE(screen, nullptr);
    m_game->handleEvent(EVENT_START, 0, 0);
    m_platform.clock.advance(kFrameMs);
    m_game->tick();
    EXPECT_FALSE(hasBuffer());

    // The first start ran with the option off, so a second one is sent for the buffer to be made.
    m_game->m_deviceOptions.m_tripleBufferingEnabled = true;
    m_game->handleEvent(EVENT_START, 0, 0);
    EXPECT_TRUE(hasBuffer());
    EXPECT_EQ(getGraphicsService()->getCurrentSurface(), screen);
    m_platform.clock.advance(kFrameMs);
    m_game->tick();
    // Each half of the frame ends on the screen, which is presented.
    EXPECT_EQ(getGraphicsService()->getCurrentSurface(), screen);
    EXPECT_EQ(m_game->m_tripleBufferScreen, screen);
}

TEST_F(GameAppTripleBufferTest, WhatIsDrawnIntoTheBufferIsShown) {
    constexpr std::uint16_t kOrange = 0xFCA0;
    m_game->m_deviceOptions.m_tripleBufferingEnabled = true;
    m_game->handleEvent(EVENT_START, 0, 0);
    Surface* buffer = getTripleBufferSurface();
    ASSERT_NE(buffer, nullptr);
    {
        // Scoped so that the buffer is unlocked before the tick copies from it.
        const SurfaceLock lock(*buffer);
        ASSERT_TRUE(lock.locked());
        std::int32_t width = 0;
        std::int32_t height = 0;
        ASSERT_TRUE(buffer->getSize(width, height));
        for (std::int32_t y = 0; y < height; ++y) {
            // The pitch counts bytes, so the row address is worked out before the cast to 16-bit
            // pixels.
            auto* row = reinterpret_cast<std::uint16_t*>(lock.pixels() + y * lock.pitch());
            for (std::int32_t x = 0; x < width; ++x) row[x] = kOrange;
        }
    }
    // The copy draws within the clip of the pages' last paint, which attaches the whole target.
    m_game->m_renderContext->attachTarget();
    m_game->m_renderContext->detachTarget();
    // Frames may have been presented already; a higher count shows that back() is one this tick
    // added.
    const std::size_t framesBefore = m_platform.screen.m_frames.size();
    m_platform.clock.advance(kFrameMs);
    m_game->tick();
    ASSERT_GT(m_platform.screen.m_frames.size(), framesBefore);
    const fake::ScreenFrame& shown = m_platform.screen.m_frames.back();
    EXPECT_EQ(shown.pixel16(0, 0), kOrange);
    EXPECT_EQ(shown.pixel16(shown.width - 1, shown.height - 1), kOrange);
}

}  // namespace
