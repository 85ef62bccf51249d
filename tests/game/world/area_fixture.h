// A game world in the program itself, on the packed tessak.big (tile set 0, the player's sprite
// group), and test areas written with the packer's area writer and registered in memory as
// RES_AREA_BASE + n, loaded as a script's area change loads them: a step each update behind the
// loading screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/actors/actor.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/area_data.h"
#include "game/world/area_records.h"
#include "game/world/game_world.h"
#include "game/world/world_app_fixture.h"
#include "pack/writers/area_writer.h"
#include "support/memory_blob.h"
#include "ui/ui_fixture.h"

namespace area_test {

inline constexpr std::int32_t kFrameMs = 60;
// Loading takes steps 0 to 30, one an update.
inline constexpr std::int32_t kLoadingUpdates = 31;
inline constexpr std::int32_t kTileset = 0;
inline constexpr std::int32_t kPlayerGroup = 6;
// The area's size bounds the camera; twice the view each way leaves it room.
inline constexpr std::int16_t kAreaWidth = 480;
inline constexpr std::int16_t kAreaHeight = 640;
inline constexpr std::int16_t kPlayerHealth = 5;
// A collision value past tile set 0's 36 images: the collision layer's values are its own.
inline constexpr std::int16_t kOddCollision = 99;

// The player's seven values: speed, maximum health, ride flag, slide, carry, ride level, dash.
inline std::vector<std::int16_t> playerParams(std::int16_t maxHealth = kPlayerHealth) {
    return {100, maxHealth, 0, 50, 80, 0, 300};
}

inline pack::AreaObject actor(std::int16_t type, std::int16_t x, std::int16_t y, std::int16_t id,
                              std::vector<std::int16_t> params, std::int8_t animation = 0) {
    pack::AreaObject object;
    object.x = x;
    object.y = y;
    object.group = kPlayerGroup;
    object.animation = animation;
    object.type = type;
    object.id = id;
    object.facing = FACING_DOWN;
    object.params = std::move(params);
    return object;
}

inline pack::AreaObject player(std::int16_t x, std::int16_t y, std::int16_t maxHealth = kPlayerHealth) {
    return actor(ACTOR_PLAYER, x, y, 1, playerParams(maxHealth));
}

inline pack::AreaTileLayer tileLayer(std::int16_t cell) {
    return {kAreaWidth, kAreaHeight, 16, 16, 4, 4, std::vector<std::int16_t>(16, cell)};
}

// Layers 0 to 2 tiles (1 the collision layer), layer 3 the objects.
inline pack::Area area(std::vector<pack::AreaObject> objects) {
    pack::Area made;
    made.layers.emplace_back(tileLayer(pack::areaTileCell(3, 0)));
    made.layers.emplace_back(tileLayer(kOddCollision));
    made.layers.emplace_back(tileLayer(TILE_EMPTY));
    made.layers.emplace_back(pack::AreaSpriteLayer{kAreaWidth, kAreaHeight, std::move(objects)});
    return made;
}

inline pack::Bytes bytesOf(const pack::Area& area) {
    return pack::areaResource(area).value_or(pack::Bytes{});
}

class AreaWorldTest : public world_test::WorldAppTest {
protected:
    ResourceManager& manager() { return *m_app->m_resourceManager; }

    void addArea(std::int32_t number, const pack::Bytes& bytes) {
        ASSERT_TRUE(
            fake::addMemoryBlob(manager(), RES_AREA_BASE + static_cast<std::uint32_t>(number), bytes));
    }
    void addArea(std::int32_t number, const pack::Area& area) { addArea(number, bytesOf(area)); }

    // The script's change of area, then updates until the load is over.
    void changeTo(std::int32_t area, std::int32_t x = 100, std::int32_t y = 120, std::int32_t cameraX = -1,
                  std::int32_t cameraY = -1, std::int32_t tileset = kTileset) {
        m_world->changeArea(tileset, area, x, y, cameraX, cameraY);
        for (std::int32_t i = 0; i < kLoadingUpdates && m_world->state() == WORLD_STATE_LOADING; ++i)
            m_world->update(kFrameMs);
    }

    Actor* actorWithId(std::int32_t id) const { return m_world->findObject(id); }
    AreaRecords& records() { return m_world->areaRecords(); }
};

}  // namespace area_test
