// Writes an area's event scripts: the scripts in the order the world numbers them, each with its
// follow-on keys and its commands. The writer lays out what it is given and refuses only what its
// fields cannot hold, so fixtures can also build the commands the world has to survive (a count
// that is not the opcode's, a negative count, an unknown opcode); the scripts kind of the packer
// refuses those itself.
//
//   resource:  s8 script count, then the scripts
//   script:    s16 id, s16 chain key, s8 autostart (nonzero: the autostart script), s8 flag,
//              s8 follow-on count k, k x s16 follow-on keys, s8 command count n, n x command
//   command:   s16 opcode, s8 argument count m, m x s16 arguments
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pack/writers/bytes.h"

namespace pack {

struct ScriptCommandRecord {
    std::int16_t opcode = 0;
    std::vector<std::int16_t> args;
    // The argument count as stored; left out, it is the number of args. A fixture sets it to
    // write a count that disagrees with the arguments that follow (only args are written).
    std::optional<std::int8_t> storedCount;

    bool operator==(const ScriptCommandRecord&) const = default;
};

struct ScriptRecord {
    std::int16_t id = 0;
    std::int16_t chainKey = 0;
    bool autostart = false;
    std::int8_t flag = 0;  // stored, not used by the world
    std::vector<std::int16_t> followOns;
    std::vector<ScriptCommandRecord> commands;

    bool operator==(const ScriptRecord&) const = default;
};

// The stored scripts. Nothing (and the reason in error) when a list is longer than its s8 count
// holds: more than 127 scripts, follow-on keys, commands or arguments.
std::optional<Bytes> scriptsResource(const std::vector<ScriptRecord>& scripts, std::string* error = nullptr);

}  // namespace pack
