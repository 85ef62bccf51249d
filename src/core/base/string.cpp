#include "core/base/string.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "core/base/code_page.h"
#include "core/io/input_stream.h"

namespace {

template <typename Unit>
std::size_t unitCount(const Unit* text) {
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

template <typename Unit>
std::unique_ptr<Unit[]> allocateUnits(std::size_t n) {
    return std::unique_ptr<Unit[]>(new (std::nothrow) Unit[n]);
}

// Lengths are kept in 32 signed bits.
constexpr std::size_t kMaxLength = std::numeric_limits<std::int32_t>::max() - 1;

}  // namespace

// ---- CountedString

template <typename Unit>
CountedString<Unit>::CountedString(const CountedString& other) : Object(other) {
    append(other.m_chars.get());
}

template <typename Unit>
CountedString<Unit>& CountedString<Unit>::operator=(const CountedString& other) {
    if (this == &other) return *this;
    if (other.m_chars == nullptr) {
        clear();
        return *this;
    }
    const std::size_t n = unitCount(other.m_chars.get());
    std::unique_ptr<Unit[]> copy = allocateUnits<Unit>(n + 1);
    if (!copy) return *this;
    std::copy(other.m_chars.get(), other.m_chars.get() + n + 1, copy.get());
    m_chars = std::move(copy);
    m_length = static_cast<std::int32_t>(n);
    return *this;
}

template <typename Unit>
CountedString<Unit>::CountedString(CountedString&& other) noexcept
    : Object(other), m_chars(std::move(other.m_chars)), m_length(std::exchange(other.m_length, 0)) {}

template <typename Unit>
CountedString<Unit>& CountedString<Unit>::operator=(CountedString&& other) noexcept {
    if (this == &other) return *this;
    m_chars = std::move(other.m_chars);
    m_length = std::exchange(other.m_length, 0);
    return *this;
}

template <typename Unit>
void CountedString<Unit>::clear() {
    m_chars.reset();
    m_length = 0;
}

template <typename Unit>
void CountedString<Unit>::append(const Unit* text) {
    if (text == nullptr) return;
    appendUnits(text, unitCount(text));
}

template <typename Unit>
void CountedString<Unit>::appendUnits(const Unit* units, std::size_t n) {
    const auto length = static_cast<std::size_t>(m_length);
    if (n > kMaxLength - length) return;
    std::unique_ptr<Unit[]> grown = allocateUnits<Unit>(length + n + 1);
    if (!grown) return;
    if (length != 0) std::copy(m_chars.get(), m_chars.get() + length, grown.get());
    std::copy(units, units + n, grown.get() + length);
    grown[length + n] = 0;
    m_chars = std::move(grown);
    m_length = static_cast<std::int32_t>(length + n);
}

template <typename Unit>
std::int32_t CountedString<Unit>::find(const Unit* pattern, std::int32_t start) const {
    if (pattern == nullptr) return -1;
    const auto patternLength = static_cast<std::int64_t>(unitCount(pattern));
    if (patternLength == 0) return start <= m_length ? start : -1;
    const std::int64_t last = std::int64_t{m_length} - patternLength;
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i <= last; ++i) {
        if (std::equal(pattern, pattern + patternLength, m_chars.get() + i))
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

template <typename Unit>
void CountedString<Unit>::assignRange(const CountedString& other, std::int32_t start, std::int32_t end) {
    const std::int64_t n = std::int64_t{end} - start;
    if (n < 1) {
        clear();
        return;
    }
    std::unique_ptr<Unit[]> range = allocateUnits<Unit>(static_cast<std::size_t>(n) + 1);
    if (!range) return;
    bool stopped = false;
    for (std::int64_t k = 0; k < n; ++k) {
        const std::int64_t from = start + k;
        stopped = stopped || from < 0 || from >= other.m_length || other.m_chars[from] == 0;
        range[k] = stopped ? Unit{0} : other.m_chars[from];
    }
    range[n] = 0;
    m_chars = std::move(range);
    m_length = static_cast<std::int32_t>(n);
}

template <typename Unit>
void CountedString<Unit>::assignInclusive(const CountedString& other, std::int32_t i, std::int32_t j) {
    if (other.m_length == 0 || other.m_chars == nullptr) {
        clear();
        return;
    }
    const std::int32_t lastIndex = other.m_length - 1;
    i = std::clamp(i, 0, lastIndex);
    j = std::clamp(j, 0, lastIndex);
    const std::int32_t low = std::min(i, j);
    const std::int32_t high = std::max(i, j);
    const auto n = static_cast<std::size_t>(high - low + 1);
    std::unique_ptr<Unit[]> range = allocateUnits<Unit>(n + 1);
    if (!range) return;
    const Unit* first = other.m_chars.get() + low;
    if (i <= j) {
        std::copy(first, first + n, range.get());
    } else {
        std::reverse_copy(first, first + n, range.get());
    }
    range[n] = 0;
    m_chars = std::move(range);
    m_length = static_cast<std::int32_t>(n);
}

template <typename Unit>
bool CountedString<Unit>::sameUnits(const CountedString& other) const {
    if (m_length != other.m_length) return false;
    return m_length == 0 || std::equal(m_chars.get(), m_chars.get() + m_length, other.m_chars.get());
}

template class CountedString<char16_t>;
template class CountedString<char>;

// ---- String

String::String() {
    m_typeId = TYPE_STRING;
}

String::String(const char* narrow) : String() {
    appendNarrow(narrow);
}

String::String(const String& other) = default;
String& String::operator=(const String& other) = default;
String::String(String&& other) noexcept = default;
String& String::operator=(String&& other) noexcept = default;
String::~String() = default;

void String::appendNarrow(const char* text) {
    if (text == nullptr) return;
    const std::size_t n = unitCount(text);
    std::unique_ptr<char16_t[]> wide = allocateUnits<char16_t>(n);
    if (n != 0 && !wide) return;
    for (std::size_t i = 0; i < n; ++i) wide[i] = codepage::toWide(static_cast<std::uint8_t>(text[i]));
    appendUnits(wide.get(), n);
}

void String::assignSubstring(const String& other, std::int32_t start, std::int32_t end) {
    assignRange(other, start, end);
}

String String::substring(std::int32_t i, std::int32_t j) const {
    String result;
    result.assignInclusive(*this, i, j);
    return result;
}

String String::concat(const String& a, const String& b) {
    String result(a);
    result.append(b.chars());
    return result;
}

bool String::readFromStream(InputStream& stream, std::uint32_t resourceType) {
    clear();
    const std::uint32_t n = stream.remaining();
    if (n == 0 || n > kMaxLength) return false;
    if (resourceType != TYPE_STRING && resourceType != RES_TYPE_UTF8_STRING) return false;

    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[n]);
    if (!bytes) return false;
    stream.read(bytes.get(), n);
    if (stream.hasError()) return false;

    if (resourceType == TYPE_STRING) {
        // UTF-16 units as stored: little-endian; an odd last byte is dropped.
        const std::uint32_t units = n / 2;
        std::unique_ptr<char16_t[]> text = allocateUnits<char16_t>(units + 1);
        if (!text) return false;
        constexpr unsigned kBitsPerByte = 8;
        for (std::uint32_t i = 0; i < units; ++i)
            text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << kBitsPerByte));
        text[units] = 0;
        m_chars = std::move(text);
        m_length = static_cast<std::int32_t>(units);
        return true;
    }

    std::unique_ptr<char16_t[]> text = allocateUnits<char16_t>(std::size_t{n} + 1);
    if (!text) return false;
    utf8ToUtf16(bytes.get(), n, text.get(), n + 1);
    m_chars = std::move(text);
    m_length = static_cast<std::int32_t>(unitCount(m_chars.get()));
    return true;
}

// ---- NarrowString

NarrowString::NarrowString() {
    m_typeId = TYPE_NARROW_STRING;
}
NarrowString::NarrowString(const NarrowString& other) = default;
NarrowString& NarrowString::operator=(const NarrowString& other) = default;
NarrowString::NarrowString(NarrowString&& other) noexcept = default;
NarrowString& NarrowString::operator=(NarrowString&& other) noexcept = default;
NarrowString::~NarrowString() = default;

void NarrowString::assignSubstring(const NarrowString& other, std::int32_t start, std::int32_t end) {
    assignRange(other, start, end);
}

NarrowString NarrowString::substring(std::int32_t i, std::int32_t j) const {
    NarrowString result;
    result.assignInclusive(*this, i, j);
    return result;
}

NarrowString NarrowString::trimmed() const {
    constexpr char kTab = 9;
    constexpr char kLineFeed = 10;
    constexpr char kFormFeed = 12;
    constexpr char kCarriageReturn = 13;
    constexpr char kSpace = 32;
    const auto isTrimmed = [](char c) {
        return c == kTab || c == kLineFeed || c == kFormFeed || c == kCarriageReturn || c == kSpace;
    };
    NarrowString result;
    std::int32_t first = 0;
    while (first < m_length && isTrimmed(m_chars[first])) ++first;
    if (first == m_length) return result;
    std::int32_t last = m_length - 1;
    while (isTrimmed(m_chars[last])) --last;
    result.appendUnits(m_chars.get() + first, static_cast<std::size_t>(last - first + 1));
    return result;
}

// ---- Free functions

String replaceAll(String text, String pattern, String replacement) {
    const std::int32_t patternLength = pattern.length();
    if (patternLength == 0 || text.isEmpty()) return text;
    String result;
    std::int32_t from = 0;
    for (std::int32_t at = text.find(pattern.chars(), 0); at != -1; at = text.find(pattern.chars(), from)) {
        result.appendUnits(text.chars() + from, static_cast<std::size_t>(at - from));
        result.appendUnits(replacement.chars(), static_cast<std::size_t>(replacement.length()));
        from = at + patternLength;
    }
    if (from == 0) return text;
    result.appendUnits(text.chars() + from, static_cast<std::size_t>(text.length() - from));
    return result;
}

char16_t* toLowerWide(char16_t* text) {
    if (text == nullptr) return text;
    for (char16_t* unit = text; *unit != 0; ++unit) *unit = codepage::toLower(*unit);
    return text;
}

std::uint32_t utf8ToUtf16(const std::uint8_t* bytes, std::uint32_t length, char16_t* output,
                          std::uint32_t capacity) {
    if (bytes == nullptr || output == nullptr || capacity == 0) return 0;
    constexpr std::uint8_t kContinuationFirst = 0x80;
    constexpr std::uint8_t kContinuationLast = 0xBF;
    constexpr std::uint8_t kTwoByteLast = 0xDF;
    constexpr std::uint8_t kThreeByteLast = 0xEF;
    constexpr std::uint32_t kPayloadMask = 0x3F;
    constexpr std::uint32_t kTwoByteMask = 0x7FF;
    constexpr std::uint32_t kThreeByteLeadMask = 0x0F;
    constexpr std::uint32_t kThreeByteMiddleMask = 0xFFF;
    constexpr unsigned kPayloadBits = 6;
    constexpr unsigned kLeadShift = 12;

    const auto isContinuation = [](std::uint8_t b) {
        return b >= kContinuationFirst && b <= kContinuationLast;
    };
    std::uint32_t in = 0;
    std::uint32_t written = 0;
    while (in < length && written < capacity - 1) {
        const std::uint32_t c = bytes[in];
        std::uint32_t unit = 0;
        bool valid = false;
        if (c < kContinuationFirst) {
            unit = c;
            in += 1;
            valid = true;
        } else if (c <= kContinuationLast) {
            valid = false;
        } else if (c <= kTwoByteLast) {
            if (length - in >= 2 && isContinuation(bytes[in + 1])) {
                unit = ((c << kPayloadBits) & kTwoByteMask) | (bytes[in + 1] & kPayloadMask);
                in += 2;
                valid = true;
            }
        } else if (c <= kThreeByteLast) {
            if (length - in >= 3 && isContinuation(bytes[in + 1]) && isContinuation(bytes[in + 2])) {
                unit = ((c & kThreeByteLeadMask) << kLeadShift) |
                       ((std::uint32_t{bytes[in + 1]} << kPayloadBits) & kThreeByteMiddleMask) |
                       (bytes[in + 2] & kPayloadMask);
                in += 3;
                valid = true;
            }
        }
        if (!valid) {
            output[0] = 0;
            return 0;
        }
        output[written++] = static_cast<char16_t>(unit);
    }
    output[written] = 0;
    return written;
}
