// Sound: the ADPCM stream decoding a minute of sound against the plainest decode over the standard
// tables, and the desktop mixer's share of one core while it mixes four streams.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "audio/adpcm_input_stream.h"
#include "core/io/memory_input_stream.h"
#include "pack/writers/sound_writer.h"
#include "platform/sdl/wave_out.h"
#include "support/reference_adpcm.h"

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

// What a sound resource's load does: the stream over the entry's bytes, read whole into the buffer.
void decodeThroughStream(const std::vector<std::uint8_t>& input, std::vector<std::uint8_t>& pcm) {
    const auto size = static_cast<std::uint32_t>(input.size());
    MemoryInputStream source;
    source.attach(input.data(), size);
    AdpcmInputStream stream;
    stream.open(&source, size, 1);
    stream.read(pcm.data(), static_cast<std::uint32_t>(pcm.size()));
}

std::vector<std::uint8_t> streamBuffer(const std::vector<std::uint8_t>& input) {
    return std::vector<std::uint8_t>(input.size() * AdpcmInputStream::kOutputBytesPerInputByte);
}

// Whether the stream decodes the minute to the same samples as the plain decode.
bool decodersAgree() {
    const std::vector<std::uint8_t>& input = adpcmMinute();
    std::vector<std::uint8_t> ours = streamBuffer(input);
    decodeThroughStream(input, ours);
    std::vector<std::int16_t> plain(input.size() * 2);
    referenceImaDecode(input.data(), input.size(), plain.data());
    return ours.size() == plain.size() * sizeof(std::int16_t) &&
           std::memcmp(ours.data(), plain.data(), ours.size()) == 0;
}

bool adpcmChecked(benchmark::State& state) {
    static const bool agree = decodersAgree();
    if (!agree) state.SkipWithError("the two decoders gave different samples");
    return agree;
}

void BM_AdpcmStream(benchmark::State& state) {
    if (!adpcmChecked(state)) return;
    const std::vector<std::uint8_t>& input = adpcmMinute();
    std::vector<std::uint8_t> pcm = streamBuffer(input);
    for (auto _ : state) {
        decodeThroughStream(input, pcm);
        benchmark::DoNotOptimize(pcm.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AdpcmStream)->Name("adpcm_decode_minute/ours")->Unit(benchmark::kMicrosecond);

void BM_AdpcmPlain(benchmark::State& state) {
    if (!adpcmChecked(state)) return;
    const std::vector<std::uint8_t>& input = adpcmMinute();
    std::vector<std::int16_t> pcm(input.size() * 2);
    for (auto _ : state) {
        referenceImaDecode(input.data(), input.size(), pcm.data());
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
// second of sound against a second of wall time, at a thirtieth of the run time. The reference
// draws no sound, so the two sides have no output to compare.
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
