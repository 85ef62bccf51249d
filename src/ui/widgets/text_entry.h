// TextEntry: a one-line text field typed on the phone keypad. Digit keys cycle through their
// letters (multi-tap), a pause of a second or any other key commits the letter, pound types a
// space, star toggles the case, left and right move the cursor, back deletes.
#pragma once

#include <array>
#include <cstdint>

#include "ui/widgets/control.h"

class Font;

inline constexpr std::uint32_t TYPE_TEXT_ENTRY = 0x573dd116;

// How the keys type.
enum TextMode : std::int32_t {
    TEXT_MODE_OFF = 0,       // keys are ignored
    TEXT_MODE_MULTITAP = 1,  // taps cycle through all of a key's characters, its digit included
    TEXT_MODE_DIGITS = 2,    // each key types its digit at once
    TEXT_MODE_LETTERS = 3,   // taps cycle through a key's characters without the digit
};

// 49 characters and the terminating 0.
inline constexpr std::int32_t TEXT_ENTRY_CAPACITY = 50;
inline constexpr std::int32_t TEXT_ENTRY_MAX_LENGTH = TEXT_ENTRY_CAPACITY - 1;
// A pending character is committed after this long without a tap.
inline constexpr std::int32_t TEXT_ENTRY_COMMIT_MS = 1000;
inline constexpr std::uint32_t TEXT_ENTRY_FRAME_DEFAULT = 0xff000000;

// What each digit key types, its digit last.
struct KeypadKey {
    std::int32_t count;
    const char16_t* characters;
};
inline constexpr std::array<KeypadKey, 10> TEXT_ENTRY_KEYPAD = {{
    {1, u"0"},
    {10, u".,-'@:!?/1"},
    {4, u"abc2"},
    {4, u"def3"},
    {4, u"ghi4"},
    {4, u"jkl5"},
    {4, u"mno6"},
    {5, u"pqrs7"},
    {4, u"tuv8"},
    {5, u"wxyz9"},
}};

class TextEntry : public Control {
public:
    TextEntry();

    // As tall as a line and its frame; as wide as it is given.
    void layout() override;
    void draw() override;
    // Commits the pending character once it has waited TEXT_ENTRY_COMMIT_MS; 1 while one waits.
    std::int32_t tick(std::int32_t elapsedMs) override;
    // Key-downs only, and only while the mode is not off; 1 for the keys it handles.
    std::int32_t onKeyCode(std::uint32_t code, std::int32_t key, std::int32_t b) override;
    // A tap focuses and selects as on any control, and is never taken.
    std::int32_t onPointer(std::uint32_t code, std::int32_t a, std::int32_t b) override;

    // Borrowed.
    void setFont(const Font* font);
    // The frame when not focused, the cursor and the box behind a pending character.
    void setFrameColour(std::uint32_t argb);
    void setInputMode(std::int32_t mode) { m_mode = mode; }
    // locked: star does not toggle the case.
    void setCase(bool upper, bool locked);
    // At most TEXT_ENTRY_MAX_LENGTH.
    void setMaxLength(std::int32_t length);
    // A copy of at most the maximum length of characters; null empties the field. The cursor
    // goes to the end.
    void setText(const char16_t* text);
    const char16_t* getText() const { return m_text.data(); }
    std::int32_t length() const { return m_length; }
    std::int32_t cursor() const { return m_cursor; }
    // Accepted within 0..length; any call commits the pending character.
    void setCursor(std::int32_t position);

    // 0 when the field is full (the pending character is committed).
    std::int32_t insertChar(char16_t ch);
    // 0 without a character before the cursor.
    std::int32_t replaceLastChar(char16_t ch);
    // 0 with nothing before the cursor.
    std::int32_t deleteBackward();

private:
    // After a change: in the tapping modes the character stays open for another tap.
    void leavePending();
    void closePending();
    void typeDigit(std::int32_t digit);

    std::uint32_t m_frameColour = TEXT_ENTRY_FRAME_DEFAULT;
    const Font* m_font = nullptr;
    std::int32_t m_lineHeight = 0;
    std::array<char16_t, TEXT_ENTRY_CAPACITY> m_text{};
    std::int32_t m_length = 0;
    std::int32_t m_mode = TEXT_MODE_OFF;
    std::int32_t m_maxLength = TEXT_ENTRY_MAX_LENGTH;
    bool m_caseLocked = false;
    std::int32_t m_cursor = 0;
    bool m_upperCase = false;
    bool m_pending = false;
    // The digit key being tapped (-1 = none) and the character it stands at (-1 = none yet).
    std::int32_t m_currentKey = -1;
    std::int32_t m_tapIndex = -1;
    std::int32_t m_pendingMs = 0;
};
