/*
 * Checks how SoundData turns ADPCM, WAV and Ogg Vorbis bytes into 16-bit samples, and what it
 * holds after refusing them. Input is either written by hand, generated from fixed seeds, or built
 * by the pack writers, so encoder and decoder are tested against each other. The format tests pass
 * it through load(), which wraps it in a ByteSource, lets SoundData pick the decoder by resource
 * type and hands back samples or nothing. The ADPCM decoder and its stream are also driven
 * directly, against a reference decoder. Tests share helpers but no mutable state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "audio/adpcm_input_stream.h"
#include "audio/sound_data.h"
#include "audio/sound_decoders.h"
#include "core/io/byte_source.h"
#include "pack/writers/sound_writer.h"
#include "support/reference_adpcm.h"

namespace {

using Samples = std::vector<std::int16_t>;
using Bytes = std::vector<std::uint8_t>;

// Joins byte pairs with the low byte first, whatever the byte order of the host. The cast restores
// the sign: 0xFE, 0xFF becomes 0xFFFE, which is -2. An odd last byte would be dropped by the
// division.
Samples samplesOf(const SoundData& sound) {
    Samples samples(sound.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(sound.data()[2 * i] | (sound.data()[2 * i + 1] << 8));
    }
    return samples;
}

// Tests that expect a refusal also check here that a failed load leaves no data pointer and no
// size. After a success the type must read PCM16 whatever type went in, because the sound now
// holds decoded samples.
std::optional<Samples> load(const Bytes& bytes, std::uint32_t type) {
    SoundData sound;
    ByteSource source(bytes);
    if (!sound.load(source, type)) {
        EXPECT_EQ(sound.data(), nullptr);
        EXPECT_EQ(sound.size(), 0u);
        return std::nullopt;
    }
    EXPECT_EQ(sound.resourceType(), RES_TYPE_PCM16);
    return samplesOf(sound);
}

// The sine starts at phase 0 and is sampled 8000 times a second, so count / 8000 is its length in
// seconds. The amplitude must stay within 32767 or the cast to 16 bits would change the values.
Samples tone(double hertz, std::size_t count, double amplitude = 12000) {
    Samples samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * hertz * i / 8000)));
    }
    return samples;
}

// Rising zero crossings per second of samples at 8000 Hz: the pitch of a pure tone.
double pitchOf(const Samples& samples) {
    // A crossing needs a sample before it, so a tone that starts at 0 loses its first one: 440 Hz
    // over 8000 samples counts about 439. Samples must not be empty, since the result divides by
    // their number.
    int rising = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) rising += samples[i - 1] < 0 && samples[i] >= 0;
    return rising * 8000.0 / static_cast<double>(samples.size());
}

// Climbs to the top of the range and the last step, falls back, then wanders.
Bytes adpcmFixture() {
    // Each byte holds two codes, so this is 120 times the largest rise, then 120 times the largest
    // fall, then 180 zero codes, which shrink the step one place at a time to its smallest. With
    // the 300 bytes below, the fixture has 510 bytes, or 1020 mono samples.
    Bytes bytes(60, 0x77);
    bytes.insert(bytes.end(), 60, 0xFF);
    bytes.insert(bytes.end(), 90, 0x00);
    std::uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        // Unsigned arithmetic wraps by definition, so each run gets the same bytes. They are taken
        // from bit 16 up because the low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        bytes.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    return bytes;
}

TEST(ImaAdpcm, DecodesWithTheProductFormOfTheDifference) {
    struct Case {
        std::uint8_t byte;
        std::int32_t channels;
        std::int16_t first;
        std::int16_t second;
    };
    // Code 7 at step 7 gives 12: the shift-and-add form would give 11.
    const Case cases[] = {{0x70, 1, 12, 14}, {0xF7, 1, -12, 18}, {0x12, 2, 1, 3}};
    // The expected values put the high nibble first and fit step * code / 4 + step / 8, each
    // quotient rounded down. For 0x70, code 7 at step 7 gives 49 / 4 + 0 = 12, then the step is 16
    // and code 0 adds 2, making 14. For 0x12 in stereo each channel starts at step 7 with its own
    // state: 7 / 4 = 1 and 14 / 4 = 3.
    for (const Case& c : cases) {
        AdpcmState state;
        std::int16_t out[2] = {};
        decodeImaAdpcm(&c.byte, out, 1, c.channels, state);
        EXPECT_EQ(out[0], c.first) << int{c.byte};
        EXPECT_EQ(out[1], c.second) << int{c.byte};
    }
}

TEST(ImaAdpcm, MatchesTheReferenceDecodeWholeAndInPieces) {
    const Bytes bytes = adpcmFixture();
    Samples expected(bytes.size() * 2);
    referenceImaDecode(bytes.data(), bytes.size(), expected.data());
    // Proves that the fixture drives the decoder into its upper limit; without that the
    // comparisons below would not cover the clamping.
    ASSERT_EQ(*std::max_element(expected.begin(), expected.end()), 32767);

    Samples whole(bytes.size() * 2);
    AdpcmState state;
    decodeImaAdpcm(bytes.data(), whole.data(), static_cast<std::uint32_t>(bytes.size()), 1, state);
    EXPECT_EQ(whole, expected);

    // Through the stream, in reads that straddle its 64-byte chunks.
    ByteSource source(bytes);
    AdpcmInputStream stream;
    ASSERT_TRUE(stream.open(&source, static_cast<std::uint32_t>(bytes.size()), 1));
    // A byte of ADPCM becomes two samples of two bytes, so remaining() counts PCM bytes: 510 * 4 =
    // 2040.
    EXPECT_EQ(stream.remaining(), bytes.size() * 4);
    Bytes pcm;
    // A 64-byte chunk decodes to 256 bytes of PCM. The reads end at 1, 8, 263, 265 and 778, so
    // they cross chunk ends at 256, 512 and 768, and the odd sizes split a sample between two
    // reads.
    for (std::uint32_t piece : {1u, 7u, 255u, 2u, 513u}) {
        Bytes part(piece);
        stream.read(part.data(), piece);
        pcm.insert(pcm.end(), part.begin(), part.end());
    }
    // Moves from 778 to 788. Each ADPCM sample builds on the one before, so the bytes after the
    // gap match only if the skipped ones went through the decoder state too.
    stream.skip(10);
    Bytes rest(stream.remaining());
    stream.read(rest.data(), static_cast<std::uint32_t>(rest.size()));
    ASSERT_FALSE(stream.hasError());
    // Reading the last byte closes the stream without a call to close it, and that is not an
    // error.
    EXPECT_FALSE(stream.isOpen());
    // Ten zeros stand in for the skipped bytes to keep both buffers at the same offsets. The two
    // comparisons below leave out 778 to 787 for that reason.
    pcm.insert(pcm.end(), 10, 0);
    pcm.insert(pcm.end(), rest.begin(), rest.end());
    const Bytes expectedBytes = pack::pcm16Bytes(expected);
    ASSERT_EQ(pcm.size(), expectedBytes.size());
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.begin() + 778, expectedBytes.begin()));
    EXPECT_TRUE(std::equal(pcm.begin() + 788, pcm.end(), expectedBytes.begin() + 788));
}

TEST(ImaAdpcm, AShortSourceFailsTheReadWithZeros) {
    ByteSource source(Bytes(10, 0x77));
    AdpcmInputStream stream;
    stream.open(&source, 100, 1);
    // The source holds 10 bytes, enough for 40 bytes of PCM, while the stream was promised 100.
    // Filling with 0xAA first shows that the failed read itself writes all 400 zeros, including
    // where decoded sound could have stood.
    Bytes out(400, 0xAA);
    stream.read(out.data(), 400);
    EXPECT_TRUE(stream.hasError());
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 400);
    EXPECT_EQ(stream.available(), 0u);

    ByteSource again(Bytes(10, 0x77));
    stream.open(&again, 100, 1);
    // 100 declared bytes stand for 400 bytes of PCM, so this asks for one more than the stream
    // claims to have.
    stream.skip(401);
    EXPECT_TRUE(stream.hasError());
}

TEST(ImaAdpcm, EncodedByThePackerItComesBackCloseToTheTone) {
    const Samples original = tone(300, 4000);
    const std::optional<Samples> decoded = load(pack::imaAdpcm(original), RES_TYPE_IMA_ADPCM);
    ASSERT_TRUE(decoded);
    // Must be an assertion that ends the test, because the loop below indexes both vectors by the
    // original's length.
    ASSERT_EQ(decoded->size(), original.size());
    // Once the step has adapted, the error stays within a few per cent of the tone.
    double squares = 0;
    for (std::size_t i = 400; i < original.size(); ++i) squares += std::pow(original[i] - (*decoded)[i], 2);
    // The root mean square of a tone of amplitude 12000 is about 8485, so a limit of 200 allows an
    // error of roughly 2.4 per cent.
    EXPECT_LT(std::sqrt(squares / (original.size() - 400)), 200);
}

// A header written out by hand: RIFF, a "LIST" chunk before "fmt " and another before "data".
const Bytes kHandWrittenWav = {
    'R',  'I',  'F', 'F', 58, 0, 0,  0, 'W',  'A',  'V',  'E',                     //
    'L',  'I',  'S', 'T', 2,  0, 0,  0, 'a',  'b',                                 //
    'f',  'm',  't', ' ', 16, 0, 0,  0, 1,    0,    1,    0,    0x40, 0x1F, 0, 0,  //
    0x80, 0x3E, 0,   0,   2,  0, 16, 0,                                            //
    'L',  'I',  'S', 'T', 0,  0, 0,  0,                                            //
    'd',  'a',  't', 'a', 4,  0, 0,  0, 0x34, 0x12, 0xFE, 0xFF,                    //
};

// The array has 66 bytes, hence 58 in its RIFF size field, which leaves out the first 8. Both LIST
// chunks must be stepped over by their sizes, one of 2 bytes and one of 0.
TEST(Wav, ReadsTheOneLayoutAndStandsAtTheFirstSample) {
    ByteSource source(kHandWrittenWav);
    std::uint32_t dataBytes = 0;
    ASSERT_TRUE(readWavHeader(source, dataBytes));
    EXPECT_EQ(dataBytes, 4u);
    // The header reader must leave the source just past the data chunk's size; reading 0x1234 next
    // is the proof.
    EXPECT_EQ(source.readU16(), 0x1234);

    EXPECT_EQ(load(kHandWrittenWav, RES_TYPE_WAV), (Samples{0x1234, -2}));
}

TEST(Wav, RefusesEveryOtherLayout) {
    const Samples samples = {1, 2, 3};
    // Starts from the default layout and applies one change, so each case below differs from an
    // accepted file in a single respect.
    auto with = [](auto change) {
        pack::WavLayout layout;
        change(layout);
        return layout;
    };
    struct Case {
        const char* what;
        pack::WavLayout layout;
    };
    const Case cases[] = {
        {"stereo", with([](auto& l) { l.channels = 2; })},
        {"8 bits", with([](auto& l) { l.bitsPerSample = 8; })},
        {"11025 Hz", with([](auto& l) { l.rate = 11025; })},
        {"floating point", with([](auto& l) { l.formatTag = 3; })},
        {"compressed", with([](auto& l) { l.formatTag = 0x11; })},
        {"fmt of 18 bytes", with([](auto& l) { l.formatExtraBytes = 2; })},
    };
    for (const Case& c : cases) EXPECT_FALSE(load(pack::wavFile(samples, c.layout), RES_TYPE_WAV)) << c.what;

    const Bytes good = pack::wavFile(samples);
    // The unchanged file has to load, or the refusals after it could come from something other
    // than the altered byte.
    ASSERT_TRUE(load(good, RES_TYPE_WAV));
    Bytes notRiff = good;
    notRiff[3] = 'X';
    Bytes notWave = good;
    notWave[8] = 'A';
    EXPECT_FALSE(load(notRiff, RES_TYPE_WAV));
    EXPECT_FALSE(load(notWave, RES_TYPE_WAV));
    // Cut anywhere before the first sample, the header is refused; a chunk that claims more than
    // there is ends the search too.
    for (std::size_t cut = 0; cut <= 44; ++cut) {
        // 44 bytes are a whole header: 12 for RIFF and WAVE, 24 for the format chunk and 8 to open
        // the data chunk. The last cut therefore has a complete header and no samples, and is
        // refused as well.
        EXPECT_FALSE(load(Bytes(good.begin(), good.begin() + cut), RES_TYPE_WAV)) << cut;
    }
    Bytes huge = pack::wavFile(samples, with([](auto& l) { l.beforeFormat = {{"junk", {0, 0}}}; }));
    // The junk chunk starts at offset 12, so its size lies at 16 to 19, low byte first. These two
    // bytes raise it from 2 to 65535, far past the end of the file.
    huge[16] = 0xFF;
    huge[17] = 0xFF;
    EXPECT_FALSE(load(huge, RES_TYPE_WAV));
}

// A tag list after the samples (which many editors write) is not sound.
TEST(Wav, OnlyTheDataChunkBecomesSamples) {
    const Samples samples = {5, -5, 7};
    const Bytes trailed = pack::wavFile(samples, [] {
        pack::WavLayout layout;
        // Taken for sound, these 26 bytes would add 13 samples to the three expected.
        layout.afterData = {{"LIST", Bytes(26, 'x')}};
        return layout;
    }());
    EXPECT_EQ(load(trailed, RES_TYPE_WAV), samples);

    // A data chunk that claims more than the file holds gives what there is.
    Bytes cut = pack::wavFile(samples);
    // Removes the last sample while the chunk still claims 6 bytes; the 4 that are left make two
    // samples.
    cut.resize(cut.size() - 2);
    EXPECT_EQ(load(cut, RES_TYPE_WAV), (Samples{5, -5}));
}

TEST(OggVorbis, AToneFromTheEncoderDecodesToItsLengthAndPitch) {
    std::string error;
    const std::optional<Bytes> encoded = pack::oggVorbis(tone(440, 8000), 3, &error);
    ASSERT_TRUE(encoded) << error;
    const std::optional<Samples> decoded = load(*encoded, RES_TYPE_OGG_VORBIS);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), 8000u);
    EXPECT_NEAR(pitchOf(*decoded), 440, 5);
    // The comparison works on absolute values, so the element found may be negative and needs the
    // outer abs. Each 16-bit value is widened to int first, so even -32768 has an absolute value.
    const auto peak = std::abs(*std::max_element(decoded->begin(), decoded->end(),
                                                 [](auto a, auto b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak, 12000, 1500);
}

TEST(OggVorbis, DamagedStreamsFailOrPlayWhatTheyHold) {
    const std::optional<Bytes> encoded = pack::oggVorbis(tone(660, 6000));
    ASSERT_TRUE(encoded);
    EXPECT_FALSE(load(Bytes(300, 0x55), RES_TYPE_OGG_VORBIS));
    // A well-formed WAV is refused here because the resource type chooses the decoder, not the
    // content.
    EXPECT_FALSE(load(pack::wavFile(tone(660, 100)), RES_TYPE_OGG_VORBIS));
    for (std::size_t cut = 0; cut < encoded->size(); cut += 97) {
        const std::optional<Samples> decoded =
            load(Bytes(encoded->begin(), encoded->begin() + cut), RES_TYPE_OGG_VORBIS);
        // Either outcome is accepted for a cut stream, including the empty one at cut 0. What must
        // hold is that no more samples come out than went in, and load() checks that a refusal
        // leaves nothing behind.
        if (decoded) {
            EXPECT_LE(decoded->size(), 6000u) << cut;
        }
    }
    Bytes flipped = *encoded;
    for (std::size_t i = 200; i < flipped.size(); i += 37) flipped[i] ^= 0x5A;
    const std::optional<Samples> damaged = load(flipped, RES_TYPE_OGG_VORBIS);
    if (damaged) {
        EXPECT_LE(damaged->size(), 6000u);
    }
}

// The stream's own CRC over a page, as its pages carry it: polynomial 0x04C11DB7, most significant
// bit first, from 0, over the page with its CRC field zeroed.
void resealOggPage(Bytes& stream, std::size_t page) {
    // An Ogg page has 27 fixed bytes, the last of which counts its segments, then one length byte
    // for each segment, then the data. Two segments of 255 and 10 make 27 + 2 + 265 = 294 bytes.
    // The page must start at its capture pattern and lie wholly inside the stream.
    const std::size_t segments = stream[page + 26];
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) length += stream[page + 27 + i];
    for (std::size_t i = 22; i < 26; ++i) stream[page + i] = 0;
    std::uint32_t crc = 0;
    for (std::size_t i = page; i < page + length; ++i) {
        crc ^= std::uint32_t{stream[i]} << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    // The checksum is stored low byte first, although it was computed from the most significant
    // bit down.
    for (std::size_t i = 0; i < 4; ++i) stream[page + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// The duration the buffer is sized from is whatever the last page claims: ten hours is refused
// rather than allocated.
TEST(OggVorbis, AStreamClaimingHoursIsRefused) {
    // Noise fills several pages, so the last one's position is the stream's length.
    Samples noise(16000);
    std::uint32_t seed = 3;
    for (std::int16_t& sample : noise) {
        seed = seed * 1664525u + 1013904223u;
        sample = static_cast<std::int16_t>(static_cast<std::int32_t>(seed >> 16) % 12000);
    }
    std::optional<Bytes> encoded = pack::oggVorbis(noise);
    ASSERT_TRUE(encoded);
    const Bytes capture = {'O', 'g', 'g', 'S'};
    std::size_t last = 0;
    // Stepping on by one byte after each match keeps the search from finding the same page again;
    // the last match wins.
    for (auto at = encoded->begin();
         (at = std::search(at, encoded->end(), capture.begin(), capture.end())) != encoded->end(); ++at) {
        last = static_cast<std::size_t>(at - encoded->begin());
    }
    // 288,000,000 samples, or 576 MB at two bytes each. The loop below writes the number into the
    // page's 8-byte position field at offset 6, low byte first.
    const std::uint64_t tenHours = 8000ull * 3600 * 10;
    for (std::size_t i = 0; i < 8; ++i)
        (*encoded)[last + 6 + i] = static_cast<std::uint8_t>(tenHours >> (8 * i));
    // Without a matching checksum the page could be rejected as damaged, and the refusal would say
    // nothing about the length.
    resealOggPage(*encoded, last);
    EXPECT_FALSE(load(*encoded, RES_TYPE_OGG_VORBIS));

    // Resealed with its own length, the same page decodes: the seal is right.
    const std::uint64_t own = 16000;
    for (std::size_t i = 0; i < 8; ++i) (*encoded)[last + 6 + i] = static_cast<std::uint8_t>(own >> (8 * i));
    resealOggPage(*encoded, last);
    const std::optional<Samples> decoded = load(*encoded, RES_TYPE_OGG_VORBIS);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), 16000u);
}

TEST(SoundData, StoresOtherTypesAsTheyAreAndRefusesNothingToRead) {
    const Bytes bytes = {1, 2, 3};
    SoundData sound;
    ByteSource kept(bytes);
    ASSERT_TRUE(sound.load(kept, RES_TYPE_SOUND_STORED_A));
    EXPECT_EQ(sound.resourceType(), RES_TYPE_SOUND_STORED_A);
    EXPECT_EQ(Bytes(sound.data(), sound.data() + sound.size()), bytes);

    // The same object still holds three bytes from the load above, so this also shows that a
    // failed load drops the earlier content.
    ByteSource empty(Bytes{});
    EXPECT_FALSE(sound.load(empty, RES_TYPE_PCM16));
    EXPECT_EQ(sound.size(), 0u);
    EXPECT_EQ(sound.typeId(), TYPE_SOUND_DATA);

    // No pattern of ADPCM bytes is malformed, so 100 arbitrary bytes decode to two samples each.
    const std::optional<Samples> adpcm = load(Bytes(100, 0x80), RES_TYPE_IMA_ADPCM);
    ASSERT_TRUE(adpcm);
    EXPECT_EQ(adpcm->size(), 200u);
}

}  // namespace
