/*
 * Draws a border of edge and corner images around one content child and derives its preferred size
 * from both. The content is looked up by widget id on every use, so layout, drawing and the cover
 * test agree on which child it is. Layout places the content inside the insets; drawing then
 * paints background, content, edges and corners in that order, the later over the earlier.
 */
#include "ui/widgets/frame_panel.h"

#include <algorithm>

#include "graphics/draw/shapes.h"
#include "ui/paint_target.h"
#include "ui/widgets/widget_drawing.h"

namespace {

// The content is the child with this widget id.
constexpr std::uint32_t CONTENT_ID = 0;

struct SurfaceSize {
    std::int32_t w = 0;
    std::int32_t h = 0;
};

SurfaceSize sizeOf(const Surface* surface) {
    SurfaceSize size;
    surfaceSize(surface, size.w, size.h);
    return size;
}

}  // namespace

FramePanel::FramePanel() {
    m_typeId = TYPE_FRAME_PANEL;
}

void FramePanel::setImage(Slot slot, Surface* surface) {
    // Image sizes feed the insets, so a new image calls for a new layout and not just a redraw.
    m_images[slot] = surface;
    invalidateLayout();
}

void FramePanel::setContent(Control* child) {
    // The lookup goes by id, so the new child must carry CONTENT_ID; with another id it would be
    // added but neither placed nor drawn, and a later call would not remove it.
    removeChild(findChildById(CONTENT_ID));
    addChild(child, 0);
    invalidateLayout();
}

void FramePanel::layout() {
    // Each side is as deep as the corner it is measured by, and only when its edge is set.
    const auto inset = [this](Slot edge, std::int32_t corner) {
        return m_images[edge] != nullptr ? corner : 0;
    };
    const std::int32_t top = m_topMargin + inset(TOP_EDGE, sizeOf(m_images[TOP_LEFT]).h);
    const std::int32_t bottom = m_bottomMargin + inset(BOTTOM_EDGE, sizeOf(m_images[TOP_RIGHT]).h);
    const std::int32_t left = m_horizontalMargin + inset(LEFT_EDGE, sizeOf(m_images[BOTTOM_LEFT]).w);
    const std::int32_t right = m_horizontalMargin + inset(RIGHT_EDGE, sizeOf(m_images[BOTTOM_RIGHT]).w);
    // Without content the preferred size stays at the bare border.
    m_preferredWidth = left + right;
    m_preferredHeight = top + bottom;

    Control* content = findChildById(CONTENT_ID);
    if (content == nullptr) return;
    placeChild(*content, rectOf(left, top, std::max(0, m_bounds.w - left - right),
                                std::max(0, m_bounds.h - top - bottom)));
    // The content has to be laid out at its new bounds before it is measured, as a layout may set
    // the preferred size.
    content->layoutIfNeeded();
    const std::int32_t contentWidth = content->getPreferredWidth();
    const std::int32_t contentHeight = content->getPreferredHeight();
    // With 8 pixels of inset on each side and content that wants 100, the panel prefers 116. When
    // the content gives no positive width, the border sum is discarded too and the panel states no
    // preference.
    if (m_fitWidth && contentWidth > 0) {
        m_preferredWidth += contentWidth;
    } else {
        m_preferredWidth = WIDGET_NO_PREFERENCE;
    }
    if (m_fitHeight && contentHeight > 0) {
        m_preferredHeight += contentHeight;
    } else {
        m_preferredHeight = WIDGET_NO_PREFERENCE;
    }
    focusNextVisible(nullptr, true);
}

bool FramePanel::paintsWholeBounds() const {
    // The fill in draw shrinks by the margins, so it can reach every pixel only when all of them
    // are 0.
    const bool backgroundCovers = m_horizontalMargin == 0 && m_topMargin == 0 && m_bottomMargin == 0;
    if (!isTransparent() && isOpaque(m_background) && backgroundCovers) return true;
    return childrenCover(rectOf(0, 0, m_bounds.w, m_bounds.h));
}

bool FramePanel::drawsChild(const Control& child) const {
    // Only the content is rendered by draw; counting another child as cover would leave its area
    // unfilled. Without content the lookup is null and no child matches.
    return &child == findChildById(CONTENT_ID);
}

void FramePanel::draw() {
    if (!isTransparent()) {
        fillBackground(rectOf(0, 0, std::max(0, m_bounds.w - 2 * m_horizontalMargin),
                              std::max(0, m_bounds.h - m_topMargin - m_bottomMargin)),
                       m_background);
    }
    if (Control* content = findChildById(CONTENT_ID)) {
        // The background may just have painted over the content, so it must draw again even if
        // nothing in it changed.
        content->requestRedraw();
        content->render();
    }

    const std::int32_t w = m_bounds.w;
    const std::int32_t h = m_bounds.h;
    const SurfaceSize topLeft = sizeOf(m_images[TOP_LEFT]);
    const SurfaceSize topRight = sizeOf(m_images[TOP_RIGHT]);
    const SurfaceSize bottomLeft = sizeOf(m_images[BOTTOM_LEFT]);
    const SurfaceSize bottomRight = sizeOf(m_images[BOTTOM_RIGHT]);

    const auto edge = [](Surface* surface, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                         std::int32_t y1) {
        if (surface == nullptr) return;
        // Counted once per edge, however many tiles it takes.
        countLayerDraw();
        tileImage(surface, x0, y0, x1, y1);
    };
    const SurfaceSize topEdge = sizeOf(m_images[TOP_EDGE]);
    const SurfaceSize bottomEdge = sizeOf(m_images[BOTTOM_EDGE]);
    const SurfaceSize leftEdge = sizeOf(m_images[LEFT_EDGE]);
    const SurfaceSize rightEdge = sizeOf(m_images[RIGHT_EDGE]);
    // Edges run between the corners and are as deep as their own image: at width 100 with corners
    // 8 wide, the top one spans x 8 to 92.
    edge(m_images[TOP_EDGE], topLeft.w, 0, w - topRight.w, topEdge.h);
    edge(m_images[BOTTOM_EDGE], bottomLeft.w, h - bottomEdge.h, w - bottomRight.w, h);
    edge(m_images[LEFT_EDGE], 0, topLeft.h, leftEdge.w, h - bottomLeft.h);
    edge(m_images[RIGHT_EDGE], w - rightEdge.w, topRight.h, w, h - bottomRight.h);

    // Corners come last, at their own size and flush with the panel's outer corners, so they lie
    // over any content reaching that far.
    drawSurfaceAt(m_images[TOP_LEFT], 0, 0);
    drawSurfaceAt(m_images[TOP_RIGHT], w - topRight.w, 0);
    drawSurfaceAt(m_images[BOTTOM_LEFT], 0, h - bottomLeft.h);
    drawSurfaceAt(m_images[BOTTOM_RIGHT], w - bottomRight.w, h - bottomRight.h);
}
