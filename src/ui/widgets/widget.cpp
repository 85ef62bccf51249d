/*
 * Gives a tree of widgets its common behaviour: event routing, lazy layout, redraw requests and
 * screen geometry. Events come in through the listener's callback, and handleEvent turns each into
 * an invalidation or a call of a virtual handler. Layout and redraw requests set flags from a
 * widget upwards, and a generation counter for each kind cuts repeated walks short. Geometry
 * climbs the same parent links but stops early at a widget whose render has kept its place for the
 * current epoch. Code that clears a flag or moves a widget must therefore advance the matching
 * counter.
 */
#include "ui/widgets/widget.h"

#include "core/runtime/core_services.h"
#include "core/runtime/event_codes.h"

namespace {

// A fresh anonymous id for the widget's listener; 0 (never subscribed) without an engine.
std::uint32_t nextListenerId() {
    IdCounterService* ids = getIdCounterService();
    return ids != nullptr ? ids->nextId() : 0;
}

}  // namespace

// The owner is null once the destructor has cleared it; the event is then dropped with 0.
std::int32_t widgetEventCallback(Event& event, EventListener& listener) {
    auto* widget = static_cast<Widget*>(listener.m_owner);
    if (widget == nullptr) return 0;
    return widget->handleEvent(event.m_eventId, event.intParam(0), event.intParam(1));
}

// With id 0 the listener stays unsubscribed, so resize events do not arrive by that way, and
// handle() answers 0.
Widget::Widget() : m_listener(nextListenerId(), this, widgetEventCallback, PRIORITY_DEFAULT) {
    m_typeId = TYPE_WIDGET;
    if (m_listener.m_id != 0) subscribeListener(m_listener, EVENT_SCREEN_RESIZED, PRIORITY_DEFAULT);
}

Widget::~Widget() {
    // The listener unsubscribes itself; nothing may call back into a widget that is going.
    m_listener.m_owner = nullptr;
    m_listener.m_callback = nullptr;
}

void Widget::screenRect(Rect16& out) const {
    Rect16 root;
    std::int32_t parentX = 0;
    std::int32_t parentY = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    childOrigin(nullptr, root, parentX, parentY, originX, originY);
    out = screenRectAt(parentX, parentY);
}

// With a root parent at (10, 20) sized 100 x 50 and bounds (90, 10, 30, 10), the rectangle starts
// as (100, 30, 30, 10); the parent ends at x = 110, so the cut leaves (100, 30, 10, 10).
Rect16 Widget::screenRectAt(std::int32_t parentX, std::int32_t parentY) const {
    Rect16 rect = m_bounds;
    rect.x = static_cast<std::int16_t>(m_bounds.x + parentX);
    rect.y = static_cast<std::int16_t>(m_bounds.y + parentY);
    if (m_parent == nullptr) return rect;
    if (m_parent->placeKept()) {
        // The kept rectangle was itself cut to the ancestors above when render stored it, so one
        // intersection is enough.
        intersectRect(rect, m_parent->m_renderPlace.screenRect);
        return rect;
    }
    Rect16 parentRect;
    m_parent->screenRect(parentRect);
    intersectRect(rect, parentRect);
    return rect;
}

// Takes the screen rectangle and subtracts the widget's own screen position: (100, 30, 10, 10) for
// bounds at (90, 10) under an origin of (10, 20) becomes (0, 0, 10, 10).
void Widget::visibleLocalRect(Rect16& out) const {
    Rect16 root;
    std::int32_t parentX = 0;
    std::int32_t parentY = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    childOrigin(nullptr, root, parentX, parentY, originX, originY);
    out = screenRectAt(parentX, parentY);
    out.x = static_cast<std::int16_t>(out.x - parentX - m_bounds.x);
    out.y = static_cast<std::int16_t>(out.y - parentY - m_bounds.y);
}

// The origin a parent gives its children comes back as this widget's parentX and parentY, so the
// sums build up from the root: root at (10, 20) and child at (5, 5) give the child parent origin
// (10, 20) and own origin (15, 25).
void Widget::childOrigin(const Widget* /*child*/, Rect16& rootRect, std::int32_t& parentX,
                         std::int32_t& parentY, std::int32_t& originX, std::int32_t& originY) const {
    if (placeKept()) {
        rootRect = m_renderPlace.rootRect;
        parentX = m_renderPlace.parentX;
        parentY = m_renderPlace.parentY;
    } else if (m_parent == nullptr) {
        rootRect = m_bounds;
        parentX = 0;
        parentY = 0;
    } else {
        std::int32_t grandX = 0;
        std::int32_t grandY = 0;
        m_parent->childOrigin(this, rootRect, grandX, grandY, parentX, parentY);
    }
    originX = parentX + m_bounds.x;
    originY = parentY + m_bounds.y;
}

std::int32_t Widget::notifyParent(std::int32_t kind, std::int32_t a, std::int32_t b) {
    if (m_parent == nullptr) return 0;
    switch (kind) {
        case NOTIFY_LAYOUT:
            return m_parent->invalidateLayout();
        case NOTIFY_REDRAW:
            return m_parent->invalidate();
        default:
            return m_parent->isVisible() ? m_parent->onChildNotify(kind, a, b) : 0;
    }
}

// A kept place counts only while its stored epoch equals this one, so a single increment ends them
// all without visiting any widget.
std::uint64_t Widget::s_placeEpoch = 0;
std::int32_t Widget::s_detachedRenders = 0;

// Generation 0 is none: a new widget has flagged nothing yet.
std::array<std::uint64_t, Widget::REQUEST_KINDS> Widget::s_generation{1, 1};

// Callers check the widget's own busy flag first; the walk checks only the ancestors. If one child
// has flagged its parent and the root in generation 5, a sibling asking in generation 5 flags
// itself and stops at the parent, which already carries 5.
void Widget::flagUpwards(Request request, std::uint32_t flag, std::uint32_t busy) {
    const std::uint64_t generation = s_generation[request];
    // A walk of this generation already flagged this widget and went as far up as it could; the
    // busy widget it may have stopped at stays busy until its flag is cleared, which starts a new
    // generation. The focus cascades of the layouts ask again many times.
    if (m_flaggedIn[request] == generation) return;
    m_state |= flag;
    m_flaggedIn[request] = generation;
    for (Widget* up = m_parent;
         up != nullptr && (up->m_state & busy) == 0 && up->m_flaggedIn[request] != generation;
         up = up->m_parent) {
        up->m_state |= flag;
        up->m_flaggedIn[request] = generation;
    }
}

std::int32_t Widget::invalidateLayout() {
    if ((m_state & WIDGET_IN_LAYOUT) != 0) return 0;
    flagUpwards(REQUEST_LAYOUT, WIDGET_LAYOUT_DIRTY, WIDGET_IN_LAYOUT);
    return 1;
}

std::int32_t Widget::invalidate() {
    if ((m_state & WIDGET_DRAWING) != 0) return 0;
    flagUpwards(REQUEST_REDRAW, WIDGET_DIRTY, WIDGET_DRAWING);
    return 1;
}

// Without new generations, a widget flagged in the current one would return at once from
// flagUpwards, and its new ancestors would stay unflagged. Nothing is invalidated here.
void Widget::setParent(Widget* parent) {
    m_parent = parent;
    // The ways up through this widget lead somewhere else now.
    startGeneration(REQUEST_LAYOUT);
    startGeneration(REQUEST_REDRAW);
}

std::int32_t Widget::onScreenChanged(std::uint32_t, std::int32_t, std::int32_t) {
    return 0;
}

std::int32_t Widget::tick(std::int32_t) {
    return 0;
}

std::int32_t Widget::onNavigationKey(std::uint32_t, std::int32_t, std::int32_t) {
    return 0;
}

std::int32_t Widget::onKeyCode(std::uint32_t, std::int32_t, std::int32_t) {
    return 0;
}

std::int32_t Widget::onPointer(std::uint32_t, std::int32_t, std::int32_t) {
    return 0;
}

std::int32_t Widget::onStylus(std::uint32_t, std::int32_t, std::int32_t) {
    return 0;
}

std::int32_t Widget::onOtherEvent(std::uint32_t, std::int32_t, std::int32_t) {
    return 0;
}

std::int32_t Widget::onChildNotify(std::int32_t, std::int32_t, std::int32_t) {
    return 0;
}

// The named codes reach their handlers even when the widget is hidden. The redraw and resize cases
// answer 1 whatever the call inside them returned.
std::int32_t Widget::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    switch (code) {
        case EVENT_REDRAW:
        case EVENT_RESUME:
        case EVENT_CLAMSHELL_CLOSED:
        case EVENT_CLAMSHELL_OPENED:
            invalidate();
            return 1;
        case EVENT_SCREEN_RESIZED:
            onScreenChanged(code, a, b);
            return 1;
        case ACTION_SELECT:
        case ACTION_BACK:
        case ACTION_MENU_UP:
        case ACTION_MENU_DOWN:
        case ACTION_MENU_LEFT:
        case ACTION_MENU_RIGHT:
        case ACTION_SOFTKEY_LEFT:
        case ACTION_SOFTKEY_RIGHT:
            return onNavigationKey(code, a, b);
        case EVENT_KEY_DOWN:
        case EVENT_KEY_UP:
            return onKeyCode(code, a, b);
        case EVENT_POINTER_DOWN:
        case EVENT_POINTER_UP:
        case EVENT_POINTER_MOVE:
        case EVENT_POINTER_DOUBLE_CLICK:
            return onPointer(code, a, b);
        case EVENT_STYLUS_DOWN:
        case EVENT_STYLUS_UP:
        case EVENT_STYLUS_MOVE:
        case EVENT_STYLUS_OTHER:
            return onStylus(code, a, b);
        default:
            return isVisible() ? onOtherEvent(code, a, b) : 0;
    }
}

// The dirty flag is cleared only after layout() returns, so layout() must not ask for this
// widget's own preferred size or laid-out bounds, which would start it again. The new generation
// must follow the clearing, or later requests would be taken for already flagged.
std::int32_t Widget::layoutIfNeeded() {
    if ((m_state & WIDGET_LAYOUT_DIRTY) == 0) return 0;
    m_state |= WIDGET_IN_LAYOUT;
    m_preferredWidth = 0;
    m_preferredHeight = 0;
    layout();
    m_state &= ~(WIDGET_LAYOUT_DIRTY | WIDGET_IN_LAYOUT);
    startGeneration(REQUEST_LAYOUT);
    invalidate();
    return 1;
}

std::int32_t Widget::getPreferredWidth() {
    layoutIfNeeded();
    return m_preferredWidth;
}

std::int32_t Widget::getPreferredHeight() {
    layoutIfNeeded();
    return m_preferredHeight;
}

const Rect16& Widget::getLaidOutBounds() {
    layoutIfNeeded();
    return m_bounds;
}

// An unchanged rectangle still requests a layout but leaves kept places valid. When a parent sets
// this from its own layout, the upward walk stops at that parent, because it is busy.
void Widget::setBounds(const Rect16& bounds) {
    if (bounds.x != m_bounds.x || bounds.y != m_bounds.y || bounds.w != m_bounds.w ||
        bounds.h != m_bounds.h) {
        m_bounds = bounds;
        placeMoved();
    }
    invalidateLayout();
}

// Hiding also invalidates, which flags the ancestors for redraw. The hidden widget keeps its own
// dirty flag, since render returns before clearing it, and so draws once it is shown again.
void Widget::setVisible(bool on) {
    setState(WIDGET_VISIBLE, on);
    invalidate();
}

void Widget::setEnabled(bool on) {
    setState(WIDGET_ENABLED, on);
    invalidate();
}

void Widget::setDrawHook(DrawHook hook, void* argument) {
    m_drawHook = hook;
    m_drawHookArgument = argument;
    invalidate();
}

std::int32_t Widget::tickIfVisible(std::int32_t elapsedMs) {
    return isVisible() ? tick(elapsedMs) : 0;
}

void Widget::fireEvent(const Object* sender, std::uint32_t code, std::int32_t a, std::int32_t b) {
    // Target 0: every listener of the code.
    postEvent(sender, code, 0, a, b);
}

void Widget::setAttribute(std::uint32_t attribute, bool on) {
    if (on) {
        m_attributes |= attribute;
    } else {
        m_attributes &= ~attribute;
    }
}
