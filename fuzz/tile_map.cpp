// A tile map's layers and cells come from an area file, which anyone can replace: whatever layers,
// tile sizes, grids, cells, sprites and view an input gives, the map refuses what it cannot hold
// and updates and draws the rest without reading or writing outside its arrays. The map draws
// through the running program into its frame, from a tile set of fewer images than cells can
// number, so that some cells name images past it.
//
// Input: collision layer (s8), view x and y (s16 each), auto-scroll speed (s8, 0 for none), then
// layer records to the end: a kind byte (bit 0 set: sprites), then for tiles the tile width and
// height, rows and columns (u8 each), a cell count (u16) and up to that many cells (s16); for
// sprites the capacity and the sort flag (u8 each) and a count (u8) of sprites, each at x and y
// (s16) with an animation number (u8, bit 7 set: disabled).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/scene_sprite.h"
#include "game/map/tile_map.h"
#include "graphics/draw/image.h"
#include "graphics/draw/painter.h"
#include "support/memory_image.h"
#include "support/running_program.h"
#include "ui/node.h"

namespace {

constexpr std::int32_t kScreenW = 480;
constexpr std::int32_t kScreenH = 640;
// A view smaller than the frame keeps every run short even with the smallest tiles.
constexpr std::int32_t kViewW = 60;
constexpr std::int32_t kViewH = 80;
constexpr std::int32_t kTileSetSize = 5;
constexpr std::int32_t kTileSide = 8;
constexpr std::int32_t kFrames = 3;
constexpr std::int32_t kFrameMs = 60;
// The player on foot: a group the archive holds.
constexpr std::int32_t kSpriteGroup = 6;
constexpr std::uint8_t kDisabled = 0x80;

// The bytes of one input, read front to back; past the end everything reads as zero.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_at >= m_size; }
    std::uint8_t u8() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::int16_t s16() {
        const std::uint8_t low = u8();
        return static_cast<std::int16_t>(low | u8() << 8);
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(s16()); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The program and a small tile set, made once for every input.
struct World {
    World() : program(kScreenW, kScreenH) {
        if (!program.started()) return;
        ResourceManager* manager = Engine::current()->m_resourceManager.get();
        for (std::int32_t i = 0; i < kTileSetSize; ++i) {
            const std::string name = "fuzz tile " + std::to_string(i);
            const fake::MemoryImage made =
                fake::addMemoryImage(*manager, name.c_str(), kTileSide + i, kTileSide);
            if (made.surface == nullptr) continue;
            fake::paintSurface(*made.surface, [i](std::int32_t x, std::int32_t y) {
                return static_cast<std::uint16_t>((x + y + i) * 0x0841);
            });
            auto image = std::make_unique<Image>();
            image->load(made.id, TRANSFORM_NONE);
            pointers.push_back(image.get());
            images.push_back(std::move(image));
        }
    }

    fake::RunningProgram program;
    std::vector<std::unique_ptr<Image>> images;
    std::vector<Image*> pointers;
};

World& world() {
    static World w;
    return w;
}

void readTileLayer(Reader& in, TileMap& map) {
    const std::int32_t tileWidth = in.u8();
    const std::int32_t tileHeight = in.u8();
    const std::int32_t rows = in.u8();
    const std::int32_t columns = in.u8();
    std::vector<std::int16_t> cells(in.u16());
    std::size_t given = 0;
    while (given < cells.size() && !in.atEnd()) cells[given++] = in.s16();
    cells.resize(given);
    map.addTileLayer(0, 0, tileWidth, tileHeight, rows, columns, cells);
}

void readSpriteLayer(Reader& in, TileMap& map, std::vector<std::unique_ptr<SceneSprite>>& sprites) {
    const std::int32_t capacity = in.u8();
    const bool sort = (in.u8() & 1) != 0;
    const std::int32_t count = in.u8();
    if (!map.addSpriteLayer(0, 0, capacity, sort)) return;
    const std::int32_t layer = map.layerCount() - 1;
    for (std::int32_t i = 0; i < count && !in.atEnd(); ++i) {
        auto sprite = std::make_unique<SceneSprite>(nullptr, &map);
        const std::int16_t x = in.s16();
        const std::int16_t y = in.s16();
        const std::uint8_t animation = in.u8();
        sprite->showAt(x, y);
        sprite->setAnimation(kSpriteGroup, animation & ~kDisabled, 0, true, 0);
        sprite->setEnabled((animation & kDisabled) == 0);
        map.putObject(layer, sprite.get());
        sprites.push_back(std::move(sprite));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    if (!w.program.started()) return 0;
    Reader in(data, size);
    TileMap map;
    map.clear();
    map.setTileImages(w.pointers);
    const std::int8_t collisionLayer = static_cast<std::int8_t>(in.u8());
    const std::int16_t viewX = in.s16();
    const std::int16_t viewY = in.s16();
    const std::int8_t speed = static_cast<std::int8_t>(in.u8());
    map.setView(viewX, viewY, kViewW, kViewH);
    std::vector<std::unique_ptr<SceneSprite>> sprites;
    while (!in.atEnd()) {
        if ((in.u8() & 1) != 0) {
            readSpriteLayer(in, map, sprites);
        } else {
            readTileLayer(in, map);
        }
    }
    map.setCollisionLayer(collisionLayer);
    if (speed != 0) map.startAutoScroll(speed);

    // Drawn as the world draws, inside its page's paint.
    UiNode page;
    page.beginPaint();
    Painter painter;
    for (std::int32_t frame = 0; frame < kFrames; ++frame) {
        map.update(kFrameMs);
        map.draw(painter, frame, -frame);
        map.setViewOrigin(map.viewX() + 7 * frame, map.viewY() - 5 * frame);
    }
    map.freeLayers();
    map.update(kFrameMs);
    map.drawAt(painter);
    page.endPaint();
    return 0;
}
