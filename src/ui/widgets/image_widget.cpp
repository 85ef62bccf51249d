/*
 * Shows one borrowed image: setting it invalidates the layout, layout takes the image's size as
 * the preferred size, and drawing aligns the image within the bounds over an optional background.
 */
#include "ui/widgets/image_widget.h"

#include "graphics/draw/shapes.h"
#include "ui/paint_target.h"
#include "ui/widgets/widget_drawing.h"

namespace {

constexpr std::int32_t kFocusFrameThickness = 1;

}  // namespace

ImageWidget::ImageWidget() {
    m_typeId = TYPE_IMAGE_WIDGET;
}

void ImageWidget::setImage(Surface* image) {
    m_image = image;
    invalidateLayout();
}

void ImageWidget::layout() {
    surfaceSize(m_image, m_preferredWidth, m_preferredHeight);
}

void ImageWidget::draw() {
    if (!isTransparent()) fillOwnRect(*this, m_background);
    // Without an image a focused widget shows no frame either, since the frame follows the image's
    // rectangle and not the bounds.
    if (m_image == nullptr) return;
    std::int32_t width = 0;
    std::int32_t height = 0;
    surfaceSize(m_image, width, height);
    const std::int32_t x = alignX(0, m_bounds.w, width);
    const std::int32_t y = alignY(0, m_bounds.h, height);
    drawSurfaceAt(m_image, x, y);
    if (isFocused()) {
        countLayerDraw();
        drawRectFrame(rectOf(x, y, width, height), m_focusColour, kFocusFrameThickness, 0);
    }
}
