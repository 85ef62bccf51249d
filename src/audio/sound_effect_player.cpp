/*
 * Plays sounds by resource id, loading each on first use and keeping its resource acquired until
 * unloadAll. The map holds only the payload pointers, and its keys are what unloadAll hands back
 * to the resource manager. Stopping comes first both in a play and in an unload.
 */
#include "audio/sound_effect_player.h"

#include "audio/sound_resource.h"
#include "audio/sound_service.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/device.h"
#include "core/runtime/engine.h"

namespace {

ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

}  // namespace

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer() {
    unloadAll();
    m_sounds.destroy();
}

std::int32_t SoundEffectPlayer::play(std::uint32_t soundId, bool remember) {
    // Runs before any check, so even a play that then fails has silenced the rest and forgotten
    // the current sound.
    stop(false);
    SoundService* sound = getSoundService();
    if (sound == nullptr || !sound->areEffectsEnabled()) return SOUND_NO_CHANNEL;
    SoundData* data = m_sounds.find(soundId);
    if (data == nullptr) {
        // load reports nothing, so the second find is the test of success.
        load(soundId);
        data = m_sounds.find(soundId);
        if (data == nullptr) return SOUND_NO_CHANNEL;
    }
    // Set before the start, so the id stays remembered even if the service refuses to play it.
    m_currentSound = remember ? static_cast<std::int32_t>(soundId) : SOUND_ID_NONE;
    return sound->playEffect(data, false, SOUND_PRIORITY_LOWEST);
}

void SoundEffectPlayer::playThrottled(std::uint32_t soundId, bool remember) {
    if (soundId == 0) return;
    SoundService* sound = getSoundService();
    if (sound != nullptr && sound->isEffectPlaying(SOUND_ALL_CHANNELS)) return;
    // After a start stamped 5000, tick 6000 is refused and 6001 passes.
    if (getTickCountMs() - m_lastThrottledStart < SOUND_REPLAY_GUARD_MS) return;
    play(soundId, remember);
    // Stamped after play returns, so loading time does not eat into the gap, and stamped even when
    // play failed, which spaces out the retries too.
    m_lastThrottledStart = getTickCountMs();
}

void SoundEffectPlayer::stop(bool keepCurrent) {
    if (!keepCurrent) m_currentSound = SOUND_ID_NONE;
    if (SoundService* sound = getSoundService()) sound->stopEffect(SOUND_ALL_CHANNELS);
}

// An entry of another type than a sound is released again: it is never played as one.
void SoundEffectPlayer::load(std::uint32_t soundId) {
    // A second acquire would have no matching release, as unloadAll releases each key once.
    if (m_sounds.find(soundId) != nullptr) return;
    ResourceManager* manager = resourceManager();
    if (manager == nullptr) return;
    Resource* resource = nullptr;
    manager->acquireById(soundId, resource);
    SoundData* data = payloadOf<SoundResource>(resource);
    if (data != nullptr) m_sounds.insert(soundId, data);
    // Looks in the map rather than at the payload, so a sound the map had no memory for is
    // released as well.
    if (resource != nullptr && m_sounds.find(soundId) == nullptr) manager->release(resource);
}

void SoundEffectPlayer::unloadAll() {
    // Effects must end before the release, which may free the samples they play.
    stop(false);
    ResourceManager* manager = resourceManager();
    if (manager != nullptr) {
        const auto sounds = m_sounds.iterate();
        while (sounds != nullptr && sounds->hasNext()) manager->releaseById(sounds->next()->key);
    }
    m_sounds.clear();
}
