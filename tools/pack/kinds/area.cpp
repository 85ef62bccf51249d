#include <string>

#include "core/resources/data_blob.h"
#include "game/world/area_data.h"
#include "pack/kinds/kinds.h"
#include "pack/writers/area_source.h"
#include "pack/writers/area_writer.h"

namespace pack {

// An area drawn in text (writers/area_source.h); the manifest line names the `tile_set` it is
// drawn with.
PackResult packArea(const EntryContext& context) {
    const YAML::Node& entry = context.entry();
    const std::optional<std::uint32_t> tileSet =
        entry["tile_set"] ? parseNumber(entry["tile_set"]) : std::nullopt;
    if (!tileSet || *tileSet >= static_cast<std::uint32_t>(TILE_SET_COUNT))
        return context.fail(entry, "an area names its tile_set, 0 to 3");
    const std::optional<std::string> text = readFile(context.path());
    if (!text) return context.fail("cannot be read");
    std::string why;
    // A drawn cell's tile number stays below the images the world loads for the set.
    const auto images = static_cast<std::uint32_t>(TILE_SETS[*tileSet].imageCount);
    const std::optional<Area> area = parseAreaSource(*text, images, &why);
    if (!area) return context.fail(why);
    std::optional<Bytes> data = areaResource(*area, &why);
    if (!data) return context.fail(why);
    return PackedEntry{TYPE_DATA_BLOB, std::move(*data), false, std::nullopt};
}

}  // namespace pack
