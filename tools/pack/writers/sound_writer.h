// Writers of the archive's sound entries from 16-bit samples: raw PCM, WAV files (in the one
// layout the program plays, or in others for the tests that must see them refused), IMA ADPCM
// nibbles, and Ogg Vorbis through the oggenc encoder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pack/writers/bytes.h"

namespace pack {

using Samples = std::vector<std::int16_t>;

// The rate and layout every sound of the archive is made in.
inline constexpr std::uint32_t kSoundRate = 8000;

// Signed 16-bit little-endian.
Bytes pcm16Bytes(std::span<const std::int16_t> samples);

struct RiffChunk {
    std::string tag;  // four characters
    Bytes bytes;
};

// A WAV file's header fields; the defaults are the layout the program accepts.
struct WavLayout {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = kSoundRate;
    std::uint16_t bitsPerSample = 16;
    // Zero bytes added to the "fmt " chunk past its 16 (an extended header).
    std::uint32_t formatExtraBytes = 0;
    std::vector<RiffChunk> beforeFormat;
    std::vector<RiffChunk> beforeData;
    std::vector<RiffChunk> afterData;
};

// The samples go into the data chunk as they are; chunks of odd size get their pad byte.
Bytes wavFile(std::span<const std::int16_t> samples, const WavLayout& layout = {});

// Mono IMA ADPCM, two codes a byte with the high nibble first, from the cleared decoder state;
// an odd sample count is padded with a repeat of the last sample. Each code is the one whose
// decoded sample comes nearest, worked out with the decoder's own arithmetic.
Bytes imaAdpcm(std::span<const std::int16_t> samples);

// Ogg Vorbis of mono samples at kSoundRate, encoded by oggenc (quality 0-10) with a fixed stream
// serial so that the same samples always give the same bytes. Nothing, with the reason in error,
// when oggenc cannot be run or fails.
std::optional<Bytes> oggVorbis(std::span<const std::int16_t> samples, int quality = 3,
                               std::string* error = nullptr);

}  // namespace pack
