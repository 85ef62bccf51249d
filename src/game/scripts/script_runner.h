// ScriptRunner: the run-time state of the current area's event scripts, which the world owns and
// runs (game_world_scripts.cpp): each script's place and wait, the activation history the
// conditions test, and the world variables the scripts keep across areas.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/scripts/script_data.h"

// A script's status: the next command may run, the script has ended, or any other value is the
// opcode of the command it waits on.
inline constexpr std::int16_t SCRIPT_READY = 99;
inline constexpr std::int16_t SCRIPT_ENDED = -1;

inline constexpr std::size_t ACTIVATION_HISTORY_SIZE = 15;
inline constexpr std::size_t DEFEAT_WATCH_COUNT = 5;
// The objective the prompt screen shows before any script sets one.
inline constexpr std::int16_t FIRST_OBJECTIVE_TEXT = 71;
inline constexpr std::int32_t NO_SCRIPT = -1;

struct ScriptState {
    bool active = false;
    std::int16_t commandIndex = 0;
    std::int16_t status = 0;
    // The wait's time so far, ms.
    std::int32_t timerMs = 0;
    // A timed move's velocity, 16.16 pixels per ms.
    std::int32_t velocityX = 0;
    std::int32_t velocityY = 0;
    // A walk's target, 16.16.
    std::int32_t walkX = 0;
    std::int32_t walkY = 0;
    // The frame the script was last started in, and whether a start within that frame was put
    // off to the next one (a chain of follow-ons that comes back to it).
    std::uint32_t startedFrame = 0;
    bool deferred = false;
    // Counts the starts, so that a command which started its own script again (through an actor
    // it set going) leaves the new run alone; set while one of its commands runs.
    std::uint32_t starts = 0;
    bool inCommand = false;
};

struct ScriptRunner {
    // Empties the scripts; the history and variables stay.
    void free();
    // The script with the id, searched from the last to the first.
    std::int32_t findById(std::int32_t id) const;
    // The first script whose chain key is key.
    std::int32_t findByChainKey(std::int32_t key) const;
    // The id goes into the history, which wraps, and sets the condition flag.
    void recordActivation(std::int32_t id);
    // Steps the history back one entry and clears the condition flag unless it holds id.
    void checkActivation(std::int32_t id);
    // The command the script is on, none past its end.
    const ScriptCommand* command(std::int32_t script) const;

    bool loaded = false;
    ScriptSet set;
    std::vector<ScriptState> states;
    std::int32_t current = 0;

    std::array<std::int32_t, ACTIVATION_HISTORY_SIZE> history{};
    std::int32_t historyIndex = 0;
    bool condition = false;

    std::int32_t varA = 0;
    std::int32_t varB = 0;
    std::int16_t objectiveText = FIRST_OBJECTIVE_TEXT;
    std::array<bool, DEFEAT_WATCH_COUNT> defeated{};
    std::int32_t lastSurvivor = 0;
    // A player that a scripted walk holds gets back the held flag it had.
    bool playerWasHeld = false;
    // The picture a script shows over tile set 3's areas, and where, whole pixels of the view.
    bool pictureShown = false;
    std::int32_t pictureX = 0;
    std::int32_t pictureY = 0;
    // Counts the frames the runner has run, for the follow-on rule above.
    std::uint32_t frame = 1;
};
