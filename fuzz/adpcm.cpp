// Raw IMA ADPCM from the archive: the stream that decodes it must deliver exactly the samples of
// the whole-input decode, however its reads and skips are cut, and a source shorter than claimed
// must end in the error flag with zeros, never a read outside a buffer. The first byte picks the
// channels, how much more input is claimed than given, and the cut of the reads.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/adpcm_input_stream.h"
#include "audio/sound_decoders.h"
#include "core/io/memory_input_stream.h"

namespace {

constexpr std::uint32_t kPieces[] = {1, 3, 64, 255, 256, 257, 1000};
constexpr std::uint32_t kBytesPerInputByte = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const std::uint8_t* input = data + 1;
    const auto inputBytes = static_cast<std::uint32_t>(size - 1);
    const std::int32_t channels = (control & 1) != 0 ? 2 : 1;
    const std::uint32_t claimed = inputBytes + ((control & 2) != 0 ? (control >> 4) : 0);
    const std::uint32_t cut = kPieces[((control >> 2) & 3) + ((control >> 6) & 3)];

    std::vector<std::int16_t> whole(std::size_t{inputBytes} * 2);
    AdpcmState state;
    decodeImaAdpcm(input, whole.data(), inputBytes, channels, state);

    MemoryInputStream source;
    source.attach(input, inputBytes);
    AdpcmInputStream stream;
    stream.open(&source, claimed, channels);
    if (stream.remaining() != claimed * kBytesPerInputByte) std::abort();

    const auto* expected = reinterpret_cast<const std::uint8_t*>(whole.data());
    std::vector<std::uint8_t> piece(cut);
    std::uint32_t offset = 0;
    bool skipping = false;
    while (stream.remaining() > 0 && !stream.hasError()) {
        const std::uint32_t n = std::min(cut, stream.remaining());
        if (skipping) {
            stream.skip(n);
            if (stream.hasError()) break;
        } else {
            std::fill(piece.begin(), piece.end(), 0xA5);
            stream.read(piece.data(), n);
            if (stream.hasError()) {
                if (std::any_of(piece.begin(), piece.begin() + n, [](std::uint8_t b) { return b != 0; }))
                    std::abort();
                break;
            }
            if (offset + n > inputBytes * kBytesPerInputByte ||
                std::memcmp(piece.data(), expected + offset, n) != 0) {
                std::abort();
            }
        }
        offset += n;
        skipping = !skipping;
    }
    // Only a source shorter than claimed may end in an error.
    if (stream.hasError() != (offset < claimed * kBytesPerInputByte)) std::abort();
    if (stream.hasError() && claimed == inputBytes) std::abort();
    return 0;
}
