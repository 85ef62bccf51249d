/*
 * Splits a text into lines once and then shows them a page at a time. Wrapping builds the line
 * table and goes back to the first page, paging moves the first shown line on, and drawing paints
 * from there to the page's end. Drawing reads the characters copied into the table, so a change to
 * the box's text shows only after it is wrapped again.
 */
#include "game/boxes/text_box.h"

#include <algorithm>
#include <cstring>

#include "graphics/draw/painter.h"
#include "graphics/text/font.h"
#include "graphics/text/text_wrapper.h"

void TextBox::wrap(const Font* font, std::int32_t width, std::int32_t height) {
    auto table = std::make_unique<LineTable>();
    const auto length = static_cast<std::size_t>(std::max(text.length(), 0));
    table->text = std::make_unique<char16_t[]>(length + 1);
    if (length > 0) std::memcpy(table->text.get(), text.chars(), length * sizeof(char16_t));
    // The wrapper is handed a pointer without a length, so this 0 is what ends the text.
    table->text[length] = 0;

    TextWrapper wrapper;
    wrapper.setFont(font);
    wrapper.setText(table->text.get());
    wrapper.setWidth(width);
    wrapper.wrap();
    const std::int32_t count = wrapper.getLineCount();
    table->starts.reserve(static_cast<std::size_t>(count));
    table->lengths.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        table->starts.push_back(wrapper.getLineStart(i));
        table->lengths.push_back(wrapper.getLineLength(i));
    }

    lineCount = count;
    // A box lower than a line, or a font without a line height, still shows a line a page:
    // otherwise paging would never reach the end and whoever waits on the box would wait for ever.
    const std::int32_t lineHeight = font != nullptr ? font->getLineHeight() : 0;
    const std::int32_t fitting = lineHeight > 0 ? height / lineHeight : 0;
    // With height 50 and line height 12 a page takes 4 lines; a text of 3 lines makes it 3. With
    // no lines it is 0, and nextPage then reports the end at once.
    linesPerPage = std::min(std::max(fitting, 1), count);
    firstLine = 0;
    lines = std::move(table);
}

bool TextBox::nextPage() {
    firstLine += linesPerPage;
    return firstLine >= lineCount;
}

void TextBox::drawPage(Painter& painter, const Font* font, std::int32_t x, std::int32_t y,
                       std::int32_t boxWidth, std::int32_t boxHeight, bool centred,
                       std::int32_t centreX) const {
    if (font == nullptr || lines == nullptr) return;
    // The last page may be short: with 7 lines, 3 a page and firstLine 6, end is min(9, 7) = 7 and
    // one line is drawn.
    const std::int32_t end = std::min(firstLine + linesPerPage, std::min(lineCount, lines->count()));
    const std::int32_t lineHeight = font->getLineHeight();
    for (std::int32_t i = std::max(firstLine, 0); i < end; ++i) {
        const char16_t* line = lines->text.get() + lines->starts[static_cast<std::size_t>(i)];
        const std::int32_t length = lines->lengths[static_cast<std::size_t>(i)];
        const std::int32_t lineX =
            centred ? centreX - font->measure(line, length, TEXT_NO_LIMIT, nullptr) / 2 : x;
        Rect16 saved;
        painter.getClip(saved);
        painter.setClip(static_cast<std::int16_t>(lineX), static_cast<std::int16_t>(y),
                        static_cast<std::int16_t>(boxWidth), static_cast<std::int16_t>(boxHeight));
        font->drawText(line, length, lineX, y, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
        painter.setClipRect(saved);
        y += lineHeight;
    }
}
