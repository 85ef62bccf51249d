// Writes an area: its layers in the order the world reads them, each a grid of tile cells (or, in
// the collision layer, collision values) or a list of objects, the scene sprites and actors placed
// in it. The writer lays out what it is given and refuses only what its fields cannot hold, so
// fixtures can also build the areas the world has to refuse (too many layers or actors, no
// player, cells past the tile set); the area kind of the packer refuses those itself.
//
//   area:          s8 layer count, layer count x (s8 kind, the kind's fields)
//   tile layer:    kind 0; s16 width, s16 height (pixels); s8 tile width, s8 tile height;
//                  s8 rows, s8 columns (used unsigned); rows x columns s16 cells, row-major
//   sprite layer:  kind 1; s16 width, s16 height (pixels); s16 object count, the objects
//   object:        s16 x, s16 y; s8 sprite group, s8 animation, s8 variant, s8 transform,
//                  s8 unused (0); s16 type (-1 = scene sprite, which ends the record);
//                  s16 id, s16 facing; s16 subtype (enemies only); s16 parameters, in the order
//                  the actor's type reads them
//   other kinds:   the kind byte alone
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "pack/writers/bytes.h"

namespace pack {

inline constexpr std::int8_t AREA_LAYER_TILES = 0;
inline constexpr std::int8_t AREA_LAYER_SPRITES = 1;
inline constexpr std::int16_t AREA_SCENE_SPRITE = -1;
// The one actor type whose record holds a subtype.
inline constexpr std::int16_t AREA_ENEMY_TYPE = 1;

// A tile cell of a drawn layer: the tile number (bits 0-11) and its transform (bits 12-14).
std::int16_t areaTileCell(std::uint16_t tile, std::uint8_t transform);

struct AreaTileLayer {
    std::int16_t width = 0;   // pixels
    std::int16_t height = 0;  // pixels
    std::uint8_t tileWidth = 0;
    std::uint8_t tileHeight = 0;
    std::uint8_t rows = 0;
    std::uint8_t columns = 0;
    std::vector<std::int16_t> cells;  // rows x columns, row-major
};

struct AreaObject {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int8_t group = 0;
    std::int8_t animation = 0;
    std::int8_t variant = 0;
    std::int8_t transform = 0;
    std::int16_t type = AREA_SCENE_SPRITE;
    // Actors only: the fields below are not written for a scene sprite, the subtype only for an
    // enemy.
    std::int16_t id = 0;
    std::int16_t facing = 0;  // 0 up, 1 down, 2 left, 3 right
    std::int16_t subtype = 0;
    std::vector<std::int16_t> params;
};

struct AreaSpriteLayer {
    std::int16_t width = 0;   // pixels
    std::int16_t height = 0;  // pixels
    std::vector<AreaObject> objects;
};

// A layer record of a kind the world skips: its kind byte and nothing more.
struct AreaOtherLayer {
    std::int8_t kind = 2;
};

using AreaLayer = std::variant<AreaTileLayer, AreaSpriteLayer, AreaOtherLayer>;

struct Area {
    std::vector<AreaLayer> layers;
};

// The stored area. Nothing (and the reason in error) when there are more layers than its count
// holds (127), a tile layer's cells are not rows x columns, a sprite layer has more objects than
// 32767, a scene sprite has parameters, or an AreaOtherLayer names kind 0 or 1.
std::optional<Bytes> areaResource(const Area& area, std::string* error = nullptr);

}  // namespace pack
