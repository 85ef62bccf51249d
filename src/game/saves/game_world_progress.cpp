// The world's side of the saved game: what a save point takes into it, what a continue reads
// back, and a new game's progress.
#include <algorithm>

#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/saves/save_game.h"
#include "game/world/area_records.h"
#include "game/world/game_world.h"

namespace {

// The saved game keeps the first count entries of an area's records, at most as many as it has
// room for.
void saveProps(const PropRecords& from, SavedProps& to) {
    // Starting from a blank value keeps entries of an earlier save from staying behind the new
    // count. A count of -1 passes through std::min unchanged and the loop does not run; a count of
    // 25 becomes 20 and the last five records are left out.
    to = SavedProps{};
    to.count = std::min(from.count, SAVED_PROPS_PER_AREA);
    for (std::int32_t k = 0; k < to.count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // A record that get cannot deliver still takes its place as a pair of NONE, so the entries
        // after it keep their index.
        if (!from.get(i, to.first[i], to.second[i])) to.first[i] = to.second[i] = PropRecords::NONE;
    }
}

// The count is copied even when it is -1, with both tables left empty, so an unvisited area stays
// distinct from a visited one without props. A positive count sets how far the fixed arrays are
// read and must not exceed SAVED_PROPS_PER_AREA; saveProps and SaveGame::read both keep to that.
PropRecords loadProps(const SavedProps& from) {
    PropRecords to;
    to.count = from.count;
    if (from.count > 0) {
        const auto n = static_cast<std::ptrdiff_t>(from.count);
        to.first.assign(from.first.begin(), from.first.begin() + n);
        to.second.assign(from.second.begin(), from.second.begin() + n);
    }
    return to;
}

}  // namespace

bool GameWorld::saveProgress() {
    SaveGame* save = getSaveGame();
    if (save == nullptr) return false;
    SaveRecord& record = save->record();
    // A reference, so m_progress itself is brought up to date before it is copied into the record.
    // Without a player or a camera start actor, the values taken from them stay as they were.
    Progress& p = m_progress;
    record.present = true;
    p.area = m_loading.currentArea;
    if (const Actor* player = m_player) {
        p.maxHealth = player->maxHealth();
        p.weapon = player->kind();
        p.playerX = player->x();
        p.playerY = player->y();
        p.linkedSlot = player->linkedSlot();
        const PlayerValues& values = player->player();
        p.abilities = values.abilities;
        p.itemCounts = values.itemCounts;
        p.itemList = values.itemList;
        p.ride = values.ride;
        p.rideLevel = values.rideLevel;
    }
    p.challengesUnlocked = m_challenge.unlockedCount;
    p.objectiveText = m_scripts.objectiveText;
    p.bestScores = m_challenge.bestScores;
    if (const Actor* checkpoint = m_loading.cameraStartActor) {
        p.checkpointX = fixed_point::wholePixels(checkpoint->x());
        p.checkpointY = fixed_point::wholePixels(checkpoint->y());
        p.checkpointSlot = checkpoint->linkedSlot();
    }
    record.progress = p;

    record.varA = m_scripts.varA;
    record.varB = m_scripts.varB;
    // Runs before the records are copied below, so a change it makes to them is part of this save.
    saveAreaState();
    const AreaRecords& records = *m_records;
    record.objectStates = records.objectStates;
    for (std::size_t area = 0; area < MAX_AREAS; ++area) {
        saveProps(records.usables[area], record.usables[area]);
        saveProps(records.carryBlocks[area], record.carryBlocks[area]);
    }
    record.rememberedAnimations = records.rememberedAnimations;
    record.history = m_scripts.history;
    record.historyIndex = m_scripts.historyIndex;
    record.carriedBlockSlots = records.carriedBlockSlots;
    // The record in memory already holds the new state here, so false from this line tells only
    // that the write failed.
    return save->save();
}

// Works from the record in memory and reads no file, so SaveGame::load or saveProgress must have
// filled it first. On false the world is unchanged.
bool GameWorld::loadProgress() {
    const SaveGame* save = getSaveGame();
    if (save == nullptr || !save->record().present) return false;
    const SaveRecord& record = save->record();
    m_progress = record.progress;
    m_scripts.varA = record.varA;
    m_scripts.varB = record.varB;
    m_scripts.history = record.history;
    m_scripts.historyIndex = record.historyIndex;
    AreaRecords& records = *m_records;
    records.objectStates = record.objectStates;
    for (std::size_t area = 0; area < MAX_AREAS; ++area) {
        records.usables[area] = loadProps(record.usables[area]);
        records.carryBlocks[area] = loadProps(record.carryBlocks[area]);
    }
    records.rememberedAnimations = record.rememberedAnimations;
    records.carriedBlockSlots = record.carriedBlockSlots;
    return true;
}

void GameWorld::resetProgress() {
    m_progress = Progress{};
    m_progress.maxHealth = Progress::NEW_GAME_MAX_HEALTH;
    m_progress.playerX = -1;
    m_progress.playerY = -1;
    // Slot 0 can be a real slot, so having no link needs its own value.
    m_progress.linkedSlot = NO_SLOT;
    std::fill_n(m_progress.itemList.begin(), Progress::NEW_GAME_EMPTY_ITEMS, ITEM_LIST_EMPTY);
    m_scripts.varA = 0;
    m_scripts.varB = 0;
    // No area visited: every state byte without a record, every prop count -1, no carried blocks.
    m_records = std::make_unique<AreaRecords>();
}
