#include "pack/kinds/kinds.h"

#include <string>

#include "audio/sound_data.h"
#include "pack/writers/sound_writer.h"
#include "pack/writers/tune_writer.h"

namespace pack {

namespace {

// The oggenc quality (0-10) every tune stored as Ogg Vorbis is encoded at.
constexpr int kVorbisQuality = 3;

}  // namespace

// A note list, rendered to 8000 Hz samples and stored as its "store" line asks.
PackResult packTune(const EntryContext& context) {
    const std::optional<std::string> text = readFile(context.path());
    if (!text) return context.fail("cannot be read");
    std::string why;
    std::optional<Tune> tune = renderTune(*text, &why);
    if (!tune) return context.fail(why);
    switch (tune->storage) {
        case SoundStorage::Vorbis: {
            std::optional<Bytes> encoded = oggVorbis(tune->samples, kVorbisQuality, &why);
            if (!encoded) return context.fail(why);
            return PackedEntry{RES_TYPE_OGG_VORBIS, std::move(*encoded), false, std::nullopt};
        }
        case SoundStorage::Wav:
            return PackedEntry{RES_TYPE_WAV, wavFile(tune->samples), false, std::nullopt};
        case SoundStorage::Adpcm:
            return PackedEntry{RES_TYPE_IMA_ADPCM, imaAdpcm(tune->samples), false, std::nullopt};
        case SoundStorage::Pcm:
            return PackedEntry{RES_TYPE_PCM16, pcm16Bytes(tune->samples), false, std::nullopt};
    }
    return context.fail("unknown storage");
}

}  // namespace pack
