/*
 * Parses a bank's header into id, offset and type tables and answers lookups from them. It works
 * in two modes: parseHeader alone keeps just the tables, for a caller that reads items from the
 * stream, while load also copies the item data into m_data. Whether m_data is empty decides what
 * itemOffset counts from.
 */
#include "core/resources/bank.h"

#include "core/io/input_stream.h"
#include "core/resources/archive_format.h"
#include "core/resources/resource_id.h"

ResourceBank::ResourceBank() {
    m_typeId = TYPE_RESOURCE_BANK;
}

ResourceBank::~ResourceBank() {
    clear();
}

void ResourceBank::clear() {
    m_count = 0;
    m_types.clear();
    m_ids.clear();
    m_offsets.clear();
    m_data.clear();
    m_headerSize = 0;
    m_dataSize = 0;
}

bool ResourceBank::parseHeader(InputStream& stream, std::uint32_t /*resourceType*/) {
    clear();
    // Taken before the first read, because the stored offsets count from the flags word. The
    // stream must therefore stand on that word and end where the bank does.
    const std::uint32_t bankSize = stream.remaining();
    if (bankSize == 0) return false;

    const std::uint16_t flags = stream.readU16();
    const std::uint32_t count = stream.readU16();
    std::vector<std::uint32_t> ids;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> types;
    if (count > 0) {
        ids.resize(count);
        offsets.resize(count + 1);
        const bool sequential = (flags & BANK_FLAG_SEQUENTIAL_IDS) != 0;
        const std::uint32_t firstId = sequential ? stream.readU16() : 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            ids[i] = sequential ? firstId + i : stream.readU16();
            offsets[i] = (flags & BANK_FLAG_WIDE_OFFSETS) != 0 ? stream.readU32() : stream.readU16();
        }
        offsets[count] = stream.readU32();
        if ((flags & BANK_FLAG_TYPES) != 0) {
            types.resize(count);
            for (std::uint32_t& type : types) type = stream.readU32();
        }
    }
    // One check covers all the reads above: a failed stream yields zeros, and the u16 count keeps
    // the tables small even when it is damaged.
    if (stream.hasError()) return false;

    const std::uint32_t headerSize = bankSize - stream.remaining();
    // Every item must lie after the header and inside the bank, each after the one before: a bank
    // whose offsets run backwards or past its end would hand out windows over its neighbours (or,
    // held in memory, offsets outside its data).
    std::uint32_t previous = headerSize;
    // With 2 sequential ids, narrow offsets and no types the header takes 2 + 2 + 2 + 4 + 4 = 14
    // bytes. In a bank of 50, offsets 14, 30, 50 pass and give sizes 16 and 20.
    for (std::uint32_t offset : offsets) {
        if (offset < previous || offset > bankSize) return false;
        previous = offset;
    }

    m_count = count;
    m_ids = std::move(ids);
    m_offsets = std::move(offsets);
    m_types = std::move(types);
    m_headerSize = headerSize;
    m_dataSize = stream.remaining();
    return true;
}

bool ResourceBank::load(InputStream& stream) {
    if (!parseHeader(stream, TYPE_RESOURCE_BANK) || m_dataSize == 0) {
        clear();
        return false;
    }
    m_data.resize(m_dataSize);
    stream.read(m_data.data(), m_dataSize);
    if (stream.hasError()) {
        clear();
        return false;
    }
    return true;
}

std::int32_t ResourceBank::indexOf(std::uint32_t id) const {
    const std::uint32_t index = resIdIndex(id);
    for (std::uint32_t i = 0; i < m_count; ++i) {
        // Only the index part of the id is compared, so the caller must already have the right
        // bank. If an id occurs twice, the first item wins.
        if (m_ids[i] == index) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::uint32_t ResourceBank::itemOffset(std::uint32_t id) const {
    const std::int32_t i = indexOf(id);
    if (i < 0) return 0;
    // Loaded data begins after the header, so a stored offset of 30 with a 14-byte header becomes
    // 16. parseHeader made sure that no offset is below the header size.
    return m_data.empty() ? m_offsets[i] : m_offsets[i] - m_headerSize;
}

std::uint32_t ResourceBank::itemSize(std::uint32_t id) const {
    const std::int32_t i = indexOf(id);
    return i < 0 ? 0 : m_offsets[i + 1] - m_offsets[i];
}

std::uint32_t ResourceBank::itemType(std::uint32_t id) const {
    const std::int32_t i = indexOf(id);
    return i < 0 || m_types.empty() ? 0 : m_types[i];
}
