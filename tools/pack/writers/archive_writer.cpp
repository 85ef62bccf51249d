/*
 * Collects entries by id and lays them out as one archive: a header, an id table, an entry table
 * and then the stored data. `add` puts each entry into its stored form at once, with its own
 * header and optional zlib compression, so `build` needs only the stored sizes to work out
 * offsets. The id table has no links to the data; ids, records and data match because every loop
 * walks m_entries in the same order.
 */
#include "pack/writers/archive_writer.h"

#include <zlib.h>

#include <vector>

#include "core/resources/resource_id.h"

namespace pack {

namespace {

constexpr std::uint32_t kMaxArchiveId = RES_ID_INDEX_MASK;
constexpr std::uint32_t kMaxRangeCount = 0xFFFF;

// A run of consecutive ids; firstEntry is the position in the entry table of the run's first id.
struct Range {
    std::uint32_t firstId = 0;
    std::uint32_t count = 0;
    std::uint32_t firstEntry = 0;
};

}  // namespace

Bytes entryHeader(std::uint16_t length, std::uint8_t flags) {
    // u16 length, u8 flags, u8 unused, then zero padding up to the length.
    Bytes out(length < ENTRY_HEADER_MIN_SIZE ? ENTRY_HEADER_MIN_SIZE : length, 0);
    // The length is stored low byte first: 300 is written as 0x2C, 0x01.
    out[0] = static_cast<std::uint8_t>(length);
    out[1] = static_cast<std::uint8_t>(length >> 8);
    out[2] = flags;
    return out;
}

Bytes compressedPayload(std::span<const std::uint8_t> data) {
    // compress2 needs room for the worst case and then sets packedSize to the size used, which the
    // resize trims to.
    uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);

    Bytes out;
    putU32(out, static_cast<std::uint32_t>(data.size()));
    putU32(out, static_cast<std::uint32_t>(packed.size()));
    putBytes(out, packed);
    return out;
}

Bytes entryBytes(std::span<const std::uint8_t> data, const EntryLayout& layout) {
    Bytes out = entryHeader(layout.headerLength, layout.compressed ? ENTRY_FLAG_ZLIB : 0);
    if (layout.compressed) {
        putBytes(out, compressedPayload(data));
    } else {
        putBytes(out, data);
    }
    return out;
}

bool ArchiveWriter::add(std::uint32_t id, std::uint32_t type, Bytes data, const EntryLayout& layout) {
    // Id 0 and a repeated id are refused, so an entry once added is not replaced.
    if (id == 0 || id > kMaxArchiveId || contains(id)) return false;
    m_entries[id] = Entry{type, entryBytes(data, layout)};
    return true;
}

Bytes ArchiveWriter::build(IdTableForm form) const {
    std::vector<Range> ranges;
    if (form == IdTableForm::Ranges) {
        std::uint32_t index = 0;
        for (const auto& [id, entry] : m_entries) {
            Range* last = ranges.empty() ? nullptr : &ranges.back();
            // Relies on ids coming in ascending order. Ids 5, 6, 7 and 10 give the ranges {5, 3,
            // 0} and {10, 1, 3}. The count limit keeps a range within its 16-bit field.
            if (last != nullptr && last->firstId + last->count == id && last->count < kMaxRangeCount) {
                ++last->count;
            } else {
                ranges.push_back(Range{id, 1, index});
            }
            ++index;
        }
    }

    const std::uint32_t idCount =
        static_cast<std::uint32_t>(form == IdTableForm::Ranges ? ranges.size() : m_entries.size());
    const std::uint32_t idTableSize =
        idCount * (form == IdTableForm::Ranges ? ARCHIVE_RANGE_RECORD_SIZE : ARCHIVE_ID_RECORD_SIZE);
    const std::uint32_t entryCount = static_cast<std::uint32_t>(m_entries.size());
    const std::uint32_t idTableOffset = ARCHIVE_HEADER_SIZE;
    const std::uint32_t entryTableOffset = idTableOffset + idTableSize;
    // One record more than there are entries, for the closing record.
    const std::uint32_t dataOffset = entryTableOffset + (entryCount + 1) * ARCHIVE_ENTRY_RECORD_SIZE;

    // The fields from here to the id table must add up to ARCHIVE_HEADER_SIZE, because the offsets
    // above are computed from it.
    Bytes out;
    putU32(out, 0);
    putU8(out, 0);
    putU8(out, 0);
    putU8(out, form == IdTableForm::Ranges ? ARCHIVE_FLAG_RANGES : 0);
    putU8(out, 0);
    putU32(out, idTableOffset);
    putU32(out, idCount);
    putU32(out, entryTableOffset);
    putU32(out, entryCount);
    putU32(out, 0);
    putU32(out, 0);

    if (form == IdTableForm::Ranges) {
        for (const Range& range : ranges) {
            putU32(out, range.firstId);
            putU16(out, static_cast<std::uint16_t>(range.count));
            putU16(out, static_cast<std::uint16_t>(range.firstEntry));
        }
    } else {
        for (const auto& [id, entry] : m_entries) putU32(out, id);
    }

    std::uint32_t offset = dataOffset;
    for (const auto& [id, entry] : m_entries) {
        putU32(out, entry.type);
        putU32(out, offset);
        offset += static_cast<std::uint32_t>(entry.stored.size());
    }
    // The closing record only ends the last entry; its type is never read.
    putU32(out, 0);
    // The end of the data, so that the last entry's size is also the difference of two
    // neighbouring offsets.
    putU32(out, offset);

    for (const auto& [id, entry] : m_entries) putBytes(out, entry.stored);
    return out;
}

}  // namespace pack
