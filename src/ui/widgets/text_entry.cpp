/*
 * Edits a short text in a fixed buffer from key events and draws it with a cursor. onKeyCode()
 * sends digits to typeDigit(), which inserts a character at the cursor or, while m_currentKey is
 * still the same key in a tapping mode, replaces the one before it. leavePending() keeps that
 * character open for another tap; closePending() commits it, as tick() does after a pause. The
 * text ends with a 0 at m_length and m_cursor stays within 0..m_length, which the editing methods
 * rely on.
 */
#include "ui/widgets/text_entry.h"

#include <algorithm>

#include "core/runtime/event_codes.h"
#include "graphics/draw/shapes.h"
#include "graphics/text/font.h"
#include "ui/paint_target.h"
#include "ui/widgets/widget_drawing.h"

namespace {

constexpr char16_t kSpace = u' ';
constexpr std::int32_t kNoKey = -1;
constexpr std::int32_t kNoTap = -1;

// The text area inside the frame, and the frame's own thickness.
constexpr std::int32_t kTextLeft = 5;
constexpr std::int32_t kTextTop = 4;
constexpr std::int32_t kTextSideMargins = 2 * kTextLeft;
constexpr std::int32_t kVerticalMargins = 2 * kTextTop;
constexpr std::int32_t kFrameThickness = 2;
// The cursor is a one-pixel bar just left of the character after it.
constexpr std::int32_t kCursorLeft = kTextLeft - 1;
constexpr std::int32_t kCursorWidth = 1;

char16_t toUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

char16_t toLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

TextEntry::TextEntry() {
    m_typeId = TYPE_TEXT_ENTRY;
}

void TextEntry::setFont(const Font* font) {
    m_font = font;
    m_lineHeight = font != nullptr ? font->getLineHeight() : 0;
    invalidateLayout();
}

void TextEntry::setFrameColour(std::uint32_t argb) {
    m_frameColour = argb;
    invalidate();
}

void TextEntry::setCase(bool upper, bool locked) {
    m_upperCase = upper;
    m_caseLocked = locked;
}

void TextEntry::setMaxLength(std::int32_t length) {
    // The upper bound keeps a place for the terminator. Text already held is not shortened.
    m_maxLength = std::clamp(length, 0, TEXT_ENTRY_MAX_LENGTH);
}

void TextEntry::setText(const char16_t* text) {
    std::int32_t length = 0;
    if (text != nullptr) {
        while (length < m_maxLength && text[length] != 0) {
            m_text[length] = text[length];
            ++length;
        }
    }
    m_text[length] = 0;
    m_length = length;
    m_cursor = length;
    closePending();
    invalidate();
}

void TextEntry::setCursor(std::int32_t position) {
    // A refused position still commits below, so moving right at the end of the text finishes the
    // current letter without moving.
    if (position >= 0 && position <= m_length) m_cursor = position;
    closePending();
    invalidate();
}

void TextEntry::closePending() {
    m_pendingMs = 0;
    m_pending = false;
    // With the key forgotten, the next tap of the same digit inserts instead of replacing.
    m_currentKey = kNoKey;
}

void TextEntry::leavePending() {
    if (m_mode == TEXT_MODE_MULTITAP || m_mode == TEXT_MODE_LETTERS) {
        m_pending = true;
        // Each tap restarts the pause. m_currentKey is kept, so the same digit goes on cycling.
        m_pendingMs = 0;
    } else {
        closePending();
    }
}

std::int32_t TextEntry::insertChar(char16_t ch) {
    if (m_length >= m_maxLength) {
        closePending();
        invalidate();
        return 0;
    }
    // The ranges overlap, so the tail is moved from its end. m_length is below a maximum of at
    // most 49 here, so the new terminator lands at index 49 or lower.
    std::copy_backward(m_text.begin() + m_cursor, m_text.begin() + m_length, m_text.begin() + m_length + 1);
    m_text[m_cursor] = ch;
    ++m_length;
    ++m_cursor;
    m_text[m_length] = 0;
    leavePending();
    invalidate();
    return 1;
}

std::int32_t TextEntry::replaceLastChar(char16_t ch) {
    if (m_cursor <= 0) return 0;
    m_text[m_cursor - 1] = ch;
    leavePending();
    invalidate();
    return 1;
}

std::int32_t TextEntry::deleteBackward() {
    if (m_length == 0 || m_cursor == 0) return 0;
    // The extra element takes the terminator along: "abc" with the cursor at 2 becomes "ac" with
    // the cursor at 1.
    std::copy(m_text.begin() + m_cursor, m_text.begin() + m_length + 1, m_text.begin() + m_cursor - 1);
    --m_length;
    --m_cursor;
    closePending();
    invalidate();
    return 1;
}

std::int32_t TextEntry::tick(std::int32_t elapsedMs) {
    if (!m_pending) return 0;
    m_pendingMs += elapsedMs;
    if (m_pendingMs >= TEXT_ENTRY_COMMIT_MS) {
        // The next tap of the same key starts a new character.
        closePending();
        invalidate();
    }
    // The tick that commits also returns 1; the next one returns 0.
    return 1;
}

void TextEntry::typeDigit(std::int32_t digit) {
    const KeypadKey& keys = TEXT_ENTRY_KEYPAD[digit];
    bool newCharacter = false;
    switch (m_mode) {
        case TEXT_MODE_MULTITAP:
            if (digit != m_currentKey) {
                m_tapIndex = kNoTap;
                newCharacter = true;
            }
            m_currentKey = digit;
            // On key 2 ("abc2") the first tap goes from -1 to 0 and inserts a; further taps
            // replace it with b, c and 2, and the fifth wraps to a.
            m_tapIndex = (m_tapIndex + 1) % keys.count;
            break;
        case TEXT_MODE_DIGITS:
            m_currentKey = digit;
            // The digit stands last in its string, at index 3 of 4 for key 2.
            m_tapIndex = keys.count - 1;
            newCharacter = true;
            break;
        case TEXT_MODE_LETTERS:
            if (digit != m_currentKey) {
                m_tapIndex = kNoTap;
                newCharacter = true;
            }
            m_currentKey = digit;
            // The digit itself is left out of the cycle, so a key with only its digit types nothing.
            if (keys.count > 1) m_tapIndex = (m_tapIndex + 1) % (keys.count - 1);
            // Key 0 has only its digit, so the index is still -1 and must not reach the array.
            if (m_tapIndex < 0) {
                closePending();
                invalidate();
                return;
            }
            break;
        default:
            return;
    }
    const char16_t typed = keys.characters[m_tapIndex];
    const char16_t ch = m_upperCase ? toUpper(typed) : toLower(typed);
    if (newCharacter) {
        insertChar(ch);
    } else {
        replaceLastChar(ch);
    }
}

std::int32_t TextEntry::onKeyCode(std::uint32_t code, std::int32_t key, std::int32_t /*b*/) {
    if (code != EVENT_KEY_DOWN || m_mode == TEXT_MODE_OFF) return 0;
    switch (key) {
        case GAME_KEY_LEFT:
            setCursor(m_cursor - 1);
            return 1;
        case GAME_KEY_RIGHT:
            setCursor(m_cursor + 1);
            return 1;
        case GAME_KEY_SELECT:
            notifyParent(NOTIFY_SELECT, GAME_KEY_SELECT, handle());
            return 1;
        case GAME_KEY_BACK:
            // The parent hears of the key only when there was nothing to delete.
            if (deleteBackward() == 0) notifyParent(NOTIFY_BACK, GAME_KEY_BACK, handle());
            return 1;
        case GAME_KEY_POUND:
            // insertChar() leaves the space pending in these modes, so closePending() must follow
            // it.
            if (m_mode == TEXT_MODE_MULTITAP || m_mode == TEXT_MODE_LETTERS) insertChar(kSpace);
            closePending();
            invalidate();
            return 1;
        case GAME_KEY_STAR:
            if (!m_caseLocked) m_upperCase = !m_upperCase;
            closePending();
            invalidate();
            return 1;
        default:
            break;
    }
    if (key >= GAME_KEY_0 && key <= GAME_KEY_9) {
        typeDigit(key - GAME_KEY_0);
        return 1;
    }
    // A key not handled here still commits the open character, but 0 reports it as not taken.
    closePending();
    invalidate();
    return 0;
}

std::int32_t TextEntry::onPointer(std::uint32_t code, std::int32_t a, std::int32_t b) {
    Control::onPointer(code, a, b);
    return 0;
}

void TextEntry::layout() {
    m_preferredWidth = WIDGET_NO_PREFERENCE;
    m_preferredHeight = m_lineHeight + kVerticalMargins;
}

void TextEntry::draw() {
    const bool focused = isFocused();
    if (!isTransparent()) fillOwnRect(*this, m_background);
    countLayerDraw();
    // The frame uses the preferred height, not the bounds' height, so it depends on layout()
    // having run with the current font.
    drawRectFrame(rectOf(0, 0, m_bounds.w, m_preferredHeight), focused ? m_focusColour : m_frameColour,
                  kFrameThickness, 0);
    if (m_font == nullptr) return;

    const char16_t* text = m_text.data();
    const std::int32_t textWidth = m_font->measure(text, m_length, TEXT_NO_LIMIT, nullptr);
    const std::int32_t cursorX = m_font->measure(text, m_cursor, TEXT_NO_LIMIT, nullptr);
    // With an area of 90 and a text of 120, a cursor at 120 scrolls by -30, showing the text's
    // end; a cursor at 10 has 110 after it and scrolls by -10.
    const std::int32_t areaWidth = m_bounds.w - kTextSideMargins;
    // Keep the cursor in view: at the area's left edge when the rest does not fit, else the end of
    // the text against the right edge.
    const std::int32_t scroll =
        textWidth - cursorX > areaWidth ? -cursorX : -std::max(0, textWidth - areaWidth);

    // The cursor check keeps text + m_cursor - 1 inside the buffer.
    const bool showPending = focused && m_pending && m_cursor > 0;
    std::int32_t pendingWidth = 0;
    std::int32_t pendingX = 0;
    if (showPending) {
        pendingWidth = m_font->measure(text + m_cursor - 1, 1, TEXT_NO_LIMIT, nullptr);
        // cursorX includes the pending character, so its width is taken off to reach its left
        // edge.
        pendingX = kTextLeft + scroll + cursorX - pendingWidth;
        // The box is filled before the text, which it would otherwise cover.
        fillArea(rectOf(pendingX, kTextTop, pendingWidth, m_lineHeight), m_frameColour);
    }
    m_font->drawText(text, m_length, kTextLeft + scroll, kTextTop, areaWidth, m_lineHeight);
    if (!focused) return;
    // An open character is marked by its box instead of the cursor bar.
    if (showPending) {
        m_font->drawText(text + m_cursor - 1, 1, pendingX, kTextTop, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
    } else {
        const std::int32_t x = scroll + cursorX + kCursorLeft;
        fillArea(rectOf(x, kTextTop, kCursorWidth, m_lineHeight), m_frameColour);
    }
}
