// Areas whose data the world cannot hold: each is refused whole, the area that was loaded is gone,
// no area is loaded and the game ends; a good area loads after it as after any other.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "game/world/area_fixture.h"

namespace {

using namespace area_test;

constexpr std::int32_t kGood = 0;
constexpr std::int32_t kBad = 5;
constexpr std::int32_t kUnregistered = 10;
// Tile set size handed to the reader. Image numbers run from 0 to 35, so 36 is the first that a
// drawn cell may not name.
constexpr std::int32_t kTilesetImages = 36;

// Pads the fixture's area with empty tile layers until it has count of them; a count at or below
// what the fixture already makes changes nothing.
pack::Area withLayers(std::size_t count) {
    pack::Area made = area({player(40, 40)});
    while (made.layers.size() < count) made.layers.emplace_back(tileLayer(TILE_EMPTY));
    return made;
}

pack::Area withObjects(std::vector<pack::AreaObject> objects) {
    return area(std::move(objects));
}

// Swaps in the layer at index 2, so the fixture's area has to have at least three layers.
pack::Area withTiles(pack::AreaTileLayer tiles) {
    pack::Area made = area({player(40, 40)});
    made.layers[2] = std::move(tiles);
    return made;
}

// Works on its own copy and drops the last byte, so everything before the end still reads as a
// valid area. The bytes must not be empty.
pack::Bytes truncated(pack::Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

struct Refused {
    std::string what;
    // Empty: nothing is registered under the area.
    pack::Bytes bytes;
    // What readArea must answer for these bytes. None marks a row whose stream reads well and
    // which the world refuses later, because of the tile set it is asked to load with.
    AreaFault fault;
    std::int32_t tileset = kTileset;
};

std::vector<Refused> refusedAreas() {
    std::vector<pack::AreaObject> crowd{player(40, 40)};
    // The player is already in the list, so filling up to MAX_AREA_ACTORS more makes exactly one
    // too many: 1 + 512 = 513.
    for (std::int32_t i = 0; i < MAX_AREA_ACTORS; ++i) crowd.push_back(actor(ACTOR_INERT, 8, 8, 1, {}));
    pack::AreaTileLayer noRows = tileLayer(TILE_EMPTY);
    noRows.rows = 0;
    // The cells go along with the rows, so the grid is empty rather than at odds with its own
    // size.
    noRows.cells.clear();
    pack::AreaTileLayer noTile = tileLayer(TILE_EMPTY);
    noTile.tileWidth = 0;
    pack::AreaTileLayer bigTile = tileLayer(TILE_EMPTY);
    bigTile.tileHeight = 128;
    pack::AreaTileLayer pastSet = tileLayer(TILE_EMPTY);
    pastSet.cells[5] = pack::areaTileCell(kTilesetImages, 1);
    pack::AreaObject alien = actor(ACTOR_TYPE_COUNT, 8, 8, 1, {});
    // Scene sprites are no actors, but with the pools a layer of them would number slots past 16 bits.
    std::vector<pack::AreaObject> throng{player(40, 40)};
    pack::AreaObject sprite = actor(AREA_SCENE_SPRITE, 8, 8, 0, {});
    // With the player ahead of them the sprites make MAX_LAYER_OBJECTS + 1 objects, one more than
    // a layer may hold.
    throng.insert(throng.end(), MAX_LAYER_OBJECTS, sprite);
    pack::AreaObject oddEnemy = actor(ACTOR_ENEMY, 8, 8, 1, {});
    oddEnemy.subtype = ENEMY_GRABBER_ALT + 1;
    // Rows that name no tile set load with kTileset. In the hand-written stream 16-bit values have
    // their low byte first: 0x40, 1 is 0x0140 = 320, and 0xFF, 0xFF read as signed is -1.
    return {
        {"missing", {}, AreaFault::Missing},
        {"nine layers", bytesOf(withLayers(MAX_MAP_LAYERS + 1)), AreaFault::TooManyLayers},
        {"513 actors", bytesOf(withObjects(crowd)), AreaFault::TooManyActors},
        {"no player", bytesOf(withObjects({actor(ACTOR_HAZARD, 8, 8, 1, {0, 0, 8, 8})})),
         AreaFault::NoPlayer},
        {"two players", bytesOf(withObjects({player(40, 40), player(80, 80)})), AreaFault::SecondPlayer},
        {"a drawn cell past the tile set", bytesOf(withTiles(pastSet)), AreaFault::CellPastTileSet},
        {"a short stream", truncated(bytesOf(area({player(40, 40)}))), AreaFault::Short},
        {"a tile 0 pixels wide", bytesOf(withTiles(noTile)), AreaFault::BadTileSize},
        {"a tile 128 pixels high", bytesOf(withTiles(bigTile)), AreaFault::BadTileSize},
        {"a grid without rows", bytesOf(withTiles(noRows)), AreaFault::EmptyGrid},
        // One sprite layer of 240 x 320 pixels and -1 objects.
        {"a negative object count", {1, 1, 0xF0, 0, 0x40, 1, 0xFF, 0xFF}, AreaFault::BadObjectCount},
        {"more objects than a layer holds", bytesOf(withObjects(throng)), AreaFault::BadObjectCount},
        {"an unknown actor type", bytesOf(withObjects({player(40, 40), alien})), AreaFault::UnknownActorType},
        {"an unknown enemy subtype", bytesOf(withObjects({player(40, 40), oddEnemy})),
         AreaFault::UnknownEnemySubtype},
        {"an unknown tile set", bytesOf(area({player(40, 40)})), AreaFault::None, TILE_SET_COUNT},
    };
}

class AreaRefusalTest : public AreaWorldTest {};

TEST_F(AreaRefusalTest, ARefusedAreaLeavesNoAreaLoadedAndEndsTheGame) {
    addArea(kGood, area({player(40, 40), actor(ACTOR_HAZARD, 8, 8, 50, {0, 0, 8, 8})}));
    for (const Refused& refused : refusedAreas()) {
        SCOPED_TRACE(refused.what);
        const std::int32_t bad = refused.bytes.empty() ? kUnregistered : kBad;
        // Rows with bytes share the id kBad, so the area registered by the row before is dropped
        // before this one takes its place.
        manager().destroyById(RES_AREA_BASE + kBad);
        if (!refused.bytes.empty()) {
            // Refused by the reader for the reason the row names.
            MemoryInputStream stream;
            stream.attach(refused.bytes.data(), static_cast<std::uint32_t>(refused.bytes.size()));
            AreaData data;
            EXPECT_EQ(readArea(stream, kTilesetImages, data), refused.fault) << areaFaultText(refused.fault);
            addArea(bad, refused.bytes);
        }
        // Each round begins with a loaded area, so that the checks after the refusal prove
        // something was taken away.
        changeTo(kGood);
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
        // A mark to know the player by: it has to survive the refusal, during which player() is
        // null, and show up again in the next good area.
        m_world->player()->setHealth(3);

        changeTo(bad, 100, 120, -1, -1, refused.tileset);
        EXPECT_EQ(m_world->state(), WORLD_STATE_FINISHED);
        EXPECT_EQ(m_world->currentArea(), -1);
        EXPECT_EQ(m_world->player(), nullptr);
        EXPECT_TRUE(m_world->areaActors().empty());
        EXPECT_TRUE(m_world->projectilePool().empty());
        // 50 is the hazard of the good area, present until the refused change.
        EXPECT_EQ(m_world->findObject(50), nullptr);
        EXPECT_EQ(m_world->map().layerCount(), 0);

        // A good area after it loads whole, the player carried across as ever.
        changeTo(kGood);
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
        EXPECT_EQ(m_world->currentArea(), kGood);
        ASSERT_NE(m_world->player(), nullptr);
        EXPECT_EQ(m_world->player()->health(), 3);
        EXPECT_NE(m_world->findObject(50), nullptr);
        EXPECT_EQ(m_world->map().layerCount(), 4);
    }
}

}  // namespace
