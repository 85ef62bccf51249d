/*
 * Holds an area's layers, chooses the sprites to show and paints everything inside a clip of the
 * view's size. update advances the auto-scroll and rebuilds each sprite layer's draw order; draw
 * only reads that order, so it shows what the last update picked. Tile layers are worked out
 * afresh in each draw from the view origin and the auto-scroll offset, with plain tiles grouped by
 * image before they are blitted. freeLayers empties the layers but leaves them counted, so the
 * code that reads them must accept empty vectors. Sprites and tile images are borrowed and must
 * outlive their use here.
 */
#include "game/map/tile_map.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/base/containers.h"
#include "core/runtime/wrapping.h"
#include "game/actors/scene_sprite.h"
#include "graphics/draw/image.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/render_context.h"

namespace {

// Where one axis of a tile grid starts to be drawn: the first tile and how far its edge lies
// before the view's. A view before the grid's start takes its first tile from the magnitude of
// the tile count's remainder, rows and columns alike, so that a negative origin never indexes
// before the grid.
struct AxisStart {
    // Not reduced to the grid when the view lies past its end; drawTiles takes the remainder for
    // each tile.
    std::int64_t first;
    std::int32_t pixelOffset;
};

// Division truncates toward zero. With 16-pixel tiles, a view at 37 gives tile 2 and offset 5; a
// view at -20 over 10 tiles gives -1, turned into tile 1, and offset 4.
AxisStart axisStart(std::int64_t view, std::int32_t tileSize, std::int32_t count) {
    std::int64_t first = view / tileSize;
    if (first < 0) first = std::llabs(first % count);
    return {first, static_cast<std::int32_t>(std::llabs(view % tileSize))};
}

// Rounds up, then adds one for the tile cut by the leading edge. A view of 100 with 16-pixel tiles
// gives 115 / 16 + 1 = 8, enough even when the first tile shows only its last pixel.
std::int32_t visibleTiles(std::int32_t viewSize, std::int32_t tileSize) {
    return (viewSize + tileSize - 1) / tileSize + 1;
}

// The lower bound matters most: tile sizes are divisors in axisStart, visibleTiles and
// collisionAt.
bool validTileSize(std::int32_t size) {
    return size >= MIN_TILE_SIZE && size <= MAX_TILE_SIZE;
}

// The painter's clip, put back when the draw ends.
class SavedClip {
public:
    explicit SavedClip(const Painter& painter) : m_painter(painter) { m_painter.getClip(m_clip); }
    ~SavedClip() { m_painter.setClipRect(m_clip); }
    // A copy would put the same clip back a second time, at the end of its own life.
    SavedClip(const SavedClip&) = delete;
    SavedClip& operator=(const SavedClip&) = delete;

private:
    const Painter& m_painter;
    Rect16 m_clip;
};

}  // namespace

void TileMap::clear() {
    // With the view at zero size, a 16-pixel tile layer added now would get just one visible row
    // and column, so setView has to come first again.
    m_viewX = m_viewY = m_viewWidth = m_viewHeight = 0;
    m_layerCount = 0;
    m_collisionLayer = NO_COLLISION_LAYER;
    m_layers = {};
    m_autoScroll = false;
    m_autoScrollOffset = m_autoScrollSpeed = 0;
}

// Layers already added keep the visible row and column counts worked out from the earlier size.
void TileMap::setView(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    setViewOrigin(x, y);
    m_viewWidth = width;
    m_viewHeight = height;
}

void TileMap::setViewOrigin(std::int32_t x, std::int32_t y) {
    m_viewX = x;
    m_viewY = y;
}

// Layers are numbered in the order they are appended, which is also their drawing order. The
// pointer leads into a fixed array, so later appends do not move the layer.
TileMap::Layer* TileMap::appendLayer() {
    if (m_layerCount >= MAX_MAP_LAYERS) return nullptr;
    Layer& layer = m_layers[static_cast<std::size_t>(m_layerCount++)];
    layer = Layer{};
    return &layer;
}

bool TileMap::addTileLayer(std::int16_t layerWidth, std::int16_t layerHeight, std::int32_t tileWidth,
                           std::int32_t tileHeight, std::int32_t rows, std::int32_t columns,
                           std::span<const std::int16_t> cells) {
    // Checked before appendLayer, so a refused grid does not use up one of the layers.
    if (!validTileSize(tileWidth) || !validTileSize(tileHeight) || rows <= 0 || columns <= 0) return false;
    Layer* layer = appendLayer();
    if (layer == nullptr) return false;
    layer->kind = LAYER_TILES;
    layer->width = layerWidth;
    layer->height = layerHeight;
    layer->tileWidth = tileWidth;
    layer->tileHeight = tileHeight;
    layer->rows = rows;
    layer->columns = columns;
    layer->visibleRows = visibleTiles(m_viewHeight, tileHeight);
    layer->visibleColumns = visibleTiles(m_viewWidth, tileWidth);
    // Filled with empty cells first, so a short list leaves the rest blank: 10 cells for a 4 by 3
    // grid leave the last two empty. Cells beyond the grid are ignored.
    layer->cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), TILE_EMPTY);
    const std::size_t given = std::min(cells.size(), layer->cells.size());
    std::copy_n(cells.begin(), given, layer->cells.begin());
    return true;
}

bool TileMap::addSpriteLayer(std::int16_t layerWidth, std::int16_t layerHeight, std::int32_t capacity,
                             bool sortByDepth) {
    if (capacity > MAX_SPRITE_LAYER_SLOTS) return false;
    Layer* layer = appendLayer();
    if (layer == nullptr) return false;
    layer->kind = LAYER_SPRITES | LAYER_SPRITES_FLAG;
    layer->width = layerWidth;
    layer->height = layerHeight;
    // A negative capacity becomes a layer with no slots, which putObject then treats as full.
    const std::size_t slots = static_cast<std::size_t>(std::max(capacity, 0));
    layer->sprites.assign(slots, nullptr);
    layer->drawOrder.assign(slots, 0);
    layer->sortByDepth = sortByDepth;
    return true;
}

bool TileMap::putObject(std::int32_t layer, SceneSprite* sprite) {
    if (layer < 0 || layer >= m_layerCount || sprite == nullptr) return false;
    Layer& target = m_layers[static_cast<std::size_t>(layer)];
    // A tile layer and a freed layer have no slots, so this one test refuses them along with a
    // full layer.
    if (static_cast<std::size_t>(target.spriteCount) >= target.sprites.size()) return false;
    const std::int32_t slot = target.spriteCount++;
    target.sprites[static_cast<std::size_t>(slot)] = sprite;
    sprite->placeInLayer(layer, slot);
    return true;
}

// The index is not checked here: layerAt answers one out of range with an empty layer, and draw
// then finds no layer to leave out.
void TileMap::setCollisionLayer(std::int32_t index) {
    m_collisionLayer = index;
}

// Only the span is kept, so the caller's array must stay alive and in place while the map draws.
void TileMap::setTileImages(std::span<Image* const> images) {
    m_tileImages = images;
}

void TileMap::startAutoScroll(std::int32_t speed) {
    m_autoScroll = true;
    m_autoScrollOffset = 0;
    m_autoScrollSpeed = speed;
}

void TileMap::update(std::int32_t dt) {
    if (m_autoScroll) {
        m_autoScrollOffset = wrappingAdd(m_autoScrollOffset, m_autoScrollSpeed);
        // Scrolling back past the map's top starts over one step in.
        if (static_cast<std::int64_t>(m_autoScrollOffset) + m_viewY < 0)
            m_autoScrollOffset = m_autoScrollSpeed;
    }
    for (std::int32_t i = 0; i < m_layerCount; ++i) {
        Layer& layer = m_layers[static_cast<std::size_t>(i)];
        if (!layer.isSprites()) continue;
        pickSprites(layer, dt);
        // Sorting comes after picking, because picking rewrites the order in slot order.
        if (layer.sortByDepth) sortByDepth(layer);
    }
}

// Rebuilds the order from nothing each time. Slots hold no null, since putObject refuses one, and
// the order has as many places as there are slots, so it cannot overrun.
void TileMap::pickSprites(Layer& layer, std::int32_t dt) {
    layer.drawnCount = 0;
    for (std::int32_t slot = 0; slot < layer.spriteCount; ++slot) {
        SceneSprite* sprite = layer.sprites[static_cast<std::size_t>(slot)];
        if (!sprite->hasAnimation() || !sprite->isEnabled()) continue;
        // Runs before the screen test, so sprites off screen still get their update and can come
        // into view.
        sprite->update();
        // Sprites off screen are neither animated nor drawn.
        if (!sprite->isOnScreen()) continue;
        sprite->animate(dt);
        layer.drawOrder[static_cast<std::size_t>(layer.drawnCount++)] = static_cast<std::int16_t>(slot);
    }
}

void TileMap::sortByDepth(Layer& layer) {
    // A bubble sort: the order is short and nearly sorted from one frame to the next, and only a
    // strictly greater key moves, so sprites of equal depth keep their slot order.
    const auto key = [&layer](std::int16_t slot) {
        return layer.sprites[static_cast<std::size_t>(slot)]->depthKey();
    };
    // Each pass carries the greatest key to the end, so the next stops one place earlier. Keys 5,
    // 3, 4 become 3, 4, 5 in the first pass, and the second swaps nothing and ends the sort. The
    // greatest key is drawn last, on top.
    for (std::int32_t n = layer.drawnCount - 1; n > 0; --n) {
        bool swapped = false;
        for (std::int32_t i = 0; i < n; ++i) {
            std::int16_t& first = layer.drawOrder[static_cast<std::size_t>(i)];
            std::int16_t& second = layer.drawOrder[static_cast<std::size_t>(i) + 1];
            if (key(first) > key(second)) {
                std::swap(first, second);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

void TileMap::draw(Painter& painter, std::int32_t x, std::int32_t y) {
    const SavedClip saved(painter);
    painter.setClip(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                    static_cast<std::int16_t>(m_viewWidth), static_cast<std::int16_t>(m_viewHeight));
    painter.setColor(0);
    for (std::int32_t i = 0; i < m_layerCount; ++i) {
        const Layer& layer = m_layers[static_cast<std::size_t>(i)];
        if (layer.isSprites()) {
            drawSprites(painter, layer);
        } else if (i != m_collisionLayer) {
            drawTiles(painter, layer, x, y);
        }
    }
}

void TileMap::drawAt(Painter& painter) {
    draw(painter, 0, 0);
}

void TileMap::drawTiles(const Painter& painter, const Layer& layer, std::int32_t x, std::int32_t y) {
    // Freed layers keep their place until the next area clears the map.
    if (layer.cells.empty()) return;
    // Only the rows take the auto-scroll offset; the columns follow the view alone.
    const AxisStart row =
        axisStart(static_cast<std::int64_t>(m_autoScrollOffset) + m_viewY, layer.tileHeight, layer.rows);
    const AxisStart column = axisStart(m_viewX, layer.tileWidth, layer.columns);
    const std::int32_t top = y - row.pixelOffset;
    const std::int32_t left = x - column.pixelOffset;
    m_runs.clear();
    for (std::int32_t k = 0; k < layer.visibleRows; ++k) {
        // The remainder makes the grid repeat: from row 18 of 20 the draw goes on with 19, 0 and
        // 1.
        const std::int64_t r = (row.first + k) % layer.rows;
        const std::int16_t* cells = layer.cells.data() + r * layer.columns;
        for (std::int32_t m = 0; m < layer.visibleColumns; ++m) {
            const std::int16_t cell = cells[(column.first + m) % layer.columns];
            // Tested before masking, since -1 under the index mask would pass for tile 4095.
            if (cell == TILE_EMPTY) continue;
            // A tile set entered again may have fewer images than the cells still number.
            const std::size_t index = static_cast<std::uint16_t>(cell) & TILE_INDEX_MASK;
            if (index >= m_tileImages.size() || m_tileImages[index] == nullptr) continue;
            const std::int32_t transform =
                (static_cast<std::uint16_t>(cell) & TILE_TRANSFORM_MASK) >> TILE_TRANSFORM_SHIFT;
            const std::int32_t tileX = left + m * layer.tileWidth;
            const std::int32_t tileY = top + k * layer.tileHeight;
            if (transform == TRANSFORM_NONE) {
                m_runs.add(static_cast<std::uint16_t>(index), *m_tileImages[index], tileX, tileY);
            } else {
                // Drawn at once, ahead of the plain tiles gathered for the end, which is harmless
                // only because a layer's tiles do not overlap.
                m_tileImages[index]->drawTransformed(painter, tileX, tileY, transform);
            }
        }
    }
    m_runs.draw(m_tileImages);
}

void TileMap::TileRuns::clear() {
    m_images.clear();
    m_pieces.clear();
}

// The two lists run in parallel, one entry each per tile. The caller has already checked the
// number against the image span, and draw indexes by it unchecked.
void TileMap::TileRuns::add(std::uint16_t image, const Image& tile, std::int32_t x, std::int32_t y) {
    m_images.push_back(image);
    m_pieces.push_back(ImagePiece{0, 0, static_cast<std::int16_t>(tile.getWidth()),
                                  static_cast<std::int16_t>(tile.getHeight()), x, y});
}

void TileMap::TileRuns::draw(std::span<Image* const> images) {
    RenderContext* context = getRenderContext();
    if (context == nullptr || m_pieces.empty()) return;
    // Sorted by image, counting: m_ends[i] is where the run of image i ends once all are placed.
    m_ends.assign(images.size(), 0);
    for (const std::uint16_t image : m_images) ++m_ends[image];
    std::uint32_t start = 0;
    // Turns counts into starting places, which the placing loop then moves on to the ends. Tiles
    // of images 2, 0, 2 give counts 1, 0, 2, starts 0, 1, 1 and, once placed, ends 1, 1, 3.
    for (std::uint32_t& end : m_ends) {
        const std::uint32_t count = end;
        end = start;
        start += count;
    }
    m_sorted.resize(m_pieces.size());
    for (std::size_t i = 0; i < m_pieces.size(); ++i) m_sorted[m_ends[m_images[i]]++] = m_pieces[i];
    // Drawn as a plain image draw is, from the surface's own pixels.
    context->loadIdentity();
    std::uint32_t begin = 0;
    for (std::size_t image = 0; image < images.size(); ++image) {
        const std::uint32_t end = m_ends[image];
        // An image without tiles has an empty run, and this test also keeps null images from being
        // dereferenced, as they never gain a tile.
        if (end > begin) {
            context->drawImagePieces(images[image]->surface(),
                                     std::span<const ImagePiece>(m_sorted).subspan(begin, end - begin));
        }
        begin = end;
    }
}

void TileMap::drawSprites(const Painter& painter, const Layer& layer) {
    for (std::int32_t i = 0; i < layer.drawnCount; ++i) {
        SceneSprite* sprite =
            layer.sprites[static_cast<std::size_t>(layer.drawOrder[static_cast<std::size_t>(i)])];
        // Asked again because the order dates from the last update, and the sprite may have left
        // the view since.
        if (sprite->isOnScreen()) sprite->draw(painter);
    }
}

void TileMap::freeLayers() {
    for (Layer& layer : m_layers) {
        layer.cells = {};
        layer.drawOrder = {};
        // Must drop to zero with the order, or drawOrder would take a span longer than the vector.
        layer.drawnCount = 0;
        // The world deletes the sprites when it leaves the area; their slots go with them.
        layer.sprites = {};
        layer.spriteCount = 0;
    }
}

// Takes map pixels, so neither the view nor the auto-scroll counts. With 16-pixel tiles and 10
// columns, (37, 20) is column 2, row 1, cell 12.
std::int16_t TileMap::collisionAt(std::int32_t x, std::int32_t y) const {
    const Layer& layer = layerAt(m_collisionLayer);
    // A sprite layer has no grid, and a freed layer no cells.
    if (layer.isSprites() || layer.cells.empty()) return COLLISION_EMPTY;
    const std::int32_t column = std::clamp(x / layer.tileWidth, 0, layer.columns - 1);
    const std::int32_t row = std::clamp(y / layer.tileHeight, 0, layer.rows - 1);
    return layer.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(layer.columns) +
                       static_cast<std::size_t>(column)];
}

// The span looks into the layer's own vector, so the next update rewrites what it shows. A tile
// layer or an unknown index gives an empty one.
std::span<const std::int16_t> TileMap::drawOrder(std::int32_t layer) const {
    const Layer& found = layerAt(layer);
    return std::span<const std::int16_t>(found.drawOrder).first(static_cast<std::size_t>(found.drawnCount));
}

const TileMap::Layer& TileMap::layerAt(std::int32_t layer) const {
    // One shared, constant layer answers every index out of range, so the size getters return 0
    // instead of reading outside the array.
    static const Layer kNone;
    return layer >= 0 && layer < m_layerCount ? m_layers[static_cast<std::size_t>(layer)] : kNone;
}
