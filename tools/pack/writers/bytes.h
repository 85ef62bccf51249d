// Little-endian byte assembly for the writers of the archive's formats: every stored field is
// appended through one of these, so the layouts read as the field lists they are.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pack {

using Bytes = std::vector<std::uint8_t>;

inline void putU8(Bytes& out, std::uint8_t value) {
    out.push_back(value);
}

inline void putU16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void putU32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void putBytes(Bytes& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

inline void putText(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace pack
