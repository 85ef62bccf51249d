#include "pack/kinds/kinds.h"
#include "pack/kinds/sprite_source.h"

namespace pack {

// The sprite images: each picture of the sheet is two images, upright at the entry's id + 2i and
// with its axes swapped at id + 2i + 1, their PNGs at `data` + 2i and + 2i + 1. The manifest line
// names the `palette`.
PackResult packSpriteImages(const EntryContext& context) {
    if (!context.entry()["palette"]) return context.fail(context.entry(), "sprite images name their palette");
    std::optional<PictureSheet> sheet =
        readPictureSheet(context, context.path(), besideSource(context, context.entry()["palette"]));
    if (!sheet) return std::nullopt;
    std::vector<Picture> halves;
    for (const Picture& picture : sheet->pictures) {
        halves.push_back(picture);
        halves.push_back(swapAxes(picture));
    }
    return packPictureImages(context, halves, sheet->colors.palette);
}

}  // namespace pack
