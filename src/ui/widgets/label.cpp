/*
 * Wraps text to the widget's width and draws the lines from the top down, keeping wraps and
 * measurements between draws. The setters only mark these results as stale; layout wraps again
 * when they are marked or the width differs, and the next draw measures the new lines. After a
 * font or text change layout has to run before drawing, because drawing applies the wrapper's line
 * starts to the current text pointer.
 */
#include "ui/widgets/label.h"

#include "graphics/text/font.h"
#include "ui/paint_target.h"
#include "ui/widgets/widget_drawing.h"

Label::Label() {
    m_typeId = TYPE_LABEL;
}

void Label::setFont(const Font* font) {
    m_font = font;
    m_wholeTextWidth = -1;
    m_wrapStale = true;
    m_measuresStale = true;
    invalidateLayout();
}

void Label::setText(const char16_t* text) {
    // The pointer is not compared with the old one, so a buffer rewritten in place and set again
    // is wrapped and measured anew.
    m_text = text;
    m_wholeTextWidth = -1;
    m_wrapStale = true;
    m_measuresStale = true;
    invalidateLayout();
}

void Label::layout() {
    // A replaced text is wrapped again even at an unchanged width, a zero width included: the old
    // lines index the old text.
    if (m_wrapStale || m_bounds.w != m_wrapWidth) {
        m_wrapper.setFont(m_font);
        m_wrapper.setText(m_text);
        m_wrapper.setWidth(m_bounds.w);
        m_wrapper.wrap();
        m_wrapWidth = m_bounds.w;
        m_wrapStale = false;
        // A new wrap can give the same width and line count with different line starts, which
        // draw's other two checks would not notice.
        m_measuresStale = true;
    }
    m_lineCount = m_wrapper.getLineCount();
    m_preferredWidth = WIDGET_NO_PREFERENCE;
    m_preferredHeight = m_font != nullptr ? m_font->getLineHeight() * m_lineCount : 0;
}

std::int32_t Label::wholeTextWidth() const {
    // Negative means not yet measured; 0 is a valid answer, kept for a missing font or text.
    if (m_wholeTextWidth < 0) {
        m_wholeTextWidth = m_font != nullptr && m_text != nullptr
                               ? m_font->measure(m_text, TEXT_UP_TO_NUL, TEXT_NO_LIMIT, nullptr)
                               : 0;
    }
    return m_wholeTextWidth;
}

bool Label::paintsWholeBounds() const {
    // The background is not drawn while focused, so a focused label without the focus fill does
    // not cover its bounds, however opaque its background is.
    if (isFocused()) return m_fillWhenFocused && isOpaque(m_focusColour);
    return !isTransparent() && isOpaque(m_background);
}

void Label::draw() {
    const bool focused = isFocused();
    if (focused ? m_fillWhenFocused : !isTransparent()) {
        const std::uint32_t colour = focused ? m_focusColour : m_background;
        if (m_filledUnder && colour == m_filledUnderColour) {
            countLayerDraw();
        } else {
            fillOwnRect(*this, colour);
        }
    }
    if (m_font == nullptr || m_text == nullptr) return;

    // The lines are measured once for each wrap and width, not at every draw.
    if (m_measuresStale || m_measuredWidth != m_bounds.w ||
        m_lineMeasures.size() != static_cast<std::size_t>(m_lineCount)) {
        m_lineMeasures.assign(static_cast<std::size_t>(m_lineCount), LineMeasure{});
        for (std::int32_t i = 0; i < m_lineCount; ++i) {
            const std::int32_t length = m_wrapper.getLineLength(i);
            // An empty line keeps its zeroed measure; it is not drawn below but still moves the
            // next line down.
            if (length <= 0) continue;
            LineMeasure& measure = m_lineMeasures[static_cast<std::size_t>(i)];
            measure.width =
                m_font->measure(m_text + m_wrapper.getLineStart(i), length, m_bounds.w, &measure.fitting);
        }
        m_measuredWidth = m_bounds.w;
        m_measuresStale = false;
    }

    const std::int32_t lineHeight = m_font->getLineHeight();
    std::int32_t y = 0;
    for (std::int32_t i = 0; i < m_lineCount; ++i) {
        if (m_wrapper.getLineLength(i) > 0) {
            const LineMeasure& measure = m_lineMeasures[static_cast<std::size_t>(i)];
            m_font->drawText(m_text + m_wrapper.getLineStart(i), measure.fitting,
                             alignX(0, m_bounds.w, measure.width), y, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
        }
        y += lineHeight;
    }
}
