// One frame of the fight at the tower's top, drawn from the packed archive's own groups and tiles:
// the Warden loosing its first ring of shots down at Mira while her drop of water flies up at it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/runtime/core_services.h"
#include "game/actors/actor.h"
#include "game/actors/boss/boss_state.h"
#include "game/world/area_data.h"
#include "game/world/game_world.h"
#include "game/world/world_app_fixture.h"
#include "pack/writers/area_source.h"
#include "support/memory_blob.h"
#include "ui/bindings.h"
#include "ui/widgets/frame_check.h"

namespace {

// An area no archive entry uses, on the tower's tile set.
constexpr std::int32_t kArea = 10;
constexpr std::int32_t kTowerTileset = 3;
constexpr std::int32_t kTowerTiles = 55;
// At 60 ms a step, the loops of 100 updates below span at most 6000 ms of game time.
constexpr std::int32_t kFrameMs = 60;
constexpr std::uint32_t kSeed = 5;
// Must equal the id of the enemy in the map text, since findObject looks the Warden up by it.
constexpr std::int32_t kWardenId = 500;

// The top's parapet and floor, one screen, with Mira, the Warden and its crown.
const char* const kTowerTop = R"(tiles 16 16
legend . 0
legend c 1
legend ^ 4
legend s 5
legend * 6
legend I 7
legend ~ 8
legend _ 9
legend d 10
grid
ss*ssssss*sssss
sssss*sssssss*s
^^^^^^^^^^^^^^^
I...._____....I
I....~~~~~....I
I....ddddd....I
I.............I
I..c..........I
I.............I
I.........c...I
I.............I
I.............I
I....c........I
I.............I
I.............I
I.........c...I
I.............I
I.............I
I.............I
I.............I

collision 16 16
legend . free
grid
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............
...............

tiles 16 16
legend . empty
grid
...............

sprites 240 320
object player 120 280
 sprite 6 0
 facing up
 speed 25
 max_health 5
 ride 0
 slide_speed 50
 carry_speed 15
 ride_level 0
 dash_speed 0
object enemy 120 150
 sprite 5 0
 id 500
 subtype 6
 chase_period 30000
 stun_duration 2000
 phase_two_period 4000
 timer1_limit 1000
 timer2_limit 3000
 max_health 12
 phase_two_percent 50
 bomb_range 500
 ring_shot_speed 15
 bomb_speed 10
 burst_shot_speed 15
 chase_duration 3000
 wait_at_player 500
 sweep_count 4
 speed 10
object animated_prop 120 124
 sprite 5 8
 id 501
 kind 99
 script_id -1
)";

using BossFrameTest = world_test::WorldAppTest;

TEST_F(BossFrameTest, TheWardensRingOfShotsFallsOnMiraAsHerShotRises) {
    std::string error;
    // The text becomes an area, then resource bytes, then a blob under the area's own resource
    // number, so changeArea can load it by number. Each step is asserted before its result is
    // dereferenced.
    const std::optional<pack::Area> area = pack::parseAreaSource(kTowerTop, kTowerTiles, &error);
    ASSERT_TRUE(area) << error;
    const std::optional<pack::Bytes> bytes = pack::areaResource(*area, &error);
    ASSERT_TRUE(bytes) << error;
    ASSERT_TRUE(fake::addMemoryBlob(*Engine::current()->m_resourceManager, RES_AREA_BASE + kArea, *bytes));
    // Seeded before the area loads, so that the random draws of the fight repeat from run to run
    // and the picture stays the same.
    getRandomService()->seed(kSeed);
    m_world->changeArea(kTowerTileset, kArea, 120, 280, -1, -1);
    // Loading is spread over updates. The bound turns a load that never finishes into a failed
    // assertion instead of a hang.
    for (int i = 0; i < 100 && m_world->state() == WORLD_STATE_LOADING; ++i) m_world->update(kFrameMs);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    m_world->setState(WORLD_STATE_PLAYING);
    Actor& mira = *m_world->player();
    mira.player().abilities[0] = 1;
    Actor& warden = *m_world->findObject(kWardenId);
    // The ring is due after timer1_limit, 1000 ms or about 17 updates. The map's chase_period of
    // 30000 ms lies far beyond the 6000 ms this loop can last, so no chase moves the Warden first.
    for (int i = 0; i < 100 && warden.stateAs<BossState>() != BossState::RingAttack; ++i)
        m_world->update(kFrameMs);
    ASSERT_EQ(warden.stateAs<BossState>(), BossState::RingAttack);
    // Fired only once the ring attack has begun, so that both sides' shots are in the air
    // together.
    m_world->onAction(ACTION_FIRE);
    // Twelve updates, 720 ms, let Mira's attack reach its firing frame and both volleys get clear
    // of those who fired them.
    for (int i = 0; i < 12; ++i) m_world->update(kFrameMs);
    ASSERT_EQ(m_world->paint(), 1);
    Surface* frame = getGraphicsService()->getCurrentSurface();
    ASSERT_NE(frame, nullptr);
    // Covers the whole 240 by 320 view. The frames folder is found beside this source file, from
    // its own path.
    ui_test::expectFrame(*frame, Rect16{0, 0, 240, 320}, "warden_ring_of_shots",
                         std::filesystem::path(__FILE__).parent_path() / "frames");
}

}  // namespace
