// U32Table: a counted table of 32-bit values, the payload of the table resource. Stored as a u16
// count followed by that many u32 values, in the stream's byte order.
#pragma once

#include <cstdint>
#include <memory>

class InputStream;

class U32Table {
public:
    U32Table() = default;
    virtual ~U32Table() = default;

    // False when the stream ran short (the values read before the end stay) or memory ran out.
    bool load(InputStream& stream);

    std::uint32_t count() const { return m_count; }
    // The value at `index`, or 0 past the end.
    std::uint32_t get(std::uint32_t index) const { return index < m_count ? m_items[index] : 0; }

private:
    std::uint32_t m_count = 0;
    std::unique_ptr<std::uint32_t[]> m_items;
};
