// A scrolled map's frame: TileMap::draw alone (the update ran once before) of two layers of
// untransformed 16 x 16 tiles filling the 240 x 320 view and 40 sprites of the player's group,
// through the running program, against pixman drawing the same tiles (SRC, r5g6b5 to r5g6b5) and
// the same sprites (OVER, their pixels as a8r8g8b8, opaque or clear) into the same frame. What the
// sprites look like is taken from the program's own drawing of each alone, onto black and onto
// white. Before a figure is timed, both sides draw once and must give the same pixels.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/runtime/engine.h"
#include "game/actors/scene_sprite.h"
#include "game/map/tile_map.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "graphics/display/graphics_service.h"
#include "graphics/draw/image.h"
#include "graphics/draw/painter.h"
#include "graphics/pixels/surface.h"
#include "support/memory_image.h"
#include "support/running_program.h"
#include "ui/node.h"

namespace {

constexpr int kScreenW = 480;
constexpr int kScreenH = 640;
constexpr int kFrameW = kScreenW / 2;
constexpr int kFrameH = kScreenH / 2;
constexpr int kTile = 16;
constexpr int kTileKinds = 16;
constexpr int kGridRows = 32;
constexpr int kGridColumns = 24;
constexpr int kLayers = 2;
constexpr int kSprites = 40;
constexpr int kSpriteLayer = kLayers;
// The player on foot.
constexpr int kSpriteGroup = 6;
// Scrolled off the tile grid's lines, so that edge tiles are cut.
constexpr int kViewX = 37;
constexpr int kViewY = 21;
constexpr std::uint16_t kKey = 0xf81f;
constexpr std::uint16_t kBlack = 0x0000;
constexpr std::uint16_t kWhite = 0xffff;
constexpr std::uint32_t kOpaque = 0xff000000;

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageDeleter>;

// An r5g6b5 colour widened to the a8r8g8b8 colour that pixman cuts back to it.
std::uint32_t opaqueArgbOf(std::uint32_t c565) {
    const std::uint32_t r = c565 >> 11, g = (c565 >> 5) & 63, b = c565 & 31;
    return kOpaque | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// A frame's rows of r5g6b5, as pixman wants them.
struct Frame {
    std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kFrameW * kFrameH);
    PixmanImage image{pixman_image_create_bits(PIXMAN_r5g6b5, kFrameW, kFrameH,
                                               reinterpret_cast<std::uint32_t*>(pixels.data()), 2 * kFrameW)};
};

// A sprite as pixman draws it: its pixels where the program drew it.
struct SpriteCopy {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> argb;
    PixmanImage image;
};

// The program, the tiles, the map with its sprites, and what pixman needs to draw the same.
class Scene {
public:
    Scene() : m_program(kScreenW, kScreenH) {
        if (!m_program.started()) {
            m_error = "the program did not start";
            return;
        }
        m_frame = getGraphicsService()->getCurrentSurface();
        // The world draws inside its page's paint, which keys the sprites' clear pixels.
        m_page.beginPaint();
        makeTiles();
        makeMap();
        if (m_error.empty()) copySprites();
    }

    ~Scene() {
        if (m_program.started()) m_page.endPaint();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& error() const { return m_error; }

    void drawOurs() { m_map.drawAt(m_painter); }

    void drawReference(Frame& frame) {
        pixman_image_t* target = frame.image.get();
        for (int layer = 0; layer < kLayers; ++layer) {
            const std::vector<std::int16_t>& cells = m_cells[layer];
            for (int row = 0; row * kTile < kFrameH + kTile; ++row) {
                const int r = (kViewY / kTile + row) % kGridRows;
                const int y = row * kTile - kViewY % kTile;
                for (int column = 0; column * kTile < kFrameW + kTile; ++column) {
                    const int c = (kViewX / kTile + column) % kGridColumns;
                    const int x = column * kTile - kViewX % kTile;
                    pixman_image_t* tile = m_tilePixman[cells[r * kGridColumns + c]].get();
                    pixman_image_composite32(PIXMAN_OP_SRC, tile, nullptr, target, 0, 0, 0, 0, x, y, kTile,
                                             kTile);
                }
            }
        }
        // In the map's depth order.
        for (const std::int16_t slot : m_map.drawOrder(kSpriteLayer)) {
            const SpriteCopy& sprite = m_copies[static_cast<std::size_t>(slot)];
            if (sprite.image == nullptr) continue;
            pixman_image_composite32(PIXMAN_OP_OVER, sprite.image.get(), nullptr, target, 0, 0, 0, 0,
                                     sprite.x, sprite.y, sprite.w, sprite.h);
        }
    }

    // The program's frame.
    std::vector<std::uint16_t> ourFrame() {
        std::vector<std::uint16_t> out;
        const SurfaceLock lock(*m_frame);
        for (int y = 0; y < kFrameH; ++y) {
            const auto* row = reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch());
            out.insert(out.end(), row, row + kFrameW);
        }
        return out;
    }

private:
    void makeTiles() {
        std::mt19937 rng(5);
        ResourceManager& manager = *Engine::current()->m_resourceManager;
        for (int i = 0; i < kTileKinds; ++i) {
            const std::string name = "bench tile " + std::to_string(i);
            const fake::MemoryImage made = fake::addMemoryImage(manager, name.c_str(), kTile, kTile);
            if (made.surface == nullptr) {
                m_error = "a tile could not be made";
                return;
            }
            auto& pixels = m_tilePixels.emplace_back(kTile * kTile);
            for (std::uint16_t& p : pixels) {
                do {
                    p = static_cast<std::uint16_t>(rng());
                } while (p == kKey);
            }
            fake::paintSurface(*made.surface, [&pixels](std::int32_t x, std::int32_t y) {
                return pixels[static_cast<std::size_t>(y * kTile + x)];
            });
            m_tilePixman.emplace_back(pixman_image_create_bits(
                PIXMAN_r5g6b5, kTile, kTile, reinterpret_cast<std::uint32_t*>(pixels.data()), 2 * kTile));
            auto image = std::make_unique<Image>();
            image->load(made.id, TRANSFORM_NONE);
            m_tileImages.push_back(image.get());
            m_images.push_back(std::move(image));
        }
    }

    void makeMap() {
        std::mt19937 rng(9);
        m_map.clear();
        m_map.setTileImages(m_tileImages);
        m_map.setView(kViewX, kViewY, kFrameW, kFrameH);
        for (auto& cells : m_cells) {
            for (int i = 0; i < kGridRows * kGridColumns; ++i)
                cells.push_back(static_cast<std::int16_t>(rng() % kTileKinds));
            m_map.addTileLayer(0, 0, kTile, kTile, kGridRows, kGridColumns, cells);
        }
        m_map.addSpriteLayer(0, 0, kSprites, true);
        for (int i = 0; i < kSprites; ++i) {
            auto sprite = std::make_unique<SceneSprite>(nullptr, &m_map);
            sprite->showAt(kViewX + static_cast<int>(rng() % (kFrameW - 2 * kTile)) + kTile,
                           kViewY + static_cast<int>(rng() % (kFrameH - 2 * kTile)) + kTile);
            sprite->setAnimation(kSpriteGroup, 0, 0, true, 0);
            m_map.putObject(kSpriteLayer, sprite.get());
            m_sprites.push_back(std::move(sprite));
        }
        const SpriteGroup* group = getSpriteBank()->group(kSpriteGroup);
        if (group == nullptr || group->animationCount() == 0) {
            m_error = "the player's sprite group did not load";
            return;
        }
        // Each its own animation and time into it, so that the frames drawn differ.
        for (auto& sprite : m_sprites) {
            sprite->setAnimation(kSpriteGroup, static_cast<int>(rng() % group->animationCount()), 0, true, 0);
            sprite->animate(static_cast<int>(rng() % 1000));
        }
        m_map.update(0);
        if (m_map.drawOrder(kSpriteLayer).size() != kSprites) m_error = "not every sprite is on screen";
    }

    // Each sprite drawn alone onto black and onto white: a pixel that differs from both backdrops
    // and is the same on both is the sprite's, one that shows the backdrop in both is clear.
    void copySprites() {
        for (auto& sprite : m_sprites) {
            const Rect16 bounds = sprite->animation()->bounds();
            SpriteCopy copy;
            copy.x = std::max((sprite->x() >> 16) - kViewX + bounds.x, 0);
            copy.y = std::max((sprite->y() >> 16) - kViewY + bounds.y, 0);
            copy.w = std::min((sprite->x() >> 16) - kViewX + bounds.x + bounds.w, kFrameW) - copy.x;
            copy.h = std::min((sprite->y() >> 16) - kViewY + bounds.y + bounds.h, kFrameH) - copy.y;
            if (copy.w <= 0 || copy.h <= 0) {
                m_copies.push_back(std::move(copy));
                continue;
            }
            const std::vector<std::uint16_t> onBlack = drawnAlone(*sprite, kBlack);
            const std::vector<std::uint16_t> onWhite = drawnAlone(*sprite, kWhite);
            for (int y = copy.y; y < copy.y + copy.h; ++y) {
                for (int x = copy.x; x < copy.x + copy.w; ++x) {
                    const std::uint16_t b = onBlack[static_cast<std::size_t>(y * kFrameW + x)];
                    const std::uint16_t w = onWhite[static_cast<std::size_t>(y * kFrameW + x)];
                    if (b == w) {
                        copy.argb.push_back(opaqueArgbOf(b));
                    } else if (b == kBlack && w == kWhite) {
                        copy.argb.push_back(0);
                    } else {
                        m_error = "a sprite has pixels that are neither opaque nor clear";
                        return;
                    }
                }
            }
            copy.image.reset(
                pixman_image_create_bits(PIXMAN_a8r8g8b8, copy.w, copy.h, copy.argb.data(), 4 * copy.w));
            m_copies.push_back(std::move(copy));
        }
    }

    std::vector<std::uint16_t> drawnAlone(SceneSprite& sprite, std::uint16_t backdrop) {
        {
            const SurfaceLock lock(*m_frame);
            for (int y = 0; y < kFrameH; ++y) {
                auto* row = reinterpret_cast<std::uint16_t*>(lock.pixels() + y * lock.pitch());
                std::fill(row, row + kFrameW, backdrop);
            }
        }
        sprite.draw(m_painter);
        return ourFrame();
    }

    fake::RunningProgram m_program;
    UiNode m_page;
    Surface* m_frame = nullptr;
    std::string m_error;
    Painter m_painter;
    std::vector<std::vector<std::uint16_t>> m_tilePixels;
    std::vector<PixmanImage> m_tilePixman;
    std::vector<std::unique_ptr<Image>> m_images;
    std::vector<Image*> m_tileImages;
    std::vector<std::int16_t> m_cells[kLayers];
    TileMap m_map;
    std::vector<std::unique_ptr<SceneSprite>> m_sprites;
    std::vector<SpriteCopy> m_copies;
};

// Both sides draw once; false (with the reason) unless they give the same frame. Each run makes
// its own scene: only one program may run at a time, and other benchmarks start theirs.
bool sidesAgree(benchmark::State& state, Scene& s) {
    if (!s.error().empty()) {
        state.SkipWithError(s.error().c_str());
        return false;
    }
    s.drawOurs();
    Frame reference;
    s.drawReference(reference);
    const std::vector<std::uint16_t> ours = s.ourFrame();
    const auto [mine, theirs] = std::mismatch(ours.begin(), ours.end(), reference.pixels.begin());
    if (mine != ours.end()) {
        static std::string message;
        const auto at = mine - ours.begin();
        message = "the sides differ first at (" + std::to_string(at % kFrameW) + ", " +
                  std::to_string(at / kFrameW) + ")";
        state.SkipWithError(message.c_str());
        return false;
    }
    return true;
}

void tileMapOurs(benchmark::State& state) {
    Scene s;
    if (!sidesAgree(state, s)) return;
    for (auto _ : state) {
        s.drawOurs();
        benchmark::ClobberMemory();
    }
}

void tileMapReference(benchmark::State& state) {
    Scene s;
    if (!sidesAgree(state, s)) return;
    Frame frame;
    for (auto _ : state) {
        s.drawReference(frame);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(tileMapOurs)->Name("tile_map_frame/ours");
BENCHMARK(tileMapReference)->Name("tile_map_frame/reference");
