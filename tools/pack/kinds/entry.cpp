/*
 * Reads source files, numbers and blank-trimmed text for the packers; the helpers share no state.
 */
#include "pack/kinds/entry.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pack {

namespace {

constexpr std::string_view kBlanks = "\t\n\f\r ";

}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty string, distinct from the nullopt of a failed open.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::uint32_t> parseNumber(const YAML::Node& node) {
    if (!node.IsScalar()) return std::nullopt;
    const std::string& text = node.Scalar();
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    // Stopping before the end refuses trailing characters: "0x1F" gives 31, "12px" is refused. The
    // wide result lets 0x100000000 be refused instead of being cut to 0.
    if (end != text.c_str() + text.size() || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // The result views the caller's characters and must not outlive them.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace pack
