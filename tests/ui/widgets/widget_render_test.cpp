// Rendering a widget: the layout first, then the draw, clipped to the widget on the screen and
// translated to its place, and only while the widget is visible, enabled and dirty.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/draw/render_context.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/probe_control.h"
#include "ui/widgets/widget.h"

namespace {

using ui_test::ProbeControl;

class WidgetRenderTest : public ui_test::UiAppTest {
protected:
    void SetUp() override {
        UiAppTest::SetUp();
        m_context->attachTarget();
    }
    void TearDown() override {
        m_context->detachTarget();
        UiAppTest::TearDown();
    }

    // The translation of the top matrix, in whole pixels.
    std::pair<std::int32_t, std::int32_t> translation() {
        const std::int32_t* t = nullptr;
        m_context->getMatrix(nullptr, &t);
        return {t[0] >> 16, t[1] >> 16};
    }
};

TEST_F(WidgetRenderTest, DrawsClippedToItsScreenRectangleAndTranslatedToItsPlace) {
    ProbeControl root;
    ProbeControl child;
    child.setParent(&root);
    root.setBounds({10, 20, 100, 100});
    child.setBounds({50, 60, 80, 80});

    Rect16 clip;
    std::pair<std::int32_t, std::int32_t> origin;
    child.m_onDraw = [&] {
        clip = m_context->getClipRect();
        origin = translation();
    };
    root.m_onDraw = [&] {
        EXPECT_EQ(translation(), std::make_pair(10, 20));
        child.render();
    };
    const Rect16 before = m_context->getClipRect();
    EXPECT_EQ(root.render(), 1);
    EXPECT_EQ(child.m_draws, 1);
    // The child at (60, 80) on the screen, cut to the root's (10, 20, 100, 100).
    EXPECT_EQ(clip.x, 60);
    EXPECT_EQ(clip.y, 80);
    EXPECT_EQ(clip.w, 50);
    EXPECT_EQ(clip.h, 40);
    EXPECT_EQ(origin, std::make_pair(60, 80)) << "the root's translation and then the child's";
    EXPECT_EQ(translation(), std::make_pair(0, 0));
    const Rect16 after = m_context->getClipRect();
    EXPECT_EQ(after.w, before.w) << "the clip is put back";
    EXPECT_EQ(after.h, before.h);
}

TEST_F(WidgetRenderTest, AWidgetDrawnInsideItsAncestorsFindsTheSamePlaceAsOneDrawnAlone) {
    ProbeControl root;
    ProbeControl child;
    ProbeControl grandchild;
    child.setParent(&root);
    grandchild.setParent(&child);
    root.setBounds({10, 20, 100, 100});
    child.setBounds({50, 60, 80, 80});
    grandchild.setBounds({30, 10, 40, 40});

    // At (90, 90) on the screen, cut to the child's (60, 80, 50, 40).
    const auto expectPlace = [&](const char* when) {
        Rect16 screen;
        grandchild.screenRect(screen);
        EXPECT_TRUE(screen.x == 90 && screen.y == 90 && screen.w == 20 && screen.h == 30) << when;
        Rect16 shown;
        grandchild.visibleLocalRect(shown);
        EXPECT_TRUE(shown.x == 0 && shown.y == 0 && shown.w == 20 && shown.h == 30) << when;
    };
    Rect16 clip;
    grandchild.m_onDraw = [&] {
        clip = m_context->getClipRect();
        EXPECT_EQ(translation(), std::make_pair(90, 90));
        expectPlace("while drawing");
    };
    child.m_onDraw = [&] { grandchild.render(); };
    root.m_onDraw = [&] { child.render(); };
    root.render();
    EXPECT_EQ(grandchild.m_draws, 1);
    EXPECT_TRUE(clip.x == 90 && clip.y == 90 && clip.w == 20 && clip.h == 30);
    expectPlace("alone");
}

// A widget moved while others draw inside it: the place a child finds then is the one a walk up
// the tree finds, as it would be for a child drawn alone.
TEST_F(WidgetRenderTest, AChildDrawnAfterAnAncestorMovedFindsItsNewPlace) {
    struct Case {
        const char* what;
        bool fromTheRoot;  // else the parent is rendered on its own, outside its parent's draw
        bool moveOuter;    // else the parent moves itself
    };
    const Case cases[] = {
        {"the grandparent moved", true, true},
        {"the parent moved itself", true, false},
        {"the grandparent moved, the parent drawn alone", false, true},
    };
    for (const Case& c : cases) {
        ProbeControl root;
        ProbeControl outer;
        ProbeControl inner;
        ProbeControl leaf;
        outer.setParent(&root);
        inner.setParent(&outer);
        leaf.setParent(&inner);
        root.setBounds({0, 0, 200, 100});
        outer.setBounds({10, 5, 120, 80});
        inner.setBounds({2, 2, 100, 60});
        leaf.setBounds({3, 4, 20, 10});
        Rect16 drawing{};
        leaf.m_onDraw = [&] { leaf.screenRect(drawing); };
        inner.m_onDraw = [&] {
            if (c.moveOuter) {
                outer.setBounds({150, 5, 120, 80});
            } else {
                inner.setBounds({90, 2, 100, 60});
            }
            leaf.render();
        };
        outer.m_onDraw = [&] { inner.render(); };
        root.m_onDraw = [&] { outer.render(); };
        if (c.fromTheRoot) {
            root.render();
        } else {
            inner.render();
        }
        ASSERT_EQ(leaf.m_draws, 1) << c.what;
        Rect16 alone{};
        leaf.screenRect(alone);
        EXPECT_TRUE(drawing.x == alone.x && drawing.y == alone.y && drawing.w == alone.w &&
                    drawing.h == alone.h)
            << c.what << ": (" << drawing.x << ", " << drawing.y << ", " << drawing.w << ", " << drawing.h
            << ") while drawing, (" << alone.x << ", " << alone.y << ", " << alone.w << ", " << alone.h
            << ") alone";
    }
}

TEST_F(WidgetRenderTest, AWidgetDrawsOnlyWhileVisibleEnabledAndDirty) {
    ProbeControl probe;
    probe.setBounds({0, 0, 10, 10});
    // Setting the bounds flagged a layout, which the render runs before it draws.
    probe.m_onDraw = [&] { EXPECT_EQ(probe.m_layouts, 1); };
    EXPECT_EQ(probe.render(), 1);
    EXPECT_EQ(probe.render(), 0) << "clean";
    probe.requestRedraw();
    EXPECT_EQ(probe.render(), 1);

    probe.setVisible(false);
    EXPECT_EQ(probe.render(), 0);
    probe.setVisible(true);
    probe.setEnabled(false);
    probe.setBounds({0, 0, 20, 20});
    EXPECT_EQ(probe.render(), 0);
    EXPECT_EQ(probe.m_layouts, 2) << "a hidden or disabled widget still lays out";
    EXPECT_EQ(probe.m_draws, 2);
}

TEST_F(WidgetRenderTest, InvalidatingWhileDrawingLeavesTheWidgetClean) {
    ProbeControl parent;
    ProbeControl probe;
    probe.setParent(&parent);
    probe.layoutIfNeeded();
    parent.render();
    probe.m_onDraw = [&] { EXPECT_EQ(probe.invalidate(), 0); };
    EXPECT_EQ(probe.render(), 1);
    EXPECT_EQ(probe.stateFlags() & (WIDGET_DIRTY | WIDGET_DRAWING), 0u);
    EXPECT_EQ(parent.stateFlags() & WIDGET_DIRTY, 0u) << "the ignored request did not travel up";
    EXPECT_EQ(probe.render(), 0);
}

TEST_F(WidgetRenderTest, ARequestFromBelowStopsAtTheFirstAncestorBusyWithItsKind) {
    ProbeControl root;
    ProbeControl middle;
    ProbeControl leaf;
    middle.setParent(&root);
    leaf.setParent(&middle);
    for (ProbeControl* w : {&leaf, &middle, &root}) w->render();
    const auto has = [](const Widget& w, std::uint32_t flag) { return (w.stateFlags() & flag) != 0; };
    middle.m_onLayout = [&] { leaf.invalidateLayout(); };
    middle.m_onDraw = [&] { leaf.invalidate(); };

    // The middle one alone is left to lay out: the leaf's request stops at it.
    middle.invalidateLayout();
    root.render();
    middle.layoutIfNeeded();
    EXPECT_TRUE(has(leaf, WIDGET_LAYOUT_DIRTY));
    EXPECT_FALSE(has(middle, WIDGET_LAYOUT_DIRTY));
    EXPECT_FALSE(has(root, WIDGET_LAYOUT_DIRTY)) << "the layout request went past the widget laying out";

    // The middle one alone is left to draw: the leaf's redraw stops at it.
    root.render();
    ASSERT_TRUE(has(middle, WIDGET_DIRTY));
    ASSERT_FALSE(has(root, WIDGET_DIRTY));
    EXPECT_EQ(middle.render(), 1);
    EXPECT_TRUE(has(leaf, WIDGET_DIRTY));
    EXPECT_FALSE(has(root, WIDGET_DIRTY)) << "the redraw went past the widget drawing";
}

TEST_F(WidgetRenderTest, ARequestReachesAnAncestorAgainOnceItsFlagWasCleared) {
    // Each case flags the way up from the leaf, then clears or moves something on it; a second
    // request from the leaf must reach the ancestor again, though the leaf kept its own flag.
    struct Case {
        const char* what;
        std::uint32_t flag;
        // Returns the ancestor the second request must flag.
        std::function<ProbeControl*(ProbeControl& leaf, ProbeControl& middle, ProbeControl& other)> change;
    };
    const std::vector<Case> cases = {
        {"the middle one drew", WIDGET_DIRTY,
         [](ProbeControl&, ProbeControl& middle, ProbeControl&) {
             middle.render();
             return &middle;
         }},
        {"the middle one laid out", WIDGET_LAYOUT_DIRTY,
         [](ProbeControl&, ProbeControl& middle, ProbeControl&) {
             middle.layoutIfNeeded();
             return &middle;
         }},
        {"the middle one moved to another parent", WIDGET_DIRTY,
         [](ProbeControl&, ProbeControl& middle, ProbeControl& other) {
             middle.setParent(&other);
             return &other;
         }},
    };
    for (const Case& c : cases) {
        ProbeControl root;
        ProbeControl middle;
        ProbeControl leaf;
        ProbeControl other;
        middle.setParent(&root);
        leaf.setParent(&middle);
        for (ProbeControl* w : {&leaf, &middle, &root, &other}) w->render();
        const auto request = [&] { c.flag == WIDGET_DIRTY ? leaf.invalidate() : leaf.invalidateLayout(); };
        request();
        ProbeControl* ancestor = c.change(leaf, middle, other);
        ASSERT_EQ(ancestor->stateFlags() & c.flag, 0u) << c.what;
        ASSERT_NE(leaf.stateFlags() & c.flag, 0u) << c.what;
        request();
        EXPECT_NE(ancestor->stateFlags() & c.flag, 0u) << c.what;
    }
}

TEST_F(WidgetRenderTest, TheDrawHookRunsBeforeAndAfterTheDraw) {
    ProbeControl probe;
    std::vector<std::string> order;
    probe.m_onDraw = [&] { order.emplace_back("draw"); };
    struct Hook {
        std::vector<std::string>* order;
    } hook{&order};
    probe.setDrawHook(
        [](Widget&, std::int32_t phase, void* argument) {
            static_cast<Hook*>(argument)->order->push_back(phase == DRAW_PHASE_BEFORE ? "before" : "after");
        },
        &hook);
    probe.render();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "draw", "after"}));
}

}  // namespace
