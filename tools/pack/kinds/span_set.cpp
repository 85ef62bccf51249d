/*
 * Turns the YAML `header` list into the bytes of a set's entry, one byte per list item in the
 * order given, and gives no entry at all if the list has another length or an item does not fit.
 */
#include "pack/kinds/kinds.h"

#include <string>

#include "graphics/raster/span_program.h"
#include "pack/writers/bytes.h"

namespace pack {

// A span-program set's own entry: the header bytes its source lists, and no further data.
PackResult packSpanSet(const EntryContext& context) {
    constexpr std::size_t kHeaderBytes = 3;
    constexpr std::uint32_t kByteLimit = 0xFF;
    const YAML::Node root = YAML::LoadFile(context.path().string());
    const YAML::Node header = root["header"];
    if (!header || !header.IsSequence() || header.size() != kHeaderBytes) {
        return context.fail("'header' must list " + std::to_string(kHeaderBytes) + " bytes");
    }
    Bytes data;
    for (const YAML::Node& item : header) {
        const std::optional<std::uint32_t> value = parseNumber(item);
        // The limit also keeps the cast below from losing bits: 256 is refused here, where the
        // cast would store it as 0.
        if (!value || *value > kByteLimit) return context.fail(item, "a header byte is 0 to 255");
        putU8(data, static_cast<std::uint8_t>(*value));
    }
    return PackedEntry{TYPE_SPAN_PROGRAM_SET, std::move(data), false, std::nullopt};
}

}  // namespace pack
