// The sound service over the desktop's real wave output, with SDL's disk driver writing what the
// device plays to a file: the end of a sound arrives from SDL's audio thread, a looping sound is
// queued again from there without a gap, and a stop ends it for good.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "audio_fixture.h"
#include "disk_audio_file.h"
#include "platform/sdl/wave_out.h"

namespace {

using Samples = std::vector<std::int16_t>;

class DiskAudio {
public:
    explicit DiskAudio(const std::string& file) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskAudio() {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
};

template <class Done>
bool waitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class DesktopSoundTest : public AudioTest {
protected:
    // The desktop device in place of the fake for one block. Leaving it, also when an assertion
    // ends the block early, stops every channel while its device still stands.
    class DeviceInUse {
    public:
        DeviceInUse(DesktopSoundTest& test, platform::WaveOut& device) : m_test(test) {
            platform::current().waveOut = &device;
        }
        ~DeviceInUse() {
            m_test.sound().stopEffect(SOUND_ALL_CHANNELS);
            platform::current().waveOut = &m_test.m_platform.waveOut;
        }
        DeviceInUse(const DeviceInUse&) = delete;
        DeviceInUse& operator=(const DeviceInUse&) = delete;

    private:
        DesktopSoundTest& m_test;
    };
};

TEST_F(DesktopSoundTest, SoundsEndAndLoopFromTheAudioThread) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("tessak-sound-" + std::to_string(::getpid()))).string();
    Samples pattern(300);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::int16_t>(100 + i * 37);
    const auto once = soundOf(Samples(pattern.rbegin(), pattern.rend()));
    const auto looped = soundOf(pattern);
    {
        DiskAudio disk(file);
        platform::sdl::SdlWaveOut device;
        const DeviceInUse inUse(*this, device);
        sound().setEffectsEnabled(true);
        sound().setVolume(SOUND_VOLUME_MAX);

        ASSERT_NE(sound().playEffect(once.get(), false, 0), SOUND_NO_CHANNEL);
        ASSERT_TRUE(waitFor([&] { return !sound().isEffectPlaying(SOUND_ALL_CHANNELS); }));
        sound().update(60);
        EXPECT_EQ(sound().effects().count(), 0);

        const std::int32_t handle = sound().playEffect(looped.get(), true, 0);
        ASSERT_NE(handle, SOUND_NO_CHANNEL);
        // Long enough for several rounds of the 300 samples.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        sound().update(60);
        EXPECT_TRUE(sound().isEffectPlaying(handle));
        sound().stopEffect(handle);
        EXPECT_EQ(sound().effects().count(), 0);
    }
    const Samples played = readDiskAudioSamples(file);
    std::filesystem::remove(file);

    const Samples reversed(pattern.rbegin(), pattern.rend());
    EXPECT_NE(std::search(played.begin(), played.end(), reversed.begin(), reversed.end()), played.end());
    Samples threeRounds;
    for (int i = 0; i < 3; ++i) threeRounds.insert(threeRounds.end(), pattern.begin(), pattern.end());
    EXPECT_NE(std::search(played.begin(), played.end(), threeRounds.begin(), threeRounds.end()),
              played.end());
}

}  // namespace
