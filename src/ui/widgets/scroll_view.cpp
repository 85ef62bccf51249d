#include "ui/widgets/scroll_view.h"

#include <algorithm>

#include "graphics/draw/render_context.h"
#include "graphics/draw/shapes.h"

#include "ui/paint_target.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/widget_drawing.h"

namespace {

// A child without a preferred height is given three quarters of the screen.
constexpr std::int32_t UNSIZED_SHARE_NUMERATOR = 3;
constexpr std::int32_t UNSIZED_SHARE_DENOMINATOR = 4;

}  // namespace

ScrollView::ScrollView() {
    m_typeId = TYPE_SCROLL_VIEW;
}

void ScrollView::setScrollBar(ScrollBar* bar) {
    m_scrollBar = bar;
    invalidateLayout();
}

void ScrollView::childOrigin(const Widget* child, Rect16& rootRect, std::int32_t& parentX,
                             std::int32_t& parentY, std::int32_t& originX, std::int32_t& originY) const {
    if (child != nullptr && child == m_scrollBar) {
        Control::childOrigin(child, rootRect, parentX, parentY, originX, originY);
    } else {
        Container::childOrigin(child, rootRect, parentX, parentY, originX, originY);
    }
}

void ScrollView::layout() {
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    screenSize(screenWidth, screenHeight);
    const std::int32_t viewWidth = m_bounds.w;
    const std::int32_t viewHeight = m_bounds.h;
    const std::int32_t contentHeight = viewHeight - m_topMargin - m_bottomMargin;
    m_overflow = false;
    std::int32_t total = 0;

    // The first pass finds out whether the content overflows (and so needs the bar's room); the
    // second places the children for good, aligned when they fit.
    for (int pass = 0; pass < 2; ++pass) {
        std::int32_t y = m_topMargin;
        if (pass == 1 && !m_overflow) y += alignY(0, viewHeight, total);
        const bool narrowed = m_overflow && m_scrollBar != nullptr;
        const std::int32_t width =
            viewWidth - 2 * m_horizontalMargin - (narrowed ? m_scrollBar->getThickness() : 0);
        for (ListNode* node = m_children.head(); node != nullptr; node = node->next()) {
            Control* child = childOf(node);
            // A child is measured at the width it is given, with the view's height; a child that
            // already has that width keeps its measure (laid out again only when it asks to be).
            if (child->bounds().w != width)
                child->setBounds(rectOf(m_horizontalMargin, y, width, contentHeight));
            std::int32_t height = child->getPreferredHeight();
            if (height < 0) {
                height = screenHeight * UNSIZED_SHARE_NUMERATOR / UNSIZED_SHARE_DENOMINATOR;
                if (height < 0) height = 0;
            }
            placeChild(*child, rectOf(m_horizontalMargin, y, width, height));
            y += height;
            if (pass == 0 && m_scrollBar != nullptr && y > viewHeight - m_bottomMargin) {
                m_overflow = true;
                break;
            }
        }
        total = y + m_bottomMargin;
    }

    if (m_scrollBar != nullptr) {
        m_scrollBar->setParent(this);
        if (m_scrollBar->isFocusable()) m_scrollBar->setFocusable(false);
        if (m_scrollBar->isSelectable()) m_scrollBar->setSelectable(false);
        if (m_scrollBar->isVisible() != m_overflow) m_scrollBar->setVisible(m_overflow);
        if (m_scrollBar->isEnabled() != m_overflow) m_scrollBar->setEnabled(m_overflow);
        if (m_overflow) {
            const std::int32_t thickness = m_scrollBar->getThickness();
            placeChild(*m_scrollBar, rectOf(viewWidth - thickness, m_topMargin, thickness, contentHeight));
            m_scrollBar->layoutIfNeeded();
        }
    }

    settleFocusAfterLayout(false);
    m_preferredWidth = WIDGET_NO_PREFERENCE;
    m_preferredHeight = total;
}

void ScrollView::drawBackground() {
    const Rect16* bar = m_overflow && m_scrollBar != nullptr && m_scrollBar->coversBounds()
                            ? &m_scrollBar->bounds()
                            : nullptr;
    if (bar == nullptr || bar->x <= 0 || bar->x + bar->w < m_bounds.w) {
        Container::drawBackground();
        return;
    }
    // The children stand beside the bar, which is drawn after them and paints its own rows of
    // the column; only the rows of the column above and below it are the view's to fill.
    fillBackground(rectOf(0, 0, bar->x, m_bounds.h), m_background);
    const std::int32_t top = std::clamp<std::int32_t>(bar->y, 0, m_bounds.h);
    const std::int32_t bottom = std::clamp<std::int32_t>(bar->y + bar->h, top, m_bounds.h);
    if (top > 0) drawShape(bar->x, 0, m_bounds.w, top, m_background, PRIM_RECTS);
    if (bottom < m_bounds.h) drawShape(bar->x, bottom, m_bounds.w, m_bounds.h, m_background, PRIM_RECTS);
}

void ScrollView::draw() {
    Container::draw();
    if (!m_overflow || m_scrollBar == nullptr) return;
    countLayerDraw();
    m_scrollBar->setValues(m_scrollY, m_preferredHeight - m_bounds.h, m_bounds.h);
    m_scrollBar->layoutIfNeeded();
    m_scrollBar->requestRedraw();
    m_scrollBar->render();
}
