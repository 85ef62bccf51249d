/*
 * Splits a text into lines by repeatedly asking the font how many characters fit and then moving
 * back to a suitable break. wrap walks the text once, findBreak picks each line's length, and
 * addLine stores the result in a packed table that the getters unpack. The table holds positions
 * and no text, so it describes the text as it was at the last wrap.
 */
#include "graphics/text/text_wrapper.h"

#include "graphics/text/font.h"

namespace {

constexpr std::uint32_t kLineStartShift = 16;
constexpr std::uint32_t kLineLengthMask = 0xFFFF;

}  // namespace

LineBreakClass lineBreakClass(char16_t c) {
    switch (c) {
        case u'\0':
            return LINE_BREAK_END;
        case u' ':
            return LINE_BREAK_SPACE;
        case u'\t':
            return LINE_BREAK_TAB;
        case u'\n':
            return LINE_BREAK_LINE_FEED;
        case u'-':
        case u'@':
            return LINE_BREAK_AFTER;
        default:
            return LINE_BREAK_NONE;
    }
}

TextWrapper::TextWrapper() {
    m_typeId = TYPE_TEXT_WRAPPER;
}

std::int32_t TextWrapper::addLine(std::int32_t start, std::int32_t length) {
    // Start 10 and length 5 pack to 0x000A0005. Each half has 16 bits, so both values must stay
    // below 65536 to be read back unchanged.
    const std::uint32_t packed = static_cast<std::uint32_t>(start) << kLineStartShift |
                                 (static_cast<std::uint32_t>(length) & kLineLengthMask);
    const std::int32_t result = m_lines.append(static_cast<std::int32_t>(packed));
    if (result == RESULT_OK) ++m_lineCount;
    return result;
}

std::int32_t TextWrapper::wrap() {
    m_lineCount = 0;
    m_lines.clear();
    if (m_font == nullptr || m_text == nullptr || m_width <= 0) return RESULT_OK;

    std::int32_t length = 0;
    while (m_text[length] != 0) ++length;

    std::int32_t i = 0;
    // Line feeds seen since the last line: each one not ending a line is an empty line.
    std::int32_t pendingFeeds = 0;
    while (i < length) {
        const LineBreakClass kind = lineBreakClass(m_text[i]);
        if (kind == LINE_BREAK_LINE_FEED) {
            ++pendingFeeds;
            ++i;
            continue;
        }
        if (kind == LINE_BREAK_END) break;
        // Empty lines are added when the next text is reached, and start at it. In "a\n\nb" the
        // first feed is taken with line "a", the second waits, and an empty line at index 3
        // precedes "b".
        for (; pendingFeeds > 0; --pendingFeeds) {
            if (const std::int32_t result = addLine(i, 0); result != RESULT_OK) return result;
        }
        std::int32_t fit = 0;
        m_font->measure(m_text + i, length - i, m_width, &fit);
        const std::int32_t lineLength = findBreak(i, fit);
        // When not even one character fits, the length is 0 and i would never advance, so wrapping
        // stops here.
        if (lineLength <= 0) break;
        if (const std::int32_t result = addLine(i, lineLength); result != RESULT_OK) return result;
        i += lineLength;
        // The space or line feed the line broke at goes with it.
        const LineBreakClass next = lineBreakClass(m_text[i]);
        // One character is taken at most: a second space opens the next line, and a second line
        // feed is counted as pending.
        if (next == LINE_BREAK_LINE_FEED || next == LINE_BREAK_SPACE) ++i;
    }
    return RESULT_OK;
}

std::int32_t TextWrapper::findBreak(std::int32_t start, std::int32_t fit) const {
    std::int32_t result = fit;
    bool chosen = false;
    // The scan runs from right to left. The first space or hyphen met is therefore the rightmost
    // and is kept, while a line feed or end overrides any earlier choice, so the leftmost one
    // wins. For "ab cd" with 4 characters fitting, the space at index 2 gives length 2.
    for (std::int32_t length = fit; length >= 1; --length) {
        switch (lineBreakClass(m_text[start + length])) {
            case LINE_BREAK_END:
            case LINE_BREAK_LINE_FEED:
                result = length;
                chosen = true;
                break;
            case LINE_BREAK_SPACE:
                if (!chosen) {
                    result = length;
                    chosen = true;
                }
                break;
            case LINE_BREAK_AFTER:
                if (!chosen) {
                    result = length + 1;
                    chosen = true;
                }
                break;
            case LINE_BREAK_TAB:
            case LINE_BREAK_NONE:
                break;
        }
    }
    return result;
}

std::uint32_t TextWrapper::line(std::int32_t i) const {
    std::int32_t packed = 0;
    if (i < 0 || i >= m_lineCount || m_lines.get(i, packed) != RESULT_OK) return 0;
    return static_cast<std::uint32_t>(packed);
}

std::int32_t TextWrapper::getLineStart(std::int32_t i) const {
    // The shift is done on the unsigned value, so a start of 40000, stored as a negative integer,
    // still comes back as 40000.
    return static_cast<std::int32_t>(line(i) >> kLineStartShift);
}

std::int32_t TextWrapper::getLineLength(std::int32_t i) const {
    return static_cast<std::int32_t>(line(i) & kLineLengthMask);
}
