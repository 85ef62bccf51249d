// SoundData: a sound decoded whole when its resource loads, so that the sound service only ever
// plays a buffer of 16-bit samples in place. Ogg Vorbis, raw IMA ADPCM and WAV decode to
// RES_TYPE_PCM16; the other sound types keep their bytes and their type.
#pragma once

#include <cstdint>

#include "core/resources/data_blob.h"

class InputStream;

inline constexpr std::uint32_t TYPE_SOUND_DATA = 0x027b32f1;

inline constexpr std::uint32_t RES_TYPE_OGG_VORBIS = 0x32fd99e1;
// Nibbles only, no header: mono, two samples a byte.
inline constexpr std::uint32_t RES_TYPE_IMA_ADPCM = 0x32fd9f47;
// RIFF WAVE in the one layout the device plays: PCM, mono, 8000 Hz, 16-bit.
inline constexpr std::uint32_t RES_TYPE_WAV = 0xfd8a7754;
// Signed 16-bit little-endian samples, what every decode produces.
inline constexpr std::uint32_t RES_TYPE_PCM16 = 0xfd94b3c1;
// Further sound types, kept as they are stored.
inline constexpr std::uint32_t RES_TYPE_SOUND_STORED_A = 0x2fd9aa54;
inline constexpr std::uint32_t RES_TYPE_SOUND_STORED_B = 0x2fd9b34a;
inline constexpr std::uint32_t RES_TYPE_SOUND_STORED_C = 0x32fd8642;
inline constexpr std::uint32_t RES_TYPE_SOUND_STORED_D = 0xfd878582;

class SoundData : public DataBlob {
public:
    SoundData();
    // Stops every effect still playing these samples before they are freed.
    ~SoundData() override;

    // Replaces the contents with the sound the stream holds in the resource type. False, and the
    // data empty, when the stream is empty or the sound does not decode.
    bool load(InputStream& stream, std::uint32_t resourceType);
};
