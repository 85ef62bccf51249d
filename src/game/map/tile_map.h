// The tile map: what one area shows. Up to eight layers, drawn in their order, each a grid of
// tiles or a list of scene sprites, and the view that the camera moves over them. One tile layer,
// the collision layer, is never drawn: its cells hold what the actors collide with.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/draw/render_context.h"

class Image;
class Painter;
class SceneSprite;

// A layer's kind is its stored byte's low four bits; sprite layers are stored with the flag.
enum LayerKind : std::uint8_t {
    LAYER_TILES = 0,
    LAYER_SPRITES = 1,
};
inline constexpr std::uint8_t LAYER_KIND_MASK = 0x0F;
inline constexpr std::uint8_t LAYER_SPRITES_FLAG = 0x10;

// A tile cell: empty, or a tile number and the transform it is drawn with.
inline constexpr std::int16_t TILE_EMPTY = -1;
inline constexpr std::uint16_t TILE_INDEX_MASK = 0x0FFF;
inline constexpr std::uint16_t TILE_TRANSFORM_MASK = 0x7000;
inline constexpr int TILE_TRANSFORM_SHIFT = 12;

// What a cell of the collision layer holds; the map stores these and the actors apply them.
enum CollisionValue : std::int16_t {
    COLLISION_EMPTY = -1,
    COLLISION_WALL = 0,
    COLLISION_LOW_WALL = 1,
    COLLISION_SLIDE = 2,
    // Walls that only shots in one direction pass.
    COLLISION_SHOT_GATE_UP = 3,
    COLLISION_SHOT_GATE_DOWN = 4,
    COLLISION_SHOT_GATE_LEFT = 5,
    COLLISION_SHOT_GATE_RIGHT = 6,
};

inline constexpr int MAX_MAP_LAYERS = 8;
inline constexpr int NO_COLLISION_LAYER = -1;
// A tile is 1 to 127 pixels each way, the range of the signed byte its size has always had.
inline constexpr std::int32_t MIN_TILE_SIZE = 1;
inline constexpr std::int32_t MAX_TILE_SIZE = 127;
// A sprite layer's draw order numbers its slots in 16 bits.
inline constexpr std::int32_t MAX_SPRITE_LAYER_SLOTS = 0x8000;

class TileMap {
public:
    // No layers, no collision layer, an empty view and no auto-scroll. The sprites stay the
    // world's; the map only forgets them. The tile set stays: the world loads it before it clears
    // the map for an area, and only when the area's set differs from the one it has.
    void clear();

    void setView(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // The world moves the view with its camera every frame, so the view origin is the camera.
    void setViewOrigin(std::int32_t x, std::int32_t y);

    // Appends a tile layer with its own copy of the cells (row-major); a cell the caller does not
    // give stays empty. How many rows and columns one view needs is fixed here from the view's
    // size, so the view is set first. A ninth layer, a tile size outside 1 to 127 or a grid
    // without rows or columns is refused.
    bool addTileLayer(std::int16_t layerWidth, std::int16_t layerHeight, std::int32_t tileWidth,
                      std::int32_t tileHeight, std::int32_t rows, std::int32_t columns,
                      std::span<const std::int16_t> cells);
    // Appends a sprite layer with room for capacity sprites; a ninth layer, or more slots than the
    // draw order can number, is refused.
    bool addSpriteLayer(std::int16_t layerWidth, std::int16_t layerHeight, std::int32_t capacity,
                        bool sortByDepth);
    // Puts the sprite into the layer's next free slot and tells it where it is. A layer that is
    // full, or is no sprite layer, takes nothing.
    bool putObject(std::int32_t layer, SceneSprite* sprite);
    void setCollisionLayer(std::int32_t index);
    // The current tile set's images, which cells number; a cell past them draws nothing.
    void setTileImages(std::span<Image* const> images);
    // Moves the tile layers' view by speed pixels each update from an offset of 0 (the script's
    // OP_AUTOSCROLL); only clear stops it.
    void startAutoScroll(std::int32_t speed);

    // Scrolls, and picks, animates and orders the sprites on screen; once per playing frame.
    void update(std::int32_t dt);
    // The view drawn with its corner at (x, y); sprites draw relative to the camera wherever
    // that is.
    void draw(Painter& painter, std::int32_t x, std::int32_t y);
    void drawAt(Painter& painter);

    // Frees every layer's cells, draw order and sprite slots (the sprites are the world's).
    void freeLayers();

    std::int32_t viewX() const { return m_viewX; }
    std::int32_t viewY() const { return m_viewY; }
    std::int32_t viewWidth() const { return m_viewWidth; }
    std::int32_t viewHeight() const { return m_viewHeight; }
    std::int32_t layerCount() const { return m_layerCount; }
    std::int32_t collisionLayer() const { return m_collisionLayer; }
    // The collision value under the map pixel (x, y): the collision layer's cell at column
    // x / tile width and row y / tile height, each clamped to the grid (before it the first, past
    // it the last). Without a collision layer, or when that layer holds no tiles, every pixel is
    // free (COLLISION_EMPTY).
    std::int16_t collisionAt(std::int32_t x, std::int32_t y) const;
    // The size the area file gives a layer, which bounds the camera.
    std::int16_t layerWidth(std::int32_t layer) const { return layerAt(layer).width; }
    std::int16_t layerHeight(std::int32_t layer) const { return layerAt(layer).height; }
    std::int32_t visibleRows(std::int32_t layer) const { return layerAt(layer).visibleRows; }
    std::int32_t visibleColumns(std::int32_t layer) const { return layerAt(layer).visibleColumns; }
    // The sprite slots drawn this frame, in drawing order.
    std::span<const std::int16_t> drawOrder(std::int32_t layer) const;
    std::int32_t autoScrollOffset() const { return m_autoScrollOffset; }

private:
    struct Layer {
        std::uint8_t kind = LAYER_TILES;
        std::int16_t width = 0;
        std::int16_t height = 0;
        // A tile layer's grid.
        std::int32_t tileWidth = 0;
        std::int32_t tileHeight = 0;
        std::int32_t rows = 0;
        std::int32_t columns = 0;
        std::int32_t visibleRows = 0;
        std::int32_t visibleColumns = 0;
        std::vector<std::int16_t> cells;
        // A sprite layer's slots: the sprites borrowed from the world, and those drawn this frame.
        std::vector<SceneSprite*> sprites;
        std::int32_t spriteCount = 0;
        std::vector<std::int16_t> drawOrder;
        std::int32_t drawnCount = 0;
        bool sortByDepth = false;

        bool isSprites() const { return (kind & LAYER_KIND_MASK) == LAYER_SPRITES; }
    };

    // The untransformed tiles of one layer's draw, gathered by image: the tiles of a layer never
    // overlap, so each image's tiles go to the render context as one run, with one lock and one
    // set-up of the blit, in whatever order. The buffers are kept from draw to draw.
    class TileRuns {
    public:
        void clear();
        void add(std::uint16_t image, const Image& tile, std::int32_t x, std::int32_t y);
        void draw(std::span<Image* const> images);

    private:
        std::vector<std::uint16_t> m_images;
        std::vector<ImagePiece> m_pieces;
        std::vector<std::uint32_t> m_ends;
        std::vector<ImagePiece> m_sorted;
    };

    const Layer& layerAt(std::int32_t layer) const;
    Layer* appendLayer();
    void drawTiles(const Painter& painter, const Layer& layer, std::int32_t x, std::int32_t y);
    static void drawSprites(const Painter& painter, const Layer& layer);
    static void pickSprites(Layer& layer, std::int32_t dt);
    static void sortByDepth(Layer& layer);

    std::int32_t m_viewX = 0;
    std::int32_t m_viewY = 0;
    std::int32_t m_viewWidth = 0;
    std::int32_t m_viewHeight = 0;
    std::int32_t m_layerCount = 0;
    std::int32_t m_collisionLayer = NO_COLLISION_LAYER;
    std::array<Layer, MAX_MAP_LAYERS> m_layers;
    std::span<Image* const> m_tileImages;
    bool m_autoScroll = false;
    // Pixels added to the view's y in the tile layers.
    std::int32_t m_autoScrollOffset = 0;
    // Pixels per update.
    std::int32_t m_autoScrollSpeed = 0;
    TileRuns m_runs;
};
