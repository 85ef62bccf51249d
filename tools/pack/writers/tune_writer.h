// Renders the game's tunes from their note lists (content/sound/*.tune) to mono 16-bit samples at
// 8000 Hz, and says how the archive stores each.
//
// A tune is lines of words; a word that starts with '#' starts a comment. Header lines:
//   store vorbis | wav | adpcm | pcm      how the archive keeps it (vorbis when left out)
//   tempo <beats per minute>
// then one or more voices, all starting at the beginning and mixed:
//   voice <square | triangle | saw | sine | noise> <loudness in percent> [pluck | hold]
// followed by its notes: a pitch (C4, F#3, Bb5; A4 is 440 Hz) or a rest ('-'), each with an
// optional length in beats after a colon ("E5:2", "G4:1/2"; one beat when left out). A pluck dies
// away over the note; a held note keeps its level to the end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pack/writers/sound_writer.h"

namespace pack {

enum class SoundStorage : std::uint8_t { Vorbis, Wav, Adpcm, Pcm };

struct Tune {
    SoundStorage storage = SoundStorage::Vorbis;
    Samples samples;
};

// Nothing, with the line and the reason in error, for a text that is not a tune.
std::optional<Tune> renderTune(std::string_view text, std::string* error = nullptr);

}  // namespace pack
