// An area's event scripts as stored, read and checked whole into plain values: the one place a
// script resource's bytes are read. Whatever the bytes say, each command the world gets holds
// exactly the arguments its opcode reads, so the runner needs no checks of its own.
//
// Script resource (RES_AREA_SCRIPTS_BASE + area), little-endian:
//   s8 script count, then per script:
//     s16 id, s16 chain key, s8 autostart (nonzero: its id is the autostart id, the last wins),
//     s8 flag (stored, not used), s8 follow-on count k, k x s16 follow-on chain keys,
//     s8 command count n, n x command
//   command: s16 opcode, s8 argument count m, m x s16 arguments
// A negative count reads as 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/scripts/opcodes.h"

class InputStream;

inline constexpr std::uint32_t RES_AREA_SCRIPTS_BASE = 0x03000350;
// No opcode reads more.
inline constexpr std::size_t SCRIPT_MAX_ARGS = 6;

struct ScriptCommand {
    std::int16_t opcode = OP_HALT;
    // The opcode's arguments in table order; those it does not read stay 0.
    std::array<std::int16_t, SCRIPT_MAX_ARGS> args{};
    // Stored with fewer arguments than its opcode reads: the command does nothing and advances.
    bool incomplete = false;
};

struct Script {
    std::int16_t id = 0;
    std::int16_t chainKey = 0;
    bool autostart = false;
    std::int8_t flag = 0;
    std::vector<std::int16_t> followOns;
    std::vector<ScriptCommand> commands;
};

struct ScriptSet {
    std::vector<Script> scripts;
    // The id of the last script marked autostart.
    std::optional<std::int16_t> autostartId;
};

enum class ScriptFault : std::uint8_t {
    None,
    Missing,
    // The bytes end inside a script.
    Short,
};

// Reads a whole resource; on a fault out is left empty.
ScriptFault readScripts(InputStream& stream, ScriptSet& out);
// Reads the resource from the current engine's resource manager.
ScriptFault loadScriptData(std::uint32_t resourceId, ScriptSet& out);
