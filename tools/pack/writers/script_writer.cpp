/*
 * Lays script records out as one byte string, with a count ahead of each list and no offsets, so a
 * reader has to walk it from the start. Lists longer than an s8 count holds are refused and the
 * bytes built so far are dropped.
 */
#include "pack/writers/script_writer.h"

namespace pack {

namespace {

constexpr std::size_t kMaxCount = 127;

// Returning std::nullopt lets callers report and leave in one statement.
std::nullopt_t refuse(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return std::nullopt;
}

// The cast keeps the bit pattern, so -1 is stored as 0xFFFF.
void putS16(Bytes& out, std::int16_t value) {
    putU16(out, static_cast<std::uint16_t>(value));
}

void putS8(Bytes& out, std::int8_t value) {
    putU8(out, static_cast<std::uint8_t>(value));
}

}  // namespace

// An empty list gives a single zero byte. A script with one follow-on key and one command of two
// arguments takes 17 bytes after the count.
std::optional<Bytes> scriptsResource(const std::vector<ScriptRecord>& scripts, std::string* error) {
    if (scripts.size() > kMaxCount) return refuse(error, "more scripts than the count holds");
    Bytes out;
    putS8(out, static_cast<std::int8_t>(scripts.size()));
    for (std::size_t s = 0; s < scripts.size(); ++s) {
        const ScriptRecord& script = scripts[s];
        const std::string where = "script " + std::to_string(s) + ": ";
        if (script.followOns.size() > kMaxCount)
            return refuse(error, where + "more follow-on keys than the count holds");
        if (script.commands.size() > kMaxCount)
            return refuse(error, where + "more commands than the count holds");
        putS16(out, script.id);
        putS16(out, script.chainKey);
        putS8(out, script.autostart ? 1 : 0);
        putS8(out, script.flag);
        putS8(out, static_cast<std::int8_t>(script.followOns.size()));
        for (const std::int16_t key : script.followOns) putS16(out, key);
        putS8(out, static_cast<std::int8_t>(script.commands.size()));
        for (const ScriptCommandRecord& command : script.commands) {
            if (command.args.size() > kMaxCount)
                return refuse(error, where + "more arguments than the count holds");
            putS16(out, command.opcode);
            // A storedCount replaces the number but not the loop below, which still writes the
            // actual arguments.
            putS8(out, command.storedCount.value_or(static_cast<std::int8_t>(command.args.size())));
            for (const std::int16_t arg : command.args) putS16(out, arg);
        }
    }
    return out;
}

}  // namespace pack
