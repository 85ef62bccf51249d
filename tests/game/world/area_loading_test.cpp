// An area loaded a step a frame, the player carried from area to area, and the two pools.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "game/sprites/anim_player.h"
#include "game/world/area_fixture.h"
#include "game/world/challenge_table.h"
#include "graphics/display/graphics_service.h"
#include "ui/app_shell.h"
#include "ui/widgets/frame_check.h"

namespace {

using namespace area_test;

constexpr std::int32_t kRideTileset = 2;

class AreaLoadingTest : public AreaWorldTest {};

// The hazard's record precedes the player's so that the later move into slot 0 can be seen, and
// the record's position (200, 300) differs from the entry point (100, 120) so that the checks can
// tell which of the two the player stands at.
TEST_F(AreaLoadingTest, LoadsAStepAnUpdateAndIsReadyAtTheThirtieth) {
    addArea(0, area({actor(ACTOR_HAZARD, 300, 40, 50, {-8, -8, 16, 16}), player(200, 300)}));
    SpriteBank& bank = *getSpriteBank();
    m_world->changeArea(kTileset, 0, 100, 120, -1, -1);
    ASSERT_EQ(m_world->state(), WORLD_STATE_LOADING);
    // Thirty-one updates, steps 0 to 30. The state and step number are read before each update, so
    // loadingStep() names the step about to run, and the world must still be loading before the
    // last one.
    for (std::int32_t step = 0; step <= 30; ++step) {
        ASSERT_EQ(m_world->state(), WORLD_STATE_LOADING) << "before step " << step;
        EXPECT_EQ(m_world->loadingStep(), step);
        m_world->update(kFrameMs);
        // What each step has done once it ran.
        EXPECT_EQ(m_world->currentTileset(), step >= 6 ? kTileset : -1) << step;
        // The sprite group has to be in the bank by step 8, two steps before the area's objects
        // exist.
        EXPECT_EQ(bank.group(kPlayerGroup) != nullptr, step >= 8) << step;
        EXPECT_EQ(m_world->currentArea(), step >= 10 ? 0 : -1) << step;
        // Positions are 16.16 fixed point, so the shift gives whole pixels. At step 10 the player
        // still has its record's x of 200.
        if (step == 10) {
            ASSERT_NE(m_world->player(), nullptr);
            EXPECT_EQ(m_world->player()->x() >> 16, 200) << "where the area put it";
        }
        // From step 12 the coordinates given to changeArea have replaced the record's. Step 11 is
        // left unchecked, so the test does not say which of the two holds there.
        if (step >= 12) {
            EXPECT_EQ(m_world->player()->x() >> 16, 100) << step;
            EXPECT_EQ(m_world->player()->y() >> 16, 120) << step;
        }
    }
    EXPECT_EQ(m_world->state(), WORLD_STATE_READY);
    // The tile set's music is the game's looping sound from now on.
    const AppShell& shell = *m_app;
    EXPECT_EQ(shell.loopSoundId(), static_cast<std::uint32_t>(MUSIC_TRACKS[kTileset]));
    EXPECT_TRUE(shell.loopSoundActive());

    // The player is in slot 0 under the id scripts know it by; the actor there moved to its slot.
    Actor* player = m_world->player();
    ASSERT_EQ(m_world->areaActors().size(), 2u);
    EXPECT_EQ(m_world->areaActors()[0], player);
    EXPECT_EQ(player->slotIndex(), 0);
    // The record gave id 1; loading replaces it.
    EXPECT_EQ(player->id(), 721);
    Actor* hazard = actorWithId(50);
    ASSERT_NE(hazard, nullptr);
    EXPECT_EQ(m_world->areaActors()[1], hazard);
    EXPECT_EQ(hazard->slotIndex(), 1);
    EXPECT_EQ(hazard->layer(), POOL_LAYER);
    // The camera starts on the player, within the area's bounds.
    EXPECT_EQ(m_world->cameraX(), 0);
    // A 240 x 320 view centred on (100, 120) would begin at (-20, -40), outside the area, so each
    // axis stops at 0.
    EXPECT_EQ(m_world->cameraY(), 0);
    EXPECT_EQ(m_world->camera().followed(), player);
}

TEST_F(AreaLoadingTest, EnteringTheRideReleasesTheGroupsOfFootAtStepSix) {
    addArea(0, area({player(40, 40)}));
    // The ride's player is drawn from the ride's own group.
    pack::AreaObject rider = player(40, 40);
    // player() would otherwise name group 6, the very group this test expects to stay released.
    rider.group = 28;
    addArea(1, area({rider}));
    changeTo(0);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    SpriteBank& bank = *getSpriteBank();
    ASSERT_NE(bank.group(kPlayerGroup), nullptr);

    m_world->changeArea(kRideTileset, 1, 40, 40, -1, -1);
    // These six updates run steps 0 to 5. The single update after the checks runs step 6, which
    // both drops the old group and switches the tile set.
    for (std::int32_t i = 0; i < 6; ++i) m_world->update(kFrameMs);
    EXPECT_NE(bank.group(kPlayerGroup), nullptr) << "still there until step 6";
    EXPECT_EQ(m_world->currentTileset(), kTileset);
    m_world->update(kFrameMs);
    EXPECT_EQ(bank.group(kPlayerGroup), nullptr);
    EXPECT_EQ(m_world->currentTileset(), kRideTileset);
    // Steps 7 to 30, which with the seven updates above makes the full 31.
    for (std::int32_t i = 7; i < kLoadingUpdates; ++i) m_world->update(kFrameMs);
    EXPECT_EQ(m_world->state(), WORLD_STATE_READY);
    EXPECT_EQ(bank.group(kPlayerGroup), nullptr) << "the ride loads its own group at step 8";
}

TEST_F(AreaLoadingTest, ThePlayerKeepsItsHealthAndStateButTakesTheNewAreasParameters) {
    addArea(0, area({player(40, 40)}));
    // Here the player's record comes third, with another id, speed and health.
    pack::AreaObject there = player(80, 90, 9);
    there.id = 77;
    // The first value is the speed, 100 in the first area, so the two areas give different speeds.
    there.params[0] = 200;
    addArea(1, area({actor(ACTOR_HAZARD, 10, 10, 60, {0, 0, 8, 8}),
                     actor(ACTOR_HAZARD, 20, 10, 61, {0, 0, 8, 8}), there}));
    changeTo(0);
    Actor* first = m_world->player();
    ASSERT_NE(first, nullptr);
    // 2 is neither area's maximum (5 and 9), so a player refilled or rebuilt from its record would
    // show.
    first->setHealth(2);
    first->player().abilities[1] = 1;
    // Copied before the change of area, because the player is looked up afresh afterwards and the
    // old pointer is not used again.
    const std::int32_t firstSpeed = first->speed();

    changeTo(1, 300, 310);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    // This local hides the fixture's player() function for the rest of the test, which is why the
    // call further down is qualified.
    Actor* player = m_world->player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->health(), 2);
    EXPECT_EQ(player->maxHealth(), kPlayerHealth) << "carried over the area's 9";
    EXPECT_EQ(player->player().abilities[1], 1);
    EXPECT_EQ(player->id(), 721);
    EXPECT_EQ(player->slotIndex(), 0);
    EXPECT_EQ(m_world->areaActors()[0], player);
    // The records gave slots 0, 1 and 2 to hazard 60, hazard 61 and the player. Exchanging the
    // player with slot 0 sends hazard 60 to slot 2.
    EXPECT_EQ(actorWithId(60)->slotIndex(), 2) << "swapped into the player's slot";
    EXPECT_NE(player->speed(), firstSpeed) << "the area's own speed";
    EXPECT_EQ(player->state(), ACTOR_STATE_IDLE);
    EXPECT_EQ(player->x() >> 16, 300);
    ASSERT_TRUE(player->hasAnimation()) << "its own, not the one that went with the old player";

    // Carrying a block in an area it enters, it rests carrying it.
    addArea(2, area({area_test::player(40, 40)}));
    // Indexed by area number and set before the change, since the player's resting state is chosen
    // while area 2 loads.
    records().carriedBlockSlots[2] = 1;
    changeTo(2);
    EXPECT_EQ(m_world->player()->state(), 8);
    EXPECT_EQ(m_world->player()->health(), 2);
    EXPECT_EQ(m_world->areaCarriedBlock(), 1);
}

TEST_F(AreaLoadingTest, ChangingToTheLoadedAreaKeepsItsObjects) {
    addArea(0, area({player(40, 40), actor(ACTOR_HAZARD, 200, 200, 50, {0, 0, 8, 8})}));
    changeTo(0);
    Actor* hazard = actorWithId(50);
    Actor* player = m_world->player();
    ASSERT_NE(hazard, nullptr);
    // Moved off its recorded (200, 200): a reloaded hazard might reuse the same address, but it
    // would not stand at x 210.
    hazard->setPosition(210, 220);

    changeTo(0, 60, 70);
    EXPECT_EQ(m_world->state(), WORLD_STATE_READY);
    EXPECT_EQ(actorWithId(50), hazard);
    EXPECT_EQ(hazard->x() >> 16, 210);
    EXPECT_EQ(m_world->player(), player);
    EXPECT_EQ(player->x() >> 16, 60) << "placed again";
    EXPECT_EQ(player->y() >> 16, 70);
}

TEST_F(AreaLoadingTest, LayerThreeTakesFortyShotsAndThirtyTrailObjectsWithATrailMover) {
    addArea(0, area({player(40, 40)}));
    addArea(1, area({player(40, 40), actor(ACTOR_TRAIL_MOVER, 100, 100, 30, {50, 0})}));
    changeTo(0);
    ASSERT_EQ(m_world->projectilePool().size(), 40u);
    EXPECT_TRUE(m_world->trailPool().empty());
    // An empty pool answers NO_SLOT, not slot 0.
    EXPECT_EQ(m_world->freeTrailSlot(), NO_SLOT);
    for (std::size_t i = 0; i < m_world->projectilePool().size(); ++i) {
        const Actor& shot = *m_world->projectilePool()[i];
        EXPECT_EQ(shot.type(), ACTOR_PROJECTILE);
        EXPECT_FALSE(shot.isEnabled());
        // An actor's slot index must match its place in the pool, as the free-slot search returns
        // such an index.
        EXPECT_EQ(shot.slotIndex(), static_cast<std::int32_t>(i));
        EXPECT_EQ(shot.layer(), POOL_LAYER);
        ASSERT_TRUE(shot.hasAnimation());
        EXPECT_EQ(shot.animation()->group(), 7);
    }
    EXPECT_EQ(m_world->freeProjectileSlot(), 0);
    // A disabled actor marks a free slot, so enabling the first shot moves the search on to slot
    // 1.
    m_world->projectilePool()[0]->setEnabled(true);
    EXPECT_EQ(m_world->freeProjectileSlot(), 1);

    changeTo(1);
    ASSERT_EQ(m_world->trailPool().size(), 30u);
    for (const Actor* trail : m_world->trailPool()) {
        EXPECT_EQ(trail->type(), ACTOR_BACKDROP_EFFECT);
        EXPECT_FALSE(trail->isEnabled());
        EXPECT_EQ(trail->layer(), POOL_LAYER);
        EXPECT_EQ(trail->animation()->group(), 14);
        EXPECT_EQ(trail->animation()->animation(), 8);
    }
    EXPECT_EQ(m_world->freeTrailSlot(), 0);
    // The second load leaves 40 shots, not 80: the pool does not grow from area to area.
    EXPECT_EQ(m_world->projectilePool().size(), 40u);
}

TEST_F(AreaLoadingTest, TheArchivesVillageLoadsWhole) {
    // Area 0 as the packer stores it, with nothing registered in its place.
    changeTo(0, 200, 300);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    EXPECT_EQ(m_world->currentArea(), 0);
    ASSERT_NE(m_world->player(), nullptr);
    EXPECT_EQ(m_world->player()->id(), 721);
    EXPECT_EQ(m_world->areaActors()[0], m_world->player());
    // POOL_LAYER is a zero-based index, so the map needs at least one layer more than its value.
    EXPECT_GE(m_world->map().layerCount(), POOL_LAYER + 1);
    EXPECT_EQ(m_world->projectilePool().size(), 40u);
}

TEST_F(AreaLoadingTest, TheArchivesVillageIsDrawnAroundMira) {
    // Where the village's own object puts her, the camera on her from the first frame.
    changeTo(0, 232, 320);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    // Loading stops at READY; the state is switched before the update so that the painted frame
    // belongs to play.
    m_world->setState(WORLD_STATE_PLAYING);
    m_world->update(kFrameMs);
    ASSERT_EQ(m_world->paint(), 1);
    Surface* frame = getGraphicsService()->getCurrentSurface();
    ASSERT_NE(frame, nullptr);
    // The whole view is compared, with the reference folder found from this source file's own
    // path, not the working directory.
    ui_test::expectFrame(*frame, Rect16{0, 0, 240, 320}, "village_around_mira",
                         std::filesystem::path(__FILE__).parent_path() / "frames");
}

}  // namespace
