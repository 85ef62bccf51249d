#include "game/map/tile_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "game/map/map_fixture.h"

namespace {

constexpr std::int32_t kTile = 8;
constexpr std::int32_t kRows = 3;
constexpr std::int32_t kColumns = 4;

// A rows x columns grid whose cell (r, c) holds tile r x columns + c.
std::vector<std::int16_t> numberedGrid(std::int32_t rows, std::int32_t columns) {
    std::vector<std::int16_t> cells;
    for (std::int32_t i = 0; i < rows * columns; ++i) cells.push_back(static_cast<std::int16_t>(i));
    return cells;
}

std::vector<std::int16_t> filledGrid(std::int32_t rows, std::int32_t columns, std::int16_t cell) {
    return std::vector<std::int16_t>(static_cast<std::size_t>(rows * columns), cell);
}

TEST(TileMapLayers, VisibleRowsAndColumnsCoverTheViewWithOneToSpare) {
    struct Case {
        std::int32_t viewWidth, viewHeight, tileWidth, tileHeight, rows, columns;
    };
    const Case cases[] = {
        {240, 320, 16, 16, 21, 16},  // whole tiles: one more for the part scrolled in
        {240, 320, 24, 10, 33, 11},  // part tiles round up, then one more
        {240, 320, 127, 1, 321, 3},  // far more rows than a signed byte holds
        {1, 1, 16, 16, 2, 2},
    };
    for (const Case& c : cases) {
        TileMap map;
        map.setView(0, 0, c.viewWidth, c.viewHeight);
        const std::vector<std::int16_t> cells = filledGrid(2, 2, TILE_EMPTY);
        ASSERT_TRUE(map.addTileLayer(0, 0, c.tileWidth, c.tileHeight, 2, 2, cells));
        EXPECT_EQ(map.visibleRows(0), c.rows) << c.tileWidth << " x " << c.tileHeight;
        EXPECT_EQ(map.visibleColumns(0), c.columns) << c.tileWidth << " x " << c.tileHeight;
        // Counted from the view the layer was added under.
        map.setView(0, 0, 16, 16);
        EXPECT_EQ(map.visibleRows(0), c.rows);
    }
}

TEST(TileMapLayers, RefusesWhatWouldOverrunOrDivideByZero) {
    struct Case {
        const char* what;
        std::int32_t tileWidth, tileHeight, rows, columns;
    };
    const Case cases[] = {
        {"tile width 0", 0, 8, 2, 2},    {"tile height 0", 8, 0, 2, 2}, {"tile width 128", 128, 8, 2, 2},
        {"tile height -1", 8, -1, 2, 2}, {"no rows", 8, 8, 0, 2},       {"no columns", 8, 8, 2, 0},
        {"negative rows", 8, 8, -2, 2},
    };
    const std::vector<std::int16_t> cells = filledGrid(2, 2, 0);
    for (const Case& c : cases) {
        TileMap map;
        map.setView(0, 0, 32, 32);
        EXPECT_FALSE(map.addTileLayer(0, 0, c.tileWidth, c.tileHeight, c.rows, c.columns, cells)) << c.what;
        EXPECT_EQ(map.layerCount(), 0) << c.what;
    }
    {
        // Slots are numbered in 16 bits in the draw order.
        TileMap map;
        EXPECT_FALSE(map.addSpriteLayer(0, 0, MAX_SPRITE_LAYER_SLOTS + 1, false));
        EXPECT_TRUE(map.addSpriteLayer(0, 0, MAX_SPRITE_LAYER_SLOTS, false));
    }

    TileMap map;
    map.setView(0, 0, 32, 32);
    for (std::int32_t i = 0; i < MAX_MAP_LAYERS; ++i) {
        ASSERT_TRUE(i % 2 == 0 ? map.addTileLayer(0, 0, 8, 8, 2, 2, cells)
                               : map.addSpriteLayer(0, 0, 4, false));
    }
    EXPECT_FALSE(map.addTileLayer(0, 0, 8, 8, 2, 2, cells)) << "a ninth tile layer";
    EXPECT_FALSE(map.addSpriteLayer(0, 0, 4, false)) << "a ninth sprite layer";
    EXPECT_EQ(map.layerCount(), MAX_MAP_LAYERS);
}

TEST(TileMapCollision, APixelReadsTheCellUnderItClampedToTheGrid) {
    // Collision layer 1: 3 rows of 4 cells of 8 x 16 pixels, cell (r, c) holding r x 4 + c.
    TileMap map;
    map.setView(0, 0, 32, 32);
    ASSERT_TRUE(map.addTileLayer(0, 0, kTile, kTile, 1, 1, filledGrid(1, 1, COLLISION_WALL)));
    ASSERT_TRUE(map.addTileLayer(0, 0, kTile, 2 * kTile, kRows, kColumns, numberedGrid(kRows, kColumns)));
    map.setCollisionLayer(1);
    struct Case {
        std::int32_t x, y, cell;
    };
    const Case cases[] = {
        {0, 0, 0},
        {7, 15, 0},
        {8, 0, 1},
        {31, 47, 11},
        {8, 16, 5},
        // Before the grid reads its first cell, past it the last, each axis on its own.
        {-1, -1, 0},
        {-100, 20, 4},
        {32, 0, 3},
        {1000, 1000, 11},
        {5, 48, 8},
        {INT32_MIN, INT32_MAX, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(map.collisionAt(c.x, c.y), c.cell) << c.x << ", " << c.y;

    // Without a collision layer, with a sprite layer in its place, or once freed, all is free.
    map.setCollisionLayer(NO_COLLISION_LAYER);
    EXPECT_EQ(map.collisionAt(8, 16), COLLISION_EMPTY);
    map.setCollisionLayer(5);
    EXPECT_EQ(map.collisionAt(8, 16), COLLISION_EMPTY) << "an index past the layers";
    ASSERT_TRUE(map.addSpriteLayer(0, 0, 4, false));
    map.setCollisionLayer(2);
    EXPECT_EQ(map.collisionAt(8, 16), COLLISION_EMPTY);
    map.setCollisionLayer(1);
    map.freeLayers();
    EXPECT_EQ(map.collisionAt(8, 16), COLLISION_EMPTY);
}

TEST(TileMapLayers, AutoScrollBackPastTheTopStartsOverOneStepIn) {
    TileMap map;
    map.setView(0, 10, 32, 32);
    map.update(16);
    EXPECT_EQ(map.autoScrollOffset(), 0) << "off until started";
    map.startAutoScroll(-4);
    std::vector<std::int32_t> offsets;
    for (int i = 0; i < 5; ++i) {
        map.update(16);
        offsets.push_back(map.autoScrollOffset());
    }
    // -12 would put the view's top at -2: the offset becomes the speed again.
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{-4, -8, -4, -8, -4}));

    map.startAutoScroll(3);
    map.update(16);
    map.update(16);
    EXPECT_EQ(map.autoScrollOffset(), 6);
    map.clear();
    map.update(16);
    EXPECT_EQ(map.autoScrollOffset(), 0) << "clear stops it";
}

class TileMapDrawTest : public MapTest {
protected:
    // A 16 x 8 view over one numbered 4 x 3 grid of 8-pixel tiles.
    void SetUp() override {
        MapTest::SetUp();
        makeTiles(kRows * kColumns, kTile, kTile);
        m_map.setView(0, 0, 2 * kTile, kTile);
        ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, kRows, kColumns, numberedGrid(kRows, kColumns)));
    }
};

TEST_F(TileMapDrawTest, TheGridRepeatsPastItsEdgesInBothDirections) {
    struct Probe {
        std::int32_t x, y, tile;
    };
    struct Case {
        const char* what;
        std::int32_t viewX, viewY;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"at the origin", 0, 0, {{4, 4, 0}, {12, 4, 1}}},
        {"a whole grid and a tile on", 5 * kTile, 4 * kTile, {{4, 4, 5}, {12, 4, 6}}},
        {"across the right edge", 3 * kTile + 4, 0, {{2, 4, 3}, {6, 4, 0}}},
        // Before the grid's start a view wraps by the magnitude of its tile count, columns as rows.
        {"before the first column", -20, 0, {{2, 4, 2}, {6, 4, 3}, {14, 4, 0}}},
        {"before the first row", 0, -20, {{4, 2, 8}, {4, 6, 0}}},
    };
    for (const Case& c : cases) {
        m_map.setViewOrigin(c.viewX, c.viewY);
        drawMap();
        for (const Probe& p : c.probes) {
            EXPECT_EQ(tileAt(p.x, p.y), p.tile) << c.what << " at (" << p.x << ", " << p.y << ")";
        }
        EXPECT_EQ(drawnBox(), (Box{0, 0, 2 * kTile - 1, kTile - 1})) << c.what << ": only the view";
    }
}

TEST_F(TileMapDrawTest, DrawsTheViewAtTheGivenCornerInsideItsClip) {
    const Rect16 wide{0, 0, 240, 320};
    m_painter.setClipRect(wide);
    m_map.setViewOrigin(4, 0);
    clearTarget();
    m_map.draw(m_painter, 100, 50);
    EXPECT_EQ(drawnBox(), (Box{100, 50, 100 + 2 * kTile - 1, 50 + kTile - 1}));
    EXPECT_EQ(tileAt(100, 50), 0);
    EXPECT_EQ(tileAt(104, 50), 1);
    Rect16 after;
    m_painter.getClip(after);
    EXPECT_EQ(after.w, wide.w) << "the caller's clip comes back";
    EXPECT_EQ(after.h, wide.h);
}

TEST_F(TileMapDrawTest, EmptyCellsAndTilesPastTheTileSetDrawNothing) {
    // The tile set can change under an area entered again: its cells may number past the images
    // of the set now current, though the array behind them goes on.
    constexpr std::size_t kCurrentSet = 2;
    // A turned tile is drawn on its own, not with the plain ones, so it is checked apart.
    const std::vector<std::int16_t> cells = {
        TILE_EMPTY, 1, static_cast<std::int16_t>(kCurrentSet + 3), static_cast<std::int16_t>(TILE_INDEX_MASK),
        static_cast<std::int16_t>((kCurrentSet + 3) | TRANSFORM_MIRROR << TILE_TRANSFORM_SHIFT)};
    m_map.clear();
    m_map.setTileImages(std::span<Image* const>(m_imagePointers).first(kCurrentSet));
    m_map.setView(0, 0, 5 * kTile, kTile);
    ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, 1, 5, cells));
    drawMap();
    EXPECT_EQ(tileAt(4, 4), kNoTile);
    EXPECT_EQ(tileAt(12, 4), 1);
    EXPECT_EQ(tileAt(20, 4), kNoTile);
    EXPECT_EQ(tileAt(28, 4), kNoTile);
    EXPECT_EQ(tileAt(36, 4), kNoTile);

    // Cells the caller does not give are empty.
    m_map.clear();
    m_map.setTileImages(m_imagePointers);
    m_map.setView(0, 0, 4 * kTile, kTile);
    const std::vector<std::int16_t> two = {2, 3};
    ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, 1, 4, two));
    drawMap();
    EXPECT_EQ(tileAt(4, 4), 2);
    EXPECT_EQ(tileAt(12, 4), 3);
    EXPECT_EQ(tileAt(20, 4), kNoTile);
}

TEST_F(TileMapDrawTest, ACellCarriesItsTransform) {
    // A patterned tile: mirrored, its first drawn column is its last.
    auto patterned = std::make_unique<Image>();
    patterned->load(addImage("patterned tile", kTile, kTile), TRANSFORM_NONE);
    std::vector<Image*> images = {patterned.get()};
    m_map.clear();
    m_map.setTileImages(images);
    m_map.setView(0, 0, kTile, kTile);
    const std::vector<std::int16_t> cells = {
        static_cast<std::int16_t>(TRANSFORM_MIRROR << TILE_TRANSFORM_SHIFT)};
    ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, 1, 1, cells));
    drawMap();
    EXPECT_EQ(at(0, 0), sourcePixel(kTile - 1, 0));
    EXPECT_EQ(at(kTile - 1, 3), sourcePixel(0, 3));
    m_map.clear();
}

TEST_F(TileMapDrawTest, TheCollisionLayerIsNeverDrawnAndTheOthersDrawInOrder) {
    m_map.clear();
    m_map.setTileImages(m_imagePointers);
    m_map.setView(0, 0, 2 * kTile, kTile);
    const std::vector<std::int16_t> overlay = {2, TILE_EMPTY};
    ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, 1, 2, filledGrid(1, 2, 0)));
    ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, 1, 2, filledGrid(1, 2, 1)));
    ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, 1, 2, overlay));
    m_map.setCollisionLayer(1);
    drawMap();
    EXPECT_EQ(tileAt(4, 4), 2) << "the later layer over the first";
    EXPECT_EQ(tileAt(12, 4), 0) << "the first layer where the later is empty, not the collision layer";

    m_map.setCollisionLayer(NO_COLLISION_LAYER);
    drawMap();
    EXPECT_EQ(tileAt(12, 4), 1) << "without a collision layer every tile layer is drawn";
}

// The world loads an area's tile set before it clears the map for the area's layers, and keeps
// the set when the next area shares it.
TEST_F(TileMapDrawTest, ClearingForAnAreaKeepsTheTileSet) {
    m_map.clear();
    m_map.setView(0, 0, 2 * kTile, kTile);
    ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, 1, 2, std::vector<std::int16_t>{3, 4}));
    drawMap();
    EXPECT_EQ(tileAt(4, 4), 3);
    EXPECT_EQ(tileAt(12, 4), 4);
}

TEST_F(TileMapDrawTest, FreedLayersDrawNothing) {
    m_map.freeLayers();
    drawMap();
    EXPECT_EQ(drawnCount(), 0);
}

}  // namespace
