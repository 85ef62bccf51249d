// The high-score table: the five best challenge scores with their players' names, and the name
// last entered. Every change is written to "hs.dat" through the safe save, guarded by a CRC-32;
// the game start reads it back, so the scores of earlier runs survive.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/runtime/service.h"

inline constexpr char16_t HIGH_SCORE_FILE_NAME[] = u"hs.dat";
inline constexpr std::int32_t HIGH_SCORE_ENTRY_COUNT = 5;
// A name's units: at most five characters and a terminating 0.
inline constexpr std::int32_t HIGH_SCORE_NAME_UNITS = 6;
inline constexpr std::uint32_t HIGH_SCORE_FILE_SIZE = 96;
// The name stored for a score entered without one.
inline constexpr char16_t HIGH_SCORE_NO_NAME[] = u"xxx";

class HighScoreTable final : public Service {
public:
    using Name = std::array<char16_t, HIGH_SCORE_NAME_UNITS>;
    using FileImage = std::array<std::uint8_t, HIGH_SCORE_FILE_SIZE>;

    // Registers the table, all zero.
    HighScoreTable();

    // Reads "hs.dat"; a missing, short or damaged file leaves the table empty and answers false.
    bool load();
    // The same for the file's bytes: a whole file with a matching CRC replaces the table.
    bool read(std::span<const std::uint8_t> bytes);
    // Empties the names and zeroes the scores, and saves.
    bool clear();
    // The CRC-32 of the rest into the first four bytes, then the safe save of the 96 bytes.
    bool save();
    // The file's bytes for the table as it stands, CRC included.
    FileImage image() const;

    // The name the name page edits: 0-terminated, at most five characters.
    char16_t* currentName() { return m_currentName.data(); }
    // Only table 0 exists.
    bool qualifies(std::int32_t table, std::int32_t score) const;
    // Makes name the current name and enters the score where it belongs, best first, a tie going
    // before the earlier score. 0 for another table or when a write failed, else 1 (also when the
    // score did not make the table).
    std::int32_t insert(const char16_t* name, std::int32_t table, std::int32_t score);

    // Entry i (0 best); an empty name and 0 outside the table.
    const char16_t* name(std::int32_t entry) const;
    std::int32_t score(std::int32_t entry) const;

private:
    void empty();

    Name m_currentName{};
    std::array<Name, HIGH_SCORE_ENTRY_COUNT> m_names{};
    std::array<std::int32_t, HIGH_SCORE_ENTRY_COUNT> m_scores{};
};

// The registered table, created (all zero) on first use; null without an engine.
HighScoreTable* getHighScoreTable();
