/*
 * Scrolls a column of items by keys and by dragging, and reports to its parent what it does not
 * settle itself. A key goes to the container's handling first; if that returns 0, select and back
 * are reported and up and down go to paging, which moves the focus before it considers the offset.
 * A press is offered to the items and otherwise starts a drag. Offset changes made here pass
 * through one function, which places the items again and redraws.
 */
#include "ui/widgets/menu_list.h"

#include <algorithm>
#include <cstdlib>

#include "core/runtime/event_codes.h"

namespace {

// A cut item at the edge still scrolls the view by at least this much.
constexpr std::int32_t MIN_PAGE_SCROLL = 5;
constexpr int FIXED_SHIFT = 16;

}  // namespace

MenuList::MenuList() {
    m_typeId = TYPE_MENU_LIST;
}

void MenuList::insertItem(Control* control, std::int32_t index) {
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        Control* child = childOf(node);
        // Makes room at the index: with items at 0, 1 and 2, an insertion at 1 moves the last two
        // to 2 and 3, and the new item takes 1.
        if (child->getZOrder() >= index) child->setZOrder(child->getZOrder() + 1);
    }
    addChild(control, index);
    ++m_itemCount;
    invalidateLayout();
}

void MenuList::layout() {
    ScrollView::layout();
    if (m_pageFactor > 0) {
        // The shift rounds down: a height of 200 gives 45875 * 200 / 65536 = 139.99, so a step of
        // 139.
        m_pageStep = static_cast<std::int32_t>((std::int64_t{m_pageFactor} * m_bounds.h) >> FIXED_SHIFT);
    }
}

// Stores y as given, so callers must clamp it first.
bool MenuList::scrollTo(std::int32_t y) {
    if (y == m_scrollY) return false;
    m_scrollY = y;
    placeMoved();
    invalidate();
    return true;
}

std::int32_t MenuList::requestScroll(std::int32_t direction, std::int32_t amount) {
    bool moved = false;
    if (direction == SCROLL_UP) {
        moved = scrollTo(std::max(0, m_scrollY - amount));
    } else if (direction == SCROLL_DOWN) {
        // The outer max matters when the content is shorter than the view and the limit is
        // negative. With content 500, view 200 and offset 250, a request for 100 stops at 300.
        moved = scrollTo(std::max(0, std::min(getPreferredHeight() - m_bounds.h, m_scrollY + amount)));
    }
    if (moved) return 1;
    notifyParent(NOTIFY_SCROLL, direction, amount);
    return 0;
}

std::int32_t MenuList::pageScroll(std::int32_t direction) {
    if (direction != SCROLL_UP && direction != SCROLL_DOWN) return 0;
    const bool down = direction == SCROLL_DOWN;
    const std::int32_t viewHeight = m_bounds.h;

    std::int32_t amount = m_pageStep;
    if (focusNextVisible(m_focused, down)) {
        // An item that shows whole, or could never show whole, needs no scrolling.
        Rect16 shown;
        m_focused->visibleLocalRect(shown);
        const std::int32_t preferred = m_focused->getPreferredHeight();
        // These cases return 0 although the focus has moved. Otherwise the part already on screen
        // shortens the step: with a step of 139, an item showing 20 of its 60 pixels scrolls the
        // view by 119.
        if (shown.h == preferred || preferred >= viewHeight || m_pageStep - shown.h < 0) return 0;
        amount = m_pageStep - shown.h;
    }

    std::int32_t result = 0;
    if (amount > 0) {
        if (Control* edge = down ? firstVisibleChild() : lastVisibleChild()) {
            const std::int32_t laidOut = edge->getLaidOutBounds().h;
            const std::int32_t preferred = edge->getPreferredHeight();
            // The edge tested is the one the view moves away from. A cut item there that could fit
            // whole replaces the amount found above: laid out at 30 with a step of 139 it gives
            // 109, and at 138 the remaining 1 is raised to 5.
            if (laidOut < preferred && preferred < viewHeight) {
                amount = std::max(MIN_PAGE_SCROLL, m_pageStep - laidOut);
            }
        }
        const std::int32_t target =
            down ? std::max(0, std::min(getPreferredHeight() - viewHeight, m_scrollY + amount))
                 : std::max(0, m_scrollY - amount);
        if (scrollTo(target)) result = 1;
    }

    // An offset that could not move counts as the end of the list. Wrapping returns 1 even if the
    // offset stays where it is, so the key counts as handled.
    if (result == 0 && m_wrap) {
        if (down) {
            scrollTo(0);
            setFocus(findNextFocusable(nullptr, true));
        } else {
            const std::int32_t end = getPreferredHeight() - viewHeight;
            // Content that fits the view gives an end of 0 or less, which must not become the
            // offset.
            if (end > 0) scrollTo(end);
            setFocus(findNextFocusable(nullptr, false));
        }
        result = 1;
    }
    return result;
}

std::int32_t MenuList::onNavigationKey(std::uint32_t code, std::int32_t a, std::int32_t b) {
    std::int32_t result = Container::onNavigationKey(code, a, b);
    if (result == 0) {
        switch (code) {
            case ACTION_SELECT:
            case ACTION_SOFTKEY_LEFT: {
                notifySelection(a);
                result = 1;
                break;
            }
            case ACTION_MENU_UP:
                result = pageScroll(SCROLL_UP);
                break;
            case ACTION_MENU_DOWN:
                result = pageScroll(SCROLL_DOWN);
                break;
            case ACTION_BACK:
            case ACTION_SOFTKEY_RIGHT:
                notifyParent(NOTIFY_BACK, a, handle());
                result = 1;
                break;
            default:
                break;
        }
    }
    if (result != 0) invalidate();
    return result;
}

std::int32_t MenuList::onPointer(std::uint32_t code, std::int32_t a, std::int32_t b) {
    if (!isVisible() || !isEnabled() || !isFocusable() || !containsPoint(b)) return 0;
    const Rect16 point = pointerRect(b);
    std::int32_t result = 1;
    switch (code) {
        case EVENT_POINTER_DOWN: {
            Control* taker = nullptr;
            for (ListNode* node = m_children.head(); node != nullptr && taker == nullptr;
                 node = node->next()) {
                // The first item to answer ends the search, so later items never see the press.
                if (childOf(node)->handleEvent(code, a, b) != 0) taker = childOf(node);
            }
            if (taker != nullptr && taker->isFocusable()) {
                setFocus(taker);
            } else {
                m_dragging = true;
                m_lastPointerX = point.x;
                m_lastPointerY = point.y;
            }
            break;
        }
        case EVENT_POINTER_MOVE:
            if (m_dragging) {
                // The last point is renewed at every move, so each scroll covers only the step
                // since the previous one: from 100 to 92 the amount is 8.
                const std::int32_t dy = point.y - m_lastPointerY;
                requestScroll(dy < 0 ? SCROLL_UP : SCROLL_DOWN, std::abs(dy));
                m_lastPointerX = point.x;
                m_lastPointerY = point.y;
            } else {
                broadcastEvent(code, a, b);
            }
            break;
        case EVENT_POINTER_UP:
            if (m_dragging) {
                m_dragging = false;
                m_lastPointerX = 0;
                m_lastPointerY = 0;
            } else {
                broadcastEvent(code, a, b);
            }
            break;
        case EVENT_POINTER_DOUBLE_CLICK:
            broadcastEvent(code, a, b);
            break;
        default:
            result = 0;
            break;
    }
    invalidate();
    return result;
}
