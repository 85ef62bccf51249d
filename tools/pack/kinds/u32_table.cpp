/*
 * Packs the numbers of a YAML list, in their order, into a table entry; a value's place in the
 * list is its index in the table.
 */
#include "core/resources/typed_resources.h"
#include "pack/kinds/kinds.h"
#include "pack/writers/sprite_writer.h"

namespace pack {

// A table of 32-bit values: `values`, a list of numbers (the sprite-bank index is one).
PackResult packU32Table(const EntryContext& context) {
    const YAML::Node root = YAML::LoadFile(context.path().string());
    const YAML::Node list = root["values"];
    if (!list || !list.IsSequence()) return context.fail("'values' must list the table's numbers");
    std::vector<std::uint32_t> values;
    for (const YAML::Node& node : list) {
        const std::optional<std::uint32_t> value = parseNumber(node);
        // Tests whether a number was read, not its value, so 0 is accepted. One bad item fails the
        // whole table, as skipping it would shift the index of every later value.
        if (!value) return context.fail(node, "a value is a number of 0 to 0xffffffff");
        values.push_back(*value);
    }
    std::string why;
    std::optional<Bytes> table = u32Table(values, &why);
    if (!table) return context.fail(why);
    return PackedEntry{RES_TYPE_U32_TABLE, std::move(*table), false, std::nullopt};
}

}  // namespace pack
