// The stored layout of "tessak.big" and of the banks inside it: record sizes and flag bits, shared
// by the archive reader and the packer's writers so that both name each field the same way.
//
// Archive file, little-endian, offsets from the start of the file:
//   header (32 bytes): u32 -, u8 -, u8 -, u8 flags, u8 -, u32 id-table offset, u32 id count,
//                      u32 entry-table offset, u32 entry count N, u32 -, u32 -
//   id table:          id count u32 ids in ascending order, or (ARCHIVE_FLAG_RANGES) id count
//                      ranges {u32 first id, u16 count, u16 first entry index}
//   entry table:       N + 1 records {u32 resource type, u32 offset}; record N closes entry N - 1
//   entry:             u16 header length, u8 flags, u8 -, header length - 4 bytes, payload
//   compressed payload (ENTRY_FLAG_ZLIB): u32 unpacked size, u32 packed size, zlib stream
//
// Bank, little-endian, offsets from its flags word:
//   u16 flags, u16 item count C, [u16 first id], C x ([u16 id], u16 or u32 offset),
//   u32 end offset (when C > 0), [C x u32 resource type], item data
//   Each item starts with an entry header of the form above.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t ARCHIVE_HEADER_SIZE = 32;
inline constexpr std::uint8_t ARCHIVE_FLAG_RANGES = 0x80;
inline constexpr std::uint32_t ARCHIVE_ID_RECORD_SIZE = 4;
inline constexpr std::uint32_t ARCHIVE_RANGE_RECORD_SIZE = 8;
inline constexpr std::uint32_t ARCHIVE_ENTRY_RECORD_SIZE = 8;

inline constexpr std::uint16_t ENTRY_HEADER_MIN_SIZE = 4;
inline constexpr std::uint8_t ENTRY_FLAG_ZLIB = 0x80;
// The two u32 sizes in front of a compressed payload's zlib stream.
inline constexpr std::uint32_t COMPRESSED_PREFIX_SIZE = 8;

inline constexpr std::uint16_t BANK_FLAG_SEQUENTIAL_IDS = 0x8000;
inline constexpr std::uint16_t BANK_FLAG_WIDE_OFFSETS = 0x4000;
inline constexpr std::uint16_t BANK_FLAG_TYPES = 0x2000;
