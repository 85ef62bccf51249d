// A bank: many small items packed into one archive entry and found by a 15-bit item id. The
// archive keeps the header tables of one bank and reads its items from the file; a bank held as
// a resource also keeps its data part in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/object.h"

class InputStream;

inline constexpr std::uint32_t TYPE_RESOURCE_BANK = 0x521b2402;

class ResourceBank : public Object {
public:
    ResourceBank();
    ~ResourceBank() override;

    // Reads the header part (flags, count, ids, offsets, end offset, types) from the stream,
    // which stands at the bank's first byte and holds the whole bank. False for a short stream or
    // for offsets that do not lie, in order, between the header and the bank's end.
    bool parseHeader(InputStream& stream, std::uint32_t resourceType);
    // parseHeader, then the data part into memory; false when there is none.
    bool load(InputStream& stream);
    void clear();

    // Index of the item whose id equals the low 15 bits of the id, or -1.
    std::int32_t indexOf(std::uint32_t id) const;
    // Offset of the item from the bank's first byte, or into data() when the data is held; 0
    // when absent.
    std::uint32_t itemOffset(std::uint32_t id) const;
    std::uint32_t itemSize(std::uint32_t id) const;
    // The item's resource type; 0 when absent or when the bank has no type table.
    std::uint32_t itemType(std::uint32_t id) const;

    std::uint32_t count() const { return m_count; }
    bool hasTypes() const { return !m_types.empty(); }
    const std::uint8_t* data() const { return m_data.empty() ? nullptr : m_data.data(); }
    std::uint32_t headerSize() const { return m_headerSize; }
    std::uint32_t dataSize() const { return m_dataSize; }

private:
    std::uint32_t m_count = 0;
    std::vector<std::uint32_t> m_types;  // empty without BANK_FLAG_TYPES
    std::vector<std::uint32_t> m_ids;
    std::vector<std::uint32_t> m_offsets;  // m_count + 1: the last closes the last item
    std::vector<std::uint8_t> m_data;      // the data part, when held in memory
    std::uint32_t m_headerSize = 0;
    std::uint32_t m_dataSize = 0;
};
