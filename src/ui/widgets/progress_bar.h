// ProgressBar: a framed bar filled to a percentage, horizontal (filled from the left) or vertical
// (filled from the top), centred in the widget.
#pragma once

#include <cstdint>

#include "ui/widgets/control.h"

inline constexpr std::uint32_t TYPE_PROGRESS_BAR = 0xf06bb166;
inline constexpr std::uint32_t PROGRESS_BAR_COLOUR_DEFAULT = 0xff000000;
// Used when there is no Device to ask for the handset's bar thickness.
inline constexpr std::int32_t PROGRESS_BAR_THICKNESS_DEFAULT = 6;

class ProgressBar : public Control {
public:
    // Takes the Device's bar thickness.
    ProgressBar();

    // The long side, when it has no length, is the widget's; the short side is the thickness,
    // both plus the frame.
    void layout() override;
    // The frame in the focus colour, the track in the bar colour, the filled part in the
    // foreground colour; the value is drawn clamped to 0..100.
    void draw() override;

    void setBarColour(std::uint32_t argb);
    void setThickness(std::int32_t pixels);
    // 0 or less: the widget's extent less the frame.
    void setLength(std::int32_t pixels);
    void setHorizontal(bool on);
    // Invalidates only when the value changes.
    void setValue(std::int32_t percent);
    std::int32_t getValue() const { return m_value; }

private:
    std::uint32_t m_barColour = PROGRESS_BAR_COLOUR_DEFAULT;
    std::int32_t m_thickness = PROGRESS_BAR_THICKNESS_DEFAULT;
    std::int32_t m_length = 0;
    bool m_horizontal = true;
    std::int32_t m_value = 0;
};
