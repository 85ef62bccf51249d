// The saved game: the player's progress and what every area remembers, kept in "savegame.dat"
// (7584 bytes, guarded by a CRC-32) and written through the safe save. The record is read and
// checked here, so that the world can take it as it is: a missing, short or damaged file is
// replaced at once by an empty record, which holds no game.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/runtime/service.h"
#include "game/scripts/script_runner.h"
#include "game/world/game_world.h"

inline constexpr char16_t SAVE_GAME_FILE_NAME[] = u"savegame.dat";
inline constexpr std::uint32_t SAVE_GAME_FILE_SIZE = 7584;
// An area holds at most this many usable props and as many carry blocks.
inline constexpr std::int32_t SAVED_PROPS_PER_AREA = 20;
// A prop count of an area never visited.
inline constexpr std::int32_t SAVED_AREA_NOT_VISITED = -1;

// The records of one kind of prop in one area: the first count entries of the two tables mean
// something (-1: the area was not visited).
struct SavedProps {
    std::int32_t count = 0;
    std::array<std::int16_t, SAVED_PROPS_PER_AREA> first{};
    std::array<std::int16_t, SAVED_PROPS_PER_AREA> second{};
};

// Every value of "savegame.dat" but its CRC, each within what it indexes.
struct SaveRecord {
    bool present = false;
    Progress progress;
    std::int32_t varA = 0;
    std::int32_t varB = 0;
    std::array<std::array<std::uint8_t, MAX_AREA_ACTORS>, MAX_AREAS> objectStates{};
    // The usable props' linked slots and ids; the carry blocks' x and y in whole pixels.
    std::array<SavedProps, MAX_AREAS> usables{};
    std::array<SavedProps, MAX_AREAS> carryBlocks{};
    // Animation numbers, or -1 for none.
    std::array<std::int8_t, 2> rememberedAnimations{};
    std::array<std::int32_t, ACTIVATION_HISTORY_SIZE> history{};
    // 0 to ACTIVATION_HISTORY_SIZE - 1.
    std::int32_t historyIndex = 0;
    // Slots or NO_SLOT.
    std::array<std::int16_t, MAX_AREAS> carriedBlockSlots{};
};

class SaveGame final : public Service {
public:
    using FileImage = std::array<std::uint8_t, SAVE_GAME_FILE_SIZE>;

    // Registers the saved game, its record all zero.
    SaveGame();

    // Reads "savegame.dat"; when it is missing, short or damaged, the record is cleared and saved
    // at once and the answer is false.
    bool load();
    // The same for the file's bytes, without the replacement: a whole file with a matching CRC
    // replaces the record, each value checked against what it indexes.
    bool read(std::span<const std::uint8_t> bytes);
    // The CRC-32 of the rest into the first four bytes, then the safe save of the 7584 bytes.
    bool save();
    // An all-zero record: no saved game. Not saved here.
    void clear();
    // The file's bytes for the record as it stands, CRC included.
    FileImage image() const;

    // The last load found the file whole but its CRC wrong (not merely missing or short).
    bool damaged() const { return m_damaged; }

    SaveRecord& record() { return m_record; }
    const SaveRecord& record() const { return m_record; }

private:
    bool m_damaged = false;
    SaveRecord m_record;
};

// The registered saved game, created (all zero) on first use; null without an engine.
SaveGame* getSaveGame();
