// A scrolled corner of the village as the player sees it: the archive's tile set 0 and the player's
// sprites drawn by the map inside a page's paint, compared with a frame checked in.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/actors/scene_sprite.h"
#include "game/map/tile_map.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "graphics/draw/image.h"
#include "graphics/draw/painter.h"
#include "ui/node.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/frame_check.h"

namespace {

// Tile set 0, the village: 36 images from this id, numbered as the cells number them.
constexpr std::uint32_t kVillageFirstImage = 548;
constexpr std::int32_t kVillageTiles = 36;
constexpr std::int32_t kTile = 16;
constexpr std::int32_t kPlayerGroup = 6;

// The village tiles the map below uses.
enum VillageTile : std::int16_t {
    GRASS = 0,
    GRASS_FLOWERS = 1,
    GRASS_TUFTS = 2,
    PATH = 4,
    PATH_GRASS_TOP = 6,
    PATH_GRASS_BOTTOM = 7,
    WATER = 10,
    SHORE_BOTTOM = 13,
    WALL = 16,
    WALL_DOOR = 19,
    ROOF = 21,
    FENCE = 24,
    TREE_TOP_LEFT = 26,
    TREE_TOP_RIGHT = 27,
    TREE_BOTTOM_LEFT = 28,
    TREE_BOTTOM_RIGHT = 29,
    WELL = 30,
};
constexpr std::int16_t E = TILE_EMPTY;

// The player's animations: 3s + facing for state s (0 down, 1 up, 2 right; left is right
// mirrored).
constexpr std::int32_t kStandDown = 0;
constexpr std::int32_t kStandUp = 1;
constexpr std::int32_t kWalkRight = 14;

constexpr std::int32_t kRows = 5;
constexpr std::int32_t kColumns = 7;
// The ground, and over the sprites the tree tops and the roof they walk behind. The grid is
// smaller than the view and scrolled, so its first column shows again at the right.
const std::vector<std::int16_t> kGround = {
    GRASS,
    GRASS_TUFTS,
    PATH_GRASS_TOP,
    PATH_GRASS_TOP,
    GRASS,
    WALL,
    WALL,  //
    GRASS,
    GRASS_FLOWERS,
    PATH,
    PATH,
    GRASS,
    WALL,
    WALL_DOOR,  //
    GRASS,
    TREE_BOTTOM_LEFT,
    TREE_BOTTOM_RIGHT,
    PATH_GRASS_BOTTOM,
    WELL,
    FENCE,
    GRASS,  //
    SHORE_BOTTOM,
    SHORE_BOTTOM,
    SHORE_BOTTOM,
    SHORE_BOTTOM,
    SHORE_BOTTOM,
    SHORE_BOTTOM,
    SHORE_BOTTOM,  //
    WATER,
    WATER,
    WATER,
    WATER,
    WATER,
    WATER,
    WATER,  //
};
const std::vector<std::int16_t> kOver = {
    E,
    E,
    E,
    E,
    E,
    ROOF,
    ROOF,  //
    E,
    TREE_TOP_LEFT,
    TREE_TOP_RIGHT,
    E,
    E,
    E,
    E,  //
    E,
    E,
    E,
    E,
    E,
    E,
    E,  //
    E,
    E,
    E,
    E,
    E,
    E,
    E,  //
    E,
    E,
    E,
    E,
    E,
    E,
    E,  //
};

class MapFrameTest : public ui_test::UiAppTest {
protected:
    void TearDown() override {
        m_map.clear();
        m_sprites.clear();
        m_tiles.clear();
        if (SpriteBank* bank = getSpriteBank()) bank->unloadAll();
        UiAppTest::TearDown();
    }

    void loadVillage() {
        for (std::int32_t i = 0; i < kVillageTiles; ++i) {
            auto image = std::make_unique<Image>();
            image->load(kVillageFirstImage + static_cast<std::uint32_t>(i), TRANSFORM_NONE);
            ASSERT_EQ(image->getWidth(), kTile) << "tile " << i;
            m_tilePointers.push_back(image.get());
            m_tiles.push_back(std::move(image));
        }
    }

    SceneSprite& addPlayer(std::int32_t x, std::int32_t y, std::int32_t animation, std::int32_t transform,
                           std::int32_t ms) {
        auto sprite = std::make_unique<SceneSprite>(nullptr, &m_map);
        sprite->showAt(x, y);
        sprite->setAnimation(kPlayerGroup, animation, 0, true, transform);
        sprite->animate(ms);
        m_sprites.push_back(std::move(sprite));
        return *m_sprites.back();
    }

    TileMap m_map;
    std::vector<std::unique_ptr<Image>> m_tiles;
    std::vector<Image*> m_tilePointers;
    std::vector<std::unique_ptr<SceneSprite>> m_sprites;
};

TEST_F(MapFrameTest, AScrolledVillageWithThePlayerWalkingBehindTheTrees) {
    getSpriteBank()->init();
    loadVillage();
    constexpr std::int32_t kViewW = 128;
    constexpr std::int32_t kViewH = 72;
    m_map.clear();
    m_map.setTileImages(m_tilePointers);
    m_map.setView(0, 0, kViewW, kViewH);
    ASSERT_TRUE(m_map.addTileLayer(kColumns * kTile, kRows * kTile, kTile, kTile, kRows, kColumns, kGround));
    // Walls everywhere in the collision layer: were it drawn, it would cover the scene.
    ASSERT_TRUE(m_map.addTileLayer(kColumns * kTile, kRows * kTile, kTile, kTile, 1, 1,
                                   std::vector<std::int16_t>{WALL}));
    ASSERT_TRUE(m_map.addSpriteLayer(kColumns * kTile, kRows * kTile, 4, true));
    ASSERT_TRUE(m_map.addTileLayer(kColumns * kTile, kRows * kTile, kTile, kTile, kRows, kColumns, kOver));
    m_map.setCollisionLayer(1);
    // Facing down on the path; walking right, half behind the tree, a step in; facing left
    // (right mirrored) lower down, so drawn last; facing up before the door, the camera on it.
    ASSERT_TRUE(m_map.putObject(2, &addPlayer(58, 38, kStandDown, 0, 0)));
    ASSERT_TRUE(m_map.putObject(2, &addPlayer(34, 34, kWalkRight, 0, 160)));
    ASSERT_TRUE(m_map.putObject(2, &addPlayer(70, 44, kWalkRight, TRANSFORM_FLIP_X, 0)));
    ASSERT_TRUE(m_map.putObject(2, &addPlayer(104, 40, kStandUp, 0, 0)));
    m_map.setViewOrigin(9, 5);
    m_map.update(0);
    ASSERT_EQ(m_map.drawOrder(2).size(), 4u);

    UiNode page;
    page.beginPaint();
    Painter painter;
    m_map.draw(painter, 4, 4);
    page.endPaint();
    ui_test::expectFrame(*frame(), Rect16{0, 0, kViewW + 8, kViewH + 8}, "scrolled_village",
                         std::filesystem::path(__FILE__).parent_path() / "frames");
}

}  // namespace
