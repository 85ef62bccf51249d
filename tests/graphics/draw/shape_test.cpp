#include "graphics/draw/shapes.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/draw/painter_fixture.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

TEST_F(PainterTest, FramesLeaveOutTheSidesAsked) {
    const Rect16 rect{10, 20, 30, 40};
    struct Case {
        std::uint32_t omit;
        std::int32_t count;
        Box box;
    };
    const Case cases[] = {
        {0, 30 * 40 - 26 * 36, {10, 20, 39, 59}},
        // Top and bottom left out: the two side bars.
        {FRAME_OMIT_TOP | FRAME_OMIT_BOTTOM, 2 * 2 * 40, {10, 20, 39, 59}},
        {FRAME_OMIT_LEFT | FRAME_OMIT_RIGHT | FRAME_OMIT_BOTTOM, 2 * 30, {10, 20, 39, 21}},
        {FRAME_OMIT_TOP | FRAME_OMIT_BOTTOM | FRAME_OMIT_LEFT | FRAME_OMIT_RIGHT, 0, {}},
    };
    for (const Case& c : cases) {
        clearTarget();
        drawRectFrame(rect, kWhite, 2, c.omit);
        EXPECT_EQ(drawnCount(), c.count) << "omit " << c.omit;
        EXPECT_EQ(drawnBox(), c.box) << "omit " << c.omit;
    }
}

TEST_F(PainterTest, ShapesIgnoreTheColourKeyAndRestoreTheStates) {
    auto* context = static_cast<SoftwareRenderContext*>(m_context);
    context->enable(RenderState::ColorKeyTest);
    context->enable(RenderState::AlphaTest);
    // Magenta is the colour key, yet the shape is drawn.
    drawShape(0, 0, 4, 4, 0xFFFF00FF, PRIM_RECTS);
    EXPECT_EQ(drawnCount(), 16);
    EXPECT_TRUE(context->isEnabled(RenderState::ColorKeyTest));
    EXPECT_TRUE(context->isEnabled(RenderState::AlphaTest));
    EXPECT_EQ(context->color().packed, 0xFFFF00FFu);

    // At alpha 0xF0 the alpha test stays on for the draw; above it the test is off.
    for (const std::uint32_t colour : {0xF0FFFFFFu, 0xF1FFFFFFu}) {
        drawShape(10, 10, 20, 20, colour, PRIM_LINES);
        EXPECT_TRUE(context->isEnabled(RenderState::AlphaTest));
    }
}

// Records the states a shape reaches drawArrays with; it needs no renderer, as it draws nothing.
class StateSpyContext : public SoftwareRenderContext {
public:
    bool attachRasterizer() override { return true; }
    void drawArrays(std::uint32_t /*primitive*/, std::int32_t /*first*/, std::int32_t /*count*/) override {
        m_alphaTestInDraw = isEnabled(RenderState::AlphaTest);
        m_colorKeyInDraw = isEnabled(RenderState::ColorKeyTest);
    }

    bool m_alphaTestInDraw = false;
    bool m_colorKeyInDraw = false;
};

// Pixels cannot tell a nearly opaque colour drawn with the alpha test from one drawn without it,
// so the states are read where the shape is drawn.
TEST_F(PainterTest, OnlyANearlyOpaqueShapeDrawsWithoutTheAlphaTest) {
    StateSpyContext spy;
    ASSERT_TRUE(spy.open());
    RenderContext* const real = m_engine.m_renderContext;
    m_engine.m_renderContext = &spy;
    struct Case {
        std::uint32_t colour;
        bool alphaTest;
    };
    const Case cases[] = {{0x00FFFFFF, true}, {0xF0FFFFFF, true}, {0xF1FFFFFF, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        spy.enable(RenderState::AlphaTest);
        spy.enable(RenderState::ColorKeyTest);
        spy.m_colorKeyInDraw = true;
        drawShape(0, 0, 4, 4, c.colour, PRIM_RECTS);
        EXPECT_EQ(spy.m_alphaTestInDraw, c.alphaTest) << std::hex << c.colour;
        EXPECT_FALSE(spy.m_colorKeyInDraw) << std::hex << c.colour;
        EXPECT_TRUE(spy.isEnabled(RenderState::AlphaTest)) << std::hex << c.colour;
        EXPECT_TRUE(spy.isEnabled(RenderState::ColorKeyTest)) << std::hex << c.colour;
    }
    m_engine.m_renderContext = real;
}

TEST_F(PainterTest, TilesRepeatAndAreCutAtTheEdges) {
    const std::uint32_t id = addImage("tile 16", 16, 16);
    Resource* resource = nullptr;
    ASSERT_TRUE(manager().find(id, resource));
    Surface* tile = payloadOf<ImageResource>(resource);
    ASSERT_TRUE(tileImage(tile, 3, 5, 43, 25));
    EXPECT_EQ(drawnBox(), (Box{3, 5, 42, 24}));
    const std::vector<std::uint16_t> pixels = target();
    for (std::int32_t y = 5; y < 25; ++y) {
        for (std::int32_t x = 3; x < 43; ++x) {
            ASSERT_EQ(pixels[static_cast<std::size_t>(y) * m_width + x],
                      sourcePixel((x - 3) % 16, (y - 5) % 16))
                << x << ", " << y;
        }
    }

    // Without a surface, or with one never created (no size to step by), nothing is drawn.
    clearTarget();
    EXPECT_FALSE(tileImage(nullptr, 0, 0, 40, 20));
    SoftwareSurface empty;
    EXPECT_FALSE(tileImage(&empty, 0, 0, 40, 20));
    EXPECT_EQ(drawnCount(), 0);
}

}  // namespace
