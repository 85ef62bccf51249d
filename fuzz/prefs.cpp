// "prefs.dat" lies beside the program where anyone can replace it: any bytes must read without
// harm, as settings within their ranges with the sound off, or as the defaults, which are saved at
// once. Settings read and saved again read back the same.
#include <cstddef>
#include <cstdint>

#include "core/runtime/device.h"
#include "game/saves/prefs.h"
#include "state_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzStateFile<Prefs>(
        data, size, PREFS_FILE_NAME, PREFS_FILE_SIZE, getPrefs, [](const Prefs& prefs, bool) {
            // Without an archive only the first language exists.
            return !prefs.soundOn() && prefs.volume() >= 0 && prefs.volume() <= PREFS_MAX_VOLUME &&
                   prefs.orientation() >= ORIENTATION_NORMAL && prefs.orientation() <= ORIENTATION_DEFAULT &&
                   prefs.languageIndex() == 0;
        });
    return 0;
}
