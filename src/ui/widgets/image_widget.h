// ImageWidget: one image, placed by the control's alignment and framed in the focus colour while
// focused.
#pragma once

#include <cstdint>

#include "ui/widgets/control.h"

class Surface;

inline constexpr std::uint32_t TYPE_IMAGE_WIDGET = 0x10175e93;

class ImageWidget : public Control {
public:
    ImageWidget();

    // Its preferred size is the image's; 0 x 0 without one.
    void layout() override;
    void draw() override;

    // Borrowed; null leaves only the background.
    void setImage(Surface* image);
    Surface* image() const { return m_image; }

private:
    Surface* m_image = nullptr;
};
