// A script resource as the archive might hold it, damaged in any way: the reader either refuses
// it, leaving nothing, or yields scripts the runner can run without a check: every command's
// opcode in the table and exactly as many arguments as it reads, the autostart id one of the
// scripts' ids.
#include <cstddef>
#include <cstdint>

#include "core/io/memory_input_stream.h"
#include "game/scripts/opcodes.h"
#include "game/scripts/script_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryInputStream stream;
    stream.attach(data, static_cast<std::uint32_t>(size));
    ScriptSet set;
    if (readScripts(stream, set) != ScriptFault::None) {
        if (!set.scripts.empty() || set.autostartId.has_value()) __builtin_trap();
        return 0;
    }
    bool autostartFound = !set.autostartId.has_value();
    for (const Script& script : set.scripts) {
        if (set.autostartId == script.id && script.autostart) autostartFound = true;
        for (const ScriptCommand& command : script.commands) {
            if (command.opcode < 0 || command.opcode >= SCRIPT_OPCODE_COUNT) __builtin_trap();
            // What the opcode does not read stays 0.
            for (std::size_t i = static_cast<std::size_t>(scriptOpcodeArgCount(command.opcode));
                 i < SCRIPT_MAX_ARGS; ++i) {
                if (command.args[i] != 0) __builtin_trap();
            }
        }
    }
    if (!autostartFound) __builtin_trap();
    return 0;
}
