// FramePanel: a container that draws a nine-slice frame, four corner images and four tiled edge
// images, over one content child (the child with widget id 0).
#pragma once

#include <array>
#include <cstdint>

#include "ui/widgets/container.h"

class Surface;

inline constexpr std::uint32_t TYPE_FRAME_PANEL = 0xb0175063;

class FramePanel : public Container {
public:
    FramePanel();

    // Insets the content by the corners of the edges that are set, and reports the insets (plus
    // the content's size, where the panel fits it) as its preferred size.
    void layout() override;
    // The background, the content, then the frame over it.
    void draw() override;
    // Its background covers it only without margins; its content may cover it too.
    bool paintsWholeBounds() const override;
    // Of its children it draws only the content.
    bool drawsChild(const Control& child) const override;

    // Each stores the surface (borrowed; null = none) and lays the panel out again.
    void setTopEdge(Surface* surface) { setImage(TOP_EDGE, surface); }
    void setBottomEdge(Surface* surface) { setImage(BOTTOM_EDGE, surface); }
    void setLeftEdge(Surface* surface) { setImage(LEFT_EDGE, surface); }
    void setRightEdge(Surface* surface) { setImage(RIGHT_EDGE, surface); }
    void setTopLeftCorner(Surface* surface) { setImage(TOP_LEFT, surface); }
    void setTopRightCorner(Surface* surface) { setImage(TOP_RIGHT, surface); }
    void setBottomLeftCorner(Surface* surface) { setImage(BOTTOM_LEFT, surface); }
    void setBottomRightCorner(Surface* surface) { setImage(BOTTOM_RIGHT, surface); }

    // The content replaces the child with widget id 0 (null leaves none); the panel lays out again.
    void setContent(Control* child);

private:
    enum Slot : std::size_t {
        TOP_LEFT,
        TOP_RIGHT,
        BOTTOM_LEFT,
        BOTTOM_RIGHT,
        TOP_EDGE,
        BOTTOM_EDGE,
        LEFT_EDGE,
        RIGHT_EDGE,
        SLOT_COUNT,
    };
    void setImage(Slot slot, Surface* surface);

    std::array<Surface*, SLOT_COUNT> m_images{};
};
