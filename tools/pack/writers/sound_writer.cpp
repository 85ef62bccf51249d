/*
 * Turns 16-bit samples into the bytes of several sound formats. The PCM writer is the base: the
 * WAV writer wraps its bytes in a data chunk, and the Ogg writer saves them to a temporary file
 * for an external encoder. The ADPCM writer works on the samples directly, carrying a decoder's
 * state from one sample to the next. The public functions share no state, so they may be called in
 * any order.
 */
#include "pack/writers/sound_writer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

// POSIX leaves this declaration to the program. It passes the parent's environment on to the
// encoder process.
extern char** environ;

namespace pack {
namespace {

constexpr std::uint32_t kFormatChunkBytes = 16;
constexpr std::uint16_t kBitsPerByte = 8;

// A tag must fill four bytes or the chunk's size field would shift; a shorter one is padded with
// spaces and a longer one is cut.
void putTag(Bytes& out, const std::string& tag) {
    std::string four = tag;
    four.resize(4, ' ');
    putText(out, four);
}

void putChunk(Bytes& out, const RiffChunk& chunk) {
    putTag(out, chunk.tag);
    putU32(out, static_cast<std::uint32_t>(chunk.bytes.size()));
    putBytes(out, chunk.bytes);
    // RIFF chunks start on even offsets. The pad byte is not counted in the size written above: 3
    // bytes of data store size 3 and take 4.
    if (chunk.bytes.size() % 2 != 0) putU8(out, 0);
}

// The standard IMA tables.
constexpr std::array<std::int32_t, 89> kSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole code, sign bit included, so the second half repeats the first. Small
// magnitudes shrink the step and large ones widen it.
constexpr std::array<std::int32_t, 16> kIndexSteps = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr std::uint8_t kCodeCount = 16;
constexpr std::uint8_t kSignBit = 8;
constexpr std::uint8_t kMagnitudeMask = 7;

// Mirrors the state a decoder holds after the codes so far. Because it follows the decoded value
// and not the true sample, rounding errors do not pile up between the two sides.
struct AdpcmEncoder {
    std::int32_t predictor = 0;
    std::int32_t index = 0;

    // The sample the decoder makes of the code from this state.
    std::int32_t decoded(std::uint8_t code) const {
        const std::int32_t step = kSteps[index];
        // The shifts truncate as integer arithmetic does in the decoder, and must stay as they are
        // for both sides to agree. At index 0 the step is 7, so code 7 gives (49 >> 2) + 0 = 12.
        const std::int32_t difference = (((code & kMagnitudeMask) * step) >> 2) + (step >> 3);
        const std::int32_t next = (code & kSignBit) != 0 ? predictor - difference : predictor + difference;
        return std::clamp(next, std::int32_t{std::numeric_limits<std::int16_t>::min()},
                          std::int32_t{std::numeric_limits<std::int16_t>::max()});
    }

    // Tries all sixteen codes and keeps the nearest. From the cleared state, sample 10 is met
    // exactly by code 6 (42 >> 2 = 10), which moves the index to 6 and the next step to 13.
    std::uint8_t encode(std::int32_t sample) {
        std::uint8_t best = 0;
        std::int32_t bestError = std::numeric_limits<std::int32_t>::max();
        for (std::uint8_t code = 0; code < kCodeCount; ++code) {
            const std::int32_t error = std::abs(decoded(code) - sample);
            // The strict comparison keeps the lowest code on a tie, so sample 0 from the cleared
            // state gives code 0 and not 8.
            if (error < bestError) {
                bestError = error;
                best = code;
            }
        }
        // The predictor has to be updated before the index, since decoded reads the step of the
        // old index.
        predictor = decoded(best);
        index = std::clamp(index + kIndexSteps[best], 0, static_cast<std::int32_t>(kSteps.size()) - 1);
        return best;
    }
};

std::string temporaryFolder() {
    // mkdtemp replaces the X characters in place, so pattern holds the real path once it succeeds.
    // An empty string reports failure.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessak-sound-XXXXXX").string();
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Runs the program with the arguments, its output to /dev/null, without a shell.
bool run(std::vector<std::string> arguments) {
    // These pointers lead into the strings of arguments, which is taken by value and lives until
    // the child has been waited for. The closing null pointer marks the end for posix_spawnp.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // Looks the program up on PATH by its first argument.
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    // A child ended by a signal counts as a failure, as does a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

Bytes pcm16Bytes(std::span<const std::int16_t> samples) {
    Bytes out;
    out.reserve(samples.size() * 2);
    for (std::int16_t sample : samples) putU16(out, static_cast<std::uint16_t>(sample));
    return out;
}

// Builds everything after the RIFF size field first, so that size can be read off the buffer.
// Three samples in the default layout give 4 + 24 + 14 = 42 as the size and a file of 50 bytes.
Bytes wavFile(std::span<const std::int16_t> samples, const WavLayout& layout) {
    Bytes chunks;
    putText(chunks, "WAVE");
    for (const RiffChunk& chunk : layout.beforeFormat) putChunk(chunks, chunk);
    putTag(chunks, "fmt ");
    putU32(chunks, kFormatChunkBytes + layout.formatExtraBytes);
    // Computed from the header fields alone: the default is 1 * 16 / 8 = 2 bytes, making 16000
    // bytes a second. Changing channels or bitsPerSample alters the header, not the stored
    // samples.
    const auto blockAlign = static_cast<std::uint16_t>(layout.channels * layout.bitsPerSample / kBitsPerByte);
    putU16(chunks, layout.formatTag);
    putU16(chunks, layout.channels);
    putU32(chunks, layout.rate);
    putU32(chunks, layout.rate * blockAlign);
    putU16(chunks, blockAlign);
    putU16(chunks, layout.bitsPerSample);
    chunks.insert(chunks.end(), layout.formatExtraBytes, 0);
    for (const RiffChunk& chunk : layout.beforeData) putChunk(chunks, chunk);
    putChunk(chunks, RiffChunk{"data", pcm16Bytes(samples)});
    for (const RiffChunk& chunk : layout.afterData) putChunk(chunks, chunk);

    Bytes out = {'R', 'I', 'F', 'F'};
    putU32(out, static_cast<std::uint32_t>(chunks.size()));
    putBytes(out, chunks);
    return out;
}

Bytes imaAdpcm(std::span<const std::int16_t> samples) {
    AdpcmEncoder encoder;
    Bytes out;
    out.reserve((samples.size() + 1) / 2);
    for (std::size_t i = 0; i < samples.size(); i += 2) {
        // Encoding changes the encoder's state, so the high nibble's sample must be encoded in a
        // statement of its own before the low one.
        const std::uint8_t high = encoder.encode(samples[i]);
        // With 3 samples the last pair is sample 2 twice. The index size - 1 cannot wrap, because
        // the loop does not run for empty input.
        const std::uint8_t low = encoder.encode(samples[std::min(i + 1, samples.size() - 1)]);
        putU8(out, static_cast<std::uint8_t>((high << 4) | low));
    }
    return out;
}

std::optional<Bytes> oggVorbis(std::span<const std::int16_t> samples, int quality, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<Bytes> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    const std::string folder = temporaryFolder();
    if (folder.empty()) return fail("no temporary folder for oggenc");
    const std::string raw = folder + "/samples.raw";
    const std::string encoded = folder + "/samples.ogg";
    {
        // The inner scope closes the stream, which flushes the samples to disk before the encoder
        // opens the file.
        const Bytes bytes = pcm16Bytes(samples);
        std::ofstream out(raw, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Raw mono 16-bit little-endian at 8000 Hz in; a fixed serial keeps the output the same.
    const bool encodedOk =
        run({"oggenc", "-Q", "-r", "-B", "16", "-C", "1", "-R", std::to_string(kSoundRate),
             "--raw-endianness", "0", "-q", std::to_string(quality), "-s", "1", "-o", encoded, raw});
    std::optional<Bytes> result;
    if (encodedOk) {
        std::ifstream in(encoded, std::ios::binary);
        result = Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    // Runs after the result is in memory and before the failure test, so the folder is removed on
    // both outcomes. The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(folder, ignored);
    if (!encodedOk || !result || result->empty()) return fail("oggenc failed (is vorbis-tools installed?)");
    return result;
}

}  // namespace pack
