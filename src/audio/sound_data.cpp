#include "audio/sound_data.h"

#include <algorithm>
#include <new>

#include "audio/adpcm_input_stream.h"
#include "audio/sound_decoders.h"
#include "audio/sound_manager.h"
#include "core/io/input_stream.h"

namespace {

constexpr std::int32_t kMonoAdpcm = 1;

}  // namespace

SoundData::SoundData() {
    m_typeId = TYPE_SOUND_DATA;
}

// At shut-down the sound service may already be gone: the lookup then makes an empty one, which
// finds nothing to stop and goes with the other services.
SoundData::~SoundData() {
    if (auto* manager = static_cast<SoundManager*>(getSoundService())) manager->stopEffectsUsing(this);
}

bool SoundData::load(InputStream& stream, std::uint32_t resourceType) {
    const std::uint32_t size = stream.remaining();
    clear();
    if (size == 0) return false;
    switch (resourceType) {
        case RES_TYPE_OGG_VORBIS: {
            std::unique_ptr<std::uint8_t[]> encoded(new (std::nothrow) std::uint8_t[size]);
            if (encoded == nullptr) return false;
            stream.read(encoded.get(), size);
            if (stream.hasError()) return false;
            std::unique_ptr<std::uint8_t[]> samples;
            std::uint32_t bytes = 0;
            if (!decodeOggVorbis(encoded.get(), size, samples, bytes)) return false;
            m_data = std::move(samples);
            m_size = bytes;
            m_resourceType = RES_TYPE_PCM16;
            return true;
        }
        case RES_TYPE_IMA_ADPCM: {
            AdpcmInputStream decoded;
            decoded.open(&stream, size, kMonoAdpcm);
            return readFrom(decoded, RES_TYPE_PCM16);
        }
        case RES_TYPE_WAV: {
            std::uint32_t dataBytes = 0;
            if (!readWavHeader(stream, dataBytes)) return false;
            // Only the data chunk is sound: a chunk that follows it (a tag list, say) is not.
            InputStream samples;
            if (!samples.openWindow(&stream, std::min(dataBytes, stream.remaining()))) return false;
            return readFrom(samples, RES_TYPE_PCM16);
        }
        default:
            return readFrom(stream, resourceType);
    }
}
