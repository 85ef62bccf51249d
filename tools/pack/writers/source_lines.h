// The lines and words of the packer's text sources (areas, scripts): a line is its words, a word
// starting with '#' comments out the rest of the line, and numbers are decimal or 0x hexadecimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

inline constexpr char SOURCE_COMMENT = '#';

struct SourceLine {
    std::size_t number = 0;               // 1-based
    std::string_view text;                // without the blanks around it
    std::vector<std::string_view> words;  // up to a comment
};

// Every line of the text, blank ones too, so that each keeps its number.
std::vector<SourceLine> sourceLines(std::string_view text);

// A whole word as a number: decimal, or hexadecimal after 0x, either with a leading '-'.
std::optional<long long> sourceInteger(std::string_view word);

// The number the word gives, when it lies in low to high.
template <typename T>
std::optional<T> sourceNumber(std::string_view word, long long low = std::numeric_limits<T>::min(),
                              long long high = std::numeric_limits<T>::max()) {
    const std::optional<long long> value = sourceInteger(word);
    if (!value || *value < low || *value > high) return std::nullopt;
    return static_cast<T>(*value);
}

// The word in single quotes, for a refusal.
std::string quoted(std::string_view word);

}  // namespace pack
