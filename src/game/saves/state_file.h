// What the three state files ("hs.dat", "savegame.dat", "prefs.dat") share: each keeps in its
// first four bytes (little-endian) the CRC-32 of all the bytes after them.
#pragma once

#include <cstdint>
#include <span>

inline constexpr std::uint32_t STATE_FILE_CRC_BYTES = 4;

// The CRC-32 of the bytes after the first four; 0 without the CRC service.
std::uint32_t stateFileCrc(std::span<const std::uint8_t> file);
// The file is at least its CRC long and its first four bytes hold the CRC of the rest.
bool stateFileCrcMatches(std::span<const std::uint8_t> file);
// Puts the CRC of the rest into the first four bytes.
void sealStateFile(std::span<std::uint8_t> file);
