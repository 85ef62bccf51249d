// A box of text shown a page of lines at a time: the dialogue box and the two message boxes are
// each one of these, and the challenge description wraps its own lines with the dialogue's text.
// The lines are wrapped with the world's font to the text box (box kind 2) of the box's frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/containers.h"
#include "core/base/string.h"

class Font;
class Painter;

// The box kind of a frame that gives the rectangle the text is shown in.
inline constexpr std::int32_t TEXT_BOX_KIND = 2;

// A wrapped copy of a text: its characters (0-terminated) and each line's start and length.
struct LineTable {
    std::unique_ptr<char16_t[]> text;
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> lengths;

    std::int32_t count() const { return static_cast<std::int32_t>(starts.size()); }
};

class TextBox {
public:
    // Wraps the text into a new line table for a text box of width by height pixels: a page holds
    // as many lines as the height takes, at least one and at most the line count. Without a font
    // there are no lines.
    void wrap(const Font* font, std::int32_t width, std::int32_t height);
    void freeLines() { lines.reset(); }

    // One page on; true when the first shown line has reached the line count.
    bool nextPage();
    // True when the current page is the last one.
    bool onLastPage() const { return firstLine + linesPerPage >= lineCount; }

    // The current page's lines, each clipped to (line x, line y, boxWidth, boxHeight), from (x, y)
    // down by the font's line height. Centred lines are placed about centreX instead of at x.
    void drawPage(Painter& painter, const Font* font, std::int32_t x, std::int32_t y, std::int32_t boxWidth,
                  std::int32_t boxHeight, bool centred, std::int32_t centreX) const;

    bool open = false;
    String text;
    std::int32_t linesPerPage = 0;
    std::int32_t lineCount = 0;
    std::int32_t firstLine = 0;
    std::unique_ptr<LineTable> lines;
};
