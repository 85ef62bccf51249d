// The world computes from the dt and the input it is given and from the seeded random service
// alone: the same area, frames and inputs give the same frames, positions and random draws on
// every run, whatever the engine's clock says meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/runtime/core_services.h"
#include "core/runtime/service.h"
#include "game/world/area_fixture.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "ui/bindings.h"

namespace {

using namespace area_test;

constexpr std::int32_t kArea = 3;
constexpr std::uint32_t kSeed = 20261229;
constexpr std::int32_t kFrames = 40;
constexpr std::int32_t kHazards = 6;

// What a run leaves to compare: every frame painted, and each actor's place, state and random
// limit after the last.
struct GameRun {
    std::vector<std::vector<std::uint16_t>> frames;
    std::vector<std::int32_t> actors;
    bool operator==(const GameRun&) const = default;
};

class WorldReplayTest : public AreaWorldTest {
protected:
    void SetUp() override {
        AreaWorldTest::SetUp();
        std::vector<pack::AreaObject> objects{player(120, 160)};
        // A walker whose frames change with the time the world is given.
        pack::AreaObject walker = actor(AREA_SCENE_SPRITE, 60, 100, 0, {}, 12);
        objects.push_back(walker);
        // Random hazards draw their wait from the random service when their state is set.
        for (std::int16_t i = 0; i < kHazards; ++i)
            objects.push_back(actor(ACTOR_RANDOM_HAZARD, static_cast<std::int16_t>(40 + 30 * i), 200,
                                    static_cast<std::int16_t>(10 + i), {0, 0, 16, 16}, 12));
        addArea(kArea, area(objects));
    }

    // One game from a fresh world: the load, then frames of a fixed length with the same inputs.
    // The engine clock jumps by clockStepMs between frames; the world must not see it.
    GameRun play(std::uint32_t clockStepMs, std::uint32_t seed = kSeed) {
        getRandomService()->seed(seed);
        m_world = std::make_unique<GameWorld>();
        changeTo(kArea, 120, 160);
        EXPECT_EQ(m_world->state(), WORLD_STATE_READY);
        m_world->setState(WORLD_STATE_PLAYING);
        GameRun run;
        for (std::int32_t frame = 0; frame < kFrames; ++frame) {
            m_platform.clock.advance(clockStepMs);
            if (frame % 5 == 0) m_world->onAction(ACTION_HOLD_RIGHT);
            if (frame % 7 == 0) m_world->onAction(ACTION_PRESS_LEFT);
            if (frame == 20) {
                // A hazard set back to its first state draws its wait anew.
                for (Actor* actor : m_world->areaActors()) {
                    if (actor->type() == ACTOR_RANDOM_HAZARD) actor->setState(0);
                }
            }
            m_world->update(kFrameMs);
            m_world->paint();
            run.frames.push_back(framePixels());
        }
        for (const Actor* actor : m_world->areaActors()) {
            run.actors.insert(run.actors.end(), {actor->id(), actor->x(), actor->y(), actor->state(),
                                                 actor->timerLimit(), actor->isOnScreen() ? 1 : 0});
        }
        m_world.reset();
        return run;
    }

    std::vector<std::uint16_t> framePixels() {
        std::vector<std::uint16_t> out;
        Surface* surface = getGraphicsService()->getCurrentSurface();
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (surface == nullptr || !surface->getSize(width, height)) return out;
        const SurfaceLock lock(*surface);
        if (!lock.locked()) return out;
        for (std::int32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch());
            out.insert(out.end(), row, row + width);
        }
        return out;
    }
};

TEST_F(WorldReplayTest, TheSameFramesAndInputsGiveTheSameGame) {
    const GameRun first = play(1);
    const GameRun second = play(977);
    ASSERT_EQ(first.frames.size(), static_cast<std::size_t>(kFrames));
    EXPECT_TRUE(first == second) << "a run differed from the first";

    // The random draws are the seeded service's own, and do differ from hazard to hazard.
    std::vector<std::int32_t> limits;
    for (std::size_t i = 0; i < first.actors.size(); i += 6) {
        if (first.actors[i] >= 10 && first.actors[i] < 10 + kHazards) limits.push_back(first.actors[i + 4]);
    }
    ASSERT_EQ(limits.size(), static_cast<std::size_t>(kHazards));
    EXPECT_NE(limits.front(), limits.back());
    for (const std::int32_t limit : limits) {
        EXPECT_GE(limit, 0);
        EXPECT_LE(limit, 1999);
    }
    const GameRun reseeded = play(1, kSeed + 1);
    EXPECT_NE(first.actors, reseeded.actors) << "another seed draws other waits";
}

}  // namespace
