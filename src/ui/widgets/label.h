// Label: word-wrapped UTF-16 text in a bitmap font. The text is wrapped once for each width, font
// or text; each line is drawn aligned by the label's horizontal alignment, from the top.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/text/text_wrapper.h"
#include "ui/widgets/control.h"

class Font;

inline constexpr std::uint32_t TYPE_LABEL = 0xf11fd706;

class Label : public Control {
public:
    Label();

    // Its preferred height is its lines' height; it takes whatever width it is given.
    void layout() override;
    void draw() override;
    // Its fill (in the focus colour while focused, else in the background colour) covers it.
    bool paintsWholeBounds() const override;

    // Both are borrowed and must outlive the label's use of them; each forces a new wrap.
    void setFont(const Font* font);
    void setText(const char16_t* text);
    const Font* getFont() const { return m_font; }
    const char16_t* getText() const { return m_text; }
    // The width of the whole text, unwrapped and unlimited (0 without a font or text); measured
    // once for each font and text.
    std::int32_t wholeTextWidth() const;
    // Set (the default): a focused label fills itself with the focus colour.
    void setFillWhenFocused(bool on) { m_fillWhenFocused = on; }
    std::int32_t lineCount() const { return m_lineCount; }
    // Set by an owner that has just filled the label's rectangle with argb: a fill of the label's
    // in that same colour is counted but leaves the pixels as they are.
    void setFilledUnder(bool on, std::uint32_t argb) {
        m_filledUnder = on;
        m_filledUnderColour = argb;
    }

private:
    bool m_fillWhenFocused = true;
    bool m_filledUnder = false;
    std::uint32_t m_filledUnderColour = 0;
    const Font* m_font = nullptr;
    const char16_t* m_text = nullptr;
    std::int32_t m_lineCount = 0;
    // The width the lines were wrapped for; the wrap is stale when the font or text changed.
    std::int32_t m_wrapWidth = 0;
    bool m_wrapStale = true;
    TextWrapper m_wrapper;
    // What each wrapped line measures at the label's width (its width and the characters that
    // fit), found by the first draw after a wrap and kept until the next wrap, font or text.
    struct LineMeasure {
        std::int32_t width = 0;
        std::int32_t fitting = 0;
    };
    std::vector<LineMeasure> m_lineMeasures;
    std::int32_t m_measuredWidth = 0;
    bool m_measuresStale = true;
    // wholeTextWidth's answer; negative until it is asked after a new font or text.
    mutable std::int32_t m_wholeTextWidth = -1;
};
