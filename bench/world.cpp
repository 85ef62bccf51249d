// A busy playing frame of the world: one update and one paint of an area loaded from its stored
// bytes, two drawn layers of 16 x 16 tiles of 16 x 16 pixels (the grids repeat over the area), a
// free collision layer, and 200 actors in the sprite layer: the player and 199 inert actors
// walking on the player's own sprite group, 50 of them in the view. Before each update the bench
// steps every inert actor one pixel, left and right in turn, through the actors' own move. Their
// frames carry the player's solid box, but they are all of one type, and actors of one type never
// push each other back; the push-back scan still looks at every actor of the area for each move.
// The reference is one plain fill of the same frame by the fill blitter: the two sides draw
// different pixels, so the fill only gives the frame a scale.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/runtime/engine.h"
#include "frame_fill.h"
#include "game/actors/actor.h"
#include "game/world/area_data.h"
#include "game/world/game_world.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "pack/writers/area_writer.h"
#include "support/memory_blob.h"
#include "support/running_program.h"

namespace {

constexpr int kScreenW = 480;
constexpr int kScreenH = 640;
constexpr int kFrameW = kScreenW / 2;
constexpr int kFrameH = kScreenH / 2;
constexpr int kFrameMs = 60;
// An area number the packed archive leaves free.
constexpr int kArea = 10;
constexpr int kTileset = 0;
constexpr int kTilesetImages = 36;
constexpr std::uint8_t kTile = 16;
constexpr std::uint8_t kGrid = 16;
// Four views each way, so that most actors stand outside the one shown.
constexpr std::int16_t kAreaW = 4 * kFrameW;
constexpr std::int16_t kAreaH = 4 * kFrameH;
constexpr int kActors = 200;
constexpr int kOnScreen = 50;
// The player on foot, walking down.
constexpr std::int8_t kGroup = 6;
constexpr std::int8_t kWalkDown = 12;
constexpr std::int16_t kPlayerX = kAreaW / 2;
constexpr std::int16_t kPlayerY = kAreaH / 2;
constexpr std::int32_t kLoadingUpdates = 31;
constexpr std::int32_t kStep = 1 << 16;

pack::AreaTileLayer tiles(std::mt19937& rng, bool drawn) {
    pack::AreaTileLayer layer{kAreaW, kAreaH, kTile, kTile, kGrid, kGrid, {}};
    for (int i = 0; i < kGrid * kGrid; ++i) {
        layer.cells.push_back(drawn
                                  ? pack::areaTileCell(static_cast<std::uint16_t>(rng() % kTilesetImages), 0)
                                  : static_cast<std::int16_t>(COLLISION_EMPTY));
    }
    return layer;
}

pack::AreaObject actorAt(std::int16_t type, int x, int y, std::int16_t id, std::vector<std::int16_t> params) {
    pack::AreaObject object;
    object.x = static_cast<std::int16_t>(x);
    object.y = static_cast<std::int16_t>(y);
    object.group = kGroup;
    object.animation = kWalkDown;
    object.type = type;
    object.id = id;
    object.facing = FACING_DOWN;
    object.params = std::move(params);
    return object;
}

std::vector<std::uint8_t> busyArea() {
    std::mt19937 rng(13);
    pack::Area area;
    area.layers.emplace_back(tiles(rng, true));
    area.layers.emplace_back(tiles(rng, false));
    area.layers.emplace_back(tiles(rng, true));
    pack::AreaSpriteLayer sprites{kAreaW, kAreaH, {}};
    // Speed, maximum health, no ride, slide, carry, ride level, dash.
    sprites.objects.push_back(actorAt(ACTOR_PLAYER, kPlayerX, kPlayerY, 1, {100, 5, 0, 50, 80, 0, 300}));
    // The view is centred on the player; the on-screen actors stand well inside it, the others
    // in the area's top rows, a view's height and more away.
    const int left = kPlayerX - kFrameW / 2;
    const int top = kPlayerY - kFrameH / 2;
    for (int i = 1; i < kActors; ++i) {
        const bool shown = i <= kOnScreen;
        const int x = shown ? left + 24 + static_cast<int>(rng() % (kFrameW - 48))
                            : 24 + static_cast<int>(rng() % (kAreaW - 48));
        const int y = shown ? top + 32 + static_cast<int>(rng() % (kFrameH - 48))
                            : 32 + static_cast<int>(rng() % (top - 2 * kFrameH / 2));
        sprites.objects.push_back(actorAt(ACTOR_INERT, x, y, static_cast<std::int16_t>(100 + i), {}));
    }
    area.layers.emplace_back(std::move(sprites));
    return pack::areaResource(area).value_or(std::vector<std::uint8_t>{});
}

// The program with the busy area loaded and playing.
class Scene {
public:
    Scene() : m_program(kScreenW, kScreenH) {
        if (!m_program.started()) {
            m_error = "the program did not start";
            return;
        }
        const std::vector<std::uint8_t> bytes = busyArea();
        if (!fake::addMemoryBlob(*Engine::current()->m_resourceManager, RES_AREA_BASE + kArea, bytes)) {
            m_error = "the area could not be registered";
            return;
        }
        m_world = std::make_unique<GameWorld>();
        m_world->changeArea(kTileset, kArea, kPlayerX, kPlayerY, -1, -1);
        for (int i = 0; i < kLoadingUpdates && m_world->state() == WORLD_STATE_LOADING; ++i)
            m_world->update(kFrameMs);
        if (m_world->state() != WORLD_STATE_READY) {
            m_error = "the area did not load";
            return;
        }
        m_world->setState(WORLD_STATE_PLAYING);
        frame();
        int shown = 0;
        for (Actor* actor : m_world->areaActors()) {
            if (actor->type() == ACTOR_INERT && actor->isOnScreen()) ++shown;
        }
        if (m_world->areaActors().size() != kActors || shown != kOnScreen) {
            m_error = "the area holds " + std::to_string(m_world->areaActors().size()) + " actors, " +
                      std::to_string(shown) + " of them on screen";
        }
    }

    const std::string& error() const { return m_error; }

    void frame() {
        m_left = !m_left;
        for (Actor* actor : m_world->areaActors()) {
            if (actor->type() != ACTOR_INERT) continue;
            actor->setFacing(m_left ? FACING_LEFT : FACING_RIGHT);
            actor->walkStep(kStep);
        }
        m_world->update(kFrameMs);
        m_world->paint();
    }

private:
    fake::RunningProgram m_program;
    std::unique_ptr<GameWorld> m_world;
    std::string m_error;
    bool m_left = false;
};

void worldFrameOurs(benchmark::State& state) {
    Scene scene;
    if (!scene.error().empty()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    for (auto _ : state) {
        scene.frame();
        benchmark::ClobberMemory();
    }
}

void worldFrameReference(benchmark::State& state) {
    fillFrameReference(state, kScreenW, kScreenH, 0xff2f6b3a);
}

}  // namespace

BENCHMARK(worldFrameOurs)->Name("world_frame_busy/ours");
BENCHMARK(worldFrameReference)->Name("world_frame_busy/reference");
