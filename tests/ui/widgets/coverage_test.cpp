// A container leaves unfilled the rows its children paint over whole, and an option item the
// rows its label does: whatever is skipped, every pixel comes out as if everything were filled,
// and every fill is still counted on the painting screen's layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/counting_layer.h"
#include "ui/paint_target.h"
#include "ui/widgets/container_fixture.h"
#include "ui/widgets/frame_panel.h"
#include "ui/widgets/menu_list.h"
#include "ui/widgets/option_item.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/separator.h"

namespace {

using ui_test::rgb565;

constexpr std::uint32_t kBlue = 0xff42aef7;
constexpr std::uint32_t kGreen = 0xff00ff00;
constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kOrange = 0xffff9600;
constexpr std::uint32_t kWhite = 0xffffffff;

// What a column of pixels shows from one row to the next.
struct Rows {
    std::int32_t top;
    std::int32_t bottom;
    std::uint32_t colour;
};

class CoverageTest : public ui_test::ContainerTest {
protected:
    void SetUp() override {
        ContainerTest::SetUp();
        PaintTarget* target = getPaintTarget();
        ASSERT_NE(target, nullptr);
        target->m_layer = &m_layer;
        target->m_countDraws = true;
    }

    // A frame of the widget over red, which shows wherever it leaves a pixel unpainted, drawn
    // once its layout has settled (a widget whose layout is pending never counts as covering).
    void paintOverRed(Widget& widget) {
        paintOverRed(widget, [] {});
    }
    // The same, with beforeLast run just before the last frame.
    template <class BeforeLast>
    void paintOverRed(Widget& widget, BeforeLast&& beforeLast) {
        renderFrame(widget);
        Separator backdrop;
        backdrop.setColors(kRed, kWhite, kWhite);
        backdrop.setBounds(rect(0, 0, 240, 160));
        renderFrame(backdrop);
        m_layer.m_count = 0;
        beforeLast();
        renderFrame(widget);
    }
    void TearDown() override {
        getPaintTarget()->m_layer = nullptr;
        ContainerTest::TearDown();
    }

    static void band(Separator& s, Rect16 bounds, std::uint32_t colour = kGreen) {
        s.setColors(colour, kWhite, kWhite);
        s.setBounds(bounds);
    }

    void expectColumn(std::int32_t x, const std::vector<Rows>& rows) {
        for (const Rows& run : rows) {
            for (std::int32_t y = run.top; y < run.bottom; ++y) {
                ASSERT_EQ(pixel(x, y), rgb565(run.colour)) << "at (" << x << ", " << y << ")";
            }
        }
    }

    CountingLayer m_layer;
};

TEST_F(CoverageTest, OnlyVisibleOpaqueFullWidthChildrenHideTheBackground) {
    Container root;
    root.setColors(kBlue, kWhite, kWhite);
    root.setBounds(rect(0, 0, 100, 100));
    Separator below, opaque, clear, narrow, hidden, hooked;
    band(below, rect(0, 85, 100, 30));  // runs past the bottom; first in the list, last on screen
    band(opaque, rect(0, 0, 100, 20));
    band(clear, rect(0, 20, 100, 20));
    clear.setTransparent(true);
    band(narrow, rect(10, 40, 90, 20));
    band(hidden, rect(0, 60, 100, 10));
    hidden.setVisible(false);
    band(hooked, rect(0, 70, 100, 10));
    // A hook may change the widget just before it draws: here it makes it transparent for the draw.
    hooked.setDrawHook(
        [](Widget& widget, std::int32_t phase, void*) {
            static_cast<Control&>(widget).setTransparent(phase == DRAW_PHASE_BEFORE);
        },
        nullptr);
    root.addChild(&below, 0);
    std::int32_t z = 1;
    for (Separator* s : {&opaque, &clear, &narrow, &hidden, &hooked}) root.addChild(s, z++);

    paintOverRed(root);
    expectColumn(5, {{0, 20, kGreen}, {20, 85, kBlue}, {85, 100, kGreen}});
    expectColumn(50,
                 {{0, 20, kGreen}, {20, 40, kBlue}, {40, 60, kGreen}, {60, 85, kBlue}, {85, 100, kGreen}});
    expectColumn(5, {{100, 120, kRed}});
    EXPECT_EQ(m_layer.m_count, 4) << "the background and the three opaque bands that drew";
}

TEST_F(CoverageTest, AFramePanelIsCoveredOnlyByTheContentItDraws) {
    FramePanel panel;
    panel.setColors(kBlue, kWhite, kWhite);
    panel.setBounds(rect(0, 0, 100, 50));
    Separator content;
    band(content, rect(0, 0, 100, 50));
    content.setTransparent(true);
    panel.setContent(&content);
    // A child besides the content: laid out and opaque, but the panel never draws it.
    Separator other;
    band(other, rect(0, 0, 100, 50));
    other.setId(5);
    panel.addChild(&other, 1);
    other.layoutIfNeeded();

    paintOverRed(panel);
    expectColumn(50, {{0, 50, kBlue}, {50, 52, kRed}});
    EXPECT_EQ(m_layer.m_count, 1);
}

TEST_F(CoverageTest, AScrolledListLeavesUnfilledOnlyWhatItsItemsCoverWhereTheyAreShown) {
    MenuList list;
    list.setColors(kBlue, kWhite, kWhite);
    list.setBounds(rect(0, 0, 100, 100));
    Separator items[5];
    for (Separator& item : items) {
        item.setColors(kGreen, kWhite, kWhite);
        item.setHeight(30);
        list.addItem(&item);
    }
    items[2].setTransparent(true);
    list.layoutIfNeeded();
    ASSERT_EQ(list.requestScroll(SCROLL_DOWN, 25), 1);

    // The items at 0, 30, 60, 90 and 120 of the content show 25 pixels higher.
    paintOverRed(list);
    expectColumn(50, {{0, 35, kGreen}, {35, 65, kBlue}, {65, 100, kGreen}, {100, 110, kRed}});
    EXPECT_EQ(m_layer.m_count, 1 + 4);

    // Covered whole, the list draws no background but still counts it.
    items[2].setTransparent(false);
    paintOverRed(list);
    expectColumn(50, {{0, 100, kGreen}, {100, 110, kRed}});
    EXPECT_EQ(m_layer.m_count, 1 + 5);
}

TEST_F(CoverageTest, AnOverflowingListWithItsBarLeavesNoPixelUnpaintedAfterItsItemsArePlacedAnew) {
    MenuList list;
    list.setColors(kBlue, kWhite, kWhite);
    list.setBounds(rect(0, 0, 100, 100));
    ScrollBar bar;
    bar.setColors(kWhite, kOrange, kWhite);
    list.setScrollBar(&bar);
    Separator items[5];
    for (Separator& item : items) {
        item.setColors(kGreen, kWhite, kWhite);
        item.setHeight(30);
        list.addItem(&item);
    }
    list.layoutIfNeeded();
    const std::int32_t barX = 100 - bar.getThickness();
    ASSERT_TRUE(bar.isVisible());
    ASSERT_EQ(items[0].bounds().w, barX) << "the items stand beside the bar";

    // As after a screen change, the items lay out again when the list draws: they cover their
    // rows all the same, and the bar its column.
    paintOverRed(list, [&] {
        for (Separator& item : items) item.invalidateLayout();
        list.invalidate();
    });
    for (std::int32_t y = 0; y < 102; ++y) {
        for (std::int32_t x = 0; x < 100; ++x) {
            const bool inside = y < 100;
            ASSERT_EQ(pixel(x, y) == rgb565(kRed), !inside) << "at (" << x << ", " << y << ")";
        }
    }
    expectColumn(barX / 2, {{0, 100, kGreen}});
    EXPECT_EQ(pixel(barX, 50), rgb565(kWhite)) << "the bar's own background";
}

TEST_F(CoverageTest, AnOptionItemIsFilledWhereItsLabelDoesNotReach) {
    BitmapFont* menuFont = font();
    ASSERT_NE(menuFont, nullptr);
    const std::int32_t line = menuFont->getLineHeight();
    // An arrow taller than the text makes the row taller than the label in its middle.
    const std::int32_t arrowHeight = line + 10;
    Surface* arrow = makeImage("tall arrow", 4, arrowHeight, rgb565(kGreen));
    ASSERT_NE(arrow, nullptr);

    OptionItem tall;
    tall.setColors(kBlue, kWhite, kOrange);
    tall.setFont(menuFont);
    tall.setText(u"Tall");
    tall.setArrowImage(arrow);
    ASSERT_EQ(tall.getPreferredHeight(), arrowHeight);
    tall.setBounds(rect(0, 0, 240, arrowHeight));
    paintOverRed(tall);
    const std::int32_t labelTop = arrowHeight / 2 - line / 2;
    // Right of the text, which starts at the left: the item fills above and below the label,
    // the label its own rows, and nothing is left red.
    expectColumn(239, {{0, labelTop, kBlue},
                       {labelTop, labelTop + line, kBlue},
                       {labelTop + line, arrowHeight, kBlue},
                       {arrowHeight, arrowHeight + 2, kRed}});
    EXPECT_EQ(m_layer.m_count, 2) << "the item's fill and the label's";

    // In focus without arrows the item and its label fill in the focus colour.
    OptionItem focused;
    focused.setColors(kBlue, kWhite, kOrange);
    focused.setFocusable(true);
    focused.setFont(menuFont);
    focused.setText(u"Focused");
    focused.setBounds(rect(0, 40, 240, line));
    focused.layoutIfNeeded();  // the label takes the item's focusable attribute
    focused.setFocused(true);
    paintOverRed(focused);
    expectColumn(239, {{40, 40 + line, kOrange}, {40 + line, 40 + line + 2, kRed}});
    EXPECT_EQ(m_layer.m_count, 2);
}

}  // namespace
