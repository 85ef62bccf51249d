/*
 * Draws a track and a thumb whose length shows the page's share of the content and whose place
 * shows the value. The values are stored unchecked and tested at each draw; setting them only asks
 * for a redraw, since the preferred size depends on direction and thickness alone.
 */
#include "ui/widgets/scroll_bar.h"

#include <algorithm>

#include "core/runtime/device.h"
#include "graphics/draw/render_context.h"
#include "graphics/draw/shapes.h"
#include "ui/widgets/widget_drawing.h"

namespace {

// Without a device the bars keep the handset's usual six pixels.
constexpr std::int32_t FALLBACK_BAR_THICKNESS = 6;
// The thumb never gets shorter than this share of the screen along the bar.
constexpr std::int32_t MIN_THUMB_SCREEN_DIVISOR = 8;
// The track sits one pixel inside the bar on every side.
constexpr std::int32_t TRACK_INSET = 1;

// Asked when a bar is constructed; the bar then keeps its own copy.
std::int32_t deviceBarThickness() {
    const Device* device = getDevice();
    return device != nullptr ? device->m_barThickness : FALLBACK_BAR_THICKNESS;
}

}  // namespace

void fillShortRect(const Rect16& r, std::uint32_t argb) {
    // The shape takes two opposite corners, not a size: a 4 x 98 rectangle at 1, 1 is passed as 1,
    // 1, 5, 99.
    drawShape(r.x, r.y, r.x + r.w, r.y + r.h, argb, PRIM_RECTS);
}

ScrollBar::ScrollBar() : m_thickness(deviceBarThickness()) {
    m_typeId = TYPE_SCROLL_BAR;
}

void ScrollBar::setTrackColour(std::uint32_t colour) {
    m_trackColour = colour;
    invalidate();
}

void ScrollBar::setValues(std::int32_t value, std::int32_t range, std::int32_t page) {
    m_value = value;
    m_range = range;
    m_page = page;
    invalidate();
}

void ScrollBar::setHorizontal(bool on) {
    m_horizontal = on;
    invalidateLayout();
}

void ScrollBar::layout() {
    m_preferredWidth = m_horizontal ? WIDGET_NO_PREFERENCE : m_thickness;
    m_preferredHeight = m_horizontal ? m_thickness : WIDGET_NO_PREFERENCE;
}

bool ScrollBar::paintsWholeBounds() const {
    return !isTransparent() && isOpaque(m_background);
}

void ScrollBar::draw() {
    if (!isTransparent()) fillShortRect(rectOf(0, 0, m_bounds.w, m_bounds.h), m_background);
    // Values that describe no position leave just the background, without track or thumb. This
    // also keeps zero out of the divisions below.
    if (m_page <= 0 || m_range <= 0 || m_value < 0 || m_value > m_range) return;

    const std::int32_t along = m_horizontal ? m_bounds.w : m_bounds.h;
    const std::int32_t trackLength = along - 2 * TRACK_INSET;
    const std::int32_t trackDepth = m_thickness - 2 * TRACK_INSET;
    fillShortRect(m_horizontal ? rectOf(TRACK_INSET, TRACK_INSET, trackLength, trackDepth)
                               : rectOf(TRACK_INSET, TRACK_INSET, trackDepth, trackLength),
                  m_trackColour);

    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    screenSize(screenWidth, screenHeight);
    const std::int32_t screenAlong = m_horizontal ? screenWidth : screenHeight;
    // The range is the largest value, not the content's length, so the whole is page plus range: a
    // track of 198 with page 200 and range 300 gives 198 * 200 / 500 = 79.
    const std::int32_t proportional =
        static_cast<std::int32_t>(std::int64_t{trackLength} * m_page / (std::int64_t{m_page} + m_range));
    const std::int32_t thumb = std::max(screenAlong / MIN_THUMB_SCREEN_DIVISOR, proportional);
    // Only the track left over by the thumb is shared out. With that thumb of 79, value 0 gives 1
    // and value 300 gives 119 + 1 = 120, where the thumb ends at 199, exactly at the track's end.
    const std::int32_t position =
        static_cast<std::int32_t>(std::int64_t{m_value} * (trackLength - thumb) / m_range) + TRACK_INSET;
    fillShortRect(m_horizontal ? rectOf(position, TRACK_INSET, thumb, trackDepth)
                               : rectOf(TRACK_INSET, position, trackDepth, thumb),
                  m_foreground);
}
