// The CRC-32 that guards the state files: polynomial 0x04C11DB7 taken most significant bit first,
// no reflection, initial value and final xor 0xFFFFFFFF. Each file stores it in its first four
// bytes, computed over the rest.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/runtime/service.h"

inline constexpr std::uint32_t CRC32_POLYNOMIAL = 0x04C11DB7;

class Crc32Service final : public Service {
public:
    static constexpr std::size_t kTableSize = 256;
    using Table = std::array<std::uint32_t, kTableSize>;

    Crc32Service();

    std::uint32_t compute(std::span<const std::uint8_t> bytes);

    static constexpr Table buildTable();
    static constexpr std::uint32_t computeWithTable(const Table& table, std::span<const std::uint8_t> bytes);

private:
    // Built by the first compute; entry 1 is 0 until then (entry 0 is 0 in every CRC table).
    Table m_table{};
};

Crc32Service* getCrc32Service();

constexpr Crc32Service::Table Crc32Service::buildTable() {
    constexpr std::uint32_t kTopBit = 0x80000000;
    constexpr unsigned kIndexShift = 24;
    constexpr int kBitsPerByte = 8;
    Table table{};
    for (std::uint32_t i = 0; i < kTableSize; ++i) {
        std::uint32_t c = i << kIndexShift;
        for (int bit = 0; bit < kBitsPerByte; ++bit)
            c = (c << 1) ^ ((c & kTopBit) != 0 ? CRC32_POLYNOMIAL : 0);
        table[i] = c;
    }
    return table;
}

constexpr std::uint32_t Crc32Service::computeWithTable(const Table& table,
                                                       std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kInitial = 0xFFFFFFFF;
    constexpr unsigned kIndexShift = 24;
    constexpr unsigned kByteShift = 8;
    constexpr std::uint32_t kByteMask = 0xFF;
    std::uint32_t crc = kInitial;
    for (const std::uint8_t b : bytes)
        crc = table[((crc >> kIndexShift) ^ b) & kByteMask] ^ (crc << kByteShift);
    return ~crc;
}
