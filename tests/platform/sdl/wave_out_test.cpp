/*
 * Tests sound output at two levels. WaveMixer is pulled by hand, so its output can be compared
 * sample by sample; SdlWaveOut is driven by an SDL audio device on another thread, so its test has
 * to wait for the end to be reported. In both, a Listener's address is given to open as the
 * instance and comes back with each message to its static callback.
 */
#include "platform/sdl/wave_out.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using platform::WaveOut;
using platform::sdl::WaveMixer;
using Samples = std::vector<std::int16_t>;

// Lays the samples out as 16-bit PCM, low byte first: -2, which is 0xFFFE, becomes 0xFE, 0xFF.
std::vector<std::uint8_t> bytesOf(const Samples& samples) {
    std::vector<std::uint8_t> bytes;
    for (std::int16_t sample : samples) {
        bytes.push_back(static_cast<std::uint8_t>(sample));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) >> 8));
    }
    return bytes;
}

// The numbers agree with each other: 8000 samples a second of 2 bytes each make 16000 bytes a
// second.
platform::WaveFormat monoFormat() {
    return {platform::WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16};
}

// A stream's owner as the sound back-end is one: counts what comes back and, while looping,
// writes the buffer again from inside the callback.
struct Listener {
    Listener(WaveOut* device, platform::WaveBuffer played, bool looping = false)
        : out(device), buffer(played), loop(looping) {}

    WaveOut* out = nullptr;
    platform::WaveBuffer buffer;
    bool loop = false;
    // Atomic because the SdlWaveOut test polls it from its own thread while the device's thread
    // counts.
    std::atomic<int> done{0};
    std::vector<std::uint32_t> messages;

    static void callback(WaveOut::Stream stream, std::uint32_t message, void* instance) {
        auto* self = static_cast<Listener*>(instance);
        self->messages.push_back(message);
        // Open and close messages are recorded above but do not count as a returned buffer.
        if (message != platform::WAVE_MSG_DONE) return;
        ++self->done;
        // This enters the device again from within its own callback, so a write has to be accepted
        // in the middle of a mix.
        if (self->loop) self->out->write(stream, self->buffer);
    }
};

Samples mix(WaveMixer& mixer, std::uint32_t frames) {
    Samples out(frames);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(WaveMixer, SumsTheStreamsWithTheirVolumesAndClips) {
    WaveMixer mixer;
    const auto loud = bytesOf({30000, 30000, -30000, 1000});
    const auto soft = bytesOf({10000, 4000, -10000, 1000});
    Listener a{&mixer, {loud.data(), 8}};
    Listener b{&mixer, {soft.data(), 8}};
    WaveOut::Stream first = 0;
    WaveOut::Stream second = 0;
    ASSERT_EQ(mixer.open(first, monoFormat(), Listener::callback, &a), platform::WAVE_OK);
    ASSERT_EQ(mixer.open(second, monoFormat(), Listener::callback, &b), platform::WAVE_OK);
    EXPECT_NE(first, second);
    mixer.write(first, a.buffer);
    mixer.write(second, b.buffer);
    // Half volume on the second stream's left, the side a mono stream takes.
    mixer.setVolume(second, 0xFFFF8000);
    // The second stream counts half: 30000 + 5000 clips to 32767, 30000 + 2000 is 32000, -30000 -
    // 5000 clips to -32768 and 1000 + 500 is 1500. The buffers hold four samples, so the last two
    // frames are silence.
    EXPECT_EQ(mix(mixer, 6), (Samples{32767, 32000, -32768, 1500, 0, 0}));
    EXPECT_EQ(a.done, 1);
    EXPECT_EQ(b.done, 1);
    EXPECT_EQ(a.messages.front(), platform::WAVE_MSG_OPEN);

    std::uint32_t bytes = 0;
    std::uint32_t ms = 0;
    mixer.position(first, platform::WaveTime::Bytes, bytes);
    mixer.position(first, platform::WaveTime::Ms, ms);
    // The position counts what the stream played, four samples of 2 bytes, and not the six frames
    // mixed. At 8000 a second that is half a millisecond, which rounds down to 0.
    EXPECT_EQ(bytes, 8u);
    EXPECT_EQ(ms, 0u);
    EXPECT_EQ(mixer.close(first), platform::WAVE_OK);
    EXPECT_EQ(a.messages.back(), platform::WAVE_MSG_CLOSE);
    EXPECT_EQ(mixer.write(first, a.buffer), platform::WAVE_INVALID_HANDLE);
}

TEST(WaveMixer, ALoopWrittenFromTheCallbackJoinsWithoutAGap) {
    WaveMixer mixer;
    const auto bytes = bytesOf({1, 2, 3});
    Listener loop{&mixer, {bytes.data(), 6}, true};
    WaveOut::Stream stream = 0;
    mixer.open(stream, monoFormat(), Listener::callback, &loop);
    mixer.write(stream, loop.buffer);
    // Eight frames need the three samples twice and two more, so the buffer written from the
    // callback must be picked up within the same mix. The next mix carries on at the 3.
    EXPECT_EQ(mix(mixer, 8), (Samples{1, 2, 3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(mix(mixer, 2), (Samples{3, 1}));

    mixer.pause(stream);
    EXPECT_EQ(mix(mixer, 2), (Samples{0, 0}));
    mixer.restart(stream);
    // The pause used up no samples: the loop had stopped after the 1 and goes on with the 2.
    EXPECT_EQ(mix(mixer, 1), (Samples{2}));

    // A reset hands the buffer back at once; the owner stops writing before it resets.
    loop.loop = false;
    // A stream that still holds a buffer refuses to close; the reset below is what frees it.
    EXPECT_EQ(mixer.close(stream), platform::WAVE_STILL_PLAYING);
    const int before = loop.done;
    mixer.reset(stream);
    EXPECT_EQ(loop.done, before + 1);
    EXPECT_EQ(mix(mixer, 2), (Samples{0, 0}));
    EXPECT_EQ(mixer.close(stream), platform::WAVE_OK);
    EXPECT_EQ(mixer.openStreams(), 0u);
}

TEST(WaveMixer, PitchChangesTheSpeedAndOddLayoutsAreRefused) {
    WaveMixer mixer;
    const auto bytes = bytesOf({10, 20, 30, 40, 50, 60});
    Listener listener{&mixer, {bytes.data(), 12}};
    WaveOut::Stream stream = 0;
    mixer.open(stream, monoFormat(), Listener::callback, &listener);
    // The pitch is 16.16 fixed point, so 0x20000 is 2.0 and takes every second sample: 10, 30, 50,
    // then silence.
    mixer.setPitch(stream, 0x20000);
    mixer.write(stream, listener.buffer);
    EXPECT_EQ(mix(mixer, 4), (Samples{10, 30, 50, 0}));
    // 0x8000 is 0.5: each sample is played twice, with no values blended in between.
    mixer.setPitch(stream, 0x8000);
    mixer.write(stream, listener.buffer);
    EXPECT_EQ(mix(mixer, 4), (Samples{10, 10, 20, 20}));

    // A buffer with no whole sample that loops for ever still lets the mix end.
    const std::uint8_t half[1] = {7};
    listener.buffer = {half, 1};
    listener.loop = true;
    mixer.write(stream, listener.buffer);
    EXPECT_EQ(mix(mixer, 2).size(), 2u);
    listener.loop = false;
    mixer.reset(stream);

    WaveOut::Stream refused = 0;
    platform::WaveFormat stereo = monoFormat();
    stereo.channels = 2;
    EXPECT_EQ(mixer.open(refused, stereo, nullptr, nullptr), platform::WAVE_BAD_FORMAT);
    platform::WaveFormat fast = monoFormat();
    fast.samplesPerSecond = 22050;
    EXPECT_EQ(mixer.open(refused, fast, nullptr, nullptr), platform::WAVE_BAD_FORMAT);
    EXPECT_EQ(refused, WaveOut::kNoStream);
}

// SDL reads these variables when its audio starts, so an AudioDriver has to be made before the
// SdlWaveOut that should use it.
class AudioDriver {
public:
    AudioDriver(const char* driver, const std::string& file) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~AudioDriver() {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
};

// The disk driver writes what the device plays to a file, at the device's own pace.
TEST(SdlWaveOut, PlaysThroughTheDeviceAndReportsTheEndFromItsThread) {
    // The process id keeps test runs at the same time from sharing a file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("tessak-wave-" + std::to_string(::getpid()))).string();
    Samples tone(800);
    // A staircase from -7500 to 7500 that repeats every 16 samples. It never touches 0, so it
    // cannot be confused with silence.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>((i % 16) * 1000 - 7500);
    const auto bytes = bytesOf(tone);
    {
        AudioDriver disk("disk", file);
        platform::sdl::SdlWaveOut out;
        Listener listener{&out, {bytes.data(), static_cast<std::uint32_t>(bytes.size())}};
        WaveOut::Stream stream = 0;
        ASSERT_EQ(out.open(stream, monoFormat(), Listener::callback, &listener), platform::WAVE_OK);
        ASSERT_EQ(out.write(stream, listener.buffer), platform::WAVE_OK);
        // The deadline turns a device that never reports the end into a failed check instead of a
        // hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (listener.done == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(listener.done, 1);
        // Succeeds only because the buffer has come back; the block then ends the device before
        // the file is read.
        EXPECT_EQ(out.close(stream), platform::WAVE_OK);
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    Samples played(written.size() / 2);
    for (std::size_t i = 0; i < played.size(); ++i) {
        played[i] = static_cast<std::int16_t>(written[2 * i] | (written[2 * i + 1] << 8));
    }
    // The device may write silence around the tone, so its place is searched for. The 800 samples
    // must appear unbroken and unchanged, so a gap or a change of volume would fail here.
    const auto start = std::search(played.begin(), played.end(), tone.begin(), tone.end());
    EXPECT_NE(start, played.end());
}

TEST(SdlWaveOut, WithoutASoundCardEveryOpenFailsAndNothingPlays) {
    AudioDriver none("no-such-driver", "");
    platform::sdl::SdlWaveOut out;
    // Starts at 7 so that the check below proves the failed open itself wrote kNoStream.
    WaveOut::Stream stream = 7;
    EXPECT_EQ(out.open(stream, monoFormat(), nullptr, nullptr), platform::WAVE_BAD_DEVICE);
    EXPECT_EQ(stream, WaveOut::kNoStream);
    // A second try must fail in the same way, without the first having left anything half open.
    EXPECT_EQ(out.open(stream, monoFormat(), nullptr, nullptr), platform::WAVE_BAD_DEVICE);
    EXPECT_EQ(out.reset(1), platform::WAVE_INVALID_HANDLE);
    EXPECT_EQ(out.startVibration(), 0);
}

}  // namespace
