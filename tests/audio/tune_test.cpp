// The game's sounds: the note lists they are rendered from, and what the packed archive holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "audio/sound_data.h"
#include "core/io/memory_input_stream.h"
#include "core/resources/archive_fixture.h"
#include "pack/writers/tune_writer.h"

namespace {

using Samples = std::vector<std::int16_t>;

// Estimates a frequency by counting upward zero crossings, one per cycle, in samples [from, to)
// and scaling by 8000 samples a second: 740 crossings in 16000 samples give 370 Hz. The range must
// not be empty, since its length is the divisor.
double pitchOf(const Samples& samples, std::size_t from, std::size_t to) {
    int rising = 0;
    for (std::size_t i = from + 1; i < to; ++i) rising += samples[i - 1] < 0 && samples[i] >= 0;
    return rising * 8000.0 / static_cast<double>(to - from);
}

TEST(Tune, NotesLastTheirBeatsAndSoundAtTheirPitch) {
    std::string error;
    const std::optional<pack::Tune> tune = pack::renderTune(
        "store wav  # a comment\n"
        "tempo 60\n"
        "voice sine 50 hold\n"
        "A4 -:1/2 F#4:2   # a rest, then a sharp\n",
        &error);
    ASSERT_TRUE(tune) << error;
    EXPECT_EQ(tune->storage, pack::SoundStorage::Wav);
    // At 60 beats a minute a beat is 8000 samples: 8000 for A4, 4000 for the half-beat rest and
    // 16000 for F#4, plus one more. This is an ASSERT because the checks below index up to 28000.
    ASSERT_EQ(tune->samples.size(), 28001u);
    EXPECT_NEAR(pitchOf(tune->samples, 0, 8000), 440, 2);
    EXPECT_TRUE(std::all_of(tune->samples.begin() + 8000, tune->samples.begin() + 12000,
                            [](auto s) { return s == 0; }));
    // F#4 lies three semitones below A4: 440 / 2^(3/12) = 369.99. A cycle cut off at the range's
    // edge shifts the result by 0.5 Hz over two seconds, well within the tolerance.
    EXPECT_NEAR(pitchOf(tune->samples, 12000, 28000), 369.99, 2);
    const auto peak = *std::max_element(tune->samples.begin(), tune->samples.end());
    // Volume 50 is half of the 16-bit full scale: 32768 / 2 = 16384.
    EXPECT_NEAR(peak, 16384, 200);
}

TEST(Tune, VoicesMixAndTheDefaultsHold) {
    const auto low = pack::renderTune("voice square 20\nC4:4\n");
    const auto both = pack::renderTune("voice square 20\nC4:4\nvoice square 20\nC4:4\n");
    ASSERT_TRUE(low && both);
    EXPECT_EQ(low->storage, pack::SoundStorage::Vorbis);
    EXPECT_EQ(low->samples.size(), 16001u) << "120 beats a minute";
    // Each render rounds to whole samples by itself, so the mix may differ by 1 from twice the
    // single voice.
    EXPECT_NEAR(both->samples[100], 2 * low->samples[100], 1);
}

// A refusal must give both an empty result and a message. The first two texts have no voice line;
// the others have one bad volume, word, note, length or setting each.
TEST(Tune, RefusesWhatIsNoTune) {
    const char* const texts[] = {
        "",
        "C4\n",
        "voice organ 20\nC4\n",
        "voice square 0\nC4\n",
        "voice square 120\nC4\n",
        "voice square 20 swell\nC4\n",
        "voice square\nC4\n",
        "voice square 20\nH4\n",
        "voice square 20\nC9\n",
        "voice square 20\nC4:0\n",
        "voice square 20\nC4:1/0\n",
        "tempo fast\nvoice square 20\nC4\n",
        "store mp3\nvoice square 20\nC4\n",
    };
    for (const char* text : texts) {
        std::string error;
        EXPECT_FALSE(pack::renderTune(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Looks beside the running binary, through Linux's /proc, so the archive is found whatever the
// working directory is.
std::filesystem::path binaryFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

using PackedSoundsTest = ArchiveTest;

// Every sound the program asks the archive for decodes, in the form chosen for it.
TEST_F(PackedSoundsTest, TheArchiveHoldsEverySoundTheGameAsksFor) {
    std::ifstream in(binaryFolder() / "tessak.big", std::ios::binary);
    const Bytes archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(openArchive(archive));
    struct Sound {
        std::uint32_t id;
        std::uint32_t type;
        double shortestSeconds;
    };
    const Sound sounds[] = {
        {529, RES_TYPE_WAV, 2},         {530, RES_TYPE_OGG_VORBIS, 20}, {531, RES_TYPE_IMA_ADPCM, 0.05},
        {532, RES_TYPE_OGG_VORBIS, 20}, {533, RES_TYPE_OGG_VORBIS, 20}, {534, RES_TYPE_OGG_VORBIS, 20},
        {535, RES_TYPE_OGG_VORBIS, 20}, {536, RES_TYPE_OGG_VORBIS, 20},
    };
    for (const Sound& sound : sounds) {
        SCOPED_TRACE(sound.id);
        EXPECT_EQ(m_archive.entryType(sound.id), sound.type);
        const EntryRead entry = read(sound.id);
        ASSERT_TRUE(entry.opened && !entry.error);
        MemoryInputStream stream;
        ASSERT_TRUE(stream.attach(entry.bytes.data(), static_cast<std::uint32_t>(entry.bytes.size())));
        SoundData data;
        ASSERT_TRUE(data.load(stream, sound.type));
        // Halving turns bytes into 16-bit samples, so 20 seconds need at least 160000 samples and
        // 0.05 seconds need 400.
        EXPECT_GE(data.size() / 2, static_cast<std::uint32_t>(sound.shortestSeconds * 8000));
    }
}

}  // namespace
