// Bytes of the state files for their tests: little-endian fields put at and read from offsets,
// and the CRC-32 of the rest sealed into the first four bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/io/crc32.h"

namespace state_file_test {

using Bytes = std::vector<std::uint8_t>;

inline void put(Bytes& bytes, std::size_t offset, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// The field sign-extended from its size.
inline std::int32_t get(const Bytes& bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint32_t{bytes.at(offset + i)} << (8 * i);
    const unsigned unused = 32 - 8 * static_cast<unsigned>(size);
    return static_cast<std::int32_t>(value << unused) >> unused;
}

inline std::uint32_t crcOfRest(const Bytes& bytes) {
    return getCrc32Service()->compute(std::span(bytes).subspan(4));
}

inline void seal(Bytes& bytes) {
    put(bytes, 0, crcOfRest(bytes), 4);
}

// A file put where the program reads it (none: missing), whether it loads, and whether the load
// calls it damaged (whole, with a wrong CRC).
struct LoadCase {
    const char* what;
    std::optional<Bytes> content;
    bool loads;
    bool damaged;
};

}  // namespace state_file_test
