// Container: a control that holds child controls, draws them over its background, keeps the
// keyboard focus among them and routes events to them. At the root of a screen it turns the
// select and back reports of its tree into posted page events, but only while the screen's
// soft-key bar shows the matching label.
#pragma once

#include <cstdint>

#include "core/base/containers.h"
#include "ui/widgets/control.h"

inline constexpr std::uint32_t TYPE_CONTAINER = 0x528606c8;

class Container : public Control {
public:
    Container();
    // Lets go of the children (they belong to whoever made them) and leaves its own parent.
    ~Container() override;

    void childOrigin(const Widget* child, Rect16& rootRect, std::int32_t& parentX, std::int32_t& parentY,
                     std::int32_t& originX, std::int32_t& originY) const override;
    // Gives the focus to the first focusable child when none has it; the children are placed by
    // whoever owns them.
    void layout() override;
    // The background, then every child, the later (higher) ones on top, shifted by the scroll offset.
    void draw() override;
    // Passes the change on to the children, forgets the focus and the scroll offset and lays out again.
    std::int32_t onScreenChanged(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t tick(std::int32_t elapsedMs) override;
    // Keys go to the focused child only.
    std::int32_t onNavigationKey(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t onKeyCode(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // A press goes to the children until one takes it, and a focusable one that does takes the
    // focus; release, move and double click reach every child.
    std::int32_t onPointer(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t onChildNotify(std::int32_t kind, std::int32_t a, std::int32_t b) override;
    // The container's own state, and the same for the focused child (every other child off).
    std::int32_t setFocused(bool on) override;
    std::int32_t setHighlighted(bool on) override;

    // Children are kept sorted by ascending z-order; equal ones in the order they were added. A
    // null child is ignored.
    void addChild(Control* child, std::int32_t z);
    void removeChild(Control* child);
    // The first child, in list order, with the widget id; null when none.
    Control* findChildById(std::uint32_t id) const;
    // The focus goes to the child when it is visible, enabled and focusable (and nowhere
    // otherwise); it shows only while the container itself is focused.
    void setFocus(Control* child);
    Control* focusedChild() const { return m_focused; }
    // The next (or previous) focusable child after `from` (from either end when null) takes the
    // focus; false when there is none.
    bool moveFocus(Control* from, bool forward);
    // The next visible, enabled and focusable child after (or before) `from`; null when none.
    Control* findNextFocusable(Control* from, bool forward) const;
    // The next visible and enabled child after (or before) `from` that shows on screen.
    Control* findNextVisible(Control* from, bool forward) const;
    Control* firstVisibleChild() const { return findNextVisible(nullptr, true); }
    Control* lastVisibleChild() const { return findNextVisible(nullptr, false); }
    // The first child on screen after (or before) `from` that is focusable takes the focus.
    bool focusNextVisible(Control* from, bool forward);
    // Hands the event to every child; 1 when any of them handled it.
    std::int32_t broadcastEvent(std::uint32_t code, std::int32_t a, std::int32_t b);
    // Whether the first soft-key bar among the children shows its left (or right) label.
    bool softkeyBarHasKey(bool left) const;

    // Its opaque background paints all of it, or else its children together do.
    bool paintsWholeBounds() const override;
    // Whether drawing the container renders the child: only such a child can cover its background.
    virtual bool drawsChild(const Control& /*child*/) const { return true; }

    std::int32_t scrollX() const { return m_scrollX; }
    std::int32_t scrollY() const { return m_scrollY; }
    std::int32_t childCount() const { return m_children.count(); }
    // The children in list order, for walks: the control a list node stands for.
    ListNode* firstChildNode() const { return m_children.head(); }
    static Control* childOf(const ListNode* node) { return static_cast<Control*>(node->payload()); }

protected:
    // Sets the child's bounds unless they are already these, so that a layout that places a child
    // where it was does not make it lay out again.
    static void placeChild(Control& child, const Rect16& bounds);
    // The background fill of the area (in the container's own pixels, before the scroll offset):
    // counted as one draw on the layer, and drawn only in the rows of the area that no child
    // covers, since the children draw after it and would paint over the rest.
    void fillBackground(const Rect16& area, std::uint32_t argb) const;
    // The background under the children, drawn first when the container is not transparent:
    // the whole of its own pixels.
    virtual void drawBackground();
    // Whether the children cover every row of the area, so that nothing of the container's own
    // shows there.
    bool childrenCover(const Rect16& area) const;
    // Whether a packed pointer point lies in the container's screen rectangle.
    bool containsPoint(std::int32_t packedPoint) const;
    // Select on a list or panel: reported for the focused item when it can be chosen (visible,
    // enabled and highlighted), else for the container itself.
    void notifySelection(std::int32_t a);
    // The end of a panel's or a list's layout: every child loses focus and highlight (laid out
    // first, when asked), then the focused child gets both back while the container is focused,
    // or, when no child has the focus, the first visible focusable one takes it.
    void settleFocusAfterLayout(bool layOutChildren);

    LinkedList m_children;
    // No user of the toolkit moves these from 0.
    std::int32_t m_horizontalMargin = 0;
    std::int32_t m_topMargin = 0;
    std::int32_t m_bottomMargin = 0;
    // Read by the frame panel: whether its preferred size follows its content.
    bool m_fitWidth = true;
    bool m_fitHeight = true;
    // The content offset: children are drawn and hit-tested shifted by minus this.
    std::int32_t m_scrollX = 0;
    std::int32_t m_scrollY = 0;
    // Items the list subclasses have added: the z-order of the next one.
    std::int32_t m_itemCount = 0;
    // Borrowed; null = no child has the focus.
    Control* m_focused = nullptr;
};

// A packed pointer point (x in the low 16 bits, y in the high 16) as a 1 x 1 rectangle.
Rect16 pointerRect(std::int32_t packedPoint);
