/*
 * Checks what a widget does apart from drawing: routing events to operations, laying out on
 * demand, placing itself on the screen, taking focus and telling its parents. The tests link
 * probes into small trees with setParent, drive one node, then read the state flags or what the
 * probes recorded. Requests and notes climb from child to parent, so a check often looks at a
 * different widget from the one that was called. What leaves the root as an event is only queued
 * and arrives when runPostedEvents() runs.
 */
#include "ui/widgets/widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/event_codes.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/control.h"
#include "ui/widgets/probe_control.h"

namespace {

using ui_test::ProbeControl;

class WidgetTest : public ui_test::UiTest {};

// Records which operation each event reached; every operation answers 1.
class RouteProbe final : public Control {
public:
    // Unlike the other overrides this one still runs the base, so the 1 the routing test expects
    // for these codes is Control's own answer.
    std::int32_t invalidate() override {
        m_calls.emplace_back("invalidate");
        return Control::invalidate();
    }
    std::int32_t onScreenChanged(std::uint32_t, std::int32_t, std::int32_t) override {
        return note("screen");
    }
    std::int32_t onNavigationKey(std::uint32_t, std::int32_t, std::int32_t) override {
        return note("navigation");
    }
    std::int32_t onKeyCode(std::uint32_t, std::int32_t, std::int32_t) override { return note("key"); }
    std::int32_t onPointer(std::uint32_t, std::int32_t, std::int32_t) override { return note("pointer"); }
    std::int32_t onStylus(std::uint32_t, std::int32_t, std::int32_t) override { return note("stylus"); }
    std::int32_t onOtherEvent(std::uint32_t, std::int32_t, std::int32_t) override { return note("other"); }

    std::vector<std::string> m_calls;

private:
    // Logs the name and answers 1, which lets the routing test tell a handled event from a dropped
    // one, where handleEvent gives 0.
    std::int32_t note(const char* operation) {
        m_calls.emplace_back(operation);
        return 1;
    }
};

// The listener's callback captures nothing, so it reaches the vector of the running test through
// this pointer. That vector is a local: the pointer must be set before events are run and cleared
// before the test ends.
std::vector<Delivery>* s_seen = nullptr;

// Which operation each code is routed to.
struct Route {
    std::uint32_t code;
    const char* operation;
};

TEST_F(WidgetTest, EventsAreRoutedByCode) {
    const std::vector<Route> routes = {
        {EVENT_REDRAW, "invalidate"},
        {EVENT_RESUME, "invalidate"},
        {EVENT_CLAMSHELL_CLOSED, "invalidate"},
        {EVENT_CLAMSHELL_OPENED, "invalidate"},
        {EVENT_SCREEN_RESIZED, "screen"},
        {ACTION_SELECT, "navigation"},
        {ACTION_BACK, "navigation"},
        {ACTION_MENU_UP, "navigation"},
        {ACTION_MENU_DOWN, "navigation"},
        {ACTION_MENU_LEFT, "navigation"},
        {ACTION_MENU_RIGHT, "navigation"},
        {ACTION_SOFTKEY_LEFT, "navigation"},
        {ACTION_SOFTKEY_RIGHT, "navigation"},
        {EVENT_KEY_DOWN, "key"},
        {EVENT_KEY_UP, "key"},
        {EVENT_POINTER_DOWN, "pointer"},
        {EVENT_POINTER_UP, "pointer"},
        {EVENT_POINTER_MOVE, "pointer"},
        {EVENT_POINTER_DOUBLE_CLICK, "pointer"},
        {EVENT_STYLUS_DOWN, "stylus"},
        {EVENT_STYLUS_UP, "stylus"},
        {EVENT_STYLUS_MOVE, "stylus"},
        {EVENT_STYLUS_OTHER, "stylus"},
        {ACTION_STAR, "other"},
        {EVENT_UI_AUX, "other"},
    };
    for (const Route& route : routes) {
        for (bool visible : {true, false}) {
            RouteProbe probe;
            probe.setVisible(visible);
            // Only what handleEvent does may count, so anything setVisible recorded through
            // invalidate() is thrown away first.
            probe.m_calls.clear();
            const std::int32_t result = probe.handleEvent(route.code, 0, 0);
            // Only the codes without a route depend on visibility.
            const bool dropped = std::string(route.operation) == "other" && !visible;
            // The whole list is compared, so an event that reached a second operation as well
            // would fail too.
            const std::vector<std::string> expected =
                dropped ? std::vector<std::string>{} : std::vector<std::string>{route.operation};
            EXPECT_EQ(probe.m_calls, expected) << std::hex << route.code << " visible " << visible;
            EXPECT_EQ(result, dropped ? 0 : 1) << std::hex << route.code;
        }
    }
}

TEST_F(WidgetTest, TheListenerHandsAScreenResizeToTheWidgetUntilItIsGone) {
    // Held by pointer so that the widget can be destroyed halfway through the test.
    auto probe = std::make_unique<RouteProbe>();
    probe->m_calls.clear();
    sendEvent(nullptr, EVENT_SCREEN_RESIZED, 0, 0);
    EXPECT_EQ(probe->m_calls, std::vector<std::string>{"screen"});
    EXPECT_NE(probe->handle(), 0);
    probe.reset();
    // Nothing is left to read a result from: the send only has to return without calling into the
    // destroyed probe.
    sendEvent(nullptr, EVENT_SCREEN_RESIZED, 0, 0);
}

TEST_F(WidgetTest, LayoutRunsOnceWhenDirtyAndBeforeEveryRead) {
    ProbeControl probe;
    probe.m_preferred = {0, 0, 40, 12};
    EXPECT_EQ(probe.getPreferredWidth(), 40);
    EXPECT_EQ(probe.getPreferredHeight(), 12);
    // The first read, getPreferredWidth(), ran the pending layout; this one and the height find
    // the flag clear, so three reads cost one layout.
    probe.getLaidOutBounds();
    EXPECT_EQ(probe.m_layouts, 1) << "the second read does not lay out again";
    EXPECT_EQ(probe.stateFlags() & (WIDGET_LAYOUT_DIRTY | WIDGET_IN_LAYOUT), 0u);
    EXPECT_NE(probe.stateFlags() & WIDGET_DIRTY, 0u) << "a layout asks for a redraw";

    probe.setBounds({1, 2, 30, 10});
    EXPECT_NE(probe.stateFlags() & WIDGET_LAYOUT_DIRTY, 0u);
    // This read runs the layout that setBounds left pending, which takes the count from 1 to 2.
    EXPECT_EQ(probe.getLaidOutBounds().w, 30);
    EXPECT_EQ(probe.m_layouts, 2);
}

TEST_F(WidgetTest, PlacingChildrenDuringALayoutDoesNotDirtyTheParentAgain) {
    ProbeControl root;
    ProbeControl child;
    child.setParent(&root);
    // The child's request climbs to the root but stops there, since the root is busy laying out.
    // Otherwise a parent that places its children would be dirty again after every layout and
    // never settle.
    root.m_onLayout = [&] { child.setBounds({0, 0, 10, 10}); };
    root.layoutIfNeeded();
    EXPECT_EQ(root.stateFlags() & WIDGET_LAYOUT_DIRTY, 0u);
    EXPECT_NE(child.stateFlags() & WIDGET_LAYOUT_DIRTY, 0u);

    // Outside a layout the same change travels to the root.
    child.layoutIfNeeded();
    // Child and root are both brought up to date before the second half, so that old flags are not
    // taken for ones the grandchild raised.
    root.layoutIfNeeded();
    ProbeControl grandchild;
    grandchild.setParent(&child);
    root.m_onLayout = nullptr;
    grandchild.setBounds({0, 0, 5, 5});
    EXPECT_NE(child.stateFlags() & WIDGET_LAYOUT_DIRTY, 0u);
    EXPECT_NE(root.stateFlags() & WIDGET_LAYOUT_DIRTY, 0u);
}

TEST_F(WidgetTest, ScreenRectanglesNestAndAreCutToTheParent) {
    ProbeControl root;
    ProbeControl child;
    ProbeControl grandchild;
    child.setParent(&root);
    grandchild.setParent(&child);
    root.setBounds({10, 20, 100, 100});
    child.setBounds({5, 5, 50, 50});
    grandchild.setBounds({40, -10, 20, 20});

    Rect16 rect;
    grandchild.screenRect(rect);
    // At (10 + 5 + 40, 20 + 5 - 10), cut to the child's (15, 25, 50, 50).
    EXPECT_EQ(rect.x, 55);
    // The grandchild spans y 15 to 35 and the child starts at 25, so the top 10 rows are cut. In x
    // it spans 55 to 75 and the child ends at 65, so the right 10 columns go.
    EXPECT_EQ(rect.y, 25);
    EXPECT_EQ(rect.w, 10);
    EXPECT_EQ(rect.h, 10);
    // The same visible part, now counted from the grandchild's own corner: x is 0 because nothing
    // is cut on the left, y is 10 for the hidden rows above.
    grandchild.visibleLocalRect(rect);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 10);
    EXPECT_EQ(rect.w, 10);
    EXPECT_EQ(rect.h, 10);
}

TEST_F(WidgetTest, AlignmentPlacesAnItemInItsSpan) {
    struct Case {
        std::uint32_t flags;
        std::int32_t x;
        std::int32_t y;
    };
    // For an item of 10 in 0 to 100 the far edge gives 100 - 10 = 90 and the centre 90 / 2 = 45.
    // The last two cases fix the precedence: centre wins over right or bottom, and an axis without
    // a flag stays at the start.
    for (const Case& c : {Case{ALIGN_LEFT | ALIGN_TOP, 0, 0}, Case{ALIGN_HCENTER | ALIGN_VCENTER, 45, 45},
                          Case{ALIGN_RIGHT | ALIGN_BOTTOM, 90, 90}, Case{ALIGN_HCENTER | ALIGN_RIGHT, 45, 0},
                          Case{ALIGN_VCENTER | ALIGN_BOTTOM, 0, 45}}) {
        ProbeControl probe;
        probe.setAlignment(c.flags);
        EXPECT_EQ(probe.alignX(0, 100, 10), c.x) << c.flags;
        EXPECT_EQ(probe.alignY(0, 100, 10), c.y) << c.flags;
    }
    ProbeControl centred;
    centred.setAlignment(ALIGN_HCENTER);
    // The second argument is the end of the span, not its width: (20 + 31 - 4) / 2 is 23.5,
    // floored to 23.
    EXPECT_EQ(centred.alignX(20, 31, 4), 23) << "halves are floored after the offset";
    EXPECT_EQ(centred.alignX(0, 10, 30), -10) << "an item wider than the span overhangs both sides";
}

TEST_F(WidgetTest, FocusAndHighlightNeedTheirAttributes) {
    ProbeControl probe;
    // Without the attributes these two calls are ignored, not remembered for later.
    probe.setFocused(true);
    probe.setHighlighted(true);
    EXPECT_FALSE(probe.isFocused());
    EXPECT_FALSE(probe.isHighlighted());
    probe.setFocusable(true);
    probe.setSelectable(true);
    probe.setFocused(true);
    probe.setHighlighted(true);
    EXPECT_TRUE(probe.isFocused());
    EXPECT_TRUE(probe.isHighlighted());
    probe.setFocusable(false);
    probe.setSelectable(false);
    // The attributes are switched on again before the reads, so a false can only mean that the
    // state itself was cleared, not that it is masked by a missing attribute.
    probe.setFocusable(true);
    probe.setSelectable(true);
    EXPECT_FALSE(probe.isFocused()) << "switching the attribute off dropped the state";
    EXPECT_FALSE(probe.isHighlighted());
}

// A point as pointer events carry it.
std::int32_t point(std::int32_t x, std::int32_t y) {
    // x fills the low 16 bits and y the bits above. x must not be negative, as its sign bits would
    // overwrite y.
    return x | y << 16;
}

TEST_F(WidgetTest, ATapSelectsOnlyAFocusedSelectableControl) {
    ProbeControl parent;
    ProbeControl button;
    button.setParent(&parent);
    parent.setBounds({0, 0, 100, 100});
    button.setBounds({10, 10, 20, 20});

    EXPECT_EQ(button.handleEvent(EVENT_POINTER_DOWN, 0, point(15, 15)), 0) << "not focusable";
    button.setFocusable(true);
    button.setFocused(true);
    EXPECT_EQ(button.handleEvent(EVENT_POINTER_DOWN, 0, point(5, 5)), 0) << "outside";
    // The button starts at 10 and is 20 wide and high, so (29, 29) is its last pixel.
    EXPECT_EQ(button.handleEvent(EVENT_POINTER_DOWN, 0, point(29, 29)), 1);
    EXPECT_EQ(button.handleEvent(EVENT_POINTER_UP, 0, point(15, 15)), 0);
    EXPECT_TRUE(parent.m_notes.empty()) << "focusable but not selectable: nothing is notified";

    button.setSelectable(true);
    // The release answers 0 even when it selects, so only the parent's note shows that the tap
    // worked.
    EXPECT_EQ(button.handleEvent(EVENT_POINTER_UP, 0, point(15, 15)), 0);
    ASSERT_EQ(parent.m_notes.size(), 1u);
    EXPECT_EQ(parent.m_notes[0], (ProbeControl::Note{NOTIFY_SELECT, GAME_KEY_SELECT, button.handle()}));

    button.setEnabled(false);
    EXPECT_EQ(button.handleEvent(EVENT_POINTER_DOWN, 0, point(15, 15)), 0) << "disabled";
}

TEST_F(WidgetTest, StylusEventsArriveAsPointerEventsWithTheirPointRepacked) {
    ProbeControl parent;
    ProbeControl button;
    button.setParent(&parent);
    parent.setBounds({0, 0, 300, 400});
    button.setBounds({200, 300, 20, 20});
    button.setFocusable(true);
    button.setSelectable(true);
    button.setFocused(true);
    // A stylus point keeps y from bit 14 up, not from bit 16. Read as a pointer's point this value
    // would have y 310 / 4 = 77, outside the button, so the select below proves the repacking.
    const std::int32_t stylusPoint = 210 | 310 << 14;
    EXPECT_EQ(button.handleEvent(EVENT_STYLUS_DOWN, 7, stylusPoint), 1);
    EXPECT_EQ(button.handleEvent(EVENT_STYLUS_UP, 7, stylusPoint), 0);
    EXPECT_EQ(parent.m_notes.size(), 1u);
    EXPECT_EQ(button.handleEvent(EVENT_STYLUS_OTHER, 7, stylusPoint), 0);
    // A point of 0 unpacks to (0, 0), outside the button, so the number of notes must not grow.
    EXPECT_EQ(button.handleEvent(EVENT_STYLUS_UP, 7, 0), 0);
    EXPECT_EQ(parent.m_notes.size(), 1u) << "the stylus point was taken, not the pointer's";
}

TEST_F(WidgetTest, NotificationsBubbleToTheRootWhichPostsThemAsUiEvents) {
    std::vector<Delivery> seen;
    EventListener listener(ID_NAMED_FLAG | 1, nullptr, [](Event& event, EventListener&) {
        s_seen->push_back({0, event.m_eventId, event.intParam(0), event.intParam(1), 0});
        return std::int32_t{1};
    });
    s_seen = &seen;
    for (std::uint32_t code : {EVENT_UI_SELECT, EVENT_UI_BACK, EVENT_UI_AUX})
        subscribeListener(listener, code, PRIORITY_DEFAULT);

    ProbeControl root;
    ProbeControl middle;
    ProbeControl leaf;
    middle.setParent(&root);
    leaf.setParent(&middle);
    // Both probes must pass notes on: the middle one to hand them to the root, the root to have
    // them posted as events.
    root.m_passNotes = true;
    middle.m_passNotes = true;

    leaf.notifyParent(NOTIFY_BACK, GAME_KEY_BACK, leaf.handle());
    leaf.notifyParent(NOTIFY_SELECT, 3, 4);
    leaf.notifyParent(NOTIFY_AUX, 5, 6);
    EXPECT_EQ(middle.m_notes.size(), 3u) << "a control with a parent passes them on";
    EXPECT_TRUE(seen.empty()) << "posted, not sent";
    runPostedEvents();
    EXPECT_EQ(seen, (std::vector<Delivery>{{0, EVENT_UI_BACK, GAME_KEY_BACK, leaf.handle(), 0},
                                           {0, EVENT_UI_SELECT, 3, 4, 0},
                                           {0, EVENT_UI_AUX, 5, 6, 0}}));

    // A hidden parent drops them; layout and redraw requests still travel.
    seen.clear();
    // The hidden widget drops a note before recording it, so its count stays at the 3 from above.
    middle.setVisible(false);
    leaf.notifyParent(NOTIFY_SELECT, 1, 2);
    leaf.notifyParent(NOTIFY_SCROLL, SCROLL_DOWN, 8);
    runPostedEvents();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(middle.m_notes.size(), 3u);
    s_seen = nullptr;
}

TEST_F(WidgetTest, ScrollRequestsClimbThroughEveryControl) {
    ProbeControl root;
    ProbeControl middle;
    ProbeControl leaf;
    middle.setParent(&root);
    leaf.setParent(&middle);
    middle.m_passNotes = true;
    // The root is not told to pass notes on, so it keeps this one, with direction and amount as
    // the leaf gave them.
    leaf.requestScroll(SCROLL_UP, 12);
    ASSERT_EQ(root.m_notes.size(), 1u);
    EXPECT_EQ(root.m_notes[0], (ProbeControl::Note{NOTIFY_SCROLL, SCROLL_UP, 12}));
}

}  // namespace
