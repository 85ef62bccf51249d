// The paint bracket a page draws inside: the frame opened on the graphics service and the render
// context attached to its surface with the states every page draws with, then undone.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/display/graphics_service.h"
#include "graphics/draw/render_context.h"
#include "ui/node.h"
#include "ui/ui_fixture.h"

namespace {

class NodePaintTest : public ui_test::UiAppTest {};

class PaintingNode final : public UiNode {
public:
    void onBeginPaint() override {
        auto* context = static_cast<SoftwareRenderContext*>(getRenderContext());
        m_attachedAtHook = context->m_targetAttached;
    }
    bool m_attachedAtHook = false;
};

TEST_F(NodePaintTest, BeginAndEndPaintBracketTheFrameAndTheTarget) {
    auto* context = static_cast<SoftwareRenderContext*>(m_context);
    const DisplayDeviceBase* display = getGraphicsService()->platformDisplay();
    ASSERT_NE(display, nullptr);

    PaintingNode node;
    EXPECT_FALSE(node.createLayer(LAYER_KIND_COUNTED, 240, 320, 0, nullptr)) << "this platform has no layers";
    EXPECT_EQ(node.layer(), nullptr);

    node.beginPaint();
    EXPECT_TRUE(node.m_attachedAtHook) << "the hook comes last";
    EXPECT_TRUE(display->m_frameOpen);
    EXPECT_TRUE(context->isEnabled(RenderState::ConfigStateBasedOnSrcFormat));
    EXPECT_TRUE(context->isEnabled(RenderState::ColorKeyTest)) << "a software render context keys its images";
    node.endPaint();
    EXPECT_FALSE(context->m_targetAttached);
    EXPECT_FALSE(display->m_frameOpen);
}

}  // namespace
