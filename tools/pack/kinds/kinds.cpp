/*
 * Maps a kind's name to the function that packs it, by a linear search of a fixed table.
 */
#include "pack/kinds/kinds.h"

namespace pack {

namespace {

struct Kind {
    std::string_view name;
    Packer pack;
};

// The names content/archive.yaml gives the kinds.
constexpr Kind kKinds[] = {
    {"area", packArea},
    {"font", packFont},
    {"image", packImage},
    {"index", packIndex},
    {"png", packPng},
    {"properties", packProperties},
    {"scripts", packScripts},
    {"span_program", packSpanProgram},
    {"span_set", packSpanSet},
    {"sprite_bank", packSpriteBank},
    {"sprite_group", packSpriteGroup},
    {"sprite_images", packSpriteImages},
    {"texts", packTexts},
    {"tile_set", packTileSet},
    {"tune", packTune},
    {"u32_table", packU32Table},
};

}  // namespace

// The name must match a row exactly, case included: "png" gives packPng, while "PNG" gives
// nullptr, which must be tested for before the call.
Packer findPacker(std::string_view kind) {
    for (const Kind& row : kKinds) {
        if (row.name == kind) return row.pack;
    }
    return nullptr;
}

}  // namespace pack
