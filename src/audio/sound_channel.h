// The channels of the sound service: one playing effect or vibration each, linked into the
// manager's lists. The classes here hold what every platform shares (handle, loop flag, priority,
// state, an effect's format and parameters, a vibration's duration); the platform back-end fills
// in the device operations.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/base/containers.h"

class SoundManager;
class SoundData;

inline constexpr std::int32_t CHANNEL_IDLE = 0;
inline constexpr std::int32_t CHANNEL_PLAYING = 1;
inline constexpr std::int32_t CHANNEL_PAUSED = 2;
inline constexpr std::int32_t CHANNEL_STOPPING = 3;
inline constexpr std::int32_t CHANNEL_FINISHED = 4;

// Bits of SoundChannel::m_flags.
inline constexpr std::uint8_t CHANNEL_FLAG_LOOP = 0x01;

// Every effect plays as this, whatever its data holds.
inline constexpr std::int32_t EFFECT_CHANNEL_COUNT = 1;
inline constexpr std::int32_t EFFECT_SAMPLE_RATE = 8000;
inline constexpr std::int32_t EFFECT_BITS_PER_SAMPLE = 16;

inline constexpr std::int32_t EFFECT_VOLUME_MAX = 100;
inline constexpr std::int32_t EFFECT_RATE_MIN = -100;
inline constexpr std::int32_t EFFECT_RATE_MAX = 100;
inline constexpr std::int32_t EFFECT_PAN_MIN = -100;
inline constexpr std::int32_t EFFECT_PAN_MAX = 100;

// The device operations answer 1 on success and 0 on failure.
class SoundChannel : public ListNode {
public:
    SoundChannel() = default;
    ~SoundChannel() override = default;

    virtual std::int32_t open() = 0;
    virtual std::int32_t close() = 0;
    virtual std::int32_t play() = 0;
    virtual std::int32_t stop() = 0;
    virtual std::int32_t pause() = 0;
    virtual std::int32_t resume() = 0;
    virtual std::int32_t update(std::int32_t elapsedMs) = 0;
    virtual std::int32_t getLastError() = 0;

    std::uint8_t getPriority() const { return m_priority; }
    bool loops() const { return (m_flags & CHANNEL_FLAG_LOOP) != 0; }
    std::int32_t state() const { return m_state.load(std::memory_order_acquire); }
    void setState(std::int32_t state) { m_state.store(state, std::memory_order_release); }
    // Moves from one state to another only if the device's thread has not changed it meanwhile.
    bool changeState(std::int32_t from, std::int32_t to) {
        return m_state.compare_exchange_strong(from, to, std::memory_order_acq_rel);
    }

    SoundManager* m_manager = nullptr;
    std::int32_t m_handle = 0;
    std::uint8_t m_flags = 0;
    std::uint8_t m_priority = 0;

private:
    // Written by the device's thread when a sound ends, read on the window's.
    std::atomic<std::int32_t> m_state{CHANNEL_IDLE};
};

class EffectChannel : public SoundChannel {
public:
    EffectChannel() = default;

    // Clamped first; types outside the table answer 0.
    virtual std::int32_t setParam(std::int32_t type, std::int32_t value);
    virtual std::int32_t setParamAlt(std::int32_t a, std::int32_t b);
    virtual std::int32_t setParamPair(std::int32_t a, std::int32_t b, std::int32_t c);
    // out = 0, then the stored value (result 1) or the position (the platform's result).
    virtual std::int32_t getParam(std::int32_t type, std::int32_t& out);
    virtual std::int32_t getParamAlt(std::int32_t a, std::int32_t& out);
    virtual std::int32_t getParamPair(std::int32_t a, std::int32_t& b, std::int32_t& c);
    virtual void clampParam(std::int32_t type, std::int32_t& value);
    virtual std::int32_t identity(std::int32_t value) { return value; }
    virtual EffectChannel* getSelf() { return this; }

    virtual std::int32_t seekBytes(std::int32_t position) = 0;
    virtual std::int32_t seekMs(std::int32_t position) = 0;
    virtual std::int32_t getPositionBytes(std::int32_t& out) = 0;
    virtual std::int32_t getPositionMs(std::int32_t& out) = 0;
    virtual std::int32_t applyRate() = 0;
    virtual std::int32_t applyVolume() = 0;
    virtual std::int32_t applyPan() = 0;

    // Bytes of sample data, and how long they play in the channel's format.
    std::uint32_t dataBytes() const;
    std::int32_t durationMs() const;

    // Not owned: the data must outlive the channel (its destructor stops the channels on it).
    SoundData* m_data = nullptr;
    std::int32_t m_channelCount = EFFECT_CHANNEL_COUNT;
    std::int32_t m_sampleRate = EFFECT_SAMPLE_RATE;
    std::int32_t m_bitsPerSample = EFFECT_BITS_PER_SAMPLE;
    std::int32_t m_volume = EFFECT_VOLUME_MAX;
    std::int32_t m_rate = 0;
    std::int32_t m_pan = 0;
};

class VibrationChannel : public SoundChannel {
public:
    VibrationChannel() = default;

    std::int32_t m_durationMs = 0;
    std::int32_t m_elapsedMs = 0;
    std::int32_t m_lastResult = 0;
};
