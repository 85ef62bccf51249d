// A WAV sound comes from the archive, which anyone can replace: any bytes must either load as the
// samples of the data chunk or be refused, never read outside the input or hang. Each run loads
// the input as a WAV sound, once from a memory stream and once through a window onto it, and
// checks that both agree and that what loaded is at most the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "audio/sound_data.h"
#include "core/io/input_stream.h"
#include "core/io/memory_input_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = static_cast<std::uint32_t>(size);
    MemoryInputStream plain;
    plain.attach(data, bytes);
    SoundData direct;
    const bool loaded = direct.load(plain, RES_TYPE_WAV);

    MemoryInputStream parent;
    parent.attach(data, bytes);
    InputStream window;
    SoundData windowed;
    const bool loadedThroughWindow = window.openWindow(&parent, bytes) && windowed.load(window, RES_TYPE_WAV);

    if (loaded != loadedThroughWindow) std::abort();
    if (!loaded) return 0;
    if (direct.size() == 0 || direct.size() > size || direct.resourceType() != RES_TYPE_PCM16) std::abort();
    if (direct.size() != windowed.size() || std::memcmp(direct.data(), windowed.data(), direct.size()) != 0) {
        std::abort();
    }
    return 0;
}
