#include "game/world/area_data.h"

#include <cstddef>
#include <iterator>

#include "core/io/memory_input_stream.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "core/runtime/engine.h"
#include "game/actors/actor.h"
#include "game/world/game_world.h"
#include "game/world/resource_bytes.h"

namespace {

// Values in a box (dx, dy, width, height) and in a zone list, which is read as one box.
constexpr std::int32_t BOX_VALUES = 4;
constexpr std::int32_t NO_PARAMS = -1;

// Parameter values of each actor type, in type order; the pickups' and the enemies' depend on
// what they read and are counted apart.
constexpr std::int32_t TYPE_PARAMS[] = {
    7,                       // ACTOR_PLAYER: speed, maximum health, ride flag, slide, carry, ride level, dash
    0,                       // ACTOR_ENEMY: by subtype
    0,                       // ACTOR_PROJECTILE
    2,                       // ACTOR_PICKUP: keep-animation, item kind, then by item kind
    2,                       // ACTOR_LIFT: target y, speed
    BOX_VALUES + 1,          // ACTOR_TRIGGER: hit box, script
    1 + BOX_VALUES + 1,      // ACTOR_PASSAGE: directions, hurt box, automatic
    2,                       // ACTOR_ANIMATED_PROP: kind, script
    3,                       // ACTOR_USABLE: script, state-0 script, linked id
    1,                       // ACTOR_CARRY_BLOCK: enabled
    1 + BOX_VALUES + 1,      // ACTOR_TOGGLE: state, solid box, toggle flag
    1 + BOX_VALUES,          // ACTOR_TOGGLE_ALT: state, solid box
    0,                       // ACTOR_FLAG_ZONE
    1 + BOX_VALUES,          // ACTOR_KEY_ZONE: script, hit box
    BOX_VALUES,              // ACTOR_SNAP_ZONE: hit box
    2 + BOX_VALUES + 4 + 3,  // ACTOR_CHECKPOINT: state, link, zone box, four skipped, speeds, script
    BOX_VALUES,              // ACTOR_HAZARD: hit box
    2,                       // ACTOR_SPAWNER: speed, chance
    BOX_VALUES,              // ACTOR_SOLID_BLOCK: solid box
    2 + BOX_VALUES,          // ACTOR_VALUE_ZONE: two values, hit box
    0,                       // ACTOR_STILL_PROP
    1 + BOX_VALUES + 1,      // ACTOR_CHAIN_PROP: state, solid box, linked id
    BOX_VALUES,              // ACTOR_RANDOM_HAZARD: zone box
    0,                       // ACTOR_BACKDROP_EFFECT
    2,                       // ACTOR_TRAIL_MOVER: speed, start state
    2,                       // ACTOR_HIDDEN_PICKUP: as ACTOR_PICKUP, then two more
    1,                       // ACTOR_ONE_SHOT: state
    BOX_VALUES + 1,          // ACTOR_HEAL_POINT: as ACTOR_TRIGGER
    BOX_VALUES,              // ACTOR_HIT_AREA: hit box
    1,                       // ACTOR_WALKER_PROP: speed
    0,                       // ACTOR_INERT
    BOX_VALUES + 1,          // ACTOR_TRIGGER_REPEAT: as ACTOR_TRIGGER
    2 + 3 + 1 + BOX_VALUES,  // ACTOR_CHALLENGE_GIVER: two values, three scripts, script, hit box
    BOX_VALUES + 1,          // ACTOR_SAVE_POINT: as ACTOR_TRIGGER
};
static_assert(std::size(TYPE_PARAMS) == ACTOR_TYPE_COUNT);

// Parameter values of each enemy subtype after the subtype itself.
constexpr std::int32_t ENEMY_PARAMS[] = {
    2 + 4 + BOX_VALUES + 2,      // charger: speed, health, home, sight, charge speed and distance
    3 + BOX_VALUES + 2,          // pop-up: period, health, B limit, sight, A limit, mode
    3,                           // dropper: speed, start state, trigger distance
    2 + 4 + 3 * BOX_VALUES,      // wanderer: speed, health, home, three zone lists
    2 + 4 + 2 * BOX_VALUES,      // grabber: speed, health, home, two zone lists
    4 + 2 * BOX_VALUES + 2 * 4,  // gate: four values, two zone lists, two side zones
    15,                          // the boss
    2 + 4 + 2 * BOX_VALUES + 2,  // patrolling grabber: as the grabber, two patrol distances
};

// The pickup values: keep-animation, then the item kind, which decides whether a script follows.
constexpr std::size_t PICKUP_ITEM_KIND = 1;
constexpr std::int32_t HIDDEN_PICKUP_EXTRA = 2;  // shot-proof, linked id

std::int32_t enemyParamCount(std::int32_t subtype) {
    if (subtype < 0 || static_cast<std::size_t>(subtype) >= std::size(ENEMY_PARAMS)) return NO_PARAMS;
    return ENEMY_PARAMS[static_cast<std::size_t>(subtype)];
}

// The smallest object record: a scene sprite.
constexpr std::uint32_t MIN_OBJECT_BYTES = 2 + 2 + 5 + 2;

class AreaReader {
public:
    AreaReader(InputStream& stream, std::int32_t tileImageCount, AreaData& out)
        : m_in(stream), m_tileImageCount(tileImageCount), m_out(out) {}

    AreaFault read() {
        const std::int8_t layerCount = m_in.readS8();
        if (m_in.hasError()) return AreaFault::Short;
        if (layerCount > MAX_MAP_LAYERS) return AreaFault::TooManyLayers;
        for (std::int32_t i = 0; i < layerCount; ++i) {
            const AreaFault fault = readLayer();
            if (fault != AreaFault::None) return fault;
        }
        if (m_players == 0) return AreaFault::NoPlayer;
        return AreaFault::None;
    }

private:
    AreaFault readLayer() {
        const std::int8_t kind = m_in.readS8();
        if (m_in.hasError()) return AreaFault::Short;
        if (kind != LAYER_TILES && kind != LAYER_SPRITES) return AreaFault::None;
        AreaLayer& layer = m_out.layers.emplace_back();
        layer.kind = static_cast<LayerKind>(kind);
        layer.width = m_in.readS16();
        layer.height = m_in.readS16();
        return kind == LAYER_TILES ? readTileLayer(layer.tiles) : readSpriteLayer(layer.sprites);
    }

    AreaFault readTileLayer(AreaTileLayer& tiles) {
        tiles.tileWidth = m_in.readU8();
        tiles.tileHeight = m_in.readU8();
        tiles.rows = m_in.readU8();
        tiles.columns = m_in.readU8();
        if (m_in.hasError()) return AreaFault::Short;
        if (tiles.tileWidth < MIN_TILE_SIZE || tiles.tileWidth > MAX_TILE_SIZE ||
            tiles.tileHeight < MIN_TILE_SIZE || tiles.tileHeight > MAX_TILE_SIZE) {
            return AreaFault::BadTileSize;
        }
        if (tiles.rows == 0 || tiles.columns == 0) return AreaFault::EmptyGrid;
        const std::uint32_t cellCount = static_cast<std::uint32_t>(tiles.rows * tiles.columns);
        if (m_in.remaining() / 2 < cellCount) return AreaFault::Short;
        tiles.cells.resize(cellCount);
        for (std::int16_t& cell : tiles.cells) cell = m_in.readS16();
        if (m_in.hasError()) return AreaFault::Short;
        // The collision layer's values are its own; every other tile layer is drawn from the set.
        const bool drawn = m_out.layers.size() - 1 != static_cast<std::size_t>(AREA_COLLISION_LAYER);
        if (drawn) {
            for (const std::int16_t cell : tiles.cells) {
                if (cell == TILE_EMPTY) continue;
                const std::int32_t image = static_cast<std::uint16_t>(cell) & TILE_INDEX_MASK;
                if (image >= m_tileImageCount) return AreaFault::CellPastTileSet;
            }
        }
        return AreaFault::None;
    }

    AreaFault readSpriteLayer(AreaSpriteLayer& sprites) {
        const std::int16_t count = m_in.readS16();
        if (m_in.hasError()) return AreaFault::Short;
        if (count < 0 || count > MAX_LAYER_OBJECTS) return AreaFault::BadObjectCount;
        // More objects than the bytes left could hold are refused before any is made.
        if (m_in.remaining() / MIN_OBJECT_BYTES < static_cast<std::uint32_t>(count)) return AreaFault::Short;
        sprites.objects.resize(static_cast<std::size_t>(count));
        for (AreaObject& object : sprites.objects) {
            const AreaFault fault = readObject(object);
            if (fault != AreaFault::None) return fault;
        }
        return AreaFault::None;
    }

    AreaFault readObject(AreaObject& object) {
        object.x = m_in.readS16();
        object.y = m_in.readS16();
        object.group = m_in.readS8();
        object.animation = m_in.readS8();
        object.variant = m_in.readS8();
        object.transform = m_in.readS8();
        m_in.readS8();  // unused
        object.type = m_in.readS16();
        if (m_in.hasError()) return AreaFault::Short;
        if (!object.isActor()) return AreaFault::None;
        if (object.type < 0 || object.type >= ACTOR_TYPE_COUNT) return AreaFault::UnknownActorType;
        object.id = m_in.readS16();
        object.facing = m_in.readS16();
        if (object.type == ACTOR_ENEMY) object.subtype = m_in.readS16();
        for (;;) {
            const std::int32_t wanted = actorParamCount(object.type, object.subtype, object.params);
            if (wanted < 0) return AreaFault::UnknownEnemySubtype;
            if (object.params.size() >= static_cast<std::size_t>(wanted)) break;
            object.params.push_back(m_in.readS16());
            if (m_in.hasError()) return AreaFault::Short;
        }
        if (m_in.hasError()) return AreaFault::Short;
        if (++m_out.actorCount > MAX_AREA_ACTORS) return AreaFault::TooManyActors;
        if (object.type == ACTOR_PLAYER && ++m_players > 1) return AreaFault::SecondPlayer;
        return AreaFault::None;
    }

    InputStream& m_in;
    std::int32_t m_tileImageCount;
    AreaData& m_out;
    std::int32_t m_players = 0;
};

}  // namespace

const char* areaFaultText(AreaFault fault) {
    switch (fault) {
        case AreaFault::None:
            return "read";
        case AreaFault::Missing:
            return "no such area";
        case AreaFault::Short:
            return "the area ends early";
        case AreaFault::TooManyLayers:
            return "more than eight layers";
        case AreaFault::BadTileSize:
            return "a tile size outside 1 to 127";
        case AreaFault::EmptyGrid:
            return "a tile layer without rows or columns";
        case AreaFault::CellPastTileSet:
            return "a cell past the tile set";
        case AreaFault::BadObjectCount:
            return "an object count below 0 or past what a layer holds";
        case AreaFault::UnknownActorType:
            return "an unknown actor type";
        case AreaFault::UnknownEnemySubtype:
            return "an unknown enemy subtype";
        case AreaFault::TooManyActors:
            return "more than 512 actors";
        case AreaFault::NoPlayer:
            return "no player";
        case AreaFault::SecondPlayer:
            return "a second player";
    }
    return "refused";
}

std::int32_t actorParamCount(std::int32_t type, std::int32_t subtype, std::span<const std::int16_t> read) {
    if (type < 0 || type >= ACTOR_TYPE_COUNT) return NO_PARAMS;
    const std::int32_t fixed = TYPE_PARAMS[static_cast<std::size_t>(type)];
    switch (type) {
        case ACTOR_ENEMY: {
            if (subtype != SUBTYPE_NONE) return enemyParamCount(subtype);
            // The subtype comes first among the values.
            if (read.empty()) return 1;
            const std::int32_t rest = enemyParamCount(read[0]);
            return rest < 0 ? NO_PARAMS : 1 + rest;
        }
        case ACTOR_PICKUP:
        case ACTOR_HIDDEN_PICKUP: {
            if (read.size() <= PICKUP_ITEM_KIND) return fixed;
            std::int32_t count = fixed;
            if (PickupValues::startsScript(static_cast<std::int8_t>(read[PICKUP_ITEM_KIND]))) ++count;
            if (type == ACTOR_HIDDEN_PICKUP) count += HIDDEN_PICKUP_EXTRA;
            return count;
        }
        default:
            return fixed;
    }
}

AreaFault readArea(InputStream& stream, std::int32_t tileImageCount, AreaData& out) {
    out = AreaData{};
    const AreaFault fault = AreaReader(stream, tileImageCount, out).read();
    if (fault != AreaFault::None) out = AreaData{};
    return fault;
}

AreaFault loadAreaData(std::int32_t area, std::int32_t tileImageCount, AreaData& out) {
    out = AreaData{};
    if (area < 0 || area >= MAX_AREAS) return AreaFault::Missing;
    // Read once per load: nothing keeps the bytes.
    return readResourceBytes(RES_AREA_BASE + static_cast<std::uint32_t>(area), AreaFault::Missing,
                             [&](InputStream& stream) { return readArea(stream, tileImageCount, out); });
}
