// An area as its resource gives it, read and checked whole into plain values before the world lets
// go of anything of the area it has: its layers with their cells, and its objects with their
// record fields and parameter values. This is the one place an area's bytes are read; what it
// accepts the world builds without a check, and what it refuses leaves the world's arrays alone.
//
// Area resource (RES_AREA_BASE + area), little-endian:
//   s8 layer count, then per layer record an s8 kind and the kind's fields:
//   kind 0 (tiles):   s16 width, s16 height (pixels); s8 tile width, s8 tile height, s8 rows,
//                     s8 columns (all four used unsigned); rows x columns s16 cells, row-major
//   kind 1 (sprites): s16 width, s16 height (pixels); s16 object count, then the objects
//   other kinds:      nothing more (the record adds no layer)
//   object: s16 x, s16 y (pixels); s8 sprite group, s8 animation, s8 variant, s8 transform,
//           s8 unused; s16 type (-1 a scene sprite, which ends the record); s16 id, s16 facing;
//           s16 subtype (enemies only); the type's s16 parameters (actorParamCount)
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/actors/actor.h"
#include "game/map/tile_map.h"

class InputStream;

// Area n is RES_AREA_BASE + n, for n below MAX_AREAS (game_world.h).
inline constexpr std::uint32_t RES_AREA_BASE = 0x03000219;
inline constexpr std::int16_t AREA_SCENE_SPRITE = -1;
// Every sprite layer gets this many slots beyond its objects, room for the two actor pools.
inline constexpr std::int32_t SPRITE_LAYER_SPARE = 72;
// The most objects a sprite layer holds: with the spare slots, what the map's draw order numbers.
inline constexpr std::int32_t MAX_LAYER_OBJECTS = MAX_SPRITE_LAYER_SLOTS - SPRITE_LAYER_SPARE;

struct AreaTileLayer {
    std::int32_t tileWidth = 0;  // 1 to 127
    std::int32_t tileHeight = 0;
    std::int32_t rows = 0;  // 1 to 255
    std::int32_t columns = 0;
    std::vector<std::int16_t> cells;  // rows x columns, row-major
};

struct AreaObject {
    std::int16_t x = 0;  // pixels
    std::int16_t y = 0;
    std::int8_t group = 0;
    std::int8_t animation = 0;
    std::int8_t variant = 0;
    std::int8_t transform = 0;
    // AREA_SCENE_SPRITE, or an ActorType.
    std::int16_t type = AREA_SCENE_SPRITE;
    std::int16_t id = 0;
    std::int16_t facing = 0;
    std::int16_t subtype = SUBTYPE_NONE;
    // Exactly as many as actorParamCount gives for the type.
    std::vector<std::int16_t> params;

    bool isActor() const { return type != AREA_SCENE_SPRITE; }
};

struct AreaSpriteLayer {
    std::vector<AreaObject> objects;
};

// A layer of the map: its size, and only the fields of its kind.
struct AreaLayer {
    LayerKind kind = LAYER_TILES;
    std::int16_t width = 0;  // pixels
    std::int16_t height = 0;
    AreaTileLayer tiles;
    AreaSpriteLayer sprites;
};

struct AreaData {
    // In the map's order: a record of another kind adds none.
    std::vector<AreaLayer> layers;
    std::int32_t actorCount = 0;
};

// The tile sets areas are drawn with: each a run of image resources from its first id, and all
// but one bring the HUD's extra images.
struct TileSet {
    std::uint32_t firstImage;
    std::int32_t imageCount;
    bool hudExtras;
};
inline constexpr std::int32_t TILE_SET_COUNT = 4;
inline constexpr TileSet TILE_SETS[TILE_SET_COUNT] = {
    {548, 36, true},
    {584, 47, true},
    {631, 9, false},
    {640, 55, true},
};
inline constexpr std::uint32_t HUD_EXTRA_FIRST_IMAGE = 487;
inline constexpr std::int32_t HUD_EXTRA_IMAGE_COUNT = 8;

// Why an area was refused.
enum class AreaFault : std::uint8_t {
    None,
    Missing,
    Short,
    TooManyLayers,
    BadTileSize,
    EmptyGrid,
    CellPastTileSet,
    BadObjectCount,
    UnknownActorType,
    UnknownEnemySubtype,
    TooManyActors,
    NoPlayer,
    SecondPlayer,
};

// A few words for the log and the tests.
const char* areaFaultText(AreaFault fault);

// How many parameter values an actor of the type (and, for an enemy, the record's subtype) takes,
// given the first of them read so far: a pickup's count depends on its item kind, and an enemy
// whose record gives no subtype reads it as its first value. A caller reads one more value while
// the count is above what it has. -1 for a type or subtype that has no parameter list.
std::int32_t actorParamCount(std::int32_t type, std::int32_t subtype, std::span<const std::int16_t> read);

// Reads an area from the stream, the drawn layers' cells checked against a tile set of
// tileImageCount images. Anything refused leaves out empty.
AreaFault readArea(InputStream& stream, std::int32_t tileImageCount, AreaData& out);
// The same from the area's resource, which is released again once read.
AreaFault loadAreaData(std::int32_t area, std::int32_t tileImageCount, AreaData& out);
