/*
 * Exercises labels, progress bars, separators and option items on their own, without a container
 * to lay them out. The tests set font, text and bounds by hand, then read back the preferred size
 * or render and look at the runs the fixed font noted. At 6 pixels a character and 10 a line, the
 * expected sizes and positions follow by simple arithmetic.
 */
#include "ui/widgets/label.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/runtime/event_codes.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/fixed_font.h"
#include "ui/widgets/option_item.h"
#include "ui/widgets/progress_bar.h"
#include "ui/widgets/separator.h"

namespace {

using ui_test::FixedFont;
using TextRun = FixedFont::Run;

class LeafWidgetTest : public ui_test::UiAppTest {
protected:
    // The context is used only after the base set-up has run. The tests call render() directly, so
    // the target is attached here for the length of the test, and TearDown detaches it before the
    // base takes its turn.
    void SetUp() override {
        UiAppTest::SetUp();
        m_context->attachTarget();
    }
    void TearDown() override {
        m_context->detachTarget();
        UiAppTest::TearDown();
    }

    FixedFont m_font;
};

// Five characters fit in 30 pixels, so "one t" would fit too, but the line breaks at the space and
// "two" stays whole. Centring gives (30 - 18) / 2 = 6 for both lines.
TEST_F(LeafWidgetTest, ALabelWrapsToItsWidthAndDrawsEachLineAligned) {
    Label label;
    label.setFont(&m_font);
    label.setText(u"one two");
    label.setAlignment(ALIGN_HCENTER);
    label.setBounds({0, 0, 30, 40});
    EXPECT_EQ(label.getPreferredWidth(), WIDGET_NO_PREFERENCE);
    EXPECT_EQ(label.getPreferredHeight(), 2 * FixedFont::kLineHeight);
    label.render();
    // Each 18 pixels wide, centred in 30.
    EXPECT_EQ(m_font.m_runs, (std::vector<TextRun>{{u"one", 6, 0, -1, -1}, {u"two", 6, 10, -1, -1}}));
}

// The blank line counts in the height but asks nothing of the font: only two runs are noted, and
// "b" starts at 2 * 10.
TEST_F(LeafWidgetTest, EmptyLinesBetweenLineFeedsAdvanceTheLine) {
    Label label;
    label.setFont(&m_font);
    label.setText(u"a\n\nb");
    label.setBounds({0, 0, 60, 40});
    EXPECT_EQ(label.getPreferredHeight(), 3 * FixedFont::kLineHeight);
    label.render();
    EXPECT_EQ(m_font.m_runs, (std::vector<TextRun>{{u"a", 0, 0, -1, -1}, {u"b", 0, 20, -1, -1}}));
}

TEST_F(LeafWidgetTest, ANewTextIsWrappedAgainWhateverTheWidth) {
    Label label;
    label.setFont(&m_font);
    label.setText(u"one two three");
    label.setBounds({0, 0, 30, 40});
    EXPECT_EQ(label.getPreferredHeight(), 30);
    label.setText(u"one");
    EXPECT_EQ(label.getPreferredHeight(), 10) << "same width, new text";

    // At no width at all there are no lines; the old ones must not outlive their text.
    label.setBounds({0, 0, 0, 40});
    // Width 0 is its own case: the height must drop to 0 here, and stay 0 when a text is set while
    // the width is still 0.
    EXPECT_EQ(label.getPreferredHeight(), 0);
    label.setText(u"one two three");
    EXPECT_EQ(label.getPreferredHeight(), 0);
    label.setBounds({0, 0, 30, 40});
    label.setText(u"four five");
    label.setBounds({0, 0, 0, 40});
    label.setText(u"six");
    EXPECT_EQ(label.getPreferredHeight(), 0);
}

TEST_F(LeafWidgetTest, ALabelWithoutFontOrTextDrawsOnlyItsBackground) {
    Label noFont;
    noFont.setText(u"text");
    noFont.setBounds({0, 0, 50, 50});
    EXPECT_EQ(noFont.getPreferredHeight(), 0);
    EXPECT_EQ(noFont.render(), 1);

    Label noText;
    noText.setFont(&m_font);
    noText.setBounds({0, 0, 50, 50});
    EXPECT_EQ(noText.getPreferredHeight(), 0);
    noText.render();
    EXPECT_TRUE(m_font.m_runs.empty());
}

TEST_F(LeafWidgetTest, ProgressBarsPreferTheirThicknessAcrossAndTheirLengthAlong) {
    ProgressBar bar;
    EXPECT_EQ(bar.getPreferredWidth(), WIDGET_NO_PREFERENCE) << "no length: the parent's width";
    EXPECT_EQ(bar.getPreferredHeight(), m_device->m_barThickness + 2);
    bar.setLength(50);
    bar.setHorizontal(false);
    EXPECT_EQ(bar.getPreferredWidth(), m_device->m_barThickness + 2);
    EXPECT_EQ(bar.getPreferredHeight(), 52);

    // Rendering first clears the dirty flag, so that whatever is seen in it afterwards comes from
    // setValue alone.
    bar.render();
    bar.setValue(0);
    EXPECT_EQ(bar.stateFlags() & WIDGET_DIRTY, 0u) << "the same value does not redraw";
    bar.setValue(50);
    EXPECT_NE(bar.stateFlags() & WIDGET_DIRTY, 0u);
    EXPECT_EQ(bar.getValue(), 50);
}

TEST_F(LeafWidgetTest, ASeparatorIsAsTallAsItsHeight) {
    Separator separator;
    EXPECT_EQ(separator.getPreferredHeight(), SEPARATOR_HEIGHT_DEFAULT);
    separator.setHeight(7);
    EXPECT_EQ(separator.getPreferredWidth(), WIDGET_NO_PREFERENCE);
    EXPECT_EQ(separator.getPreferredHeight(), 7);
}

TEST_F(LeafWidgetTest, AnOptionItemCentresItsLabelAndSwitchesWithLeftAndRight) {
    OptionItem item;
    item.setFont(&m_font);
    item.setText(u"Sound");
    item.setFocusable(true);
    item.setSelectable(true);
    item.setBounds({0, 0, 240, 40});
    // The bounds are 40 high but the row is only one line, 10, and the label starts at 0; centred
    // in the bounds it would start at 15.
    EXPECT_EQ(item.getPreferredHeight(), FixedFont::kLineHeight);
    EXPECT_EQ(item.label().bounds().y, 0);
    EXPECT_EQ(item.label().parent(), &item);

    EXPECT_FALSE(item.isOn());
    EXPECT_EQ(item.handleEvent(ACTION_MENU_RIGHT, 0, 0), 1);
    EXPECT_TRUE(item.isOn());
    EXPECT_EQ(item.handleEvent(ACTION_MENU_LEFT, 0, 0), 1);
    EXPECT_FALSE(item.isOn());
    EXPECT_EQ(item.handleEvent(ACTION_MENU_UP, 0, 0), 0);

    item.setFocused(true);
    item.setHighlighted(true);
    // Focus and highlight are checked on the label after a layout, whereas taking the focus away
    // below shows on it with no layout in between.
    item.layoutIfNeeded();
    EXPECT_TRUE(item.label().isFocused()) << "focus is passed to the label";
    EXPECT_TRUE(item.label().isHighlighted());
    item.setFocused(false);
    EXPECT_FALSE(item.label().isFocused());
}

}  // namespace
