/*
 * Tests the sound service through a fake wave device: effects, vibrations, their handles and
 * parameters, and how they end. Starting an effect opens a stream and queues the samples; the
 * device then plays them only when a test says so. The end of a sound is seen in two steps, first
 * by the device's callback, which marks the channel ended, then by update(), which removes it and
 * closes its stream. Several tests place a pause, a stop or a destruction between those steps,
 * where the order matters.
 */
#include <set>

#include "audio/platform_sound.h"
#include "audio_fixture.h"

namespace {

const std::vector<std::int16_t> kShort = {100, -200, 300, -400};

class SoundServiceTest : public AudioTest {
protected:
    // The base fixture has to set up first, because the calls on sound() below need a running
    // service.
    void SetUp() override {
        AudioTest::SetUp();
        m_sound = soundOf(kShort);
        sound().setEffectsEnabled(true);
        sound().setVibrationEnabled(true);
    }
    void TearDown() override {
        // The sound must go while the service still exists: a SoundData being destroyed asks for
        // the service to stop its effects, and would bring a new one to life after the old one has
        // gone.
        m_sound.reset();
        AudioTest::TearDown();
    }

    std::unique_ptr<SoundData> m_sound;
};

TEST_F(SoundServiceTest, HandlesAreUniqueAcrossEffectsAndVibrationsAndNeverZero) {
    std::set<std::int32_t> handles;
    for (int i = 0; i < 3; ++i) {
        const std::int32_t effect = sound().playEffect(m_sound.get(), false, SOUND_PRIORITY_LOWEST);
        // On a smartphone a vibration runs beside the effects; the next one waits for it to end.
        const std::int32_t vibration = sound().vibrate(50, 0);
        // 60 ms is longer than the 50 ms vibration, so it is reaped and the next round can start
        // its own.
        sound().update(60);
        EXPECT_NE(effect, SOUND_NO_CHANNEL);
        EXPECT_NE(vibration, SOUND_NO_CHANNEL);
        handles.insert(effect);
        handles.insert(vibration);
    }
    // Three effects and three vibrations give six different numbers only if both kinds draw from
    // one sequence.
    EXPECT_EQ(handles.size(), 6u);
    EXPECT_EQ(handles.count(0), 0u);
}

TEST_F(SoundServiceTest, RefusedStartsAnswerNoChannelAndCountAHandleOnlyOncePastTheSwitch) {
    const std::int32_t first = sound().playEffect(m_sound.get(), false, 0);
    sound().setEffectsEnabled(false);
    EXPECT_EQ(sound().playEffect(m_sound.get(), false, 0), SOUND_NO_CHANNEL);
    sound().setEffectsEnabled(true);
    EXPECT_EQ(sound().playEffect(nullptr, false, 0), SOUND_NO_CHANNEL);
    // The failure stays in force until clearFailures(), so the switch and the sound are in order
    // here and only the device refuses.
    waveOut().failOn(fake::WaveOp::Open, platform::WAVE_BAD_DEVICE);
    EXPECT_EQ(sound().playEffect(m_sound.get(), false, 0), SOUND_NO_CHANNEL);
    waveOut().clearFailures();
    // Neither the switched-off nor the empty start took a handle; the failed open did.
    EXPECT_EQ(sound().playEffect(m_sound.get(), false, 0), first + 2);
    EXPECT_EQ(sound().vibrate(0, 0), SOUND_NO_CHANNEL);

    // A sound without samples never opens a stream.
    SoundData empty;
    EXPECT_EQ(sound().playEffect(&empty, false, 0), SOUND_NO_CHANNEL);
    // Switching effects off closed the first stream and the failed open left none, so only the
    // last successful start is still open.
    EXPECT_EQ(waveOut().openStreams(), 1);
}

TEST_F(SoundServiceTest, MasterVolumeReachesEveryStreamAtOnce) {
    sound().playEffect(m_sound.get(), false, 0);
    struct Case {
        std::int32_t level;
        std::int32_t stored;
        std::uint32_t device;
    };
    // Below 0 is silence, not a wrapped-round loud volume.
    const Case cases[] = {
        {7, 7, 0xB332B332}, {10, 10, 0xFFFFFFFF}, {15, 10, 0xFFFFFFFF}, {0, 0, 0}, {-3, 0, 0}};
    // The level is clamped to 0 to 10 and scaled to 16 bits, then written to both halves, one for
    // each side. Level 7 gives 65535 * 7 / 10 = 45874, which is 0xB332. The stream is already
    // open, so the change must reach it without a restart.
    for (const Case& c : cases) {
        sound().setVolume(c.level);
        EXPECT_EQ(sound().getVolume(), c.stored) << c.level;
        EXPECT_EQ(lastStream().volume, c.device) << c.level;
    }
}

TEST_F(SoundServiceTest, ParametersAreClampedAndTheRateBecomesAPitchFactor) {
    const std::int32_t handle = sound().playEffect(m_sound.get(), false, 0);
    struct Case {
        std::int32_t type;
        std::int32_t value;
        std::int32_t stored;
    };
    const Case cases[] = {
        {EFFECT_PARAM_VOLUME, 150, 100}, {EFFECT_PARAM_RATE, -300, -100}, {EFFECT_PARAM_PAN, 250, 100},
        {EFFECT_PARAM_RATE, 100, 100},   {EFFECT_PARAM_RATE, -50, -50},
    };
    // The last case leaves the rate at -50, and the pitch check after the loop depends on that
    // order.
    for (const Case& c : cases) {
        sound().setEffectParam(handle, c.type, c.value);
        std::int32_t got = 0;
        EXPECT_EQ(sound().getEffectParam(handle, c.type, got), 1);
        EXPECT_EQ(got, c.stored) << c.type << " " << c.value;
    }
    // The factor has 16 fractional bits, with 0x10000 as normal speed. A rate of 100 doubles it
    // and -100 halves it; -50 lies midway between half and normal, so 0.75 * 0x10000 = 0xC000.
    EXPECT_EQ(lastStream().pitch, 0xC000u);
    EXPECT_EQ(pitchFactorFor(100), 0x20000u);
    EXPECT_EQ(pitchFactorFor(-100), 0x8000u);
    EXPECT_EQ(pitchFactorFor(0), 0x10000u);

    // Positions come from the device; seeking is not offered.
    waveOut().play(3);
    std::int32_t position = 0;
    EXPECT_EQ(sound().getEffectParam(handle, EFFECT_PARAM_POSITION_BYTES, position), 1);
    // The device has played 3 samples of 2 bytes each.
    EXPECT_EQ(position, 6);
    EXPECT_EQ(sound().setEffectParam(handle, EFFECT_PARAM_POSITION_MS, 0), 0);
    EXPECT_TRUE(sound().canSetEffectParam(EFFECT_PARAM_PAN));
    EXPECT_FALSE(sound().canSetEffectParam(EFFECT_PARAM_POSITION_BYTES));
    EXPECT_TRUE(sound().canGetEffectParam(EFFECT_PARAM_POSITION_MS));
    EXPECT_FALSE(sound().canGetVibrationParam(0));
    // Handle 0 names no single channel.
    EXPECT_EQ(sound().getEffectParam(SOUND_ALL_CHANNELS, EFFECT_PARAM_VOLUME, position), 0);
}

TEST_F(SoundServiceTest, TheDevicePlaysTheSoundOnceOrLoopsItUntilStopped) {
    const std::int32_t once = sound().playEffect(m_sound.get(), false, 0);
    // Taken before the next start, because lastStream() then means the newer stream.
    fake::FakeWaveStream& onceStream = lastStream();
    const std::int32_t looped = sound().playEffect(m_sound.get(), true, 0);
    fake::FakeWaveStream& loopStream = lastStream();
    EXPECT_EQ(onceStream.format.channels, 1);
    EXPECT_EQ(onceStream.format.samplesPerSecond, 8000u);
    EXPECT_EQ(onceStream.format.bitsPerSample, 16);
    EXPECT_EQ(onceStream.format.blockAlign, 2);
    EXPECT_EQ(onceStream.format.averageBytesPerSecond, 16000u);

    // Ten samples are two and a half passes over four, so the loop is stopped in the middle of a
    // pass.
    waveOut().play(10);
    EXPECT_EQ(onceStream.played, kShort);
    const std::vector<std::int16_t> twoAndAHalf = {100, -200, 300, -400, 100, -200, 300, -400, 100, -200};
    EXPECT_EQ(loopStream.played, twoAndAHalf);
    EXPECT_FALSE(sound().isEffectPlaying(once));
    EXPECT_TRUE(sound().isEffectPlaying(looped));

    sound().stopEffect(looped);
    waveOut().play(10);
    EXPECT_EQ(loopStream.played, twoAndAHalf);
    EXPECT_FALSE(loopStream.open);
    EXPECT_TRUE(loopStream.queue.empty());
    // The callback heard only its own messages and never wrote the stopped sound again.
    EXPECT_EQ(loopStream.writes, 3);
}

TEST_F(SoundServiceTest, FinishedChannelsLiveUntilTheNextUpdate) {
    const std::int32_t handle = sound().playEffect(m_sound.get(), false, 0);
    // Plays exactly to the end. From here the effect no longer counts as playing, but its channel
    // still answers parameter calls and its stream stays open until update() runs.
    waveOut().play(4);
    EXPECT_FALSE(sound().isEffectPlaying(SOUND_ALL_CHANNELS));
    std::int32_t volume = 0;
    EXPECT_EQ(sound().getEffectParam(handle, EFFECT_PARAM_VOLUME, volume), 1);
    EXPECT_TRUE(lastStream().open);

    sound().update(60);
    EXPECT_EQ(sound().effects().count(), 0);
    EXPECT_EQ(sound().getEffectParam(handle, EFFECT_PARAM_VOLUME, volume), 0);
    EXPECT_FALSE(lastStream().open);
}

TEST_F(SoundServiceTest, PausedEffectsCountAsPlayingAndResumeWhereTheyStopped) {
    const std::int32_t handle = sound().playEffect(m_sound.get(), false, 0);
    waveOut().play(2);
    sound().pauseEffect(SOUND_ALL_CHANNELS);
    // The device is asked for two more samples while paused and must play none, so the size
    // checked below stays at 2.
    waveOut().play(2);
    EXPECT_TRUE(sound().isEffectPaused(handle));
    EXPECT_TRUE(sound().isEffectPlaying(SOUND_ALL_CHANNELS));
    EXPECT_EQ(lastStream().played.size(), 2u);

    sound().resumeEffect(handle);
    waveOut().play(2);
    // The whole sound has been heard once: resuming neither repeats the first half nor skips
    // anything.
    EXPECT_EQ(lastStream().played, kShort);
}

// A sound that ends between a frame's reaping and a pause must still be reaped: were it marked
// paused, it would count as playing for good, and music waiting for silence would never restart.
TEST_F(SoundServiceTest, PausingASoundThatHasEndedLeavesItEnded) {
    // The order is the point here: the sound ends, no update() runs, and then the pause and the
    // resume reach a channel that is over but still listed.
    sound().playEffect(m_sound.get(), false, 0);
    waveOut().play(4);
    sound().pauseEffect(SOUND_ALL_CHANNELS);
    sound().resumeEffect(SOUND_ALL_CHANNELS);
    EXPECT_FALSE(sound().isEffectPlaying(SOUND_ALL_CHANNELS));
    sound().update(60);
    EXPECT_EQ(sound().effects().count(), 0);
}

// The device's thread may play a short sound to its end before the start that queued it has
// returned; the start must not then mark it playing again, or it would never be reaped.
TEST_F(SoundServiceTest, ASoundThatEndsBeforeItsStartReturnsStaysEnded) {
    // Makes the fake play four samples inside the write itself, so the end of the sound is
    // reported while playEffect() is still running.
    waveOut().playOnWrite(static_cast<std::uint32_t>(kShort.size()));
    const std::int32_t handle = sound().playEffect(m_sound.get(), false, 0);
    // The start succeeded even though the sound is already over, so the caller gets a real handle
    // and not SOUND_NO_CHANNEL.
    ASSERT_NE(handle, SOUND_NO_CHANNEL);
    EXPECT_EQ(lastStream().played, kShort);
    EXPECT_FALSE(sound().isEffectPlaying(handle));
    sound().update(60);
    EXPECT_EQ(sound().effects().count(), 0);
    EXPECT_EQ(waveOut().openStreams(), 0);

    // A looping sound goes round and keeps playing.
    const std::int32_t looped = sound().playEffect(m_sound.get(), true, 0);
    EXPECT_TRUE(sound().isEffectPlaying(looped));
}

TEST_F(SoundServiceTest, SuspendEndsEverythingAndResumeKeepsTheSwitches) {
    // A looping effect and a long vibration would not end by themselves, so their absence
    // afterwards is the work of suspend().
    sound().playEffect(m_sound.get(), true, 0);
    sound().vibrate(1000, 0);
    sound().suspend();
    EXPECT_EQ(sound().effects().count(), 0);
    EXPECT_EQ(sound().vibrations().count(), 0);
    EXPECT_EQ(waveOut().openStreams(), 0);
    EXPECT_FALSE(waveOut().vibrating());

    sound().resume();
    EXPECT_TRUE(sound().areEffectsEnabled());
    EXPECT_TRUE(sound().isVibrationEnabled());
    // Resuming restores the ability to play but not what was playing; the looping effect does not
    // come back.
    EXPECT_EQ(sound().effects().count(), 0);
    EXPECT_NE(sound().playEffect(m_sound.get(), false, 0), SOUND_NO_CHANNEL);

    // Switching off stops what plays.
    sound().setEffectsEnabled(false);
    EXPECT_EQ(waveOut().openStreams(), 0);
}

TEST_F(SoundServiceTest, AVibrationRunsForItsDurationThenIsReaped) {
    const std::int32_t handle = sound().vibrate(100, 0);
    EXPECT_TRUE(waveOut().vibrating());
    // Uses 60 of the 100 ms. The 500 ms during the pause add nothing, so 40 are left when it
    // resumes.
    sound().update(60);
    sound().pauseVibration(handle);
    EXPECT_FALSE(waveOut().vibrating());
    sound().update(500);  // paused time does not count
    EXPECT_TRUE(sound().isVibrationPaused(handle));
    sound().resumeVibration(handle);
    sound().update(40);
    // Exactly 100 ms have now run and the vibration is still on. It ends only when the time
    // exceeds its duration, which the single millisecond below brings about.
    EXPECT_TRUE(sound().isVibrating(handle));
    sound().update(1);
    EXPECT_FALSE(sound().isVibrating(handle));
    EXPECT_EQ(sound().vibrations().count(), 0);
    EXPECT_FALSE(waveOut().vibrating());

    waveOut().failOn(fake::WaveOp::Vibrate);
    EXPECT_EQ(sound().vibrate(100, 0), SOUND_NO_CHANNEL);
}

TEST_F(SoundServiceTest, OutsideSmartphonesEffectsAndVibrationsTakeTurnsByPriority) {
    makeSmartphone(false);
    sound().vibrate(1000, 10);
    // A smaller number is more important, yet 0 is refused while a vibration of priority 10 runs:
    // a second vibration has to wait whatever its priority.
    EXPECT_EQ(sound().vibrate(1000, 0), SOUND_NO_CHANNEL);
    EXPECT_EQ(sound().playEffect(m_sound.get(), false, 255), SOUND_NO_CHANNEL);
    EXPECT_TRUE(sound().isVibrating(SOUND_ALL_CHANNELS));

    // Priority 5 beats the running 10, so the effect starts and ends the vibration, where the
    // effect with 255 was turned away.
    const std::int32_t important = sound().playEffect(m_sound.get(), false, 5);
    EXPECT_NE(important, SOUND_NO_CHANNEL);
    EXPECT_FALSE(sound().isVibrating(SOUND_ALL_CHANNELS));
    // With effects playing, more effects join them, and a vibration ends them.
    EXPECT_NE(sound().playEffect(m_sound.get(), false, 255), SOUND_NO_CHANNEL);
    // The vibration has priority 200 and two effects are playing, at 5 and 255. It starts all the
    // same and ends both, not just the less important one.
    EXPECT_NE(sound().vibrate(1000, 200), SOUND_NO_CHANNEL);
    EXPECT_EQ(sound().effects().count(), 0);
    EXPECT_EQ(waveOut().openStreams(), 0);

    // A smartphone lets a vibration start beside an effect.
    makeSmartphone(true);
    // The vibration started above is still running and would block the next one, so it has to be
    // stopped first.
    sound().stopVibration(SOUND_ALL_CHANNELS);
    sound().playEffect(m_sound.get(), false, 255);
    EXPECT_NE(sound().vibrate(1000, 200), SOUND_NO_CHANNEL);
    EXPECT_EQ(sound().effects().count(), 1);
}

TEST_F(SoundServiceTest, ASoundThatGoesStopsItsEffectsFirst) {
    auto other = soundOf({1, 2});
    sound().playEffect(m_sound.get(), true, 0);
    sound().playEffect(other.get(), true, 0);
    sound().playEffect(m_sound.get(), false, 0);
    // Two channels, one looping and one not, point at these samples. Both must be stopped before
    // the memory goes, or the device would read samples that no longer exist.
    m_sound.reset();
    ASSERT_EQ(sound().effects().count(), 1);
    EXPECT_EQ(static_cast<EffectChannel*>(sound().effects().head())->m_data, other.get());
    EXPECT_EQ(waveOut().openStreams(), 1);
    // Whatever the device still holds is the other sound's.
    waveOut().play(3);
    // Streams are listed in the order they were opened, so index 1 belongs to the other sound. It
    // loops over two samples, hence 1, 2, 1.
    EXPECT_EQ(waveOut().streams()[1]->played, (std::vector<std::int16_t>{1, 2, 1}));
}

TEST(SoundServiceLifetime, ASoundOutlivingTheServiceFindsAFreshEmptyOne) {
    FakePlatform platform;
    RegistryEngine engine;
    ASSERT_TRUE(engine.init());
    auto data = soundOf(kShort);
    SoundService* first = getSoundService();
    first->setEffectsEnabled(true);
    first->playEffect(data.get(), true, 0);
    // Destroying the service closes its streams and clears the engine's pointer to it. The looping
    // effect held only a pointer to the sound, so the sound itself lives on.
    delete first;
    EXPECT_EQ(platform.waveOut.openStreams(), 0);
    EXPECT_EQ(engine.m_sound, nullptr);
    // The sound asks for the service as it goes, which creates a new one. That one starts with
    // effects off, which tells it apart from the first, where they were switched on.
    data.reset();
    ASSERT_NE(engine.m_sound, nullptr);
    EXPECT_FALSE(engine.m_sound->areEffectsEnabled());
    engine.shutdown();
    // Once the engine is shut down the request no longer creates a service and gives null.
    EXPECT_EQ(getSoundService(), nullptr);
}

}  // namespace
