// An area resource as the archive might hold it, damaged in any way, read against a tile set whose
// image count is the first byte: the reader either refuses it, leaving nothing, or yields an area
// the world can build without a check: at most eight layers that the map takes whole, drawn cells
// inside the tile set, at most 512 actors with exactly one player, and each actor's parameter
// values exactly as many as its type takes.
#include <cstddef>
#include <cstdint>

#include "core/io/memory_input_stream.h"
#include "game/map/tile_map.h"
#include "game/world/area_data.h"
#include "game/world/game_world.h"

namespace {

constexpr std::size_t kTileSetBytes = 1;

void checkTiles(const AreaLayer& layer, bool drawn, std::int32_t imageCount, TileMap& map) {
    const AreaTileLayer& tiles = layer.tiles;
    if (tiles.cells.size() != static_cast<std::size_t>(tiles.rows * tiles.columns)) __builtin_trap();
    if (drawn) {
        for (const std::int16_t cell : tiles.cells) {
            if (cell != TILE_EMPTY && (static_cast<std::uint16_t>(cell) & TILE_INDEX_MASK) >= imageCount)
                __builtin_trap();
        }
    }
    if (!map.addTileLayer(layer.width, layer.height, tiles.tileWidth, tiles.tileHeight, tiles.rows,
                          tiles.columns, tiles.cells))
        __builtin_trap();
}

void checkObjects(const AreaSpriteLayer& sprites, std::int32_t& actors, std::int32_t& players) {
    for (const AreaObject& object : sprites.objects) {
        if (!object.isActor()) {
            if (!object.params.empty()) __builtin_trap();
            continue;
        }
        ++actors;
        if (object.type == ACTOR_PLAYER) ++players;
        if (object.type != ACTOR_ENEMY && object.subtype != SUBTYPE_NONE) __builtin_trap();
        const std::int32_t wanted = actorParamCount(object.type, object.subtype, object.params);
        if (wanted < 0 || object.params.size() != static_cast<std::size_t>(wanted)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kTileSetBytes) return 0;
    const std::int32_t imageCount = data[0];
    MemoryInputStream stream;
    stream.attach(data + kTileSetBytes, static_cast<std::uint32_t>(size - kTileSetBytes));
    AreaData area;
    if (readArea(stream, imageCount, area) != AreaFault::None) {
        if (!area.layers.empty() || area.actorCount != 0) __builtin_trap();
        return 0;
    }
    if (area.layers.size() > static_cast<std::size_t>(MAX_MAP_LAYERS)) __builtin_trap();
    TileMap map;
    map.setView(0, 0, 240, 320);
    std::int32_t actors = 0;
    std::int32_t players = 0;
    for (std::size_t i = 0; i < area.layers.size(); ++i) {
        const AreaLayer& layer = area.layers[i];
        if (layer.kind == LAYER_TILES) {
            checkTiles(layer, i != static_cast<std::size_t>(AREA_COLLISION_LAYER), imageCount, map);
        } else {
            const auto capacity =
                static_cast<std::int32_t>(layer.sprites.objects.size()) + SPRITE_LAYER_SPARE;
            if (!map.addSpriteLayer(layer.width, layer.height, capacity, true)) __builtin_trap();
            checkObjects(layer.sprites, actors, players);
        }
    }
    if (actors != area.actorCount || actors > MAX_AREA_ACTORS || players != 1) __builtin_trap();
    map.freeLayers();
    return 0;
}
