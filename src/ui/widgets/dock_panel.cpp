/*
 * Cuts bands off a shrinking free area to place the children, and answers the navigation keys they
 * leave unhandled. The z-order given on docking doubles as the band selector, so layout finds a
 * band's children by comparing it. Layout has to run before focus moves by key make sense, since
 * it decides which children are visible.
 */
#include "ui/widgets/dock_panel.h"

#include <algorithm>

#include "core/runtime/event_codes.h"
#include "ui/widgets/widget_drawing.h"

DockPanel::DockPanel() {
    m_typeId = TYPE_DOCK_PANEL;
}

void DockPanel::dock(Control* child, DockSide side) {
    // Top and bottom have no slot and may hold several children, stacked in list order. Docking
    // null on a slotted side just empties it.
    Control** slot = side == DOCK_BELOW_TOP ? &m_belowTop : side == DOCK_FILL ? &m_fill : nullptr;
    if (slot != nullptr) {
        if (*slot != nullptr) removeChild(*slot);
        *slot = child;
    }
    addChild(child, side);
    invalidateLayout();
}

void DockPanel::layout() {
    Area area{m_horizontalMargin, m_topMargin, m_bounds.w - 2 * m_horizontalMargin,
              m_bounds.h - 2 * m_bottomMargin};
    // The order sets the priority: each call takes its share from the area, so the fill has to
    // come last.
    layoutSide(DOCK_TOP, true, area);
    layoutSide(DOCK_BELOW_TOP, true, area);
    layoutSide(DOCK_BOTTOM, false, area);
    layoutSide(DOCK_FILL, true, area);

    settleFocusAfterLayout(true);
    m_preferredWidth = WIDGET_NO_PREFERENCE;
    m_preferredHeight = WIDGET_NO_PREFERENCE;
}

void DockPanel::layoutSide(DockSide side, bool fromTop, Area& area) {
    for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
        Control* child = childOf(node);
        if (child->getZOrder() != side) continue;
        const std::int32_t x = area.x + m_horizontalMargin;
        const std::int32_t width = area.w - 2 * m_horizontalMargin;
        std::int32_t height = std::max(area.h, 0);
        if (side != DOCK_FILL) {
            // Measured at the band's width with the area's height; a child that already has the
            // width keeps its measure.
            if (child->bounds().w != width) child->setBounds(rectOf(x, area.y, width, height));
            const std::int32_t preferred = child->getPreferredHeight();
            // A negative measure leaves the band all the remaining height.
            if (preferred >= 0) height = preferred;
        }
        // With 200 rows, a top band of 30 and a bottom one of 40, the bottom starts at 30 + 170 -
        // 40 = 160 and the fill gets rows 30 to 160.
        const std::int32_t y = fromTop ? area.y : area.y + area.h - height;

        Rect16 band = rectOf(x, y, width, height);
        intersectRect(band, rectOf(area.x, area.y, std::max(area.w, 0), std::max(area.h, 0)));
        if (band.w > 0 && band.h > 0) {
            // Visibility of docked children is decided here: one hidden by its owner is shown
            // again at the next layout that has room for it.
            if (!child->isVisible()) child->setVisible(true);
            placeChild(*child, band);
        } else if (child->isVisible()) {
            // No room left: an empty band would still be laid out and hit-tested.
            child->setVisible(false);
        }
        if (fromTop) area.y += height;
        // The full height is subtracted even if the band was clipped. A child wanting 50 of 20
        // rows leaves -30, so the bands after it come out empty and are hidden.
        area.h -= height;
    }
}

std::int32_t DockPanel::onNavigationKey(std::uint32_t code, std::int32_t a, std::int32_t b) {
    std::int32_t result = 0;
    // A focusable child is skipped here because it gets its keys through the focus below.
    if (m_belowTop != nullptr && m_belowTop->isVisible() && m_belowTop->isEnabled() &&
        !m_belowTop->isFocusable()) {
        result = m_belowTop->handleEvent(code, a, b);
    }
    if (result == 0 && m_focused != nullptr && m_focused->isVisible() && m_focused->isEnabled()) {
        result = m_focused->handleEvent(code, a, b);
    }
    if (result == 0) {
        switch (code) {
            case ACTION_SELECT:
            case ACTION_SOFTKEY_LEFT: {
                notifySelection(a);
                result = 1;
                break;
            }
            case ACTION_MENU_UP:
            case ACTION_MENU_DOWN:
                // With nothing further to focus the key stays unhandled, and the caller sees 0.
                result = focusNextVisible(m_focused, code == ACTION_MENU_DOWN) ? 1 : 0;
                break;
            case ACTION_BACK:
            case ACTION_SOFTKEY_RIGHT:
                notifyParent(NOTIFY_BACK, a, handle());
                result = 1;
                break;
            default:
                return 0;
        }
    }
    if (result != 0) invalidate();
    return result;
}
