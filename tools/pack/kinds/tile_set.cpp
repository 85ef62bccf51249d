#include "pack/kinds/kinds.h"
#include "pack/kinds/sprite_source.h"

namespace pack {

namespace {

// The tile map draws tiles of 1 to 127 pixels each way.
constexpr std::uint32_t kMaxTileSize = 127;

}  // namespace

// A tile set: a run of images, tile k at the entry's id + k and its PNG at `data` + k, all of one
// size. The manifest line names the `palette` and may give the `count` of tiles the set must hold.
PackResult packTileSet(const EntryContext& context) {
    const YAML::Node& entry = context.entry();
    if (!entry["palette"]) return context.fail(entry, "a tile set names its palette");
    std::optional<PictureSheet> sheet =
        readPictureSheet(context, context.path(), besideSource(context, entry["palette"]));
    if (!sheet) return std::nullopt;
    const Picture& first = sheet->pictures.front();
    for (const Picture& tile : sheet->pictures) {
        if (tile.width != first.width || tile.height != first.height || tile.width > kMaxTileSize ||
            tile.height > kMaxTileSize) {
            return context.fail("tile '" + tile.name +
                                "': every tile has one size, at most 127 pixels each way");
        }
    }
    if (entry["count"]) {
        const std::optional<std::uint32_t> count = parseNumber(entry["count"]);
        if (!count || *count != sheet->pictures.size()) {
            return context.fail(entry["count"], "the set holds " + std::to_string(sheet->pictures.size()) +
                                                    " tiles, not the count given");
        }
    }
    return packPictureImages(context, sheet->pictures, sheet->colors.palette);
}

}  // namespace pack
