// The display chain over the fake platform: an engine with its registry, pools and listener
// table, the device the service writes its scale into, and the graphics service brought up the
// way GameApp brings it up, presenting onto the fake screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/runtime/device.h"
#include "core/runtime/runtime_fixture.h"
#include "graphics/display/directdraw_display.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "support/fake_platform.h"

// GameApp's list: scaling on, a black border, 2.0 in both directions.
inline constexpr DisplayAttribute GAME_APP_DISPLAY[] = {
    {GRAPHICS_ATTR_SCALING, 1},       {GRAPHICS_ATTR_BORDER_COLOR, DISPLAY_BORDER_DEFAULT},
    {GRAPHICS_ATTR_SCALE_X, 0x20000}, {GRAPHICS_ATTR_SCALE_Y, 0x20000},
    {GRAPHICS_ATTR_END, 0},
};

// The same with a red border, so that the border shows apart from a black frame.
inline constexpr std::uint16_t RED_R5G6B5 = 0xf800;
inline constexpr std::uint32_t RED_BORDER = 0xffff0000;
inline constexpr DisplayAttribute RED_BORDER_DISPLAY[] = {
    {GRAPHICS_ATTR_SCALING, 1},       {GRAPHICS_ATTR_BORDER_COLOR, RED_BORDER},
    {GRAPHICS_ATTR_SCALE_X, 0x20000}, {GRAPHICS_ATTR_SCALE_Y, 0x20000},
    {GRAPHICS_ATTR_END, 0},
};

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_engine.init());
        m_device = createDevice();
    }
    void TearDown() override { m_engine.shutdown(); }

    GraphicsService& graphics() { return *getGraphicsService(); }
    DirectDrawSurface& screen() { return static_cast<DirectDrawSurface&>(*graphics().m_screenSurface); }

    // Writes pixel(x, y) into every pixel of the current surface.
    void paint(const std::function<std::uint16_t(std::int32_t, std::int32_t)>& pixel) {
        Surface* target = graphics().getCurrentSurface();
        ASSERT_NE(target, nullptr);
        std::int32_t width = 0;
        std::int32_t height = 0;
        ASSERT_TRUE(target->getSize(width, height));
        const SurfaceLock lock(*target);
        ASSERT_TRUE(lock.locked());
        for (std::int32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(lock.pixels() + y * lock.pitch());
            for (std::int32_t x = 0; x < width; ++x) row[x] = pixel(x, y);
        }
    }

    FakePlatform m_platform;
    TestEngine m_engine;
    std::unique_ptr<Device> m_device;
};
