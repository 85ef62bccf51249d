/*
 * Gives each navigation key to the focused item first and acts on it only when the item leaves it
 * unhandled. Select then depends on the mode, while up and down go through step, which moves the
 * focus and asks for the scroll that brings the new item into view. In plain mode the on state
 * follows the focus, so step and setFocused both keep them together.
 */
#include "ui/widgets/choice_list.h"

#include "core/runtime/event_codes.h"
#include "ui/widgets/option_item.h"

namespace {

// The type id is checked before the cast, so children of another type come back as null and the
// loops skip them.
OptionItem* asItem(Control* control) {
    return control != nullptr && control->typeId() == TYPE_OPTION_ITEM ? static_cast<OptionItem*>(control)
                                                                       : nullptr;
}

}  // namespace

ChoiceList::ChoiceList() {
    m_typeId = TYPE_CHOICE_LIST;
}

void ChoiceList::addItem(OptionItem* item) {
    if (item == nullptr) return;
    item->setFocusable(true);
    item->setSelectable(true);
    // The running count serves as the z order, which keeps the items in the order they were added.
    addChild(item, m_itemCount);
    ++m_itemCount;
    invalidateLayout();
}

void ChoiceList::setSelectionMode(ChoiceMode mode) {
    m_mode = mode;
    invalidateLayout();
}

OptionItem* ChoiceList::focusedItem() const {
    return asItem(m_focused);
}

std::int32_t ChoiceList::countOn() const {
    std::int32_t count = 0;
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        const OptionItem* item = asItem(childOf(node));
        if (item != nullptr && item->isOn()) ++count;
    }
    return count;
}

std::int32_t ChoiceList::setFocused(bool on) {
    Container::setFocused(on);
    if (m_mode == CHOICE_MODE_PLAIN) {
        // The item is turned on whatever the argument is, so the choice still shows when the list
        // loses focus.
        if (OptionItem* item = focusedItem()) item->setOn(true);
    }
    return 1;
}

std::int32_t ChoiceList::step(bool down) {
    OptionItem* item = focusedItem();
    // This must come before the focus moves, while item is still the focused one. The end of the
    // method turns on whichever item has the focus then, the same one if nothing moved.
    if (m_mode == CHOICE_MODE_PLAIN) item->setOn(false);

    // The part of the list its parent shows, in the list's own pixels; items share them.
    Rect16 shown;
    visibleLocalRect(shown);
    std::int32_t result = 0;
    if (moveFocus(item, down)) {
        result = 1;
        const Rect16& bounds = m_focused->bounds();
        // Only the hidden part is scrolled. With rows 40 to 100 shown, an item from 90 to 110 asks
        // to scroll down by 10.
        if (!down && bounds.y < shown.y) {
            requestScroll(SCROLL_UP, shown.y - bounds.y);
        } else if (down && bounds.y + bounds.h > shown.y + shown.h) {
            requestScroll(SCROLL_DOWN, bounds.y + bounds.h - (shown.y + shown.h));
        }
    } else if (m_wrap) {
        // A null start makes the search begin at the head when going down and at the tail when
        // going up.
        setFocus(findNextFocusable(nullptr, down));
        if (down) {
            requestScroll(SCROLL_UP, shown.y);
        } else {
            requestScroll(SCROLL_DOWN, m_bounds.h - shown.h);
        }
        result = 1;
    }
    if (m_mode == CHOICE_MODE_PLAIN) {
        if (OptionItem* now = focusedItem()) now->setOn(true);
    }
    return result;
}

std::int32_t ChoiceList::onNavigationKey(std::uint32_t code, std::int32_t a, std::int32_t b) {
    std::int32_t result = Container::onNavigationKey(code, a, b);
    OptionItem* item = focusedItem();
    if (result == 0 && item != nullptr) {
        switch (code) {
            case ACTION_SELECT:
            case ACTION_SOFTKEY_LEFT:
                if (m_mode == CHOICE_MODE_PLAIN) {
                    notifyParent(NOTIFY_SELECT, a, item->handle());
                } else if (m_mode == CHOICE_MODE_SINGLE) {
                    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
                        if (OptionItem* other = asItem(childOf(node))) other->setOn(false);
                    }
                    item->setOn(true);
                } else if (item->isOn()) {
                    // Turning an item off is not limited. With a maximum of 2 and two items on, 2
                    // < 2 fails and a third stays off.
                    item->setOn(false);
                } else if (m_maximumOn <= 0 || countOn() < m_maximumOn) {
                    item->setOn(true);
                }
                // A full multiple choice refuses quietly; the key is still taken.
                result = 1;
                break;
            case ACTION_MENU_UP:
                // At the end of a list without wrap, step gives 0 and the key goes back to the
                // caller as not handled.
                result = step(false);
                break;
            case ACTION_MENU_DOWN:
                result = step(true);
                break;
            default:
                break;
        }
    }
    if (result != 0) invalidate();
    return result;
}
