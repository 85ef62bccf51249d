// Writes a bank: many small items in one archive entry, each behind an entry header, found by a
// 15-bit item id. Language banks (the texts of one language) are banks with a type per item.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/resources/archive_format.h"
#include "pack/writers/bytes.h"

namespace pack {

class BankWriter {
public:
    // False for an id above 0x7FFF (the reader matches the low 15 bits of a resource id) or one
    // already added.
    bool add(std::uint16_t id, std::uint32_t type, Bytes payload,
             std::uint16_t headerLength = ENTRY_HEADER_MIN_SIZE);

    // The bank with the given BANK_FLAG_ bits, items in id order; nothing (and the reason in
    // error) when they cannot be stored so: sequential ids over a gap, or 16-bit offsets past
    // 0xFFFF.
    std::optional<Bytes> build(std::uint16_t flags, std::string* error = nullptr) const;

    // The flags that store these items most compactly, on top of the ones required.
    std::uint16_t fittingFlags(std::uint16_t required) const;

private:
    struct Item {
        std::uint32_t type = 0;
        Bytes stored;  // entry header and payload
    };
    std::map<std::uint16_t, Item> m_items;
};

}  // namespace pack
