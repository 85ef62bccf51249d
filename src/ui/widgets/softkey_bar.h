// SoftkeyBar: the labels of the handset's two soft keys, an image or a text each, kept to the
// corners their placements name along the edge the bar lies on, and tapped like the keys
// themselves. Every screen owns one as the topmost child of its root container.
#pragma once

#include <cstdint>

#include "ui/widgets/control.h"

class Font;
class Surface;

inline constexpr std::uint32_t TYPE_SOFTKEY_BAR = 0x267ab009;

// The corner a label keeps to.
enum SoftkeyPlacement : std::int32_t {
    SOFTKEY_PLACE_TOP_LEFT = 1,
    SOFTKEY_PLACE_TOP_RIGHT = 2,
    SOFTKEY_PLACE_BOTTOM_LEFT = 3,
    SOFTKEY_PLACE_BOTTOM_RIGHT = 4,
};

class SoftkeyBar : public Control {
public:
    // Reads "Orv-Softkey-Reverse" and "Orv-Softkey-Offset" from the manifest.
    SoftkeyBar();

    // Places both labels for the bar's size and the screen's orientation.
    void layout() override;
    void draw() override;
    // A press on a label and a release on the same label post that soft key's key-down.
    std::int32_t onPointer(std::uint32_t code, std::int32_t a, std::int32_t b) override;

    // With the manifest's reverse switch set, the left setters fill the right-hand label and the
    // right setters the left-hand one. All are borrowed.
    void setLeftImage(Surface* image);
    void setLeftFont(const Font* font);
    void setLeftText(const char16_t* text);
    void setRightImage(Surface* image);
    void setRightFont(const Font* font);
    void setRightText(const char16_t* text);
    // Placements are never swapped.
    void setLeftPlacement(std::int32_t placement);
    void setRightPlacement(std::int32_t placement);
    // Whether the key has a label: an image, or a font and a text (the other key when reversed).
    bool hasLeftKey() const;
    bool hasRightKey() const;

    // Where a label of the size goes in the bar: centred across a bar, offset from the end of it
    // that the placement names.
    void placeKey(std::int32_t width, std::int32_t height, std::int32_t placement, std::int32_t& x,
                  std::int32_t& y) const;
    void placeTextKey(const Font* font, const char16_t* text, std::int32_t placement, std::int32_t& x,
                      std::int32_t& y) const;

    // The labels as last laid out, in the bar's coordinates.
    const Rect16& leftRect() const { return m_left.rect; }
    const Rect16& rightRect() const { return m_right.rect; }

private:
    struct Key {
        Surface* image = nullptr;
        const Font* font = nullptr;
        const char16_t* text = nullptr;
        std::int32_t placement = 0;
        Rect16 rect;
        // The text's width in the font; negative until measured after a new font or text.
        std::int32_t textWidth = -1;

        bool hasLabel() const { return image != nullptr || (font != nullptr && text != nullptr); }
    };

    // The key the left (or right) setters and questions mean.
    Key& leftKey() { return m_reverse ? m_right : m_left; }
    Key& rightKey() { return m_reverse ? m_left : m_right; }
    // Lays out one label; override is "softkey.conf"'s x for it in this orientation (negative:
    // none), and fromRight whether that x counts from the bar's right edge.
    void placeLabel(Key& key, std::int32_t override, bool fromRight);
    void drawLabel(const Key& key) const;

    Key m_left{nullptr, nullptr, nullptr, SOFTKEY_PLACE_BOTTOM_LEFT, {}};
    Key m_right{nullptr, nullptr, nullptr, SOFTKEY_PLACE_BOTTOM_RIGHT, {}};
    bool m_reverse = false;
    std::int32_t m_offset = 0;
    bool m_leftPressed = false;
    bool m_rightPressed = false;
};
