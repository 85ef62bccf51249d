// The world's progress and the saved game: a save point's save read back by a continue into the
// same progress and given to the player, a continue without a saved game, and a new game.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/runtime/session_state.h"
#include "game/saves/save_game.h"
#include "game/saves/state_file_fixture.h"
#include "game/sprites/anim_player.h"
#include "game/world/area_fixture.h"

namespace {

using namespace area_test;
using state_file_test::Bytes;
using state_file_test::get;

constexpr char16_t kFile[] = u"\\Program Files\\Tessak\\savegame.dat";
constexpr std::int32_t kUsable = 80;
constexpr std::int32_t kBlock = 90;
constexpr std::int32_t kHazard = 50;
// Ids above a byte's range, for the activation history.
constexpr std::int32_t kBigIdA = 1000;
// Cut to one byte, 1000 would become 232 and 300 would become 44, so a shortened id cannot pass
// for the whole one.
constexpr std::int32_t kBigIdB = 300;

// One usable prop and one carry block, so each of their saved tables has exactly one row for this
// area. The actors' order matters to the saved object states, which are looked up by slot.
pack::Area progressArea() {
    return area({
        player(40, 40),
        actor(ACTOR_USABLE, 100, 100, kUsable, {0, 0, -1}),
        actor(ACTOR_CARRY_BLOCK, 120, 100, kBlock, {1}),
        actor(ACTOR_HAZARD, 140, 100, kHazard, {0, 0, 8, 8}),
        actor(ACTOR_HAZARD, 160, 100, kBigIdA, {0, 0, 8, 8}),
        actor(ACTOR_HAZARD, 180, 100, kBigIdB, {0, 0, 8, 8}),
    });
}

class ProgressTest : public AreaWorldTest {
protected:
    // Area 1 holds nothing but a player. Left unentered it shows how a never-visited area is
    // saved, and entered it shows a visited area without props.
    void SetUp() override {
        AreaWorldTest::SetUp();
        addArea(0, progressArea());
        addArea(1, area({player(40, 40)}));
    }

    // The live record inside the save game object, which a test fills by hand before a world is
    // made from it. restart() deletes that object, so a reference must not be held across it.
    SaveRecord& record() { return getSaveGame()->record(); }
    // A missing file reads as no bytes, which the size check in a test then reports.
    Bytes file() { return m_platform.files.content(kFile).value_or(Bytes{}); }

    // A new world, as the game page makes one, continuing the saved game or not.
    void newWorld(bool continueSaved) {
        // The flag has to be set before the world is made, because the constructor already reads
        // it along with the record.
        getSessionState()->m_continueSavedGame = continueSaved;
        // The old world is destroyed before the new one is built; assigning the new one directly
        // would have both alive at once.
        m_world.reset();
        m_world = std::make_unique<GameWorld>();
    }

    // The next run: the saved game read back from its file.
    void restart() {
        // Deleting the object drops the record in memory, and the next getSaveGame() makes a new
        // one, so whatever load() gives can only come from the file.
        delete getSaveGame();
        ASSERT_TRUE(getSaveGame()->load());
    }
};

// The values go round in full: a hand-made record into a world, the world into the file, the file
// into a second world, and that world into the file again.
TEST_F(ProgressTest, ASavePointsSaveReadsBackIntoTheSameProgressAndTheSamePlayer) {
    // What only a continue can give a world: variables, unlocked challenges and best scores.
    record() = SaveRecord{};
    record().present = true;
    record().progress.maxHealth = 6;
    record().varA = 300;
    // Too large for 16 bits, as 300 is for 8, so a field stored too narrow shows up in the file
    // and after the reload.
    record().varB = -70000;
    record().progress.challengesUnlocked = 2;
    record().progress.bestScores = {12, 0, 3};
    record().progress.objectiveText = 77;
    // A count of 0 would mean a visited area without props, so every area has to be marked as not
    // visited.
    for (SavedProps& props : record().usables) props.count = SAVED_AREA_NOT_VISITED;
    for (SavedProps& props : record().carryBlocks) props.count = SAVED_AREA_NOT_VISITED;
    record().carriedBlockSlots.fill(NO_SLOT);
    // Area 5 is never entered here, so this slot reaches the new file only if the world carries it
    // along.
    record().carriedBlockSlots[5] = 12;
    record().rememberedAnimations.fill(-1);
    newWorld(true);
    // Read before any area is entered: the script variables are taken over when the world is made.
    EXPECT_EQ(m_world->scripts().varA, 300);
    changeTo(0);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    EXPECT_FALSE(getSessionState()->m_continueSavedGame) << "only the first area is a continue";
    // The record keeps a number, the world a flag for each challenge: 2 opens the first two of
    // three.
    EXPECT_EQ(m_world->challenge().unlocked, (std::array<bool, 3>{true, true, false}));

    // The player's own values, the area's, and ids in the history.
    Actor& player = *m_world->player();
    EXPECT_EQ(player.maxHealth(), 6);
    // The record was given just the maximum; health starts out equal to it.
    EXPECT_EQ(player.health(), 6);
    player.setKind(2);
    player.setPosition(222, 333);
    const std::int32_t blockSlot = actorWithId(kBlock)->slotIndex();
    player.setLinkedSlot(blockSlot);
    player.player().abilities = {1, 0, 1, 0};
    player.player().itemCounts[3] = 4;
    // 255 fills the entries after the first two and reads back from the file as a signed byte, -1.
    player.player().itemList = {3, 7, 255, 255, 255, 255, 255, 255, 255, 255};
    player.player().ride = true;
    player.player().rideLevel = 2;
    actorWithId(kHazard)->setStateValue(3);
    actorWithId(kUsable)->setLinkedId(kBlock);
    actorWithId(kBlock)->setPosition(250, 260);
    m_world->recordActivation(*actorWithId(kBigIdA));
    m_world->recordActivation(*actorWithId(kBigIdB));
    // Everything the save holds comes from the world.
    getSaveGame()->clear();
    ASSERT_TRUE(m_world->saveProgress());

    // The fields where the file keeps them.
    const Bytes saved = file();
    // An assertion that ends the test, since the reads below use fixed offsets into these bytes.
    ASSERT_EQ(saved.size(), SAVE_GAME_FILE_SIZE);
    EXPECT_EQ(get(saved, 4, 1), 1) << "present";
    EXPECT_EQ(get(saved, 6, 2), 0) << "area";
    EXPECT_EQ(get(saved, 8, 2), 6);
    EXPECT_EQ(get(saved, 10, 1), 2);
    // The player's position is saved as it is held, in 16.16 fixed point over 4 bytes, while the
    // carry block's below is saved in whole pixels over 2.
    EXPECT_EQ(get(saved, 12, 4), 222 << 16);
    EXPECT_EQ(get(saved, 16, 4), 333 << 16);
    EXPECT_EQ(get(saved, 20, 4), blockSlot);
    // Abilities are one byte each from offset 24, so 26 is the third entry; the item counts follow
    // from 28, which puts item 3 at 31.
    EXPECT_EQ(get(saved, 26, 1), 1) << "weapon 2 owned";
    EXPECT_EQ(get(saved, 31, 1), 4) << "four of item 3";
    EXPECT_EQ(get(saved, 39, 1), 7);
    EXPECT_EQ(get(saved, 40, 1), -1);
    EXPECT_EQ(get(saved, 48, 1), 1);
    EXPECT_EQ(get(saved, 49, 1), 2);
    EXPECT_EQ(get(saved, 52, 4), 300) << "whole, not its low byte";
    EXPECT_EQ(get(saved, 56, 4), -70000);
    const auto hazardSlot = static_cast<std::size_t>(actorWithId(kHazard)->slotIndex());
    // Area 0's object states start at 60 with one byte a slot. The byte can also carry the enabled
    // flag, so the state is masked out first.
    EXPECT_EQ(get(saved, 60 + hazardSlot, 1) & OBJECT_STATE_MASK, 3);
    EXPECT_EQ(get(saved, 5692, 1), 2);
    EXPECT_EQ(get(saved, 5694, 2), 77);
    EXPECT_EQ(get(saved, 5696, 1), 12);
    EXPECT_EQ(get(saved, 5698, 1), 3);
    EXPECT_EQ(get(saved, 5699, 1), 1) << "one usable prop in area 0";
    EXPECT_EQ(get(saved, 5700, 1), -1) << "area 1 never visited";
    EXPECT_EQ(get(saved, 6150, 2), kBlock) << "its linked id";
    EXPECT_EQ(get(saved, 6590, 1), 1);
    EXPECT_EQ(get(saved, 6602, 2), 250);
    EXPECT_EQ(get(saved, 7042, 2), 260);
    EXPECT_EQ(get(saved, 7484, 4), kBigIdA) << "history ids whole";
    EXPECT_EQ(get(saved, 7488, 4), kBigIdB);
    // Two ids were recorded, so the next goes to index 2.
    EXPECT_EQ(get(saved, 7544, 4), 2);
    EXPECT_EQ(get(saved, 7560, 2), -1);
    EXPECT_EQ(get(saved, 7560 + 2 * 5, 2), 12) << "area 5's carried block, kept from the continue";

    // The next run continues it: the same progress, and the same file when saved again.
    restart();
    newWorld(true);
    EXPECT_EQ(m_world->scripts().varB, -70000);
    EXPECT_EQ(m_world->scripts().history[1], kBigIdB);
    EXPECT_EQ(m_world->scripts().historyIndex, 2);
    EXPECT_EQ(m_world->progress().area, 0);
    EXPECT_EQ(m_world->progress().playerX, 222 << 16);
    EXPECT_EQ(records().usables[1].count, -1);
    EXPECT_TRUE(records().usables[1].first.empty()) << "a never-visited area's tables stay empty";
    EXPECT_EQ(records().usables[0].second, std::vector<std::int16_t>{kBlock});
    // The script asks for (10, 10), which a continue has to override with the saved (222, 333).
    changeTo(0, 10, 10);
    Actor& restored = *m_world->player();
    EXPECT_EQ(restored.x() >> 16, 222) << "placed where it was saved, not where the script says";
    EXPECT_EQ(restored.y() >> 16, 333);
    EXPECT_EQ(restored.kind(), 2);
    EXPECT_EQ(restored.linkedSlot(), blockSlot);
    EXPECT_EQ(restored.player().itemList[1], 7);
    EXPECT_TRUE(restored.player().ride);
    EXPECT_EQ(actorWithId(kBlock)->x() >> 16, 250);
    EXPECT_EQ(m_world->challenge().bestScores, (std::array<std::int32_t, 3>{12, 0, 3}));
    EXPECT_EQ(m_world->scripts().objectiveText, 77);
    ASSERT_TRUE(m_world->saveProgress());
    // Comparing whole files also covers the fields not checked one by one: a value lost or changed
    // on the way through the second world would alter some byte.
    EXPECT_EQ(file(), saved);
}

TEST_F(ProgressTest, AContinueWithoutASavedGameStartsANewGame) {
    record() = SaveRecord{};
    record().varA = 9;
    // The record is not marked present, so this and the 9 above are there to be noticed if they
    // leak into the new world.
    record().progress.maxHealth = 8;
    newWorld(true);
    EXPECT_FALSE(getSessionState()->m_continueSavedGame);
    EXPECT_EQ(m_world->scripts().varA, 0) << "nothing is taken from the record";
    const Progress& progress = m_world->progress();
    EXPECT_EQ(progress.maxHealth, Progress::NEW_GAME_MAX_HEALTH);
    EXPECT_EQ(progress.itemList, (std::array<std::uint8_t, 10>{255, 255, 255, 255, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(progress.linkedSlot, -1);
    EXPECT_EQ(records().usables[0].count, -1);
    EXPECT_EQ(records().objectStates[0][0], OBJECT_STATE_NONE);
    changeTo(0, 100, 120);
    // The world's progress starts with the new game's maximum, but it is not applied to the player
    // that the area brings.
    EXPECT_EQ(m_world->player()->maxHealth(), kPlayerHealth) << "the area's player, untouched";
    EXPECT_EQ(m_world->player()->x() >> 16, 100);
}

TEST_F(ProgressTest, ANewGamesFirstSaveTakesEverythingFromTheWorldNotFromTheEmptyRecord) {
    getSaveGame()->clear();
    newWorld(false);
    // Entering area 1 and not 0 lets one file show both cases: -1 for an area never visited and 0
    // for one visited without props.
    changeTo(1);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    ASSERT_TRUE(m_world->saveProgress());
    const Bytes saved = file();
    ASSERT_EQ(saved.size(), SAVE_GAME_FILE_SIZE);
    EXPECT_EQ(get(saved, 4, 1), 1) << "present";
    EXPECT_EQ(get(saved, 6, 2), 1) << "area";
    EXPECT_EQ(get(saved, 8, 2), kPlayerHealth) << "the player's, not a new game's 3";
    EXPECT_EQ(get(saved, 5694, 2), FIRST_OBJECTIVE_TEXT);
    EXPECT_EQ(get(saved, 5699, 1), -1) << "area 0 never visited";
    EXPECT_EQ(get(saved, 5700, 1), 0) << "area 1 has no usable props";
    EXPECT_EQ(get(saved, 7482, 1), -1) << "no remembered animations";
    EXPECT_EQ(get(saved, 7483, 1), -1);
    for (std::size_t area = 0; area < MAX_AREAS; ++area)
        EXPECT_EQ(get(saved, 7560 + 2 * area, 2), NO_SLOT) << "no carried block in area " << area;
}

TEST_F(ProgressTest, AContinueOnTheRideTilesetPutsTheReachedCheckpointWhereItWasSaved) {
    constexpr std::int32_t kCheckpoint = 70;
    constexpr std::uint8_t kReached = 4;
    constexpr std::int32_t kRideTileset = 2;
    addArea(2, area({player(40, 40), actor(ACTOR_CHECKPOINT, 300, 500, kCheckpoint,
                                           {0, -1, -4, -4, 8, 8, 0, 0, 0, 0, 0, 0, 0})}));
    // The saved checkpoint is at (200, 150) and the area's own at (300, 500); the same record is
    // continued on both tilesets, and only the ride tileset may take the saved place. The record
    // is rebuilt on each pass because a pass ends with a save.
    for (const std::int32_t tileset : {kTileset, kRideTileset}) {
        SCOPED_TRACE(tileset);
        record() = SaveRecord{};
        record().present = true;
        record().progress.area = 2;
        record().progress.checkpointX = 200;
        record().progress.checkpointY = 150;
        record().progress.checkpointSlot = 7;
        for (SavedProps& props : record().usables) props.count = SAVED_AREA_NOT_VISITED;
        for (SavedProps& props : record().carryBlocks) props.count = SAVED_AREA_NOT_VISITED;
        // The checkpoint, in slot 1, was reached.
        record().objectStates[2].fill(OBJECT_STATE_NONE);
        // The player is first in the area and takes slot 0, which leaves slot 1 to the checkpoint.
        record().objectStates[2][1] = kReached | OBJECT_STATE_ENABLED;
        newWorld(true);
        changeTo(2, 100, 120, -1, -1, tileset);
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
        const Actor& checkpoint = *actorWithId(kCheckpoint);
        const bool moved = tileset == kRideTileset;
        EXPECT_EQ(checkpoint.x() >> 16, moved ? 200 : 300);
        EXPECT_EQ(checkpoint.y() >> 16, moved ? 150 : 500);
        EXPECT_EQ(checkpoint.linkedSlot() == 7, moved);
        // A save takes the checkpoint from where it stands.
        ASSERT_TRUE(m_world->saveProgress());
        // On the plain tileset this is 300, not the 200 the record began with: the save replaces
        // the old place with the current one. The value is in whole pixels.
        EXPECT_EQ(get(file(), 7548, 4), checkpoint.x() >> 16);
        EXPECT_EQ(get(file(), 7552, 4), checkpoint.y() >> 16);
        EXPECT_EQ(get(file(), 7556, 4), checkpoint.linkedSlot());
    }
}

TEST_F(ProgressTest, ARememberedAnimationTheActorsGroupLacksIsNone) {
    addArea(2, area({player(40, 40), actor(ACTOR_HAZARD, 60, 60, 666, {0, 0, 8, 8}),
                     actor(ACTOR_HAZARD, 80, 60, 333, {0, 0, 8, 8})}));
    record() = SaveRecord{};
    record().present = true;
    record().progress.area = 2;
    // An i8 in the file: within the record's range, past the player's group's animations.
    record().rememberedAnimations = {12, 127};
    for (SavedProps& props : record().usables) props.count = SAVED_AREA_NOT_VISITED;
    for (SavedProps& props : record().carryBlocks) props.count = SAVED_AREA_NOT_VISITED;
    newWorld(true);
    changeTo(2);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    EXPECT_EQ(actorWithId(666)->animation()->animation(), 12);
    EXPECT_EQ(actorWithId(333)->animation()->animation(), 0) << "the actor keeps its own";
}

}  // namespace
