// ScrollView: a container that stacks its children top to bottom, keeps a scroll offset, and
// shows a scroll bar at its right edge while the content is taller than the view.
#pragma once

#include <cstdint>

#include "ui/widgets/container.h"

class ScrollBar;

inline constexpr std::uint32_t TYPE_SCROLL_VIEW = 0xc2a32997;

class ScrollView : public Container {
public:
    ScrollView();

    // The bar is drawn where it stands, whatever the offset.
    void childOrigin(const Widget* child, Rect16& rootRect, std::int32_t& parentX, std::int32_t& parentY,
                     std::int32_t& originX, std::int32_t& originY) const override;
    // Stacks the children at their preferred heights, narrower by the bar when they overflow, and
    // reports the content's height as the preferred one.
    void layout() override;
    // The children, then the bar over them.
    void draw() override;
    // Its own background, less the column of a shown scroll bar that paints all of itself.
    void drawBackground() override;

    // Borrowed; the view makes itself the bar's parent but keeps it out of its child list.
    void setScrollBar(ScrollBar* bar);
    ScrollBar* scrollBar() const { return m_scrollBar; }
    bool overflows() const { return m_overflow; }

protected:
    bool m_overflow = false;
    ScrollBar* m_scrollBar = nullptr;
};
