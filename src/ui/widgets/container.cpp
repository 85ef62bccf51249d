#include "ui/widgets/container.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/runtime/event_codes.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/render_context.h"
#include "graphics/draw/shapes.h"
#include "ui/paint_target.h"
#include "ui/widgets/softkey_bar.h"
#include "ui/widgets/widget_drawing.h"

namespace {

bool isLive(const Control& child) {
    return child.isVisible() && child.isEnabled();
}

}  // namespace

Rect16 pointerRect(std::int32_t packedPoint) {
    const PointerPoint point = pointerPoint(packedPoint);
    return Rect16{point.x, point.y, 1, 1};
}

Container::Container() {
    m_typeId = TYPE_CONTAINER;
}

Container::~Container() {
    // The children outlive their container in some owners' destruction order, so none may keep a
    // node that points into this list, nor a parent that is gone.
    while (ListNode* node = m_children.head()) {
        Control* child = childOf(node);
        m_children.remove(node);
        child->setParent(nullptr);
    }
}

void Container::childOrigin(const Widget* child, Rect16& rootRect, std::int32_t& parentX,
                            std::int32_t& parentY, std::int32_t& originX, std::int32_t& originY) const {
    Control::childOrigin(child, rootRect, parentX, parentY, originX, originY);
    originX -= m_scrollX;
    originY -= m_scrollY;
}

void Container::layout() {
    if (m_focused == nullptr) setFocus(findNextFocusable(nullptr, true));
    m_preferredWidth = WIDGET_NO_PREFERENCE;
    m_preferredHeight = WIDGET_NO_PREFERENCE;
}

void Container::draw() {
    if (!isTransparent()) {
        // The children are laid out first, as their renders below would do anyway, so that the
        // fill sees a child placed anew (after a screen change, say) as covering what it covers.
        for (ListNode* node = m_children.head(); node != nullptr; node = node->next())
            childOf(node)->layoutIfNeeded();
        drawBackground();
    }
    RenderContext* context = getRenderContext();
    if (context == nullptr) return;
    context->pushMatrix();
    context->translate(pixelsToFixed(-m_scrollX), pixelsToFixed(-m_scrollY));
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        Control* child = childOf(node);
        child->requestRedraw();
        child->render();
    }
    context->popMatrix();
}

std::int32_t Container::onScreenChanged(std::uint32_t /*code*/, std::int32_t /*a*/, std::int32_t /*b*/) {
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        childOf(node)->handleEvent(EVENT_SCREEN_RESIZED, 0, 0);
    }
    m_focused = nullptr;
    m_scrollX = 0;
    m_scrollY = 0;
    placeMoved();
    invalidateLayout();
    return 1;
}

std::int32_t Container::tick(std::int32_t elapsedMs) {
    std::int32_t result = 0;
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        result |= childOf(node)->tickIfVisible(elapsedMs);
    }
    return result;
}

std::int32_t Container::onNavigationKey(std::uint32_t code, std::int32_t a, std::int32_t b) {
    if (m_focused == nullptr || !isLive(*m_focused)) return 0;
    const std::int32_t result = m_focused->handleEvent(code, a, b);
    if (result != 0) invalidate();
    return result;
}

std::int32_t Container::onKeyCode(std::uint32_t code, std::int32_t a, std::int32_t b) {
    return Container::onNavigationKey(code, a, b);
}

namespace {

// The children that cover an area are gathered as bands of rows; a container with more such
// children than this leaves the rest to be filled under (more than a list shows at once).
constexpr std::size_t MAX_COVERING_BANDS = 16;

struct RowBand {
    std::int32_t top;
    std::int32_t bottom;
};

// Calls gap(top, bottom) for every run of the area's rows that no child covers, top to bottom. A
// child covers the rows it spans when it spans the whole width of the area and rendering it
// certainly paints all of it (Control::coversBounds); the children are drawn after the
// container's background, so those rows of the background would only be painted over.
template <class Gap>
void forEachUncoveredRun(const Container& container, const LinkedList& children, std::int32_t scrollX,
                         std::int32_t scrollY, const Rect16& area, Gap&& gap) {
    const std::int32_t areaTop = area.y;
    const std::int32_t areaBottom = area.y + area.h;
    if (area.w <= 0 || area.h <= 0) return;
    std::array<RowBand, MAX_COVERING_BANDS> bands{};
    std::size_t count = 0;
    for (ListNode* node = children.head(); node != nullptr && count < bands.size(); node = node->next()) {
        const Control* child = Container::childOf(node);
        if (!child->coversBounds() || !container.drawsChild(*child)) continue;
        // The child's place in the container's own pixels, the scroll offset taken off.
        const Rect16& place = child->bounds();
        const std::int32_t x = place.x - scrollX;
        const std::int32_t y = place.y - scrollY;
        if (x > area.x || x + place.w < area.x + area.w) continue;
        const RowBand band{std::max(y, areaTop), std::min(y + place.h, areaBottom)};
        if (band.top >= band.bottom) continue;
        // Kept in order of their tops; the children of a list come in that order already.
        std::size_t at = count++;
        for (; at > 0 && bands[at - 1].top > band.top; --at) bands[at] = bands[at - 1];
        bands[at] = band;
    }
    std::int32_t y = areaTop;
    for (std::size_t i = 0; i < count; ++i) {
        if (bands[i].top > y) gap(y, bands[i].top);
        y = std::max(y, bands[i].bottom);
    }
    if (y < areaBottom) gap(y, areaBottom);
}

}  // namespace

void Container::drawBackground() {
    fillBackground(rectOf(0, 0, m_bounds.w, m_bounds.h), m_background);
}

void Container::fillBackground(const Rect16& area, std::uint32_t argb) const {
    countLayerDraw();
    forEachUncoveredRun(*this, m_children, m_scrollX, m_scrollY, area,
                        [&](std::int32_t top, std::int32_t bottom) {
                            drawShape(area.x, top, area.x + area.w, bottom, argb, PRIM_RECTS);
                        });
}

bool Container::childrenCover(const Rect16& area) const {
    bool covered = true;
    forEachUncoveredRun(*this, m_children, m_scrollX, m_scrollY, area,
                        [&](std::int32_t, std::int32_t) { covered = false; });
    return covered;
}

bool Container::paintsWholeBounds() const {
    if (!isTransparent() && isOpaque(m_background)) return true;
    return childrenCover(rectOf(0, 0, m_bounds.w, m_bounds.h));
}

void Container::placeChild(Control& child, const Rect16& bounds) {
    const Rect16& now = child.bounds();
    if (now.x != bounds.x || now.y != bounds.y || now.w != bounds.w || now.h != bounds.h)
        child.setBounds(bounds);
}

bool Container::containsPoint(std::int32_t packedPoint) const {
    Rect16 rect;
    screenRect(rect);
    return rectContains(rect, pointerRect(packedPoint));
}

std::int32_t Container::onPointer(std::uint32_t code, std::int32_t a, std::int32_t b) {
    if (!isVisible() || !isEnabled() || !isFocusable() || !containsPoint(b)) return 0;
    std::int32_t result = 0;
    switch (code) {
        case EVENT_POINTER_UP:
        case EVENT_POINTER_MOVE:
        case EVENT_POINTER_DOUBLE_CLICK:
            broadcastEvent(code, a, b);
            result = 1;
            break;
        case EVENT_POINTER_DOWN:
            for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
                Control* child = childOf(node);
                if (child->handleEvent(code, a, b) == 0) continue;
                if (child->isFocusable()) {
                    setFocus(child);
                    result = 1;
                }
                break;
            }
            break;
        default:
            break;
    }
    invalidate();
    return result;
}

std::int32_t Container::onChildNotify(std::int32_t kind, std::int32_t a, std::int32_t b) {
    switch (kind) {
        case NOTIFY_LAYOUT:
            return invalidateLayout();
        case NOTIFY_REDRAW:
            return invalidate();
        case NOTIFY_SCROLL:
            return requestScroll(a, b);
        case NOTIFY_SELECT:
        case NOTIFY_BACK:
        case NOTIFY_AUX:
            break;
        default:
            return 0;
    }
    if (m_parent != nullptr) {
        notifyParent(kind, a, b);
    } else if (kind == NOTIFY_SELECT) {
        // A page without a left label has nothing to select with, and one without a right label
        // no way back.
        if (softkeyBarHasKey(true)) fireEvent(this, EVENT_UI_SELECT, a, b);
    } else if (kind == NOTIFY_BACK) {
        if (softkeyBarHasKey(false)) fireEvent(this, EVENT_UI_BACK, a, b);
    } else {
        fireEvent(this, EVENT_UI_AUX, a, b);
    }
    return 0;
}

std::int32_t Container::setFocused(bool on) {
    Control::setFocused(on);
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        Control* child = childOf(node);
        child->setFocused(child == m_focused && on);
    }
    return 1;
}

std::int32_t Container::setHighlighted(bool on) {
    Control::setHighlighted(on);
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        Control* child = childOf(node);
        child->setHighlighted(child == m_focused && on);
    }
    return 1;
}

void Container::addChild(Control* child, std::int32_t z) {
    if (child == nullptr) return;
    child->setParent(this);
    child->setZOrder(z);
    ListNode* before = m_children.head();
    while (before != nullptr && childOf(before)->getZOrder() <= z) before = before->next();
    if (before != nullptr) {
        m_children.insertBefore(before, &child->listNode(), child);
    } else {
        m_children.insertAfter(nullptr, &child->listNode(), child);
    }
}

void Container::removeChild(Control* child) {
    if (child == nullptr || child->listNode().owner() != &m_children) return;
    if (m_focused == child) m_focused = nullptr;
    m_children.remove(&child->listNode());
    child->setParent(nullptr);
}

Control* Container::findChildById(std::uint32_t id) const {
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        if (childOf(node)->getId() == id) return childOf(node);
    }
    return nullptr;
}

void Container::setFocus(Control* child) {
    if (m_focused != nullptr) {
        m_focused->setFocused(false);
        m_focused->setHighlighted(false);
        m_focused = nullptr;
    }
    if (child != nullptr && isLive(*child) && child->isFocusable()) {
        m_focused = child;
        if (isFocused()) {
            child->setFocused(true);
            child->setHighlighted(true);
        }
    }
    invalidate();
}

bool Container::moveFocus(Control* from, bool forward) {
    Control* next = findNextFocusable(from, forward);
    if (next == nullptr) return false;
    setFocus(next);
    return true;
}

namespace {

// The node after (or before) from's, or the list's end to start from when from is null.
ListNode* stepFrom(const LinkedList& list, Control* from, bool forward) {
    if (from == nullptr) return forward ? list.head() : list.tail();
    if (from->listNode().owner() != &list) return nullptr;
    return forward ? from->listNode().next() : from->listNode().prev();
}

}  // namespace

Control* Container::findNextFocusable(Control* from, bool forward) const {
    for (ListNode* node = stepFrom(m_children, from, forward); node != nullptr;
         node = forward ? node->next() : node->prev()) {
        Control* child = childOf(node);
        if (isLive(*child) && child->isFocusable()) return child;
    }
    return nullptr;
}

Control* Container::findNextVisible(Control* from, bool forward) const {
    // What shows of a child is its place, moved by the scroll offset, cut to what shows of the
    // container: the container's part is worked out once for the whole walk.
    Rect16 shown;
    visibleLocalRect(shown);
    for (ListNode* node = stepFrom(m_children, from, forward); node != nullptr;
         node = forward ? node->next() : node->prev()) {
        Control* child = childOf(node);
        if (!isLive(*child)) continue;
        Rect16 part = child->bounds();
        part.x = static_cast<std::int16_t>(part.x - m_scrollX);
        part.y = static_cast<std::int16_t>(part.y - m_scrollY);
        intersectRect(part, shown);
        if (part.w > 0 && part.h > 0) return child;
    }
    return nullptr;
}

bool Container::focusNextVisible(Control* from, bool forward) {
    for (Control* child = findNextVisible(from, forward); child != nullptr;
         child = findNextVisible(child, forward)) {
        if (child->isFocusable()) {
            setFocus(child);
            invalidate();
            return true;
        }
    }
    return false;
}

std::int32_t Container::broadcastEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    std::int32_t handled = 0;
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        if (childOf(node)->handleEvent(code, a, b) != 0) handled = 1;
    }
    return handled;
}

bool Container::softkeyBarHasKey(bool left) const {
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        Control* child = childOf(node);
        if (child->typeId() != TYPE_SOFTKEY_BAR) continue;
        auto* bar = static_cast<SoftkeyBar*>(child);
        return left ? bar->hasLeftKey() : bar->hasRightKey();
    }
    return false;
}

void Container::notifySelection(std::int32_t a) {
    const bool itemSelected = m_focused != nullptr && m_focused->isVisible() && m_focused->isEnabled() &&
                              m_focused->isHighlighted();
    notifyParent(NOTIFY_SELECT, a, itemSelected ? m_focused->handle() : handle());
}

void Container::settleFocusAfterLayout(bool layOutChildren) {
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        Control* child = childOf(node);
        if (layOutChildren) child->layoutIfNeeded();
        child->setFocused(false);
        child->setHighlighted(false);
    }
    if (m_focused == nullptr) {
        focusNextVisible(nullptr, true);
    } else if (isFocused()) {
        m_focused->setFocused(true);
        m_focused->setHighlighted(true);
    }
}
