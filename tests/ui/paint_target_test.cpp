/*
 * Checks that countLayerDraw makes the paint target on first use and raises a layer's count just
 * while a layer is set and counting is on.
 */
#include "ui/paint_target.h"

#include <gtest/gtest.h>

#include "core/runtime/runtime_fixture.h"
#include "ui/counting_layer.h"

namespace {

TEST(PaintTarget, DrawsAreCountedOnlyOnALayerOfTheCountedKind) {
    FakePlatform platform;
    TestEngine engine;
    ASSERT_TRUE(engine.init());

    countLayerDraw();
    PaintTarget* target = getPaintTarget();
    ASSERT_NE(target, nullptr) << "the first draw makes the service";
    EXPECT_EQ(findService(SERVICE_PAINT_TARGET), target);

    CountingLayer layer;
    target->m_layer = &layer;
    countLayerDraw();
    EXPECT_EQ(layer.m_count, 0);
    // The draw before this left the count at 0; the next two raise it to 2.
    target->m_countDraws = true;
    countLayerDraw();
    countLayerDraw();
    EXPECT_EQ(layer.m_count, 2);
    target->m_layer = nullptr;
    countLayerDraw();
    EXPECT_EQ(layer.m_count, 2);

    engine.shutdown();
    EXPECT_EQ(getPaintTarget(), nullptr) << "no engine";
}

}  // namespace
