/*
 * Checks how containers order, lay out, focus and draw their children and how they route keys,
 * presses and reports. The children are local objects that a container links to but does not own.
 * Layout is lazy: a new size or a newly docked child takes effect at the next layoutIfNeeded() or
 * renderFrame(), so a test calls one of them before it reads bounds. Reports climb from a child to
 * the root, which queues them as UI events, and runPostedEvents() delivers those to the fixture's
 * listener, which fills m_uiEvents. Focus is kept by each container for its own children and shows
 * when the containers above are focused too.
 */
#include "ui/widgets/container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/widgets/container_fixture.h"
#include "ui/widgets/dock_panel.h"
#include "ui/widgets/frame_panel.h"
#include "ui/widgets/menu_list.h"
#include "ui/widgets/scroll_view.h"
#include "ui/widgets/softkey_bar.h"

namespace {

using ui_test::ContainerTest;
using ui_test::Item;
using ui_test::ReportSink;
using ui_test::rgb565;
using ui_test::sameRect;
using Names = std::vector<std::string>;

// Reads the names in list order, which is also the drawing order. The cast is unchecked, so every
// child of the container must be an Item.
Names childOrder(const Container& container) {
    Names names;
    for (ListNode* node = container.firstChildNode(); node != nullptr; node = node->next()) {
        names.push_back(static_cast<Item*>(Container::childOf(node))->m_name);
    }
    return names;
}

TEST_F(ContainerTest, ChildrenDrawByZOrderAndEqualOnesInTheOrderAdded) {
    Names drawn;
    Item a(&drawn, "a");
    Item b(&drawn, "b");
    Item c(&drawn, "c");
    Item d(&drawn, "d");
    Container root;
    root.setBounds(rect(0, 0, 100, 100));
    root.addChild(&a, 2);
    root.addChild(&b, 1);
    root.addChild(&c, 2);
    root.addChild(&d, 1);
    // A null child is ignored; the order checked next holds just the four real ones.
    root.addChild(nullptr, 0);
    // Step by step: a; then b goes before it (1 < 2); c goes after a, its equal; d goes after b,
    // its equal, and before a. That gives b, d, a, c.
    EXPECT_EQ(childOrder(root), (Names{"b", "d", "a", "c"}));
    EXPECT_EQ(a.parent(), &root);

    renderFrame(root);
    EXPECT_EQ(drawn, (Names{"b", "d", "a", "c"})) << "later children draw on top";

    root.removeChild(&d);
    EXPECT_EQ(d.parent(), nullptr);
    // None of the children has been given an id yet, so all of them match 0 and the first in list
    // order is returned.
    EXPECT_EQ(root.findChildById(0), &b);
    c.setId(7);
    EXPECT_EQ(root.findChildById(7), &c);
    EXPECT_EQ(root.findChildById(8), nullptr);
}

TEST_F(ContainerTest, AChildOutlivingItsContainerIsLetGo) {
    Item child;
    {
        Container root;
        root.addChild(&child, 0);
    }
    EXPECT_EQ(child.parent(), nullptr);
    // The list node is part of the child itself. If it kept its owner, it would point into a
    // container that no longer exists.
    EXPECT_EQ(child.listNode().owner(), nullptr);
}

TEST_F(ContainerTest, FocusShowsOnlyAlongAChainOfFocusedContainers) {
    Container root;
    Container inner;
    Item first;
    Item second;
    Item plain;  // never focusable
    for (Control* c :
         {static_cast<Control*>(&inner), static_cast<Control*>(&first), static_cast<Control*>(&second)}) {
        // The two flags are separate: a focusable child can take the focus, and it must be
        // selectable as well to be highlighted.
        c->setFocusable(true);
        c->setSelectable(true);
    }
    root.setFocusable(true);
    root.setSelectable(true);
    root.addChild(&inner, 0);
    inner.addChild(&first, 0);
    inner.addChild(&plain, 1);
    inner.addChild(&second, 2);

    // The container remembers its choice even while it is not focused itself. That stored choice
    // is what lets the focus reach the child later, when the container gains it.
    inner.setFocus(&first);
    EXPECT_EQ(inner.focusedChild(), &first);
    EXPECT_FALSE(first.isFocused()) << "its container is not focused";

    // The root has no parent to pass the focus down, so its state is set directly.
    root.setFocused(true);
    root.setHighlighted(true);
    root.setFocus(&inner);
    EXPECT_TRUE(inner.isFocused());
    EXPECT_TRUE(first.isFocused() && first.isHighlighted()) << "the focus travels down the chain";

    EXPECT_TRUE(inner.moveFocus(&first, true));
    EXPECT_EQ(inner.focusedChild(), &second) << "the unfocusable child is passed over";
    EXPECT_FALSE(first.isFocused());
    EXPECT_TRUE(second.isFocused());
    // With no focusable child after the second, the move fails and the focus stays where it was
    // instead of being lost or wrapping round to the first.
    EXPECT_FALSE(inner.moveFocus(&second, true));
    EXPECT_EQ(inner.focusedChild(), &second);

    second.setEnabled(false);
    // The search runs in the other direction with no starting child. The second is disabled and
    // the plain one is not focusable, so the first is the one candidate left.
    EXPECT_EQ(inner.findNextFocusable(nullptr, false), &first) << "disabled children take no focus";
    inner.setFocus(&plain);
    EXPECT_EQ(inner.focusedChild(), nullptr) << "nor do unfocusable ones, and the old focus is gone";
    EXPECT_FALSE(second.isFocused());

    root.setFocused(false);
    EXPECT_FALSE(inner.isFocused());

    inner.setFocus(&first);
    // Removal must also clear the stored focus, or the container would keep a pointer to a child
    // it no longer holds.
    inner.removeChild(&first);
    EXPECT_EQ(inner.focusedChild(), nullptr) << "a child taken out takes the focus with it";
}

TEST_F(ContainerTest, FocusNextVisibleSkipsChildrenThatDoNotShow) {
    MenuList list;  // a container that scrolls, so a child can lie outside its view
    list.setBounds(rect(0, 0, 100, 50));
    list.setFocusable(true);
    list.setFocused(true);
    // Stacked from the top, the items lie at 0..20, 20..40, 40..60 and 60..80 in a view 50 high.
    // Item 2 shows 10 of its 20 rows, and that is enough to count as visible.
    Item items[4] = {{nullptr, "0", 20}, {nullptr, "1", 20}, {nullptr, "2", 20}, {nullptr, "3", 20}};
    for (Item& item : items) {
        item.setFocusable(true);
        list.addItem(&item);
    }
    list.layoutIfNeeded();
    EXPECT_EQ(list.focusedChild(), &items[0]);
    items[1].setVisible(false);
    EXPECT_TRUE(list.focusNextVisible(&items[0], true));
    EXPECT_EQ(list.focusedChild(), &items[2]) << "the hidden one is passed over";
    EXPECT_FALSE(list.focusNextVisible(&items[2], true)) << "item 3 lies below the view (60..80 of 50)";
    EXPECT_EQ(list.lastVisibleChild(), &items[2]);
    EXPECT_EQ(list.firstVisibleChild(), &items[0]);
}

TEST_F(ContainerTest, APressGoesToTheChildrenAndAFocusableTakerTakesTheFocus) {
    Container root;
    root.setBounds(rect(0, 0, 240, 320));
    root.setFocusable(true);
    Item left;
    Item right;
    left.setBounds(rect(0, 0, 100, 100));
    right.setBounds(rect(100, 0, 100, 100));
    left.setFocusable(true);
    right.setFocusable(true);
    root.addChild(&left, 0);
    root.addChild(&right, 0);
    root.setFocus(&left);

    const std::int32_t onRight = packPointerPoint(150, 50);
    // Inside the root (240 x 320) but past both children, which cover x 0..200 and y 0..100.
    const std::int32_t onNeither = packPointerPoint(220, 200);
    EXPECT_EQ(root.handleEvent(EVENT_POINTER_DOWN, 0, onNeither), 0);
    EXPECT_EQ(root.focusedChild(), &left) << "a press nobody takes leaves the focus";

    right.m_takesPress = true;
    EXPECT_EQ(root.handleEvent(EVENT_POINTER_DOWN, 0, onRight), 1);
    EXPECT_EQ(root.focusedChild(), &right);

    // The right child still takes the press when offered it. Being focusable is the one thing that
    // changes here, and without it the root answers 0 and moves no focus.
    root.setFocus(&left);
    right.setFocusable(false);
    EXPECT_EQ(root.handleEvent(EVENT_POINTER_DOWN, 0, onRight), 0)
        << "taken by a child that cannot be focused";
    EXPECT_EQ(root.focusedChild(), &left);

    EXPECT_EQ(root.handleEvent(EVENT_POINTER_DOWN, 0, packPointerPoint(250, 10)), 0) << "outside the root";
    EXPECT_EQ(root.handleEvent(EVENT_POINTER_UP, 0, onRight), 1) << "a release reaches every child";
}

TEST_F(ContainerTest, KeysGoOnlyToTheFocusedChild) {
    Container root;
    Item a;
    Item b;
    a.setFocusable(true);
    b.setFocusable(true);
    a.m_takesKeys = true;
    root.addChild(&a, 0);
    root.addChild(&b, 0);
    EXPECT_EQ(root.handleEvent(ACTION_MENU_DOWN, 0, 0), 0) << "no focused child";
    root.setFocus(&a);
    EXPECT_EQ(root.handleEvent(ACTION_MENU_DOWN, 0, 0), 1);
    // Two events were sent but one code is noted, so the event sent before setFocus() was not
    // offered to this child, although it would have taken it.
    EXPECT_EQ(a.m_keys, std::vector<std::uint32_t>{ACTION_MENU_DOWN});
    EXPECT_TRUE(b.m_keys.empty());
    a.setVisible(false);
    EXPECT_EQ(root.handleEvent(ACTION_SELECT, 0, 0), 0) << "a hidden focused child hears nothing";
}

TEST_F(ContainerTest, TheRootReportsSelectAndBackOnlyWhileTheSoftkeyBarShowsTheirLabel) {
    Container root;
    SoftkeyBar bar;
    Item child;
    root.addChild(&child, 0);
    root.addChild(&bar, 1);

    // No labels: nothing is posted but the third kind.
    child.notifyParent(NOTIFY_SELECT, GAME_KEY_SELECT, child.handle());
    child.notifyParent(NOTIFY_BACK, GAME_KEY_BACK, child.handle());
    child.notifyParent(NOTIFY_AUX, 5, 6);
    // Reporting only queues the events. Without this run the list would be empty whatever the root
    // had decided.
    runPostedEvents();
    EXPECT_EQ(m_uiEvents, (std::vector<Delivery>{{0, EVENT_UI_AUX, 5, 6, 0}}));

    // Only a right label: back is posted, select is not.
    m_uiEvents.clear();
    // The label decides what may be posted: the right one lets back through and the left one
    // select. The same two reports as before now give one event.
    bar.setRightImage(makeImage("right_label", 8, 8, 0x07e0));
    child.notifyParent(NOTIFY_SELECT, GAME_KEY_SELECT, child.handle());
    child.notifyParent(NOTIFY_BACK, GAME_KEY_BACK, child.handle());
    runPostedEvents();
    EXPECT_EQ(m_uiEvents, (std::vector<Delivery>{{0, EVENT_UI_BACK, GAME_KEY_BACK, child.handle(), 0}}));

    m_uiEvents.clear();
    bar.setLeftImage(makeImage("left_label", 8, 8, 0x07e0));
    child.notifyParent(NOTIFY_SELECT, GAME_KEY_SELECT, child.handle());
    runPostedEvents();
    EXPECT_EQ(m_uiEvents, (std::vector<Delivery>{{0, EVENT_UI_SELECT, GAME_KEY_SELECT, child.handle(), 0}}));
}

TEST_F(ContainerTest, AScreenResizeForgetsTheScrollAndTheFocusUntilTheNextLayout) {
    MenuList list;
    list.setBounds(rect(0, 0, 100, 50));
    list.setFocusable(true);
    Item items[3] = {{nullptr, "0", 40}, {nullptr, "1", 40}, {nullptr, "2", 40}};
    for (Item& item : items) {
        item.setFocusable(true);
        list.addItem(&item);
    }
    list.layoutIfNeeded();
    // Three items of 40 make 120 rows in a view of 50, so a scroll of 30 is within reach. It puts
    // item 1 (40..80) at 10..50 of the view, fully shown, and focusing it next leaves the scroll
    // at 30.
    list.requestScroll(SCROLL_DOWN, 30);
    list.setFocus(&items[1]);
    ASSERT_EQ(list.scrollY(), 30);

    // The resize drops the scroll and the focus at once but only flags the layout. Until the
    // layout runs, the list has no focused child.
    list.handleEvent(EVENT_SCREEN_RESIZED, 0, 0);
    EXPECT_EQ(list.scrollY(), 0);
    EXPECT_EQ(list.focusedChild(), nullptr);
    EXPECT_EQ(list.stateFlags() & WIDGET_LAYOUT_DIRTY, WIDGET_LAYOUT_DIRTY);
    list.layoutIfNeeded();
    EXPECT_EQ(list.focusedChild(), &items[0]) << "the layout chooses the first one on screen again";
}

// A plain container, a dock panel, a scroll view: a change deep down is laid out from the root.
TEST_F(ContainerTest, NestedContainersLayOutLazilyAndARequestTravelsToTheRoot) {
    Container root;
    DockPanel dock;
    ScrollView view;
    Item title(nullptr, "title", 20);
    Item first(nullptr, "first", 30);
    Item second(nullptr, "second", 30);
    root.setBounds(rect(0, 0, 240, 320));
    dock.setBounds(rect(10, 10, 200, 300));
    root.addChild(&dock, 0);
    dock.dock(&title, DOCK_TOP);
    dock.dock(&view, DOCK_FILL);
    view.addChild(&first, 0);
    view.addChild(&second, 1);

    renderFrame(root);
    // Bounds are relative to the parent. The view starts at 20, below the title, although the dock
    // itself lies at (10, 10) in the root, and its height is 300 - 20 = 280.
    EXPECT_TRUE(sameRect(view.bounds(), rect(0, 20, 200, 280)));
    EXPECT_TRUE(sameRect(second.bounds(), rect(0, 30, 200, 30)));
    const std::int32_t viewLayouts = first.m_layouts;

    renderFrame(root);
    EXPECT_EQ(first.m_layouts, viewLayouts) << "nothing changed, nothing is laid out";

    // The request climbs from the title through the dock to the root. The view is a sibling and
    // not an ancestor, so it stays unflagged, yet it still gets new bounds because the dock lays
    // out all of its bands: 300 - 50 = 250.
    title.resize(50);
    for (Widget* w : {static_cast<Widget*>(&dock), static_cast<Widget*>(&root)}) {
        EXPECT_EQ(w->stateFlags() & WIDGET_LAYOUT_DIRTY, WIDGET_LAYOUT_DIRTY);
    }
    EXPECT_EQ(view.stateFlags() & WIDGET_LAYOUT_DIRTY, 0u) << "only the ancestors are flagged";
    renderFrame(root);
    EXPECT_TRUE(sameRect(title.bounds(), rect(0, 0, 200, 50)));
    EXPECT_TRUE(sameRect(view.bounds(), rect(0, 50, 200, 250)));

    // This change starts one level deeper, inside the view. The second child moves to 60, and the
    // view's preferred height becomes 60 + 30 = 90.
    first.resize(60);
    renderFrame(root);
    EXPECT_TRUE(sameRect(second.bounds(), rect(0, 60, 200, 30))) << "the view stacked its children again";
    EXPECT_EQ(view.getPreferredHeight(), 90);
    for (Widget* w :
         {static_cast<Widget*>(&view), static_cast<Widget*>(&dock), static_cast<Widget*>(&root)}) {
        EXPECT_EQ(w->stateFlags() & (WIDGET_LAYOUT_DIRTY | WIDGET_IN_LAYOUT), 0u);
    }
}

TEST_F(ContainerTest, DockBandsStackFromTheEdgesAndTheFillTakesWhatIsLeft) {
    DockPanel dock;
    Item top1(nullptr, "top1", 20);
    Item top2(nullptr, "top2", 10);
    Item below(nullptr, "below", 15);
    Item bottom(nullptr, "bottom", 30);
    Item fill(nullptr, "fill", 5);
    Item unsized(nullptr, "unsized");
    unsized.m_preferred.h = WIDGET_NO_PREFERENCE;
    dock.setBounds(rect(0, 0, 100, 200));
    // The calls are deliberately out of order. The kind of band decides the place, and the order
    // of the calls matters only within one kind: top1 comes before top2, while the below-top child
    // docked between them still ends up under both.
    dock.dock(&fill, DOCK_FILL);
    dock.dock(&bottom, DOCK_BOTTOM);
    dock.dock(&top1, DOCK_TOP);
    dock.dock(&below, DOCK_BELOW_TOP);
    dock.dock(&top2, DOCK_TOP);
    dock.layoutIfNeeded();
    EXPECT_TRUE(sameRect(top1.bounds(), rect(0, 0, 100, 20)));
    EXPECT_TRUE(sameRect(top2.bounds(), rect(0, 20, 100, 10)));
    EXPECT_TRUE(sameRect(below.bounds(), rect(0, 30, 100, 15)));
    EXPECT_TRUE(sameRect(bottom.bounds(), rect(0, 170, 100, 30)));
    // The bands above take 20 + 10 + 15 = 45 and the bottom one starts at 200 - 30 = 170, which
    // leaves 170 - 45 = 125 rows.
    EXPECT_TRUE(sameRect(fill.bounds(), rect(0, 45, 100, 125))) << "whatever its own preference";
    EXPECT_EQ(dock.getPreferredHeight(), WIDGET_NO_PREFERENCE);

    // Docking another fill takes the first one out.
    dock.dock(&unsized, DOCK_FILL);
    EXPECT_EQ(fill.parent(), nullptr);

    // A shorter panel: the second top band is cut, the bottom band and the fill have no room.
    dock.setBounds(rect(0, 0, 100, 25));
    // Hiding children that have no room is part of the layout, so their visibility can be checked
    // only after this call. Here top1 takes 20 of the 25 rows, top2 gets 5 of its 10, and nothing
    // is left for the rest.
    dock.layoutIfNeeded();
    EXPECT_TRUE(top1.isVisible());
    EXPECT_TRUE(sameRect(top2.bounds(), rect(0, 20, 100, 5)));
    EXPECT_FALSE(below.isVisible());
    EXPECT_FALSE(bottom.isVisible());
    EXPECT_FALSE(unsized.isVisible());

    // A band without a preference takes all of the area.
    Item topUnsized(nullptr, "topUnsized");
    topUnsized.m_preferred.h = WIDGET_NO_PREFERENCE;
    DockPanel other;
    other.setBounds(rect(0, 0, 50, 60));
    other.dock(&topUnsized, DOCK_TOP);
    other.layoutIfNeeded();
    EXPECT_TRUE(sameRect(topUnsized.bounds(), rect(0, 0, 50, 60)));
}

TEST_F(ContainerTest, DockKeysGoBelowTopFirstThenToTheFocusedChildThenToThePanel) {
    ReportSink parent;
    DockPanel dock;
    Item banner(nullptr, "banner", 10);  // below-top, not focusable
    Item a(nullptr, "a", 20);
    Item b(nullptr, "b", 20);
    parent.setBounds(rect(0, 0, 240, 320));
    parent.addChild(&dock, 0);
    dock.setBounds(rect(0, 0, 100, 100));
    dock.setFocusable(true);
    dock.setSelectable(true);
    a.setFocusable(true);
    a.setSelectable(true);
    b.setFocusable(true);
    dock.dock(&banner, DOCK_BELOW_TOP);
    dock.dock(&a, DOCK_TOP);
    dock.dock(&b, DOCK_FILL);
    dock.setFocused(true);
    dock.setHighlighted(true);
    dock.layoutIfNeeded();
    ASSERT_EQ(dock.focusedChild(), &a);
    EXPECT_TRUE(a.isFocused());

    banner.m_takesKeys = true;
    EXPECT_EQ(dock.handleEvent(ACTION_MENU_DOWN, 0, 0), 1);
    EXPECT_EQ(banner.m_keys.size(), 1u);
    EXPECT_TRUE(a.m_keys.empty()) << "the banner took it";
    banner.m_takesKeys = false;

    // The banner is offered the key first and now refuses it, then the focused child refuses it
    // too, so the panel uses it to move the focus. A key used that way counts as handled.
    EXPECT_EQ(dock.handleEvent(ACTION_MENU_DOWN, 0, 0), 1);
    EXPECT_EQ(a.m_keys.size(), 1u) << "offered to the focused child, which left it";
    EXPECT_EQ(dock.focusedChild(), &b);
    // The focus is on the last focusable child, so the panel has no use for the key and answers 0.
    EXPECT_EQ(dock.handleEvent(ACTION_MENU_DOWN, 0, 0), 0) << "nothing further down";
    EXPECT_EQ(dock.handleEvent(ACTION_MENU_UP, 0, 0), 1);
    EXPECT_EQ(dock.focusedChild(), &a);

    EXPECT_EQ(dock.handleEvent(ACTION_SELECT, GAME_KEY_SELECT, 0), 1);
    EXPECT_EQ(dock.handleEvent(ACTION_SOFTKEY_RIGHT, GAME_KEY_SOFTKEY_RIGHT, 0), 1);
    dock.setFocus(&b);  // focusable but not selectable: never highlighted
    EXPECT_EQ(dock.handleEvent(ACTION_SOFTKEY_LEFT, GAME_KEY_SOFTKEY_LEFT, 0), 1);
    EXPECT_EQ(dock.handleEvent(ACTION_MENU_LEFT, 0, 0), 0);
    using Note = ui_test::ProbeControl::Note;
    // The handle tells who the report is about: the focused child when it is highlighted,
    // otherwise the panel, as for the select with b focused. The back report carries the panel's
    // handle even with a focused. The key that caused each report is passed on unchanged, and the
    // left key makes none.
    EXPECT_EQ(parent.m_reports, (std::vector<Note>{{NOTIFY_SELECT, GAME_KEY_SELECT, a.handle()},
                                                   {NOTIFY_BACK, GAME_KEY_SOFTKEY_RIGHT, dock.handle()},
                                                   {NOTIFY_SELECT, GAME_KEY_SOFTKEY_LEFT, dock.handle()}}));
}

// Adds pure colours in r5g6b5, the format of the frame, so they can fill an image and be compared
// with pixel() without conversion. Red is the top five bits, green the middle six and blue the low
// five.
class FramePanelTest : public ContainerTest {
protected:
    static constexpr std::uint16_t RED = 0xf800;
    static constexpr std::uint16_t GREEN = 0x07e0;
    static constexpr std::uint16_t BLUE = 0x001f;
    static constexpr std::uint16_t WHITE = 0xffff;
};

TEST_F(FramePanelTest, OnlySidesWithAnEdgeCountTheirCorner) {
    FramePanel panel;
    panel.setBounds(rect(0, 0, 100, 80));
    Surface* corner = makeImage("corner", 4, 6, RED);
    panel.setTopLeftCorner(corner);
    panel.setTopRightCorner(corner);
    panel.setBottomLeftCorner(corner);
    panel.setBottomRightCorner(corner);
    EXPECT_EQ(panel.getPreferredWidth(), 0) << "corners without edges take no room";
    EXPECT_EQ(panel.getPreferredHeight(), 0);

    Surface* edge = makeImage("edge", 2, 2, GREEN);
    // Only the top and the left side get an edge, so only they take room from the content.
    panel.setTopEdge(edge);
    panel.setLeftEdge(edge);
    Item content(nullptr, "content", 30);
    content.m_preferred.w = 50;
    panel.setContent(&content);
    panel.layoutIfNeeded();
    // The inset is the corner's size (4 x 6) and not the thinner edge's 2. The right and bottom
    // sides have corners but no edge and take nothing: 100 - 4 = 96 and 80 - 6 = 74.
    EXPECT_TRUE(sameRect(content.bounds(), rect(4, 6, 96, 74)));
    EXPECT_EQ(panel.getPreferredWidth(), 4 + 50);
    EXPECT_EQ(panel.getPreferredHeight(), 6 + 30);

    Item other;
    panel.setContent(&other);
    EXPECT_EQ(content.parent(), nullptr) << "the content is replaced";
    EXPECT_EQ(panel.getPreferredWidth(), WIDGET_NO_PREFERENCE) << "content without a preference";
}

TEST_F(FramePanelTest, TheFrameIsDrawnOverTheContent) {
    FramePanel panel;
    panel.setBounds(rect(10, 10, 40, 30));
    panel.setColors(0xff808080, 0xffffffff, 0xffffffff);
    Container content;  // fills itself white
    // The same white in all three places, so the result does not depend on which of them the
    // container uses.
    content.setColors(0xffffffff, 0xffffffff, 0xffffffff);
    panel.setContent(&content);
    panel.setTopLeftCorner(makeImage("tl", 4, 4, RED));
    panel.setTopRightCorner(makeImage("tr", 4, 4, GREEN));
    panel.setBottomLeftCorner(makeImage("bl", 4, 4, BLUE));
    panel.setBottomRightCorner(makeImage("br", 4, 4, RED));
    Surface* edge = makeImage("edge3", 3, 3, BLUE);
    panel.setTopEdge(edge);
    panel.setBottomEdge(edge);
    panel.setLeftEdge(edge);
    panel.setRightEdge(edge);
    // Rendering also runs the pending layout, so the content is in place without a
    // layoutIfNeeded() call.
    renderFrame(panel);

    EXPECT_EQ(pixel(10, 10), RED);
    // The panel covers x 10..49 and y 10..39, since 10 + 40 - 1 = 49 and 10 + 30 - 1 = 39. The
    // four corner checks read its outermost pixels.
    EXPECT_EQ(pixel(49, 10), GREEN);
    EXPECT_EQ(pixel(10, 39), BLUE);
    EXPECT_EQ(pixel(49, 39), RED);
    EXPECT_EQ(pixel(30, 11), BLUE) << "top edge, tiled";
    EXPECT_EQ(pixel(30, 38), BLUE) << "bottom edge";
    EXPECT_EQ(pixel(11, 25), BLUE) << "left edge";
    EXPECT_EQ(pixel(48, 25), BLUE) << "right edge";
    // The corners are 4 wide and high and the edges 3 thick, so the inset is 4. The content covers
    // x 14..45 and y 14..35, and this pixel is on its top row.
    EXPECT_EQ(pixel(30, 14), WHITE) << "the content inside, inset by the corners";
    EXPECT_EQ(pixel(9, 9), 0) << "nothing outside";
}

}  // namespace
