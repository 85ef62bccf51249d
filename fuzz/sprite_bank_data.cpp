// The sprite bank's shared tables as the archive might hold them, damaged in any way: the reader
// either refuses them, leaving nothing, or yields tables whose every number is inside its table.
#include <cstddef>
#include <cstdint>

#include "core/io/memory_input_stream.h"
#include "game/sprites/sprite_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryInputStream stream;
    stream.attach(data, static_cast<std::uint32_t>(size));
    SpriteBankData bank;
    if (!readSpriteBankData(stream, bank)) {
        if (bank.moduleCount() != 0 || !bank.images.empty() || !bank.substitutionTables.empty())
            __builtin_trap();
        return 0;
    }
    for (const ImageModule& module : bank.imageModules) {
        if (module.image >= bank.images.size() || module.orientation >= ORIENTATION_COUNT) __builtin_trap();
    }
    for (const SubstitutionTable& table : bank.substitutionTables) {
        for (const SubstitutionEntry& entry : table.entries) {
            if (entry.module >= bank.moduleCount() || entry.replacement >= bank.moduleCount())
                __builtin_trap();
        }
    }
    return 0;
}
