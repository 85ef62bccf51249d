// OptionItem: a label that shows arrows on both sides while it is focused, with an on/off state
// that right turns on and left turns off (a choice list also sets it).
#pragma once

#include <cstdint>

#include "ui/widgets/control.h"
#include "ui/widgets/label.h"

class Font;
class Surface;

inline constexpr std::uint32_t TYPE_OPTION_ITEM = 0x6bbc6090;

class OptionItem : public Control {
public:
    // Reads the screen's size, about which the arrows are placed.
    OptionItem();

    // The label gets the item's colours, alignment and attributes and is centred vertically in a
    // row as tall as the taller of the label and the arrow.
    void layout() override;
    void draw() override;
    // Its own fill covers it, or its label does.
    bool paintsWholeBounds() const override;
    std::int32_t onNavigationKey(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // Passed on to the label as well.
    std::int32_t setFocused(bool on) override;
    std::int32_t setHighlighted(bool on) override;

    void setFont(const Font* font);
    void setText(const char16_t* text);
    // Borrowed; null: no arrows, and the focus fills the item instead.
    void setArrowImage(Surface* arrow);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    Label& label() { return m_label; }

private:
    // Whether the label, drawn over the item, certainly paints every pixel of it, so that the
    // item's own fill would only be painted over.
    bool labelCoversItem() const;
    // Whether the label certainly paints every pixel of the rows it spans, across the item's
    // whole width.
    bool labelCoversRows() const;

    Label m_label;
    Surface* m_arrow = nullptr;
    std::int32_t m_arrowY = 0;
    std::int32_t m_screenWidth = 0;
    std::int32_t m_screenHeight = 0;
    bool m_on = false;
};
