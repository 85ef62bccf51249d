/*
 * Fills a plain band: setHeight() stores a height and asks for layout, layout() offers it as the
 * preferred height, and draw() paints unless transparent.
 */
#include "ui/widgets/separator.h"

#include "ui/widgets/widget_drawing.h"

Separator::Separator() {
    m_typeId = TYPE_SEPARATOR;
}

void Separator::setHeight(std::int32_t pixels) {
    m_height = pixels;
    invalidateLayout();
}

void Separator::layout() {
    m_preferredWidth = WIDGET_NO_PREFERENCE;
    m_preferredHeight = m_height;
}

bool Separator::paintsWholeBounds() const {
    return !isTransparent() && isOpaque(m_background);
}

void Separator::draw() {
    if (!isTransparent()) fillOwnRect(*this, m_background);
}
