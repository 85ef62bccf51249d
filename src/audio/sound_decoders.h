// The readers behind SoundData::load: the header of a WAV file, a whole Ogg Vorbis stream
// decoded from memory, and the IMA ADPCM nibble decoder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class InputStream;

// Reads a RIFF WAVE header up to its "data" chunk. Accepted only for PCM, 1 channel, 8000 Hz,
// 16 bits in a "fmt " chunk of exactly 16 bytes; the stream then stands at the first sample and
// dataBytes holds the data chunk's size. Chunks before "fmt " and between it and "data" are
// skipped by their sizes.
bool readWavHeader(InputStream& stream, std::uint32_t& dataBytes);

// Decodes the whole stream to interleaved signed 16-bit little-endian samples at the stream's own
// rate and channel count, into a buffer sized from the stated duration. A stream whose decoding
// fails part-way keeps the part decoded; the rest of the buffer is silence.
bool decodeOggVorbis(const std::uint8_t* data, std::uint32_t size, std::unique_ptr<std::uint8_t[]>& samples,
                     std::uint32_t& byteCount);

// The decoder's state: one predictor and one step index per channel, carried from call to call
// so that a sound decodes in chunks without seams.
struct AdpcmState {
    std::array<std::int16_t, 2> predictor{};
    std::array<std::int8_t, 2> index{};
};

inline constexpr std::int32_t ADPCM_STEP_COUNT = 89;

// Two codes a byte, the high nibble first: both for channel 0 when mono, channel 0 then channel 1
// when stereo, so every byte gives two samples.
void decodeImaAdpcm(const std::uint8_t* input, std::int16_t* output, std::uint32_t byteCount,
                    std::int32_t channels, AdpcmState& state);
