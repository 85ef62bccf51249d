// String (UTF-16) and NarrowString (8-bit): small owned, length-counted strings that the engine
// passes around by value. Nothing is shared or counted: every copy owns its buffer, and every
// change allocates a buffer of exactly the new length plus the terminator. Also the one UTF-8
// decoder of the program, and the placeholder replacement the text formatter builds on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/base/object.h"

class InputStream;

// Resource type of UTF-8 text; UTF-16 text is TYPE_STRING, the type id of String itself.
inline constexpr std::uint32_t RES_TYPE_UTF8_STRING = 0xf686aadc;

// The buffer and the operations both strings share. An empty string holds either no buffer or
// one with only the terminator; every operation accepts both, and a null text changes nothing.
template <typename Unit>
class CountedString : public Object {
public:
    // Frees the buffer.
    void clear();
    // Appends the units of a 0-terminated text.
    void append(const Unit* text);
    // The smallest index i >= start at which the pattern occurs within the text, else -1. An
    // empty pattern is found at start when start <= length.
    std::int32_t find(const Unit* pattern, std::int32_t start) const;

    // Null or 0-terminated.
    const Unit* chars() const { return m_chars.get(); }
    std::int32_t length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }

protected:
    CountedString() = default;
    // A copy takes the other's units up to its first terminator.
    CountedString(const CountedString& other);
    CountedString& operator=(const CountedString& other);
    CountedString(CountedString&& other) noexcept;
    CountedString& operator=(CountedString&& other) noexcept;
    ~CountedString() override = default;

    void appendUnits(const Unit* units, std::size_t n);
    // Becomes other[start, end): the copy stops at a terminator (or the other's end) and fills the
    // rest with 0 units, while the length is end - start. Less than one unit makes it empty.
    void assignRange(const CountedString& other, std::int32_t start, std::int32_t end);
    // Becomes other[min(i, j) .. max(i, j)], reversed when i > j; negative indices count as 0 and
    // indices past the end as the last unit.
    void assignInclusive(const CountedString& other, std::int32_t i, std::int32_t j);
    bool sameUnits(const CountedString& other) const;

    std::unique_ptr<Unit[]> m_chars;
    std::int32_t m_length = 0;
};

extern template class CountedString<char16_t>;
extern template class CountedString<char>;

class String : public CountedString<char16_t> {
public:
    String();
    // The bytes of a narrow text, each widened through the system code page.
    explicit String(const char* narrow);
    String(const String& other);
    String& operator=(const String& other);
    String(String&& other) noexcept;
    String& operator=(String&& other) noexcept;
    ~String() override;

    // Appends a narrow text widened through the system code page.
    void appendNarrow(const char* text);
    void assignSubstring(const String& other, std::int32_t start, std::int32_t end);
    String substring(std::int32_t i, std::int32_t j) const;
    bool equals(const String& other) const { return sameUnits(other); }

    // a followed by b.
    static String concat(const String& a, const String& b);

    // Loads the whole rest of the stream as TYPE_STRING (UTF-16, little-endian, no byte-order
    // mark) or RES_TYPE_UTF8_STRING text. Invalid UTF-8 loads as the empty string. False for an
    // empty or failing stream, another type, or no memory.
    bool readFromStream(InputStream& stream, std::uint32_t resourceType);

private:
    friend String replaceAll(String text, String pattern, String replacement);
};

class NarrowString : public CountedString<char> {
public:
    NarrowString();
    NarrowString(const NarrowString& other);
    NarrowString& operator=(const NarrowString& other);
    NarrowString(NarrowString&& other) noexcept;
    NarrowString& operator=(NarrowString&& other) noexcept;
    ~NarrowString() override;

    void assignSubstring(const NarrowString& other, std::int32_t start, std::int32_t end);
    NarrowString substring(std::int32_t i, std::int32_t j) const;
    // Without leading and trailing tab, line feed, form feed, carriage return and space (a
    // vertical tab stays).
    NarrowString trimmed() const;
};

// Every occurrence of the pattern replaced, scanning from the left; text that a replacement
// brings in is not searched again. An empty pattern leaves the text as it is.
String replaceAll(String text, String pattern, String replacement);

// Lower-cases a 0-terminated text in place, unit by unit, and returns it.
char16_t* toLowerWide(char16_t* text);

// Decodes UTF-8 of 1- to 3-byte sequences into at most capacity - 1 units and a terminator,
// returning the units written. Output beyond the capacity is cut off silently. The first invalid
// sequence (a stray continuation byte, a short or cut sequence, a 4-byte form) makes the whole
// result empty: 0, with output[0] = 0. Over-long forms and surrogates decode by the formulas.
std::uint32_t utf8ToUtf16(const std::uint8_t* bytes, std::uint32_t length, char16_t* output,
                          std::uint32_t capacity);
