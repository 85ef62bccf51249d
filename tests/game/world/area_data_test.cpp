#include "game/world/area_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "game/map/tile_map.h"
#include "support/fake_platform.h"
#include "support/registry_engine.h"

namespace {

// An area written out byte by byte, so that the reader and the packer's writer cannot agree on a
// mistake: a drawn layer, the collision layer, a record of another kind, and a sprite layer with
// a scene sprite, the player, a weapon pickup and two enemies (one whose record gives no subtype).
// clang-format off
const std::uint8_t kHandWritten[] = {
    4,                                                   // layers
    0, 0x20, 0x00, 0x10, 0x00,                           // tiles: 32 x 16 pixels
    16, 16, 1, 2,                                        //   16 x 16 tiles, 1 row, 2 columns
    0x01, 0x20, 0xFF, 0xFF,                              //   tile 1 turned (0x2001), empty
    0, 0x10, 0x00, 0x10, 0x00, 16, 16, 1, 1,             // the collision layer
    0x28, 0x00,                                          //   40: its own value, not a tile
    7,                                                   // another kind: no fields, no layer
    1, 0xF0, 0x00, 0x40, 0x01, 5, 0x00,                  // sprites: 240 x 320, 5 objects
    0x0A, 0x00, 0x14, 0x00, 23, 1, 0, 2, 0, 0xFF, 0xFF,  // scene sprite at (10, 20)
    0x30, 0x00, 0x40, 0x00, 6, 0, 0, 0, 0, 0x00, 0x00,   // the player at (48, 64)
    0x05, 0x00, 0x03, 0x00,                              //   id 5, facing right
    100, 0, 3, 0, 0, 0, 50, 0, 80, 0, 1, 0, 0x2C, 0x01,  //   7 values
    0x00, 0x01, 0x10, 0x00, 12, 3, 0, 0, 0, 0x03, 0x00,  // a pickup at (256, 16)
    0x09, 0x00, 0x01, 0x00,                              //   id 9, facing down
    0, 0, 2, 0, 0x2A, 0x00,                              //   kind 2 takes a script: 42
    0xFB, 0xFF, 0x00, 0x00, 9, 0, 0, 0, 0, 0x01, 0x00,   // an enemy at (-5, 0)
    0x0B, 0x00, 0x02, 0x00, 0x02, 0x00,                  //   id 11, facing left, a dropper
    60, 0, 1, 0, 30, 0,                                  //   3 values
    0, 0, 0, 0, 9, 0, 0, 0, 0, 0x01, 0x00,               // an enemy at (0, 0)
    0x0C, 0x00, 0x00, 0x00, 0xFF, 0xFF,                  //   id 12, facing up, no subtype
    0x02, 0x00, 60, 0, 1, 0, 30, 0,                      //   reads subtype 2, then its 3
};
// clang-format on

TEST(AreaData, ReadsTheLayersAndObjectsOfAHandWrittenArea) {
    MemoryInputStream stream;
    ASSERT_TRUE(stream.attach(kHandWritten, sizeof kHandWritten));
    AreaData area;
    ASSERT_EQ(readArea(stream, 2, area), AreaFault::None);
    EXPECT_EQ(stream.remaining(), 0u);

    ASSERT_EQ(area.layers.size(), 3u);
    const AreaTileLayer& drawn = area.layers[0].tiles;
    EXPECT_EQ(area.layers[0].kind, LAYER_TILES);
    EXPECT_EQ(area.layers[0].width, 32);
    EXPECT_EQ(area.layers[0].height, 16);
    EXPECT_EQ(drawn.tileWidth, 16);
    EXPECT_EQ(drawn.rows, 1);
    EXPECT_EQ(drawn.columns, 2);
    EXPECT_EQ(drawn.cells, (std::vector<std::int16_t>{0x2001, TILE_EMPTY}));
    EXPECT_EQ(area.layers[1].tiles.cells, std::vector<std::int16_t>{40});

    ASSERT_EQ(area.layers[2].kind, LAYER_SPRITES);
    const AreaSpriteLayer& sprites = area.layers[2].sprites;
    EXPECT_EQ(area.layers[2].width, 240);
    EXPECT_EQ(area.layers[2].height, 320);
    ASSERT_EQ(sprites.objects.size(), 5u);
    EXPECT_EQ(area.actorCount, 4);

    const AreaObject& scenery = sprites.objects[0];
    EXPECT_FALSE(scenery.isActor());
    EXPECT_EQ(scenery.x, 10);
    EXPECT_EQ(scenery.y, 20);
    EXPECT_EQ(scenery.group, 23);
    EXPECT_EQ(scenery.animation, 1);
    EXPECT_EQ(scenery.transform, 2);

    const AreaObject& player = sprites.objects[1];
    EXPECT_EQ(player.type, ACTOR_PLAYER);
    EXPECT_EQ(player.id, 5);
    EXPECT_EQ(player.facing, FACING_RIGHT);
    EXPECT_EQ(player.subtype, SUBTYPE_NONE);
    EXPECT_EQ(player.params, (std::vector<std::int16_t>{100, 3, 0, 50, 80, 1, 300}));

    const AreaObject& pickup = sprites.objects[2];
    EXPECT_EQ(pickup.x, 256);
    EXPECT_EQ(pickup.type, ACTOR_PICKUP);
    EXPECT_EQ(pickup.params, (std::vector<std::int16_t>{0, 2, 42}));

    const AreaObject& dropper = sprites.objects[3];
    EXPECT_EQ(dropper.x, -5);
    EXPECT_EQ(dropper.subtype, ENEMY_DROPPER);
    EXPECT_EQ(dropper.params, (std::vector<std::int16_t>{60, 1, 30}));

    const AreaObject& unnamed = sprites.objects[4];
    EXPECT_EQ(unnamed.subtype, SUBTYPE_NONE);
    EXPECT_EQ(unnamed.params, (std::vector<std::int16_t>{ENEMY_DROPPER, 60, 1, 30}));
}

// The reader hands each actor exactly the values actorParamCount gives; the actor must take just
// those, so that its table and the reader's cannot drift apart. The enemies' values after the
// subtype join with the enemies themselves.
TEST(AreaData, EachTypeTakesExactlyTheValuesTheReaderGivesIt) {
    FakePlatform platform;
    RegistryEngine engine;
    ASSERT_TRUE(engine.init());
    TileMap map;
    struct Case {
        std::int32_t type;
        // The first values, where the count depends on them; zeros fill the rest.
        std::vector<std::int16_t> leading;
    };
    std::vector<Case> cases;
    for (std::int32_t type = 0; type < ACTOR_TYPE_COUNT; ++type) {
        if (type == ACTOR_ENEMY) continue;
        cases.push_back({type, {}});
    }
    for (const std::int16_t kind : {0, 1, 2, 3, 4, 15, 16, 257}) {
        cases.push_back({ACTOR_PICKUP, {0, kind}});
        cases.push_back({ACTOR_HIDDEN_PICKUP, {1, kind}});
    }
    for (const Case& c : cases) {
        // As the reader reads them: one more while the count is above what it has.
        std::vector<std::int16_t> values = c.leading;
        while (static_cast<std::int32_t>(values.size()) < actorParamCount(c.type, SUBTYPE_NONE, values))
            values.push_back(0);
        ASSERT_EQ(actorParamCount(c.type, SUBTYPE_NONE, values), static_cast<std::int32_t>(values.size()))
            << "type " << c.type;

        Actor actor(nullptr, &map);
        actor.spawn(static_cast<ActorType>(c.type), 1, FACING_DOWN, 0, 0);
        ParamStream stream(values);
        actor.loadParams(&stream);
        EXPECT_FALSE(stream.overran()) << "type " << c.type;
        EXPECT_EQ(stream.consumed(), values.size()) << "type " << c.type;
    }
    EXPECT_EQ(actorParamCount(ACTOR_TYPE_COUNT, SUBTYPE_NONE, {}), -1);
    EXPECT_EQ(actorParamCount(ACTOR_ENEMY, ENEMY_GRABBER_ALT + 1, {}), -1);
    engine.shutdown();
}

}  // namespace
