// The sound service: what the game, the menus and GameApp ask of sound. Whole decoded sounds play
// as effect channels and timed vibrations as vibration channels, each known by a handle that is
// unique across both kinds and never 0; a handle of 0 stands for every channel of its kind.
#pragma once

#include <cstdint>

#include "core/runtime/service.h"

class SoundData;

// The master volume runs from 0 (silent) to this.
inline constexpr std::int32_t SOUND_VOLUME_MAX = 10;

// Priorities: smaller values are more important.
inline constexpr std::uint8_t SOUND_PRIORITY_HIGHEST = 0;
inline constexpr std::uint8_t SOUND_PRIORITY_LOWEST = 255;

// Every channel of the kind, wherever a handle is taken; also the handle of a refused start.
inline constexpr std::int32_t SOUND_ALL_CHANNELS = 0;
inline constexpr std::int32_t SOUND_NO_CHANNEL = 0;

// Parameters of an effect channel.
inline constexpr std::int32_t EFFECT_PARAM_VOLUME = 0;          // 0..100
inline constexpr std::int32_t EFFECT_PARAM_RATE = 1;            // -100..100
inline constexpr std::int32_t EFFECT_PARAM_PAN = 2;             // -100..100
inline constexpr std::int32_t EFFECT_PARAM_POSITION_BYTES = 3;  // 0..data size
inline constexpr std::int32_t EFFECT_PARAM_POSITION_MS = 4;     // 0..duration

class SoundService : public Service {
public:
    SoundService();
    // Clears the engine's cached pointer; the service base unregisters it.
    ~SoundService() override;

    // Both return the device hook's result.
    virtual std::int32_t setEffectsEnabled(bool on) = 0;
    virtual std::int32_t setVibrationEnabled(bool on) = 0;
    // Clamped to SOUND_VOLUME_MAX and applied to the playing effects at once.
    virtual void setVolume(std::int32_t level) = 0;
    virtual bool areEffectsEnabled() = 0;
    virtual bool isVibrationEnabled() = 0;
    virtual std::int32_t getVolume() = 0;

    virtual bool canSetEffectParam(std::int32_t type) = 0;
    virtual bool canSetVibrationParam(std::int32_t type) = 0;
    virtual bool canGetEffectParam(std::int32_t type) = 0;
    virtual bool canGetVibrationParam(std::int32_t type) = 0;

    // The effect forms reach the channel with exactly that handle (0 when there is none); the
    // vibration forms answer 0.
    virtual std::int32_t setEffectParam(std::int32_t handle, std::int32_t type, std::int32_t value) = 0;
    virtual std::int32_t setVibrationParam(std::int32_t handle, std::int32_t type, std::int32_t value) = 0;
    virtual std::int32_t setEffectParamAlt(std::int32_t handle, std::int32_t a, std::int32_t b) = 0;
    virtual std::int32_t setVibrationParamAlt(std::int32_t handle, std::int32_t a, std::int32_t b) = 0;
    virtual std::int32_t setEffectParamPair(std::int32_t handle, std::int32_t a, std::int32_t b,
                                            std::int32_t c) = 0;
    virtual std::int32_t setVibrationParamPair(std::int32_t handle, std::int32_t a, std::int32_t b,
                                               std::int32_t c) = 0;
    virtual std::int32_t getEffectParam(std::int32_t handle, std::int32_t type, std::int32_t& out) = 0;
    virtual std::int32_t getVibrationParam(std::int32_t handle, std::int32_t type, std::int32_t& out) = 0;
    virtual std::int32_t getEffectParamAlt(std::int32_t handle, std::int32_t a, std::int32_t& out) = 0;
    virtual std::int32_t getVibrationParamAlt(std::int32_t handle, std::int32_t a, std::int32_t& out) = 0;
    virtual std::int32_t getEffectParamPair(std::int32_t handle, std::int32_t a, std::int32_t& b,
                                            std::int32_t& c) = 0;
    virtual std::int32_t getVibrationParamPair(std::int32_t handle, std::int32_t a, std::int32_t& b,
                                               std::int32_t& c) = 0;

    // True while a matching channel has not finished (a paused one counts).
    virtual bool isEffectPlaying(std::int32_t handle) = 0;
    virtual bool isEffectPaused(std::int32_t handle) = 0;
    virtual bool isVibrating(std::int32_t handle) = 0;
    virtual bool isVibrationPaused(std::int32_t handle) = 0;

    // The new channel's handle, or SOUND_NO_CHANNEL when refused.
    virtual std::int32_t playEffect(SoundData* data, bool loop, std::uint8_t priority) = 0;
    virtual void stopEffect(std::int32_t handle) = 0;
    virtual void pauseEffect(std::int32_t handle) = 0;
    virtual void resumeEffect(std::int32_t handle) = 0;

    virtual std::int32_t vibrate(std::int32_t durationMs, std::uint8_t priority) = 0;
    virtual void stopVibration(std::int32_t handle) = 0;
    virtual void pauseVibration(std::int32_t handle) = 0;
    virtual void resumeVibration(std::int32_t handle) = 0;

    // Suspend stops everything and closes the devices; resume reopens what is switched on. What
    // the suspension stopped does not come back.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Ends the finished channels; once a frame, after the flows' update.
    virtual std::int32_t update(std::int32_t elapsedMs) = 0;
};

// The sound service of the running engine, made on first use; null without an engine.
SoundService* getSoundService();
