/*
 * Computes, checks and writes the checksum at the head of a state file; sealing and checking both
 * go through stateFileCrc, so they cover the same bytes.
 */
#include "game/saves/state_file.h"

#include "core/io/crc32.h"

namespace {

constexpr unsigned kBitsPerByte = 8;

}  // namespace

std::uint32_t stateFileCrc(std::span<const std::uint8_t> file) {
    Crc32Service* crc = getCrc32Service();
    if (crc == nullptr || file.size() < STATE_FILE_CRC_BYTES) return 0;
    return crc->compute(file.subspan(STATE_FILE_CRC_BYTES));
}

bool stateFileCrcMatches(std::span<const std::uint8_t> file) {
    if (file.size() < STATE_FILE_CRC_BYTES) return false;
    std::uint32_t stored = 0;
    // Byte i supplies bits 8i to 8i+7, so bytes 78 56 34 12 (hex) give 0x12345678 whatever the
    // host's byte order.
    for (std::uint32_t i = 0; i < STATE_FILE_CRC_BYTES; ++i)
        stored |= std::uint32_t{file[i]} << (kBitsPerByte * i);
    return stored == stateFileCrc(file);
}

void sealStateFile(std::span<std::uint8_t> file) {
    if (file.size() < STATE_FILE_CRC_BYTES) return;
    const std::uint32_t crc = stateFileCrc(file);
    for (std::uint32_t i = 0; i < STATE_FILE_CRC_BYTES; ++i)
        file[i] = static_cast<std::uint8_t>(crc >> (kBitsPerByte * i));
}
