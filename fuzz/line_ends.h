// The configuration readers must read a file written with CR LF line ends exactly as the same file
// with LF: this makes the CR LF form of a text for them to compare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Every LF that has no CR before it gets one.
inline std::vector<std::uint8_t> withCrLf(const std::vector<std::uint8_t>& text) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}
