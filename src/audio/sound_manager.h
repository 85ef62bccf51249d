// SoundManager: the sound service's portable half. It keeps the two switches, the master volume,
// the handles and the lists of effect and vibration channels, suspends and resumes them and ends
// the finished ones; the platform back-end (platform_sound.h) opens the devices, makes the
// channels and decides which may start.
#pragma once

#include <cstdint>
#include <mutex>

#include "audio/sound_channel.h"
#include "audio/sound_service.h"
#include "core/base/containers.h"

class SoundManager : public SoundService {
public:
    SoundManager();
    // Stops and deletes every channel.
    ~SoundManager() override;

    std::int32_t setEffectsEnabled(bool on) override;
    std::int32_t setVibrationEnabled(bool on) override;
    void setVolume(std::int32_t level) override;
    bool areEffectsEnabled() override { return m_effectsEnabled; }
    bool isVibrationEnabled() override { return m_vibrationEnabled; }
    std::int32_t getVolume() override { return m_volume; }

    bool canSetEffectParam(std::int32_t type) override;
    bool canSetVibrationParam(std::int32_t type) override;
    bool canGetEffectParam(std::int32_t type) override;
    bool canGetVibrationParam(std::int32_t type) override;

    std::int32_t setEffectParam(std::int32_t handle, std::int32_t type, std::int32_t value) override;
    std::int32_t setVibrationParam(std::int32_t handle, std::int32_t type, std::int32_t value) override;
    std::int32_t setEffectParamAlt(std::int32_t handle, std::int32_t a, std::int32_t b) override;
    std::int32_t setVibrationParamAlt(std::int32_t handle, std::int32_t a, std::int32_t b) override;
    std::int32_t setEffectParamPair(std::int32_t handle, std::int32_t a, std::int32_t b,
                                    std::int32_t c) override;
    std::int32_t setVibrationParamPair(std::int32_t handle, std::int32_t a, std::int32_t b,
                                       std::int32_t c) override;
    std::int32_t getEffectParam(std::int32_t handle, std::int32_t type, std::int32_t& out) override;
    std::int32_t getVibrationParam(std::int32_t handle, std::int32_t type, std::int32_t& out) override;
    std::int32_t getEffectParamAlt(std::int32_t handle, std::int32_t a, std::int32_t& out) override;
    std::int32_t getVibrationParamAlt(std::int32_t handle, std::int32_t a, std::int32_t& out) override;
    std::int32_t getEffectParamPair(std::int32_t handle, std::int32_t a, std::int32_t& b,
                                    std::int32_t& c) override;
    std::int32_t getVibrationParamPair(std::int32_t handle, std::int32_t a, std::int32_t& b,
                                       std::int32_t& c) override;

    bool isEffectPlaying(std::int32_t handle) override;
    bool isEffectPaused(std::int32_t handle) override;
    bool isVibrating(std::int32_t handle) override;
    bool isVibrationPaused(std::int32_t handle) override;

    std::int32_t playEffect(SoundData* data, bool loop, std::uint8_t priority) override;
    void stopEffect(std::int32_t handle) override;
    void pauseEffect(std::int32_t handle) override;
    void resumeEffect(std::int32_t handle) override;

    std::int32_t vibrate(std::int32_t durationMs, std::uint8_t priority) override;
    void stopVibration(std::int32_t handle) override;
    void pauseVibration(std::int32_t handle) override;
    void resumeVibration(std::int32_t handle) override;

    void suspend() override;
    void resume() override;
    std::int32_t update(std::int32_t elapsedMs) override;

    // Stops and deletes every effect channel that plays these samples; their owner is going.
    void stopEffectsUsing(const SoundData* data);

    // The platform's part.
    virtual std::int32_t openEffectsDevice() = 0;
    virtual void closeEffectsDevice() = 0;
    virtual std::int32_t openVibrationDevice() = 0;
    virtual void closeVibrationDevice() = 0;
    // Decide whether the channel may start and, when it may, open and play it: 1 when it plays.
    virtual std::int32_t startEffectChannel(EffectChannel* channel) = 0;
    virtual std::int32_t startVibrationChannel(VibrationChannel* channel) = 0;

    // Newest first.
    const LinkedList& effects() const { return m_effects; }
    const LinkedList& vibrations() const { return m_vibrations; }

private:
    EffectChannel* findEffect(std::int32_t handle) const;
    // Unlinks under the lock, then deletes.
    void endEffect(EffectChannel* channel);
    void endVibration(VibrationChannel* channel);

    bool m_effectsEnabled = false;
    bool m_vibrationEnabled = false;
    std::int32_t m_volume = 0;
    std::int32_t m_lastHandle = 0;
    LinkedList m_effects;
    LinkedList m_vibrations;
    // Held only while an effect channel is linked in or out of the list.
    std::mutex m_effectsLock;
};
