// MenuList: a scroll view that answers select and back itself, pages by seven tenths of its height
// with up and down, and scrolls when dragged. The dialog pages put their content in one.
#pragma once

#include <cstdint>

#include "ui/widgets/scroll_view.h"

inline constexpr std::uint32_t TYPE_MENU_LIST = 0x101fd743;

// 0.7 in 16.16, as the single-precision 0.7 times 65536 truncates.
inline constexpr std::int32_t MENU_LIST_PAGE_FACTOR = 45875;

class MenuList : public ScrollView {
public:
    MenuList();

    // Lays out as a scroll view, then takes the page step from the new height.
    void layout() override;
    // The focused item first; then select and back are reported up, and up and down page.
    std::int32_t onNavigationKey(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // Taps go to the items; a press that no focusable item takes starts a drag, and a drag scrolls.
    std::int32_t onPointer(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // Scrolls by the amount when the offset can move, and asks the parent otherwise.
    std::int32_t requestScroll(std::int32_t direction, std::int32_t amount) override;
    // One page up (SCROLL_UP) or down (SCROLL_DOWN): the focus moves to the next item on screen,
    // and the view scrolls when that item is cut or there is none; with wrap, past either end to
    // the other. 1 when the offset moved or it wrapped.
    virtual std::int32_t pageScroll(std::int32_t direction);

    void addItem(Control* control) { insertItem(control, m_itemCount); }
    // Before the item now at the index; the items keep their own focusable and selectable states.
    void insertItem(Control* control, std::int32_t index);
    void setWrap(bool on) { m_wrap = on; }
    std::int32_t pageStep() const { return m_pageStep; }

private:
    // Sets the vertical offset within 0..(content - view); true when it changed.
    bool scrollTo(std::int32_t y);

    bool m_wrap = false;
    std::int32_t m_pageFactor = MENU_LIST_PAGE_FACTOR;
    std::int32_t m_pageStep = 0;
    bool m_dragging = false;
    std::int16_t m_lastPointerX = 0;
    std::int16_t m_lastPointerY = 0;
};
