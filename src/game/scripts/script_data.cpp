/*
 * Turns a script resource's bytes into a ScriptSet in one forward pass: the set, then each script,
 * then each command, with every count going through readCount. A short read anywhere empties the
 * whole result, so the caller gets either all of an area's scripts or none.
 */
#include "game/scripts/script_data.h"

#include "core/io/input_stream.h"
#include "game/world/resource_bytes.h"

namespace {

// A negative count stores nothing.
std::int32_t readCount(InputStream& in) {
    const std::int8_t count = in.readS8();
    return count < 0 ? 0 : count;
}

ScriptCommand readCommand(InputStream& in) {
    ScriptCommand command;
    command.opcode = in.readS16();
    // Every opcode outside the table behaves as OP_HALT; made one, it cannot read as a status.
    if (command.opcode < 0 || command.opcode >= SCRIPT_OPCODE_COUNT) command.opcode = OP_HALT;
    const std::int32_t stored = readCount(in);
    // Looked up after the opcode was normalised: an unknown one wants 0 arguments, so whatever it
    // stored is dropped and it is never incomplete.
    const std::int32_t wanted = scriptOpcodeArgCount(command.opcode);
    // Arguments past the opcode's are read and dropped.
    for (std::int32_t i = 0; i < stored; ++i) {
        // Read even when dropped, or the next command would start in the middle of this one.
        const std::int16_t value = in.readS16();
        if (i < wanted) command.args[static_cast<std::size_t>(i)] = value;
    }
    // OP_CAMERA_TO wants 3: stored with 2 it is incomplete, stored with 5 it is complete and loses
    // the last two.
    command.incomplete = stored < wanted;
    return command;
}

bool readScript(InputStream& in, Script& script) {
    script.id = in.readS16();
    script.chainKey = in.readS16();
    script.autostart = in.readS8() != 0;
    script.flag = in.readS8();
    const std::int32_t followOns = readCount(in);
    for (std::int32_t i = 0; i < followOns; ++i) script.followOns.push_back(in.readS16());
    const std::int32_t commands = readCount(in);
    for (std::int32_t i = 0; i < commands && !in.hasError(); ++i) script.commands.push_back(readCommand(in));
    return !in.hasError();
}

}  // namespace

ScriptFault readScripts(InputStream& stream, ScriptSet& out) {
    out = ScriptSet{};
    const std::int32_t count = readCount(stream);
    if (stream.hasError()) return ScriptFault::Short;
    out.scripts.resize(static_cast<std::size_t>(count));
    for (Script& script : out.scripts) {
        if (!readScript(stream, script)) {
            out = ScriptSet{};
            return ScriptFault::Short;
        }
        if (script.autostart) out.autostartId = script.id;
    }
    return ScriptFault::None;
}

ScriptFault loadScriptData(std::uint32_t resourceId, ScriptSet& out) {
    out = ScriptSet{};
    // Read once per load: nothing keeps the bytes.
    return readResourceBytes(resourceId, ScriptFault::Missing,
                             [&](InputStream& stream) { return readScripts(stream, out); });
}
