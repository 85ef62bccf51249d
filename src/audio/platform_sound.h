// The handset's side of the sound service: the manager with its start policies, effect channels
// that each play one sound on a wave-output stream of their own, and vibration channels on the
// motor. The device is the platform's WaveOut (platform/wave_out.h).
#pragma once

#include <cstdint>

#include "audio/sound_manager.h"
#include "platform/wave_out.h"

class PlatformSoundManager final : public SoundManager {
public:
    PlatformSoundManager() = default;
    // Stops every effect and vibration before the manager goes.
    ~PlatformSoundManager() override;

    // Volume, rate and pan can be set; those and both positions read.
    bool canSetEffectParam(std::int32_t type) override;
    bool canGetEffectParam(std::int32_t type) override;

    // Every stream opens on its own, so there is no device to open or close as a whole.
    std::int32_t openEffectsDevice() override { return 1; }
    void closeEffectsDevice() override {}
    std::int32_t openVibrationDevice() override { return 1; }
    void closeVibrationDevice() override {}
    std::int32_t startEffectChannel(EffectChannel* channel) override;
    std::int32_t startVibrationChannel(VibrationChannel* channel) override;
};

class PlatformEffectChannel final : public EffectChannel {
public:
    PlatformEffectChannel() = default;
    // Stops and closes the stream.
    ~PlatformEffectChannel() override;

    std::int32_t open() override;
    std::int32_t close() override;
    std::int32_t play() override;
    std::int32_t stop() override;
    std::int32_t pause() override;
    std::int32_t resume() override;
    std::int32_t update(std::int32_t elapsedMs) override;
    std::int32_t getLastError() override { return static_cast<std::int32_t>(m_lastResult); }

    std::int32_t seekBytes(std::int32_t position) override;
    std::int32_t seekMs(std::int32_t position) override;
    std::int32_t getPositionBytes(std::int32_t& out) override;
    std::int32_t getPositionMs(std::int32_t& out) override;
    std::int32_t applyRate() override;
    std::int32_t applyVolume() override;
    std::int32_t applyPan() override;

private:
    friend void waveOutDoneCallback(platform::WaveOut::Stream stream, std::uint32_t message, void* instance);

    // Queues the whole sound once more.
    std::int32_t writeBuffer();
    // The same from the device's thread, which leaves the last result to the window's thread.
    bool requeue();
    // Records the result; true for success.
    bool succeeded(std::uint32_t result);
    platform::WaveOut* device() const;

    platform::WaveOut* m_device = nullptr;
    platform::WaveOut::Stream m_stream = platform::WaveOut::kNoStream;
    // The whole sample buffer of the data, written as many times as the sound plays.
    platform::WaveBuffer m_buffer;
    std::uint32_t m_lastResult = 0;
};

class PlatformVibrationChannel final : public VibrationChannel {
public:
    PlatformVibrationChannel() = default;
    // Stops the motor.
    ~PlatformVibrationChannel() override;

    std::int32_t open() override { return 1; }
    std::int32_t close() override { return 1; }
    std::int32_t play() override;
    std::int32_t stop() override;
    std::int32_t pause() override;
    std::int32_t resume() override;
    // Stops the vibration once its duration has passed.
    std::int32_t update(std::int32_t elapsedMs) override;
    std::int32_t getLastError() override { return m_lastResult; }

private:
    // The motor's answer, recorded; true when it accepted the call.
    bool motor(bool on);
};

// Null when memory runs out.
SoundService* createSoundManager();
EffectChannel* createEffectChannel();
VibrationChannel* createVibrationChannel();

// The completion callback of every effect stream, on the device's thread: a looping sound that
// is not being stopped is queued again, any other ends.
void waveOutDoneCallback(platform::WaveOut::Stream stream, std::uint32_t message, void* instance);

// Master volume 0..10 as the device's volume, the same on both sides.
std::uint32_t deviceVolumeFor(std::int32_t masterVolume);
// Rate setting -100..100 as the device's 16.16 pitch factor, 0.5 to 2.0.
std::uint32_t pitchFactorFor(std::int32_t rate);
