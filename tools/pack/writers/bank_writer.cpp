/*
 * Collects items by id and lays them out as one bank: a header with an offset table, then the
 * stored items back to back. add wraps a payload in its entry header, build computes the offsets
 * and writes the bytes, and fittingFlags picks flags by trying a build. The ordered map gives
 * every pass in build the same id order, which keeps ids, offsets, types and data aligned.
 */
#include "pack/writers/bank_writer.h"

#include <limits>

#include "core/resources/resource_id.h"
#include "pack/writers/archive_writer.h"

namespace pack {

namespace {

constexpr std::uint32_t kNarrowOffsetLimit = std::numeric_limits<std::uint16_t>::max();

}  // namespace

bool BankWriter::add(std::uint16_t id, std::uint32_t type, Bytes payload, std::uint16_t headerLength) {
    if (id > RES_ID_INDEX_MASK || m_items.count(id) != 0) return false;
    Bytes stored = entryHeader(headerLength, 0);
    putBytes(stored, payload);
    m_items[id] = Item{type, std::move(stored)};
    return true;
}

std::optional<Bytes> BankWriter::build(std::uint16_t flags, std::string* error) const {
    const bool sequential = (flags & BANK_FLAG_SEQUENTIAL_IDS) != 0;
    const bool wide = (flags & BANK_FLAG_WIDE_OFFSETS) != 0;
    const bool typed = (flags & BANK_FLAG_TYPES) != 0;
    const auto fail = [error](const char* why) -> std::optional<Bytes> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };

    const std::uint32_t count = static_cast<std::uint32_t>(m_items.size());
    if (sequential && count > 0) {
        std::uint32_t expected = m_items.begin()->first;
        // Only the first id is stored in this form, so a reader must be able to count up from it;
        // ids 5, 6, 8 fail at 8, where 7 is expected.
        for (const auto& [id, item] : m_items) {
            if (id != expected++) return fail("sequential ids need items without gaps");
        }
    }

    // flags, count, [first id], per item [id] offset, end offset, [types]
    std::uint32_t headerSize = 4;
    // Offsets count from the start of the bank, so the header size must match exactly what is
    // written below. Three typed items with sequential ids and narrow offsets take 4 + 2 + 3 x 2 +
    // 4 + 3 x 4 = 28 bytes, and the first item starts at 28.
    if (count > 0) {
        if (sequential) headerSize += 2;
        headerSize += count * ((sequential ? 0 : 2) + (wide ? 4 : 2));
        headerSize += 4;
        if (typed) headerSize += count * 4;
    }

    Bytes out;
    putU16(out, flags);
    putU16(out, static_cast<std::uint16_t>(count));
    if (count == 0) return out;
    if (sequential) putU16(out, m_items.begin()->first);

    std::uint32_t offset = headerSize;
    for (const auto& [id, item] : m_items) {
        if (!sequential) putU16(out, id);
        if (wide) {
            putU32(out, offset);
        } else {
            // Only item starts are limited here. The end offset is 32 bits wide in both forms, so
            // the last item may run past 0xFFFF.
            if (offset > kNarrowOffsetLimit) return fail("item offsets past 0xFFFF need wide offsets");
            putU16(out, static_cast<std::uint16_t>(offset));
        }
        offset += static_cast<std::uint32_t>(item.stored.size());
    }
    putU32(out, offset);
    if (typed) {
        for (const auto& [id, item] : m_items) putU32(out, item.type);
    }
    for (const auto& [id, item] : m_items) putBytes(out, item.stored);
    return out;
}

std::uint16_t BankWriter::fittingFlags(std::uint16_t required) const {
    std::uint16_t flags = required;
    // Ids are unique, so the span equals the count only without gaps: 5, 6, 7 gives 7 - 5 + 1 = 3.
    // The empty check comes first because an empty map has no first or last item.
    if (!m_items.empty() && m_items.rbegin()->first - m_items.begin()->first + 1u == m_items.size()) {
        flags |= BANK_FLAG_SEQUENTIAL_IDS;
    }
    if (!build(flags).has_value()) flags |= BANK_FLAG_WIDE_OFFSETS;
    return flags;
}

}  // namespace pack
