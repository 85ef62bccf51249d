// SoundEffectPlayer: how the game and the menus play sounds, by resource id. Each sound is loaded
// on its first use and kept; a play stops whatever sounds first, so one sound started here plays
// at a time; and a throttled play lets the title and game music restart itself once it has ended.
#pragma once

#include <cstdint>

#include "audio/sound_effect_map.h"

// The first gap, in ms since the last throttled start, at which a throttled play starts again.
inline constexpr std::uint32_t SOUND_REPLAY_GUARD_MS = 1001;
// The current sound when there is none to remember.
inline constexpr std::int32_t SOUND_ID_NONE = -1;

class SoundEffectPlayer {
public:
    SoundEffectPlayer();
    // Releases every sound it loaded.
    virtual ~SoundEffectPlayer();
    SoundEffectPlayer(const SoundEffectPlayer&) = delete;
    SoundEffectPlayer& operator=(const SoundEffectPlayer&) = delete;

    // Stops every effect, then plays the sound once at the lowest priority and, when asked,
    // remembers it as the current sound. The effect's handle, or 0 when effects are off or the
    // sound cannot be had.
    std::int32_t play(std::uint32_t soundId, bool remember);
    // Plays only while nothing plays and more than a second after its last start.
    void playThrottled(std::uint32_t soundId, bool remember);
    // Stops every effect, the player's or not; the current sound is forgotten unless kept.
    void stop(bool keepCurrent);
    // Acquires the sound's resource, unless it is cached, and keeps it until unloadAll.
    void load(std::uint32_t soundId);
    void unloadAll();

    std::int32_t currentSound() const { return m_currentSound; }
    const SoundEffectMap& sounds() const { return m_sounds; }

private:
    std::int32_t m_currentSound = SOUND_ID_NONE;
    // The tick count after the last throttled start.
    std::uint32_t m_lastThrottledStart = 0;
    SoundEffectMap m_sounds;
};
