/*
 * Draws a framed bar in three layers: the frame, the whole track inside it, then the filled part
 * over the track, so their order matters. Setters that affect the preferred size invalidate the
 * layout, while a new value or bar colour only asks for a redraw.
 */
#include "ui/widgets/progress_bar.h"

#include <algorithm>

#include "core/runtime/device.h"
#include "graphics/draw/shapes.h"
#include "ui/paint_target.h"
#include "ui/widgets/widget_drawing.h"

namespace {

// The frame's pixel on each side of the bar.
constexpr std::int32_t kFrame = 1;
constexpr std::int32_t kFrameSides = 2 * kFrame;
constexpr std::int32_t kFull = 100;

// Halving by an arithmetic shift, as the bar's centring does.
constexpr std::int32_t half(std::int32_t v) {
    // Rounds towards minus infinity: -3 gives -2, where dividing by 2 would give -1.
    return v >> 1;
}

}  // namespace

ProgressBar::ProgressBar() {
    m_typeId = TYPE_PROGRESS_BAR;
    if (const Device* device = getDevice()) m_thickness = device->m_barThickness;
}

void ProgressBar::setBarColour(std::uint32_t argb) {
    m_barColour = argb;
    invalidate();
}

void ProgressBar::setThickness(std::int32_t pixels) {
    m_thickness = pixels;
    invalidateLayout();
}

void ProgressBar::setLength(std::int32_t pixels) {
    m_length = pixels;
    invalidateLayout();
}

void ProgressBar::setHorizontal(bool on) {
    m_horizontal = on;
    invalidateLayout();
}

void ProgressBar::setValue(std::int32_t percent) {
    if (percent == m_value) return;
    // Stored unclamped, so getValue returns what was set even outside 0..100; only the drawing
    // limits it.
    m_value = percent;
    invalidate();
}

void ProgressBar::layout() {
    const std::int32_t along = m_length > 0 ? m_length + kFrameSides : WIDGET_NO_PREFERENCE;
    // A thickness of 6 asks for 8 pixels across. The bar itself is drawn 6 deep with its frame
    // inside that, which leaves a track of 4.
    const std::int32_t across = m_thickness + kFrameSides;
    m_preferredWidth = m_horizontal ? along : across;
    m_preferredHeight = m_horizontal ? across : along;
}

void ProgressBar::draw() {
    if (!isTransparent()) fillOwnRect(*this, m_background);

    std::int32_t barWidth = 0;
    std::int32_t barHeight = 0;
    if (m_horizontal) {
        barWidth = m_length > 0 ? m_length : m_bounds.w - kFrameSides;
        barHeight = m_thickness;
    } else {
        barWidth = m_thickness;
        barHeight = m_length > 0 ? m_length : m_bounds.h - kFrameSides;
    }
    const std::int32_t x = half(m_bounds.w) - half(barWidth) + kFrame;
    const std::int32_t y = half(m_bounds.h) - half(barHeight) + kFrame;
    countLayerDraw();
    drawRectFrame(rectOf(x, y, barWidth, barHeight), m_focusColour, kFrame, 0);

    const std::int32_t trackWidth = barWidth - kFrameSides;
    const std::int32_t trackHeight = barHeight - kFrameSides;
    fillArea(rectOf(x + kFrame, y + kFrame, trackWidth, trackHeight), m_barColour);
    if (m_horizontal) {
        // Multiplying before dividing keeps the fraction: a track of 96 at 50 fills 48, and at 150
        // the 144 is cut to 96. The inner max keeps the upper bound from falling below 0, as
        // std::clamp requires.
        const std::int32_t filled = std::clamp(trackWidth * m_value / kFull, 0, std::max(trackWidth, 0));
        fillArea(rectOf(x + kFrame, y + kFrame, filled, trackHeight), m_foreground);
    } else {
        const std::int32_t filled = std::clamp(trackHeight * m_value / kFull, 0, std::max(trackHeight, 0));
        fillArea(rectOf(x + kFrame, y + kFrame, trackWidth, filled), m_foreground);
    }
}
