/*
 * Splits source text into numbered lines and words, and reads whole words as integers. Lines and
 * words are views into the caller's text, which must outlive them.
 */
#include "pack/writers/source_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace pack {

namespace {

// The carriage return is included, so lines ending in CR LF give the same words as plain ones.
constexpr std::string_view kBlanks = "\t\n\f\r ";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    // An all-blank text leaves here, before npos could enter the length sum below.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(kBlanks, at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // Tested at a word's start, so a#b stays one word.
        if (word.front() == SOURCE_COMMENT) break;
        words.push_back(word);
        at = end;
    }
    return words;
}

}  // namespace

std::vector<SourceLine> sourceLines(std::string_view text) {
    std::vector<SourceLine> lines;
    std::size_t number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view body = trimmed(text.substr(at, end - at));
        lines.push_back({++number, body, wordsOf(body)});
        // Steps over the newline, so a final newline adds no extra line.
        at = end + 1;
    }
    return lines;
}

// The word must not be empty. It is copied because strtoll needs a terminated string.
std::optional<long long> sourceInteger(std::string_view word) {
    const std::string text(word);
    const std::size_t digits = text.front() == '-' ? 1 : 0;
    const bool hex = text.compare(digits, 2, "0x") == 0 || text.compare(digits, 2, "0X") == 0;
    // strtoll would accept a second sign itself, so +5 and --5 are refused here.
    if (text.size() == digits || text[digits] == '+' || text[digits] == '-') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    // The base is picked explicitly, so 010 is ten and not octal.
    const long long value = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
    if (end != text.c_str() + text.size() || errno != 0) return std::nullopt;
    return value;
}

std::string quoted(std::string_view word) {
    std::string text(1, '\'');
    text.append(word);
    text.push_back('\'');
    return text;
}

}  // namespace pack
