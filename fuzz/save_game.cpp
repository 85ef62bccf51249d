// "savegame.dat" lies beside the program where anyone can replace it: any bytes must read without
// harm, either as a whole record with a matching CRC whose every count and index lies within what
// it indexes, or not at all, leaving no saved game. A record read and saved again reads back the
// same.
#include <cstddef>
#include <cstdint>

#include "game/saves/save_game.h"
#include "game/world/area_records.h"
#include "state_file_fuzz.h"

namespace {

bool isSlot(std::int32_t slot) {
    return slot >= NO_SLOT && slot < MAX_AREA_ACTORS;
}

bool withinTables(const SaveRecord& r) {
    const Progress& p = r.progress;
    bool ok = p.area >= 0 && p.area < MAX_AREAS && p.weapon >= 0 &&
              p.weapon < static_cast<std::int32_t>(WEAPON_COUNT);
    ok = ok && isSlot(p.linkedSlot) && isSlot(p.checkpointSlot);
    ok = ok && p.challengesUnlocked >= 0 && p.challengesUnlocked <= CHALLENGE_COUNT;
    ok = ok && r.historyIndex >= 0 && r.historyIndex < static_cast<std::int32_t>(ACTIVATION_HISTORY_SIZE);
    for (const std::uint8_t count : p.itemCounts) ok = ok && count <= 127;
    for (const std::uint8_t item : p.itemList) ok = ok && (item < ITEM_KIND_COUNT || item == ITEM_LIST_EMPTY);
    for (std::size_t area = 0; area < MAX_AREAS; ++area) {
        for (const SavedProps* props : {&r.usables[area], &r.carryBlocks[area]})
            ok = ok && props->count >= SAVED_AREA_NOT_VISITED && props->count <= SAVED_PROPS_PER_AREA;
        for (const std::int16_t slot : r.usables[area].first) ok = ok && isSlot(slot);
        ok = ok && isSlot(r.carriedBlockSlots[area]);
    }
    for (const std::int8_t animation : r.rememberedAnimations)
        ok = ok && animation >= NO_REMEMBERED_ANIMATION;
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzStateFile<SaveGame>(data, size, SAVE_GAME_FILE_NAME, SAVE_GAME_FILE_SIZE, getSaveGame,
                            [](const SaveGame& save, bool loaded) {
                                return (loaded || !save.record().present) && withinTables(save.record());
                            });
    return 0;
}
