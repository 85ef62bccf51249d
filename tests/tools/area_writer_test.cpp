// The area writer against bytes written out by hand, and what its fields cannot hold refused.
#include "pack/writers/area_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pack::Bytes;

TEST(AreaWriter, MatchesHandWrittenBytes) {
    pack::Area area;
    area.layers.emplace_back(pack::AreaTileLayer{32, 16, 16, 16, 1, 2, {pack::areaTileCell(5, 2), -1}});
    area.layers.emplace_back(pack::AreaOtherLayer{7});
    pack::AreaSpriteLayer sprites{240, 320, {}};
    sprites.objects.push_back({-3, 300, 8, 2, 1, 2, pack::AREA_SCENE_SPRITE, 0, 0, 0, {}});
    sprites.objects.push_back({16, 32, 6, 0, 0, 0, 16, 40, 3, 0, {-8, -4, 16, 8}});
    sprites.objects.push_back({0x0102, 5, 8, 1, 0, 0, pack::AREA_ENEMY_TYPE, 100, 1, 5, {500, -1}});
    area.layers.emplace_back(std::move(sprites));

    const Bytes expected = {
        3,                                                     // layers
        0,    32,   0,    16,   0,  16, 16, 1, 2,              // tile layer: size, tile size, rows, columns
        0x05, 0x20, 0xFF, 0xFF,                                // tile 5 mirrored, empty
        7,                                                     // a kind the world skips
        1,    240,  0,    0x40, 1,  3,  0,                     // sprite layer: size, objects
        0xFD, 0xFF, 0x2C, 1,    8,  2,  1,  2, 0, 0xFF, 0xFF,  // scene sprite: position, sprite, type
        16,   0,    32,   0,    6,  0,  0,  0, 0, 16,   0,     // actor: position, sprite, type 16
        40,   0,    3,    0,                                   // id, facing
        0xF8, 0xFF, 0xFC, 0xFF, 16, 0,  8,  0,                 // its parameters
        2,    1,    5,    0,    8,  1,  0,  0, 0, 1,    0,     // enemy
        100,  0,    1,    0,    5,  0,                         // id, facing, subtype
        0xF4, 1,    0xFF, 0xFF,                                // its parameters
    };
    EXPECT_EQ(pack::areaResource(area), expected);
}

TEST(AreaWriter, RefusesWhatItsFieldsCannotHold) {
    struct Case {
        const char* what;
        pack::Area area;
        const char* reason;
    };
    pack::Area tooManyLayers;
    tooManyLayers.layers.assign(128, pack::AreaOtherLayer{});
    pack::Area sceneWithParameters;
    sceneWithParameters.layers.emplace_back(
        pack::AreaSpriteLayer{16, 16, {{0, 0, 0, 0, 0, 0, -1, 0, 0, 0, {1}}}});
    const Case cases[] = {
        {"more layers than the count holds", tooManyLayers, "more layers"},
        {"cells that are not rows x columns",
         {{pack::AreaTileLayer{16, 16, 16, 16, 1, 2, {0}}}},
         "holds 1 cells"},
        {"a scene sprite with parameters", sceneWithParameters, "scene sprite with parameters"},
        {"another layer of a kind with fields", {{pack::AreaOtherLayer{pack::AREA_LAYER_SPRITES}}}, "kind 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(pack::areaResource(c.area, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace
