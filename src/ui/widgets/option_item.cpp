#include "ui/widgets/option_item.h"

#include <algorithm>

#include "core/runtime/event_codes.h"
#include "graphics/draw/render_context.h"
#include "graphics/text/font.h"
#include "ui/paint_target.h"
#include "ui/widgets/widget_drawing.h"

namespace {

// The arrows sit this far out from the text: the left one's right edge 5 pixels before the text
// (its 32 pixels included), the right one 5 pixels after it; both are raised by 5 pixels.
constexpr std::int32_t kLeftArrowOffset = 37;
constexpr std::int32_t kRightArrowGap = 5;
constexpr std::int32_t kArrowRaise = 5;

constexpr std::int32_t half(std::int32_t v) {
    return v >> 1;
}

}  // namespace

OptionItem::OptionItem() {
    m_typeId = TYPE_OPTION_ITEM;
    screenSize(m_screenWidth, m_screenHeight);
}

void OptionItem::setFont(const Font* font) {
    m_label.setFont(font);
    invalidateLayout();
}

void OptionItem::setText(const char16_t* text) {
    m_label.setText(text);
    invalidateLayout();
}

void OptionItem::setArrowImage(Surface* arrow) {
    m_arrow = arrow;
    invalidateLayout();
}

void OptionItem::setOn(bool on) {
    m_on = on;
    invalidate();
}

void OptionItem::layout() {
    m_label.setParent(this);
    if (m_arrow != nullptr) m_label.setFillWhenFocused(false);
    m_label.setColors(m_background, m_foreground, m_focusColour);
    m_label.setAlignment(m_alignment);
    m_label.setTransparent(isTransparent());
    m_label.setFocusable(isFocusable());
    m_label.setSelectable(isSelectable());

    std::int32_t arrowWidth = 0;
    std::int32_t arrowHeight = 0;
    surfaceSize(m_arrow, arrowWidth, arrowHeight);

    m_label.setBounds(rectOf(0, 0, m_bounds.w, m_bounds.h));
    const std::int32_t labelHeight = m_label.getPreferredHeight();
    const std::int32_t rowHeight = std::max(labelHeight, arrowHeight);
    const std::int32_t middle = half(rowHeight);
    m_arrowY = middle - arrowHeight / 2;
    m_label.setBounds(rectOf(0, middle - labelHeight / 2, m_bounds.w, labelHeight));
    m_label.layoutIfNeeded();

    m_preferredWidth = WIDGET_NO_PREFERENCE;
    m_preferredHeight = rowHeight;
}

bool OptionItem::labelCoversRows() const {
    const Rect16& place = m_label.bounds();
    return m_label.parent() == this && place.x <= 0 && place.x + place.w >= m_bounds.w &&
           m_label.coversBounds();
}

bool OptionItem::labelCoversItem() const {
    const Rect16& place = m_label.bounds();
    return m_label.parent() == this && place.x <= 0 && place.y <= 0 && place.x + place.w >= m_bounds.w &&
           place.y + place.h >= m_bounds.h && m_label.coversBounds();
}

bool OptionItem::paintsWholeBounds() const {
    if (isFocused() ? m_arrow == nullptr && isOpaque(m_focusColour)
                    : !isTransparent() && isOpaque(m_background))
        return true;
    return labelCoversItem();
}

void OptionItem::draw() {
    const bool focused = isFocused();
    // The fill is counted either way; it is only drawn where the label will not paint over it.
    const bool fills = focused ? m_arrow == nullptr : !isTransparent();
    bool filledUnderLabel = false;
    const std::uint32_t colour = focused ? m_focusColour : m_background;
    if (fills) {
        if (labelCoversItem()) {
            countLayerDraw();
        } else {
            fillOwnRect(*this, colour);
            // A label that spans the row and fills its rows in the same colour leaves them to
            // this one fill of the whole row; its own fill is only counted.
            filledUnderLabel = labelCoversRows();
        }
    }

    if (focused && m_arrow != nullptr) {
        const std::int32_t textWidth = m_label.wholeTextWidth();
        // Centred on the screen, not on the item: the items of a list span the screen.
        const std::int32_t centre = m_screenWidth / 2;
        const std::int32_t y = m_arrowY - kArrowRaise;
        drawSurfaceAt(m_arrow, centre - textWidth / 2 - kLeftArrowOffset, y);
        drawSurfaceAt(m_arrow, centre + textWidth / 2 + kRightArrowGap, y);
    }

    m_label.requestRedraw();
    m_label.setFilledUnder(filledUnderLabel, colour);
    m_label.render();
    m_label.setFilledUnder(false, 0);
}

std::int32_t OptionItem::onNavigationKey(std::uint32_t code, std::int32_t /*a*/, std::int32_t /*b*/) {
    if (code != ACTION_MENU_RIGHT && code != ACTION_MENU_LEFT) return 0;
    m_on = code == ACTION_MENU_RIGHT;
    invalidate();
    return 1;
}

std::int32_t OptionItem::setFocused(bool on) {
    Control::setFocused(on);
    return m_label.setFocused(on);
}

std::int32_t OptionItem::setHighlighted(bool on) {
    Control::setHighlighted(on);
    return m_label.setHighlighted(on);
}
