// ScrollBar: a proportional thumb on a track, showing which part of a taller content is in view.
// A scroll view sets its values at every draw.
#pragma once

#include <cstdint>

#include "core/base/containers.h"
#include "ui/widgets/control.h"

inline constexpr std::uint32_t TYPE_SCROLL_BAR = 0x27897bd6;
inline constexpr std::uint32_t SCROLL_BAR_TRACK_DEFAULT = 0xff000000;

class ScrollBar : public Control {
public:
    // As thick as the device's bars.
    ScrollBar();

    // Thickness across, no preference along.
    void layout() override;
    // The background, then, for a valid value, the track and the thumb in the foreground colour.
    void draw() override;
    // Its opaque background paints all of it.
    bool paintsWholeBounds() const override;

    void setTrackColour(std::uint32_t colour);
    // value: the offset of the view (0..range); range: how far the view can move; page: the view's
    // own extent, all in pixels.
    void setValues(std::int32_t value, std::int32_t range, std::int32_t page);
    void setHorizontal(bool on);
    std::int32_t getThickness() const { return m_thickness; }
    std::int32_t value() const { return m_value; }
    std::int32_t range() const { return m_range; }
    std::int32_t page() const { return m_page; }

private:
    std::uint32_t m_trackColour = SCROLL_BAR_TRACK_DEFAULT;
    std::int32_t m_thickness;
    bool m_horizontal = false;
    std::int32_t m_value = 0;
    std::int32_t m_range = 0;
    std::int32_t m_page = 0;
};

// A filled rectangle of (x, y, width, height).
void fillShortRect(const Rect16& rect, std::uint32_t argb);
