// "hs.dat" lies beside the program where anyone can replace it: any bytes must read without harm,
// either as a whole table with a matching CRC, whose names all end within their five characters,
// or not at all, leaving the table empty. A table read and saved again reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/saves/high_score_table.h"
#include "support/fake_platform.h"
#include "support/registry_engine.h"

namespace {

bool namesEnd(HighScoreTable& table) {
    if (std::char_traits<char16_t>::length(table.currentName()) >= HIGH_SCORE_NAME_UNITS) return false;
    for (std::int32_t i = 0; i < HIGH_SCORE_ENTRY_COUNT; ++i)
        if (std::char_traits<char16_t>::length(table.name(i)) >= HIGH_SCORE_NAME_UNITS) return false;
    return true;
}

bool isEmpty(HighScoreTable& table) {
    if (table.currentName()[0] != 0) return false;
    for (std::int32_t i = 0; i < HIGH_SCORE_ENTRY_COUNT; ++i)
        if (table.name(i)[0] != 0 || table.score(i) != 0) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FakePlatform platform;
    platform.files.putFile(platform.files.programFolder() + u"\\" + HIGH_SCORE_FILE_NAME,
                           fake::Bytes(data, data + size));
    RegistryEngine engine;
    if (engine.init()) {
        HighScoreTable* table = getHighScoreTable();
        if (table == nullptr) std::abort();
        if (!table->load() && !isEmpty(*table)) std::abort();
        if (!namesEnd(*table)) std::abort();
        const HighScoreTable::FileImage read = table->image();
        if (!table->save()) std::abort();
        delete table;
        table = getHighScoreTable();
        if (!table->load() || table->image() != read) std::abort();
    }
    engine.shutdown();
    return 0;
}
