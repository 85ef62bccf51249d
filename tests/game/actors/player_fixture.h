// The player in a world on the program itself: an area of 16-pixel collision cells that a test
// marks, written with the packer's area writer, loaded as a script's change of area loads it and
// then played a fixed frame at a time with the actions a test posts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/config/device_options.h"
#include "core/runtime/event_codes.h"
#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_state.h"
#include "game/world/area_fixture.h"
#include "game/world/game_world.h"
#include "pack/writers/script_writer.h"

namespace player_test {

using area_test::kFrameMs;

// Areas the archive does not use; each play takes the next.
inline constexpr std::int32_t kFirstArea = 1;
inline constexpr std::int32_t kLastArea = MAX_AREAS - 1;
inline constexpr std::int32_t kCell = 16;
inline constexpr std::int32_t kColumns = area_test::kAreaWidth / kCell;
inline constexpr std::int32_t kRows = area_test::kAreaHeight / kCell;
// Where the player is put, whole pixels: a cell's middle, left of the area's middle.
inline constexpr std::int32_t kPlayerX = 104;
inline constexpr std::int32_t kPlayerY = 120;
inline constexpr std::int16_t kHealth = 5;
// The parameters give 6 pixels an update walking and carrying, 12 sliding and dashing.
inline constexpr std::int32_t kDashSpeed = fixed_point::fromPixels(12);

constexpr std::int32_t stateOf(PlayerState state) {
    return playerStateValue(state);
}

struct Cell {
    std::int32_t column;
    std::int32_t row;
    std::int16_t value;
};

// A riding player whose ride level allows the dash.
inline std::vector<std::int16_t> playerParams(bool ride = false) {
    return {25, kHealth, static_cast<std::int16_t>(ride ? 1 : 0),
            50, 25,      static_cast<std::int16_t>(ride ? 2 : 0),
            50};
}

class PlayerTest : public area_test::AreaWorldTest {
protected:
    void SetUp() override {
        AreaWorldTest::SetUp();
        m_touchscreen = getDeviceOptions()->m_touchscreenEnabled;
    }
    void TearDown() override {
        getDeviceOptions()->m_cheatsEnabled = false;
        getDeviceOptions()->m_touchscreenEnabled = m_touchscreen;
        AreaWorldTest::TearDown();
    }

    // Plays an area of these objects after the player, on free cells but the given ones, in a
    // world of its own.
    void play(std::vector<pack::AreaObject> objects = {}, std::initializer_list<Cell> cells = {},
              bool ride = false) {
        objects.insert(objects.begin(), area_test::actor(ACTOR_PLAYER, 0, 0, 1, playerParams(ride)));
        pack::Area made = area_test::area(std::move(objects));
        std::vector<std::int16_t> grid(static_cast<std::size_t>(kColumns * kRows), COLLISION_EMPTY);
        for (const Cell& cell : cells)
            grid[static_cast<std::size_t>(cell.row * kColumns + cell.column)] = cell.value;
        made.layers[AREA_COLLISION_LAYER] = pack::AreaTileLayer{area_test::kAreaWidth,
                                                                area_test::kAreaHeight,
                                                                kCell,
                                                                kCell,
                                                                static_cast<std::uint8_t>(kRows),
                                                                static_cast<std::uint8_t>(kColumns),
                                                                grid};
        ASSERT_LE(m_nextArea, kLastArea);
        if (m_nextArea != kFirstArea) m_world = std::make_unique<GameWorld>();
        addArea(m_nextArea, made);
        changeTo(m_nextArea, kPlayerX, kPlayerY);
        ++m_nextArea;
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
        ASSERT_NE(m_world->player(), nullptr);
        m_world->setState(WORLD_STATE_PLAYING);
    }

    // The event scripts of the area the next play loads.
    void addScripts(const std::vector<pack::ScriptRecord>& scripts) {
        const std::optional<pack::Bytes> bytes = pack::scriptsResource(scripts);
        ASSERT_TRUE(bytes.has_value());
        ASSERT_TRUE(fake::addMemoryBlob(
            manager(), RES_AREA_SCRIPTS_BASE + static_cast<std::uint32_t>(m_nextArea), *bytes));
    }

    // One frame with these actions posted before it.
    void frame(std::initializer_list<std::uint32_t> actions = {}) {
        for (const std::uint32_t action : actions) m_world->onAction(action);
        m_world->update(kFrameMs);
    }
    void frames(std::int32_t count, std::initializer_list<std::uint32_t> actions = {}) {
        for (std::int32_t i = 0; i < count; ++i) frame(actions);
    }

    // Frames until the player leaves the state, as its pose ends; a few seconds at the most.
    void playOut(PlayerState state) {
        for (std::int32_t i = 0; i < 60 && player().state() == stateOf(state); ++i) frame();
    }

    Actor& player() { return *m_world->player(); }
    std::int32_t px() { return fixed_point::wholePixels(player().x()); }
    std::int32_t py() { return fixed_point::wholePixels(player().y()); }
    // The slot of the area actor with the id.
    std::int32_t slotOf(std::int32_t id) { return actorWithId(id)->slotIndex(); }

private:
    std::int32_t m_nextArea = kFirstArea;
    bool m_touchscreen = false;
};

}  // namespace player_test
