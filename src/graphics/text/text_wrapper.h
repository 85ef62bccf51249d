// Breaks a UTF-16 text into lines that fit a width in a font: at spaces, after hyphens and at
// signs, at line feeds, and inside a word only when the word alone is too wide. Labels, prompts
// and message boxes keep one and wrap again whenever their width, font or text changes.
#pragma once

#include <cstdint>

#include "core/base/containers.h"
#include "core/base/object.h"

class Font;

inline constexpr std::uint32_t TYPE_TEXT_WRAPPER = 0xf166a300;

// How a character takes part in line breaking.
enum LineBreakClass : std::int32_t {
    LINE_BREAK_NONE = 0,
    LINE_BREAK_END = 1,        // the terminating 0
    LINE_BREAK_SPACE = 2,      // a break that the space itself does not stay for
    LINE_BREAK_TAB = 3,        // no break
    LINE_BREAK_LINE_FEED = 4,  // a forced break
    LINE_BREAK_AFTER = 5,      // '-' and '@': a break after the character, which stays on the line
};

LineBreakClass lineBreakClass(char16_t c);

class TextWrapper : public Object {
public:
    TextWrapper();

    // What the next wrap works on: the font and the 0-terminated text are borrowed and must
    // outlive the line table's use.
    void setFont(const Font* font) { m_font = font; }
    void setText(const char16_t* text) { m_text = text; }
    void setWidth(std::int32_t width) { m_width = width; }

    // Rebuilds the line table; RESULT_OK, or the line array's error when a line could not be
    // kept (the lines before it stay). Without a font or a text, or with no width, no lines.
    std::int32_t wrap();

    std::int32_t getLineCount() const { return m_lineCount; }
    // Line i's first character and its length in characters; 0 for i outside the table.
    std::int32_t getLineStart(std::int32_t i) const;
    std::int32_t getLineLength(std::int32_t i) const;

    // The length of the line that starts at start when fit characters fit: up to the leftmost
    // line feed or end within them, else up to the rightmost space or just after the rightmost
    // hyphen, else fit.
    std::int32_t findBreak(std::int32_t start, std::int32_t fit) const;

private:
    std::int32_t addLine(std::int32_t start, std::int32_t length);
    std::uint32_t line(std::int32_t i) const;

    const Font* m_font = nullptr;
    const char16_t* m_text = nullptr;
    std::int32_t m_width = 0;
    std::int32_t m_lineCount = 0;
    // Each line as start << 16 | length.
    IntArray m_lines;
};
