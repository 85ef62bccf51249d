// The packed game puts all of the world in play: every actor type and every enemy subtype stands in
// some area, and every opcode is a command of some area's scripts. Read from the archive the build
// packs, as the world reads it, so an area or script that drops the last of a kind fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "game/actors/actor.h"
#include "game/scripts/opcodes.h"
#include "game/scripts/script_data.h"
#include "game/world/area_data.h"
#include "game/world/world_app_fixture.h"

namespace {

struct AreaOfGame {
    std::int32_t area;
    std::int32_t tileSet;
};
// The village and orchard, the caves, the river, the gallery and the tower's top.
constexpr AreaOfGame kAreas[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}};
// Subtypes 0-7: charger, pop-up, dropper, wanderer, the tank's drop, gate, boss, grabber.
constexpr std::int16_t kEnemySubtypes = 8;

class ContentCoverageTest : public world_test::WorldAppTest {};

TEST_F(ContentCoverageTest, EveryActorTypeAndEnemySubtypeStandsInSomeArea) {
    std::set<std::int16_t> types;
    std::set<std::int16_t> subtypes;
    for (const AreaOfGame& entry : kAreas) {
        AreaData data;
        ASSERT_EQ(loadAreaData(entry.area, TILE_SETS[entry.tileSet].imageCount, data), AreaFault::None)
            << "area " << entry.area;
        for (const AreaLayer& layer : data.layers) {
            for (const AreaObject& object : layer.sprites.objects) {
                if (object.type == AREA_SCENE_SPRITE) continue;
                types.insert(object.type);
                if (object.type == ACTOR_ENEMY) subtypes.insert(object.subtype);
            }
        }
    }
    for (std::int16_t type = 0; type < ACTOR_TYPE_COUNT; ++type) {
        // Shots and trail objects come from their pools, never from a map.
        if (type == ACTOR_PROJECTILE || type == ACTOR_BACKDROP_EFFECT) continue;
        EXPECT_EQ(types.count(type), 1u) << "actor type " << type << " stands in no area";
    }
    for (std::int16_t subtype = 0; subtype < kEnemySubtypes; ++subtype)
        EXPECT_EQ(subtypes.count(subtype), 1u) << "enemy subtype " << subtype << " stands in no area";
}

TEST_F(ContentCoverageTest, EveryOpcodeIsACommandOfSomeAreasScripts) {
    std::set<std::int16_t> used;
    for (const AreaOfGame& entry : kAreas) {
        ScriptSet scripts;
        ASSERT_EQ(loadScriptData(RES_AREA_SCRIPTS_BASE + static_cast<std::uint32_t>(entry.area), scripts),
                  ScriptFault::None)
            << "scripts of area " << entry.area;
        for (const Script& script : scripts.scripts)
            for (const ScriptCommand& command : script.commands) used.insert(command.opcode);
    }
    for (std::int16_t opcode = 0; opcode < SCRIPT_OPCODE_COUNT; ++opcode)
        EXPECT_EQ(used.count(opcode), 1u)
            << SCRIPT_OPCODES[static_cast<std::size_t>(opcode)].name << " is in no area's scripts";
}

}  // namespace
