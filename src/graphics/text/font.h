// The font interface every text on screen is measured and drawn through: labels, soft keys, text
// entry, prompts, dialogue and the HUD hold a Font and need nothing else of it.
#pragma once

#include <cstdint>

#include "core/base/object.h"

inline constexpr std::uint32_t TYPE_FONT = 0x170994;

// A count of TEXT_UP_TO_NUL takes the text up to its terminating 0; a width or height limit of
// TEXT_NO_LIMIT does not limit.
inline constexpr std::int32_t TEXT_UP_TO_NUL = -1;
inline constexpr std::int32_t TEXT_NO_LIMIT = -1;

class Font : public Object {
public:
    ~Font() override = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Pixels from one line's top to the next line's.
    virtual std::int32_t getLineHeight() const = 0;
    // Pixels of a glyph's height.
    virtual std::int32_t getHeight() const = 0;
    // The width in pixels of the first count characters, without the spacing after the last. With
    // a maxWidth, measuring stops before the first character that would pass it; fitting (when
    // given) receives the number of characters measured.
    virtual std::int32_t measure(const char16_t* text, std::int32_t count, std::int32_t maxWidth,
                                 std::int32_t* fitting) const = 0;
    // The advance of one character, spacing not included; 0 for a character the font lacks.
    virtual std::int32_t getAdvance(char16_t code) const = 0;
    // Draws the characters with their top-left at (x, y) in the current matrix, each glyph cut to
    // maxWidth columns from x and maxHeight rows from y.
    virtual void drawText(const char16_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                          std::int32_t maxWidth, std::int32_t maxHeight) const = 0;

protected:
    Font() { m_typeId = TYPE_FONT; }
};
