// Widget: the base of the retained-mode toolkit. A screen owns a tree of widgets; each lays itself
// out lazily (the parent decides the bounds, the child reports its preferred size), redraws only
// when invalidated, routes events by their 32-bit code, and reports notifications up the tree,
// where the root turns select and back into posted page events.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/base/containers.h"
#include "core/base/object.h"
#include "core/runtime/event.h"

inline constexpr std::uint32_t TYPE_WIDGET = 0x361f2124;

// Attributes: what a widget may do.
inline constexpr std::uint32_t WIDGET_ATTR_TRANSPARENT = 0x1;  // no background fill
inline constexpr std::uint32_t WIDGET_ATTR_FOCUSABLE = 0x2;    // may take the focus
inline constexpr std::uint32_t WIDGET_ATTR_SELECTABLE = 0x4;   // may be highlighted and selected

// State flags: what a widget is now.
inline constexpr std::uint32_t WIDGET_VISIBLE = 0x1;
inline constexpr std::uint32_t WIDGET_ENABLED = 0x2;
inline constexpr std::uint32_t WIDGET_FOCUSED = 0x4;
inline constexpr std::uint32_t WIDGET_HIGHLIGHTED = 0x8;
inline constexpr std::uint32_t WIDGET_DIRTY = 0x10;
inline constexpr std::uint32_t WIDGET_LAYOUT_DIRTY = 0x100;
inline constexpr std::uint32_t WIDGET_IN_LAYOUT = 0x200;
inline constexpr std::uint32_t WIDGET_DRAWING = 0x1000;
// A new widget lays out and draws on its first render.
inline constexpr std::uint32_t WIDGET_STATE_INITIAL =
    WIDGET_VISIBLE | WIDGET_ENABLED | WIDGET_DIRTY | WIDGET_LAYOUT_DIRTY;

// A preferred size that leaves the extent to the parent.
inline constexpr std::int32_t WIDGET_NO_PREFERENCE = -100;

// What a child tells its parent (Widget::notifyParent, Widget::onChildNotify).
enum NotifyKind : std::int32_t {
    NOTIFY_LAYOUT = 1,  // a child's layout changed
    NOTIFY_REDRAW = 2,  // a child needs drawing
    NOTIFY_SCROLL = 3,  // a: SCROLL_UP or SCROLL_DOWN, b: pixels; scroll the child into view
    NOTIFY_SELECT = 4,  // a: the key (GAME_KEY_SELECT for a tap) or a list's item; b: a widget handle
    NOTIFY_BACK = 5,    // a: the key (GAME_KEY_BACK) or a list's item; b: a widget handle
    NOTIFY_AUX = 6,     // passed through; nothing in the toolkit sends it
};

inline constexpr std::int32_t SCROLL_UP = 1;
inline constexpr std::int32_t SCROLL_DOWN = 2;

// The two calls of a draw hook around a widget's own drawing.
inline constexpr std::int32_t DRAW_PHASE_BEFORE = 1;
inline constexpr std::int32_t DRAW_PHASE_AFTER = 2;

// The point of a pointer event's b: x in the low 16 bits, y in the high 16, in screen pixels.
inline constexpr std::uint32_t POINTER_COORDINATE_MASK = 0xffff;
inline constexpr int POINTER_Y_SHIFT = 16;

struct PointerPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

constexpr PointerPoint pointerPoint(std::int32_t b) {
    const auto packed = static_cast<std::uint32_t>(b);
    return {static_cast<std::int16_t>(packed & POINTER_COORDINATE_MASK),
            static_cast<std::int16_t>(packed >> POINTER_Y_SHIFT)};
}

constexpr std::int32_t packPointerPoint(std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(x) & POINTER_COORDINATE_MASK) |
                                     static_cast<std::uint32_t>(y) << POINTER_Y_SHIFT);
}

class Widget;

using DrawHook = void (*)(Widget& widget, std::int32_t phase, void* argument);

// The callback of every widget's listener: the event's code and first two integer parameters (0
// where it has none) go to Widget::handleEvent of the owner.
std::int32_t widgetEventCallback(Event& event, EventListener& listener);

class Widget : public Object {
public:
    // Subscribes the widget's listener to EVENT_SCREEN_RESIZED.
    Widget();
    ~Widget() override;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // The widget in screen coordinates, cut to its parent's screen rectangle, recursively.
    virtual void screenRect(Rect16& out) const;
    // The part of the widget that shows, in its own coordinates.
    virtual void visibleLocalRect(Rect16& out) const;
    // Where the widget and its parent's content sit on the screen, asked on behalf of child (null
    // when the widget asks for itself): the root's bounds, the parent's content origin, and the
    // origin this widget gives its own children. A scrolling container subtracts its offset from
    // the origin it hands down.
    virtual void childOrigin(const Widget* child, Rect16& rootRect, std::int32_t& parentX,
                             std::int32_t& parentY, std::int32_t& originX, std::int32_t& originY) const;
    // Layout and redraw requests travel up as the parent's own invalidation; the other kinds
    // reach the parent's onChildNotify while the parent is visible.
    virtual std::int32_t notifyParent(std::int32_t kind, std::int32_t a, std::int32_t b);
    // Measures the preferred size and, in containers, places the children.
    virtual void layout() {}
    // Draws in the widget's own coordinates.
    virtual void draw() {}
    // Both flag the widget and tell the parent; while the widget lays itself out (or draws
    // itself) the request is ignored, so that work does not re-dirty it. The request reaches the
    // ancestors as their own would (each is flagged, up to the first that is busy laying out or
    // drawing), but in one walk up the tree: an override sees the requests made to its own
    // widget, not those passing through it from below.
    virtual std::int32_t invalidateLayout();
    virtual std::int32_t invalidate();
    virtual std::int32_t onScreenChanged(std::uint32_t code, std::int32_t a, std::int32_t b);
    virtual std::int32_t tick(std::int32_t elapsedMs);
    virtual std::int32_t onNavigationKey(std::uint32_t code, std::int32_t a, std::int32_t b);
    virtual std::int32_t onKeyCode(std::uint32_t code, std::int32_t a, std::int32_t b);
    // Pointer events carry the point in b: x in the low 16 bits, y in the high 16, screen pixels.
    virtual std::int32_t onPointer(std::uint32_t code, std::int32_t a, std::int32_t b);
    // Stylus events pack x in bits 0-13 and y in bits 14-27.
    virtual std::int32_t onStylus(std::uint32_t code, std::int32_t a, std::int32_t b);
    virtual std::int32_t onOtherEvent(std::uint32_t code, std::int32_t a, std::int32_t b);
    virtual std::int32_t onChildNotify(std::int32_t kind, std::int32_t a, std::int32_t b);

    // Routes the event to the operation its code belongs to; codes without a route reach
    // onOtherEvent only while the widget is visible.
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b);
    // Brings the layout up to date, then draws the widget when it is visible, enabled and dirty,
    // clipped to its screen rectangle and translated to its position. 1 when it drew.
    std::int32_t render();
    // 1 when a layout ran.
    std::int32_t layoutIfNeeded();
    // Each brings the layout up to date first.
    std::int32_t getPreferredWidth();
    std::int32_t getPreferredHeight();
    const Rect16& getLaidOutBounds();

    // Relative to the parent's content origin; flags the widget for layout.
    void setBounds(const Rect16& bounds);
    const Rect16& bounds() const { return m_bounds; }
    void setVisible(bool on);
    void setEnabled(bool on);
    bool isVisible() const { return (m_state & WIDGET_VISIBLE) != 0; }
    bool isEnabled() const { return (m_state & WIDGET_ENABLED) != 0; }
    void setId(std::uint32_t id) { m_id = id; }
    std::uint32_t getId() const { return m_id; }
    void setParent(Widget* parent);
    Widget* parent() const { return m_parent; }
    void setDrawHook(DrawHook hook, void* argument);
    void requestRedraw() { invalidate(); }
    std::int32_t tickIfVisible(std::int32_t elapsedMs);

    // The widget as a 32-bit event parameter: notifications and UI events name the widget they
    // report this way (the run-time id of its listener, unique for the run; 0 without an engine).
    std::int32_t handle() const { return static_cast<std::int32_t>(m_listener.m_id); }
    std::uint32_t stateFlags() const { return m_state; }
    std::uint32_t attributes() const { return m_attributes; }

    // Posts (code, a, b) from the sender into the frame clock's root group, so that it is
    // delivered at the start of the next frame; nothing is posted when no message can be had.
    static void fireEvent(const Object* sender, std::uint32_t code, std::int32_t a, std::int32_t b);

protected:
    // The two requests that travel up the tree.
    enum Request : std::size_t { REQUEST_LAYOUT, REQUEST_REDRAW, REQUEST_KINDS };

    // Inline: the focus cascades set and clear a flag on every widget they pass.
    void setState(std::uint32_t flags, bool on) {
        if (on) {
            m_state |= flags;
            return;
        }
        m_state &= ~flags;
        if ((flags & WIDGET_LAYOUT_DIRTY) != 0) startGeneration(REQUEST_LAYOUT);
        if ((flags & WIDGET_DIRTY) != 0) startGeneration(REQUEST_REDRAW);
    }
    // Sets the request's flag on the widget and on each ancestor in turn, stopping at the first one
    // that is busy (laying out for a layout request, drawing for a redraw).
    void flagUpwards(Request request, std::uint32_t flag, std::uint32_t busy);
    // A new generation of the request's flags starts whenever one of them is cleared or a widget
    // changes its parent.
    static void startGeneration(Request request) { ++s_generation[request]; }
    // Called after the widget's bounds or scroll offset changed: a place kept by a render that may
    // hang on it is no longer current.
    void placeMoved() {
        if ((m_state & WIDGET_DRAWING) != 0 || s_detachedRenders != 0) ++s_placeEpoch;
    }
    // Whether the place render kept for the widget is still where it is.
    bool placeKept() const { return m_renderPlace.kept && m_renderPlace.epoch == s_placeEpoch; }
    // The screen rectangle of a widget whose parent's content origin is already known (what
    // childOrigin answered): its bounds there, cut to the parent's screen rectangle. screenRect,
    // visibleLocalRect and render share it, so that each walks up for the origin only once.
    Rect16 screenRectAt(std::int32_t parentX, std::int32_t parentY) const;
    void setAttribute(std::uint32_t attribute, bool on);
    bool hasState(std::uint32_t flags) const { return (m_state & flags) == flags; }

    EventListener m_listener;
    // Set by owners to find a child again; 0 by default.
    std::uint32_t m_id = 0;
    std::uint32_t m_attributes = 0;
    std::uint32_t m_state = WIDGET_STATE_INITIAL;
    DrawHook m_drawHook = nullptr;
    void* m_drawHookArgument = nullptr;
    // The containing widget, borrowed; null for the root of a tree.
    Widget* m_parent = nullptr;
    Rect16 m_bounds;
    // Written by layout; WIDGET_NO_PREFERENCE leaves the extent to the parent.
    std::int32_t m_preferredWidth = 0;
    std::int32_t m_preferredHeight = 0;
    // Where render found the widget, kept while it draws: its screen rectangle and what its own
    // childOrigin answers (the root's bounds and its parent's content origin). Its children cut
    // their rectangles to it and start their origins from it rather than walking up the whole
    // tree again. A kept place holds until a widget it hangs on moves: every widget on the way up
    // is drawing too while the render nests in its parent's draw; a render started on its own
    // counts in s_detachedRenders, and while one runs any move ends every kept place.
    struct RenderPlace {
        Rect16 screenRect;
        Rect16 rootRect;
        std::int32_t parentX = 0;
        std::int32_t parentY = 0;
        std::uint64_t epoch = 0;
        bool kept = false;
    };
    RenderPlace m_renderPlace;
    static std::uint64_t s_placeEpoch;
    static std::int32_t s_detachedRenders;
    // The generation in which the request last flagged the whole way up from this widget. Until
    // a flag of that kind is cleared anywhere or a widget moves, every widget on that way keeps
    // its flag, so a later request from below stops here: the rest of its walk would change
    // nothing. The focus cascades of the layouts send many requests up the same ways.
    std::array<std::uint64_t, REQUEST_KINDS> m_flaggedIn{};
    static std::array<std::uint64_t, REQUEST_KINDS> s_generation;
};
