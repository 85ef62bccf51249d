/*
 * Parses a tune's text line by line into voices of notes, then renders them to 16-bit samples.
 * Nothing is rendered until the whole text has been read, so the tempo and the longest voice are
 * known before the mix buffer is sized. Each voice is then added into that shared buffer of
 * doubles, and only the finished sum is clamped and rounded. The parse helpers return nothing for
 * a malformed word, and renderTune turns that into an error with the line number.
 */
#include "pack/writers/tune_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <vector>

namespace pack {
namespace {

enum class Wave : std::uint8_t { Square, Triangle, Saw, Sine, Noise };
enum class Envelope : std::uint8_t { Pluck, Hold };

// Length is kept in beats, since the tempo may still change while lines are being read. midi has
// no meaning when rest is set.
struct Note {
    bool rest = false;
    int midi = 0;
    double beats = 1.0;
};

// The notes play back to back from the start of the tune; a voice has no start offset, so a late
// entry needs a leading rest.
struct Voice {
    Wave wave = Wave::Square;
    double loudness = 0.0;  // 0..1
    Envelope envelope = Envelope::Pluck;
    std::vector<Note> notes;
};

constexpr double kConcertA = 440.0;
constexpr int kConcertAMidi = 69;
constexpr double kSemitonesPerOctave = 12.0;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kDefaultTempo = 120.0;
constexpr double kPercent = 100.0;
// Short ramps at both ends of every note keep the joins from clicking.
constexpr double kAttackSeconds = 0.005;
constexpr double kReleaseSeconds = 0.008;
// A pluck falls to a twentieth of its level by the note's end, and never lasts longer than this.
constexpr double kPluckDecays = 3.0;
constexpr double kLongestPluckSeconds = 0.4;
// 32767, the peak of a single voice at loudness 1.0.
constexpr double kFullScale = std::numeric_limits<std::int16_t>::max();

const std::map<std::string_view, SoundStorage> kStorages = {{"vorbis", SoundStorage::Vorbis},
                                                            {"wav", SoundStorage::Wav},
                                                            {"adpcm", SoundStorage::Adpcm},
                                                            {"pcm", SoundStorage::Pcm}};
const std::map<std::string_view, Wave> kWaves = {{"square", Wave::Square},
                                                 {"triangle", Wave::Triangle},
                                                 {"saw", Wave::Saw},
                                                 {"sine", Wave::Sine},
                                                 {"noise", Wave::Noise}};
const std::map<std::string_view, Envelope> kEnvelopes = {{"pluck", Envelope::Pluck},
                                                         {"hold", Envelope::Hold}};
// Semitones above C of each letter.
const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};

// The whole text must be the number, so "2x" fails. The negated comparison also turns away NaN,
// which a plain value <= 0 test would let through.
std::optional<double> parsePositive(std::string_view text) {
    double value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
    return value;
}

// "1", "2.5" or "1/2".
std::optional<double> parseBeats(std::string_view text) {
    // Both sides must be positive numbers, so a zero divisor is refused, and so is "1/2/4", whose
    // right side "2/4" is no number.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return parsePositive(text);
    const std::optional<double> over = parsePositive(text.substr(0, slash));
    const std::optional<double> under = parsePositive(text.substr(slash + 1));
    if (!over || !under) return std::nullopt;
    return *over / *under;
}

// Takes the word apart from the back: first the length after the colon, then letter, accidental
// and octave. "F#3:2" gives 2 beats, semitone 5 + 1 = 6 and midi (3 + 1) * 12 + 6 = 54. Letters
// are upper case only, which keeps the note B apart from the flat sign b.
std::optional<Note> parseNote(std::string_view word) {
    Note note;
    const std::size_t colon = word.find(':');
    if (colon != std::string_view::npos) {
        const std::optional<double> beats = parseBeats(word.substr(colon + 1));
        if (!beats) return std::nullopt;
        note.beats = *beats;
        word = word.substr(0, colon);
    }
    if (word == "-") {
        note.rest = true;
        return note;
    }
    if (word.empty() || kLetters.count(word[0]) == 0) return std::nullopt;
    int semitone = kLetters.at(word[0]);
    word.remove_prefix(1);
    if (!word.empty() && (word[0] == '#' || word[0] == 'b')) {
        semitone += word[0] == '#' ? 1 : -1;
        word.remove_prefix(1);
    }
    int octave = 0;
    const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), octave);
    if (word.empty() || problem != std::errc() || end != word.data() + word.size() || octave < 0 ||
        octave > 8) {
        return std::nullopt;
    }
    // Octave 4 starts at midi 60, so A4 is 60 + 9 = 69, matching kConcertAMidi. An accidental may
    // cross the octave: Cb4 is 59, the same pitch as B3.
    note.midi = (octave + 1) * static_cast<int>(kSemitonesPerOctave) + semitone;
    return note;
}

// Expects phase in 0 to 1, one period, and returns a level from -1 to 1. The triangle starts at 1,
// reaches -1 at phase 0.5 and climbs back. Noise ignores phase and scales the generator's current
// value, which the caller advances.
double waveAt(Wave wave, double phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Triangle:
            return 4.0 * std::abs(phase - 0.5) - 1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Sine:
            return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::Noise:
            return static_cast<double>(noise) / std::numeric_limits<std::uint32_t>::max() * 2.0 - 1.0;
    }
    return 0.0;
}

// t and length are in seconds, and length must be above zero because the pluck divides by it. A
// note longer than 0.4 s decays as if it were 0.4 s long, reaching about 0.05 there and falling on
// at the same rate.
double envelopeAt(Envelope envelope, double t, double length) {
    double level = 1.0;
    if (envelope == Envelope::Pluck) {
        level = std::exp(-t * kPluckDecays / std::min(length, kLongestPluckSeconds));
    }
    // The two ramps multiply, so a note shorter than their 13 ms together never reaches full
    // level.
    level *= std::min(1.0, t / kAttackSeconds);
    level *= std::clamp((length - t) / kReleaseSeconds, 0.0, 1.0);
    return level;
}

void renderVoice(const Voice& voice, double samplesPerBeat, std::vector<double>& mix) {
    double beat = 0.0;
    // Phase runs on from note to note instead of restarting, and rests leave it where it was.
    double phase = 0.0;
    // A fixed seed for each voice makes the same tune render to the same samples every time.
    std::uint32_t noise = 0x1234567u;
    for (const Note& note : voice.notes) {
        // Both ends are rounded from the running beat total, not from a rounded note length, so a
        // note starts exactly where the last one ended and rounding errors do not add up over a
        // long voice.
        const auto start = static_cast<std::size_t>(std::lround(beat * samplesPerBeat));
        beat += note.beats;
        const auto end = static_cast<std::size_t>(std::lround(beat * samplesPerBeat));
        if (note.rest) continue;
        const double frequency = kConcertA * std::pow(2.0, (note.midi - kConcertAMidi) / kSemitonesPerOctave);
        // Periods per sample: A4 at 8000 Hz advances 440 / 8000 = 0.055, about 18 samples to a
        // period.
        const double step = frequency / kSoundRate;
        const double length = static_cast<double>(end - start) / kSoundRate;
        for (std::size_t i = start; i < std::min(end, mix.size()); ++i) {
            const double t = static_cast<double>(i - start) / kSoundRate;
            mix[i] += voice.loudness * kFullScale * envelopeAt(voice.envelope, t, length) *
                      waveAt(voice.wave, phase, noise);
            phase += step;
            if (phase >= 1.0) {
                // floor rather than 1, as the highest notes can pass more than one period in a
                // sample: B#8 is about 8372 Hz, a step of 1.047.
                phase -= std::floor(phase);
                // Numerical Recipes' generator: noise changes once a period, so its pitch is heard.
                noise = noise * 1664525u + 1013904223u;
            }
        }
    }
}

}  // namespace

std::optional<Tune> renderTune(std::string_view text, std::string* error) {
    Tune tune;
    double tempo = kDefaultTempo;
    std::vector<Voice> voices;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Made anew for each line so that it reports the current number, which starts at 1 and
        // counts blank and comment lines too.
        auto fail = [&](const std::string& why) -> std::optional<Tune> {
            if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        std::istringstream words(line);
        std::vector<std::string> list;
        // A word that starts with '#' opens a comment; inside a word it is a sharp.
        for (std::string word; words >> word && word.front() != '#';) list.push_back(word);
        if (list.empty()) continue;
        const std::string& head = list[0];
        if (head == "store") {
            if (list.size() != 2 || kStorages.count(list[1]) == 0)
                return fail("store vorbis, wav, adpcm or pcm");
            tune.storage = kStorages.at(list[1]);
        } else if (head == "tempo") {
            const std::optional<double> value = list.size() == 2 ? parsePositive(list[1]) : std::nullopt;
            if (!value) return fail("tempo takes beats per minute");
            tempo = *value;
        } else if (head == "voice") {
            Voice voice;
            // An unreadable loudness becomes 0 and so falls into the same error as one out of
            // range.
            const double loudness = list.size() >= 3 ? parsePositive(list[2]).value_or(0.0) : 0.0;
            if (list.size() < 3 || list.size() > 4 || kWaves.count(list[1]) == 0 || loudness <= 0.0 ||
                loudness > kPercent) {
                return fail("voice <wave> <loudness 1-100> [pluck|hold]");
            }
            voice.wave = kWaves.at(list[1]);
            voice.loudness = loudness / kPercent;
            if (list.size() == 4) {
                if (kEnvelopes.count(list[3]) == 0) return fail("the envelope is pluck or hold");
                voice.envelope = kEnvelopes.at(list[3]);
            }
            voices.push_back(voice);
        } else {
            // Any other first word makes the whole line notes, which go to the latest voice; a
            // voice's notes may span many lines.
            if (voices.empty()) return fail("notes before the first voice");
            for (const std::string& word : list) {
                const std::optional<Note> note = parseNote(word);
                if (!note) return fail("'" + word + "' is no note");
                voices.back().notes.push_back(*note);
            }
        }
    }
    if (voices.empty()) {
        if (error != nullptr) *error = "a tune needs a voice";
        return std::nullopt;
    }
    // One tempo serves the whole tune, and the last tempo line wins wherever it stands. At 120
    // beats per minute a beat is 8000 * 60 / 120 = 4000 samples.
    const double samplesPerBeat = kSoundRate * kSecondsPerMinute / tempo;
    double beats = 0.0;
    for (const Voice& voice : voices) {
        double voiceBeats = 0.0;
        for (const Note& note : voice.notes) voiceBeats += note.beats;
        beats = std::max(beats, voiceBeats);
    }
    // The longest voice sets the length and shorter ones leave silence at their end. The extra
    // sample keeps the buffer from being empty when no voice has notes.
    std::vector<double> mix(static_cast<std::size_t>(std::lround(beats * samplesPerBeat)) + 1, 0.0);
    for (const Voice& voice : voices) renderVoice(voice, samplesPerBeat, mix);
    tune.samples.reserve(mix.size());
    // Voices can add up past full scale: two at 60 percent may peak near 39320, which is clipped
    // to 32767. Clamping has to come before the cast, since a larger value would not fit 16 bits.
    for (double value : mix) {
        tune.samples.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(value, -kFullScale - 1, kFullScale))));
    }
    return tune;
}

}  // namespace pack
