// An Ogg Vorbis sound from the archive: any bytes must either decode to a buffer within the
// decoder's limit or be refused, never read outside the input, allocate what no sound needs, or
// hang. A stream that stops making sense part-way keeps what it decoded.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "audio/sound_decoders.h"

namespace {

constexpr std::uint32_t kMaxDecodedBytes = 64u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<std::uint8_t[]> samples;
    std::uint32_t bytes = 0;
    if (!decodeOggVorbis(data, static_cast<std::uint32_t>(size), samples, bytes)) {
        if (samples != nullptr || bytes != 0) std::abort();
        return 0;
    }
    if (bytes > kMaxDecodedBytes || samples == nullptr) std::abort();
    // Every byte is the decoder's or silence: reading all of them is safe.
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < bytes; ++i) sum += samples[i];
    return static_cast<int>(sum & 0);
}
