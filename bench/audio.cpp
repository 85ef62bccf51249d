// Sound: the ADPCM stream decoding a minute of sound against the plainest decode over the standard
// tables, and the desktop mixer's share of one core while it mixes four streams.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "audio/adpcm_input_stream.h"
#include "core/io/memory_input_stream.h"
#include "pack/writers/sound_writer.h"
#include "platform/sdl/wave_out.h"

namespace {

constexpr std::uint32_t kRate = 8000;
constexpr std::uint32_t kMinute = 60 * kRate;
// The desktop device asks for this many samples a callback.
constexpr std::uint32_t kDeviceFrames = 256;
constexpr int kStreams = 4;

// A minute of a chord that moves, as music does, so the step sizes wander over their range.
std::vector<std::int16_t> minuteOfSound() {
    std::vector<std::int16_t> samples(kMinute);
    for (std::uint32_t i = 0; i < kMinute; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 0.25 * t);
        const double value = std::sin(2 * std::numbers::pi * 220 * t) +
                             0.5 * std::sin(2 * std::numbers::pi * 331 * t) +
                             0.25 * std::sin(2 * std::numbers::pi * 1490 * t);
        samples[i] = static_cast<std::int16_t>(std::lround(9000 * swell * value));
    }
    return samples;
}

const std::vector<std::uint8_t>& adpcmMinute() {
    static const std::vector<std::uint8_t> bytes = pack::imaAdpcm(minuteOfSound());
    return bytes;
}

// The published decoder, written out as plainly as it goes.
void plainImaDecode(const std::uint8_t* in, std::size_t count, std::int16_t* out) {
    static const int steps[89] = {
        7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
        31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
        130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
        544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
        2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
        9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static const int indexSteps[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    int predictor = 0;
    int index = 0;
    for (std::size_t i = 0; i < count; ++i) {
        for (int half = 0; half < 2; ++half) {
            const int code = half == 0 ? in[i] >> 4 : in[i] & 15;
            const int step = steps[index];
            index += indexSteps[code];
            if (index < 0) index = 0;
            if (index > 88) index = 88;
            const int diff = (((code & 7) * step) >> 2) + (step >> 3);
            if (code & 8) {
                predictor -= diff;
            } else {
                predictor += diff;
            }
            if (predictor > 32767) predictor = 32767;
            if (predictor < -32768) predictor = -32768;
            *out++ = static_cast<std::int16_t>(predictor);
        }
    }
}

// What a sound resource's load does: the stream over the entry's bytes, read whole into the buffer.
void BM_AdpcmStream(benchmark::State& state) {
    const std::vector<std::uint8_t>& input = adpcmMinute();
    const auto size = static_cast<std::uint32_t>(input.size());
    std::vector<std::uint8_t> pcm(std::size_t{size} * AdpcmInputStream::kOutputBytesPerInputByte);
    for (auto _ : state) {
        MemoryInputStream source;
        source.attach(input.data(), size);
        AdpcmInputStream stream;
        stream.open(&source, size, 1);
        stream.read(pcm.data(), static_cast<std::uint32_t>(pcm.size()));
        benchmark::DoNotOptimize(pcm.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AdpcmStream)->Name("adpcm_decode_minute/ours")->Unit(benchmark::kMicrosecond);

void BM_AdpcmPlain(benchmark::State& state) {
    const std::vector<std::uint8_t>& input = adpcmMinute();
    std::vector<std::int16_t> pcm(input.size() * 2);
    for (auto _ : state) {
        plainImaDecode(input.data(), input.size(), pcm.data());
        benchmark::DoNotOptimize(pcm.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AdpcmPlain)->Name("adpcm_decode_minute/reference")->Unit(benchmark::kMicrosecond);

// A looping sound, written again from the completion callback as the sound back-end does.
struct LoopingSound {
    platform::WaveOut* out = nullptr;
    std::vector<std::uint8_t> bytes;
    platform::WaveBuffer buffer;

    static void done(platform::WaveOut::Stream stream, std::uint32_t message, void* instance) {
        if (message != platform::WAVE_MSG_DONE) return;
        auto* sound = static_cast<LoopingSound*>(instance);
        sound->out->write(stream, sound->buffer);
    }
};

// The mixer's share of one core, measured over one device callback: "ours" mixes the 256 samples
// (32 ms of sound) that one callback asks for, four looping sounds of different lengths at the
// master volume 7, so that each loops at its own places; "reference" is the 32 ms of wall time that
// those samples last. The ratio is the share of a core the mixing takes, the same as for a whole
// second of sound against a second of wall time, at a thirtieth of the run time.
constexpr auto kCallbackDuration = std::chrono::microseconds(std::int64_t{kDeviceFrames} * 1'000'000 / kRate);

void BM_MixFourStreams(benchmark::State& state) {
    platform::sdl::WaveMixer mixer;
    const std::vector<std::int16_t> source = minuteOfSound();
    std::vector<LoopingSound> sounds(kStreams);
    const platform::WaveFormat format{platform::WAVE_FORMAT_PCM, 1, kRate, kRate * 2, 2, 16};
    for (int i = 0; i < kStreams; ++i) {
        LoopingSound& sound = sounds[i];
        sound.out = &mixer;
        const auto length = static_cast<std::ptrdiff_t>(kRate / 2 + i * 1731);
        const auto from = source.begin() + i * 977;
        sound.bytes = pack::pcm16Bytes(std::vector<std::int16_t>(from, from + length));
        sound.buffer = {sound.bytes.data(), static_cast<std::uint32_t>(sound.bytes.size())};
        platform::WaveOut::Stream stream = platform::WaveOut::kNoStream;
        mixer.open(stream, format, LoopingSound::done, &sound);
        mixer.setVolume(stream, 0xB332B332);
        mixer.write(stream, sound.buffer);
    }
    std::vector<std::int16_t> out(kDeviceFrames);
    for (auto _ : state) {
        mixer.mix(out.data(), kDeviceFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MixFourStreams)->Name("mixer_four_streams_core_share/ours")->Unit(benchmark::kMicrosecond);

// Waits on the clock rather than sleeping, so that the time is the callback's duration and no more.
void BM_CallbackDuration(benchmark::State& state) {
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + kCallbackDuration;
        while (std::chrono::steady_clock::now() < end) {
        }
    }
}
BENCHMARK(BM_CallbackDuration)
    ->Name("mixer_four_streams_core_share/reference")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
