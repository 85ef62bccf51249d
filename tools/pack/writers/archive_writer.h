// Writes "tessak.big": entries by archive id, each stored plain or zlib-compressed behind its entry
// header, with the id table in either of its two forms.
#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "core/resources/archive_format.h"
#include "pack/writers/bytes.h"

namespace pack {

// How one entry (or bank item) is stored.
struct EntryLayout {
    bool compressed = false;
    // Lengths above the minimum add zero bytes that the reader skips before the payload.
    std::uint16_t headerLength = ENTRY_HEADER_MIN_SIZE;
};

// The header in front of every entry and every bank item: u16 length, u8 flags, u8 unused, padding.
Bytes entryHeader(std::uint16_t length, std::uint8_t flags);

// A compressed payload: u32 unpacked size, u32 packed size, then the zlib stream of the data.
Bytes compressedPayload(std::span<const std::uint8_t> data);

// The header and payload of one entry as the layout asks.
Bytes entryBytes(std::span<const std::uint8_t> data, const EntryLayout& layout);

enum class IdTableForm : std::uint8_t {
    Sorted,  // one u32 per entry, ascending
    Ranges,  // one record per run of consecutive ids
};

class ArchiveWriter {
public:
    // False for an id outside 1 to 32767 (the reader matches ids on their low 15 bits, and 0 is
    // nobody's) or one already added.
    bool add(std::uint32_t id, std::uint32_t type, Bytes data, const EntryLayout& layout = {});
    bool contains(std::uint32_t id) const { return m_entries.count(id) != 0; }

    // The whole file: header, id table, entry table, then the entries in id order.
    Bytes build(IdTableForm form = IdTableForm::Sorted) const;

private:
    struct Entry {
        std::uint32_t type = 0;
        Bytes stored;  // entry header and payload
    };
    std::map<std::uint32_t, Entry> m_entries;
};

}  // namespace pack
