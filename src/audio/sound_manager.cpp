/*
 * Runs the effect and vibration channels on top of a platform back-end. Starting one takes a
 * handle, fills in a new channel, lets the back-end start it and only then links it at the front
 * of its list, which owns it from there. Channels leave through endEffect or endVibration, either
 * when stopped or when update finds them finished. Both kinds draw handles from one counter, and
 * SOUND_ALL_CHANNELS addresses a whole list.
 */
#include "audio/sound_manager.h"

#include <algorithm>
#include <memory>

#include "audio/platform_sound.h"

namespace {

bool matches(const SoundChannel& channel, std::int32_t handle) {
    return handle == SOUND_ALL_CHANNELS || channel.m_handle == handle;
}

// Calls visit on every channel of the list that matches the handle, from the newest; visit may
// unlink and delete the channel it is given.
template <class Channel, class Visit>
void forEachMatch(const LinkedList& list, std::int32_t handle, Visit&& visit) {
    for (ListNode* node = list.head(); node != nullptr;) {
        // Read before the visit, which may delete the node. A visit must not delete the following
        // node, or this pointer would dangle.
        ListNode* const next = node->next();
        // Unchecked: the caller must name the type that the list really holds.
        auto* channel = static_cast<Channel*>(node);
        if (matches(*channel, handle)) visit(channel);
        node = next;
    }
}

bool anyMatch(const LinkedList& list, std::int32_t handle, bool (*test)(const SoundChannel&)) {
    for (ListNode* node = list.head(); node != nullptr; node = node->next()) {
        const auto* channel = static_cast<const SoundChannel*>(node);
        if (matches(*channel, handle) && test(*channel)) return true;
    }
    return false;
}

// A paused channel passes too, so it still counts as playing or vibrating.
bool notFinished(const SoundChannel& channel) {
    return channel.state() != CHANNEL_FINISHED;
}

bool paused(const SoundChannel& channel) {
    return channel.state() == CHANNEL_PAUSED;
}

}  // namespace

SoundService::SoundService() : Service(SERVICE_SOUND) {}

SoundService::~SoundService() {
    forgetCachedService(&Engine::m_sound, this);
}

SoundService* getSoundService() {
    return findOrCreateService<SoundService>(&Engine::m_sound, SERVICE_SOUND,
                                             [] { return createSoundManager(); });
}

SoundManager::SoundManager() = default;

// The qualified calls make plain that no override runs here: the derived back-end is already
// destroyed. For the same reason the devices cannot be closed from here, since their close methods
// are pure virtual in this class.
SoundManager::~SoundManager() {
    SoundManager::stopEffect(SOUND_ALL_CHANNELS);
    SoundManager::stopVibration(SOUND_ALL_CHANNELS);
}

// Switching on sets the flag even when the device reports a failure; the caller learns of it only
// from the result. Switching off ends the channels while their device is still open, and returns
// 1.
std::int32_t SoundManager::setEffectsEnabled(bool on) {
    if (on) {
        const std::int32_t result = openEffectsDevice();
        m_effectsEnabled = true;
        return result;
    }
    stopEffect(SOUND_ALL_CHANNELS);
    closeEffectsDevice();
    m_effectsEnabled = false;
    return 1;
}

// Follows the same order as the effects switch, with its own device and list.
std::int32_t SoundManager::setVibrationEnabled(bool on) {
    if (on) {
        const std::int32_t result = openVibrationDevice();
        m_vibrationEnabled = true;
        return result;
    }
    stopVibration(SOUND_ALL_CHANNELS);
    closeVibrationDevice();
    m_vibrationEnabled = false;
    return 1;
}

// A level below 0 is silence, not a wrapped-round loud one.
void SoundManager::setVolume(std::int32_t level) {
    // Stored before the channels are told, so one that asks getVolume already gets the new level.
    m_volume = std::clamp(level, 0, SOUND_VOLUME_MAX);
    for (ListNode* node = m_effects.head(); node != nullptr; node = node->next()) {
        static_cast<EffectChannel*>(node)->applyVolume();
    }
}

// The parameter calls below do not consult these four answers.
bool SoundManager::canSetEffectParam(std::int32_t /*type*/) {
    return false;
}
bool SoundManager::canSetVibrationParam(std::int32_t /*type*/) {
    return false;
}
bool SoundManager::canGetEffectParam(std::int32_t /*type*/) {
    return false;
}
bool SoundManager::canGetVibrationParam(std::int32_t /*type*/) {
    return false;
}

// Compares handles exactly, so SOUND_ALL_CHANNELS is not expanded here and a parameter call
// reaches one channel at most.
EffectChannel* SoundManager::findEffect(std::int32_t handle) const {
    for (ListNode* node = m_effects.head(); node != nullptr; node = node->next()) {
        auto* channel = static_cast<EffectChannel*>(node);
        if (channel->m_handle == handle) return channel;
    }
    return nullptr;
}

// An unknown handle gives 0, as in the five calls that follow.
std::int32_t SoundManager::setEffectParam(std::int32_t handle, std::int32_t type, std::int32_t value) {
    EffectChannel* channel = findEffect(handle);
    return channel != nullptr ? channel->setParam(type, value) : 0;
}
std::int32_t SoundManager::setEffectParamAlt(std::int32_t handle, std::int32_t a, std::int32_t b) {
    EffectChannel* channel = findEffect(handle);
    return channel != nullptr ? channel->setParamAlt(a, b) : 0;
}
std::int32_t SoundManager::setEffectParamPair(std::int32_t handle, std::int32_t a, std::int32_t b,
                                              std::int32_t c) {
    EffectChannel* channel = findEffect(handle);
    return channel != nullptr ? channel->setParamPair(a, b, c) : 0;
}
// When the handle is unknown, out is left untouched, so callers should set it beforehand or check
// the result.
std::int32_t SoundManager::getEffectParam(std::int32_t handle, std::int32_t type, std::int32_t& out) {
    EffectChannel* channel = findEffect(handle);
    return channel != nullptr ? channel->getParam(type, out) : 0;
}
std::int32_t SoundManager::getEffectParamAlt(std::int32_t handle, std::int32_t a, std::int32_t& out) {
    EffectChannel* channel = findEffect(handle);
    return channel != nullptr ? channel->getParamAlt(a, out) : 0;
}
std::int32_t SoundManager::getEffectParamPair(std::int32_t handle, std::int32_t a, std::int32_t& b,
                                              std::int32_t& c) {
    EffectChannel* channel = findEffect(handle);
    return channel != nullptr ? channel->getParamPair(a, b, c) : 0;
}

// Vibrations have no parameters.
std::int32_t SoundManager::setVibrationParam(std::int32_t /*handle*/, std::int32_t /*type*/,
                                             std::int32_t /*value*/) {
    return 0;
}
std::int32_t SoundManager::setVibrationParamAlt(std::int32_t /*handle*/, std::int32_t /*a*/,
                                                std::int32_t /*b*/) {
    return 0;
}
std::int32_t SoundManager::setVibrationParamPair(std::int32_t /*handle*/, std::int32_t /*a*/,
                                                 std::int32_t /*b*/, std::int32_t /*c*/) {
    return 0;
}
// The vibration getters leave their out arguments as they were.
std::int32_t SoundManager::getVibrationParam(std::int32_t /*handle*/, std::int32_t /*type*/,
                                             std::int32_t& /*out*/) {
    return 0;
}
std::int32_t SoundManager::getVibrationParamAlt(std::int32_t /*handle*/, std::int32_t /*a*/,
                                                std::int32_t& /*out*/) {
    return 0;
}
std::int32_t SoundManager::getVibrationParamPair(std::int32_t /*handle*/, std::int32_t /*a*/,
                                                 std::int32_t& /*b*/, std::int32_t& /*c*/) {
    return 0;
}

// Being in the list is not enough: a finished channel stays linked until the next update, so its
// state is tested.
bool SoundManager::isEffectPlaying(std::int32_t handle) {
    return anyMatch(m_effects, handle, notFinished);
}
bool SoundManager::isEffectPaused(std::int32_t handle) {
    return anyMatch(m_effects, handle, paused);
}
bool SoundManager::isVibrating(std::int32_t handle) {
    return anyMatch(m_vibrations, handle, notFinished);
}
bool SoundManager::isVibrationPaused(std::int32_t handle) {
    return anyMatch(m_vibrations, handle, paused);
}

std::int32_t SoundManager::playEffect(SoundData* data, bool loop, std::uint8_t priority) {
    if (!m_effectsEnabled || data == nullptr) return SOUND_NO_CHANNEL;
    // Counted even when the start fails further on.
    const std::int32_t handle = ++m_lastHandle;
    // Held by unique_ptr until it is linked, so each early return below deletes the channel.
    std::unique_ptr<EffectChannel> channel(createEffectChannel());
    if (channel == nullptr) return SOUND_NO_CHANNEL;
    channel->m_channelCount = EFFECT_CHANNEL_COUNT;
    channel->m_sampleRate = EFFECT_SAMPLE_RATE;
    channel->m_bitsPerSample = EFFECT_BITS_PER_SAMPLE;
    channel->m_manager = this;
    channel->m_handle = handle;
    channel->m_flags = loop ? CHANNEL_FLAG_LOOP : 0;
    channel->m_priority = priority;
    // A bare pointer: the SoundData destructor calls stopEffectsUsing, which ends this channel
    // before the samples are freed.
    channel->m_data = data;
    // Every field must be set by now, as the back-end may base its decision on them. The new
    // channel is not yet in effects(), so the back-end sees only the earlier ones there.
    if (startEffectChannel(channel.get()) == 0) return SOUND_NO_CHANNEL;
    // Taken after the start, not around it: the mutex is not recursive, and a back-end that stops
    // another effect to make room reaches endEffect, which locks it too.
    const std::lock_guard<std::mutex> lock(m_effectsLock);
    m_effects.pushFront(channel.release());
    return handle;
}

// The channel must be linked in m_effects, and the caller must not touch it afterwards. Deleting
// outside the inner block runs its destructor without the lock.
void SoundManager::endEffect(EffectChannel* channel) {
    {
        const std::lock_guard<std::mutex> lock(m_effectsLock);
        m_effects.remove(channel);
    }
    delete channel;
}

// Takes no lock, since m_effectsLock guards only the effects list.
void SoundManager::endVibration(VibrationChannel* channel) {
    m_vibrations.remove(channel);
    delete channel;
}

// Each channel is stopped before it is unlinked and deleted. A handle that matches nothing, such
// as that of an effect already ended, is ignored.
void SoundManager::stopEffect(std::int32_t handle) {
    forEachMatch<EffectChannel>(m_effects, handle, [this](EffectChannel* channel) {
        channel->stop();
        endEffect(channel);
    });
}

void SoundManager::stopEffectsUsing(const SoundData* data) {
    forEachMatch<EffectChannel>(m_effects, SOUND_ALL_CHANNELS, [this, data](EffectChannel* channel) {
        // Compares the object's address, so another SoundData with equal samples is left playing.
        if (channel->m_data != data) return;
        channel->stop();
        endEffect(channel);
    });
}

void SoundManager::pauseEffect(std::int32_t handle) {
    forEachMatch<EffectChannel>(m_effects, handle, [](EffectChannel* channel) { channel->pause(); });
}

void SoundManager::resumeEffect(std::int32_t handle) {
    forEachMatch<EffectChannel>(m_effects, handle, [](EffectChannel* channel) { channel->resume(); });
}

// A zero duration is turned away before a handle is used up.
std::int32_t SoundManager::vibrate(std::int32_t durationMs, std::uint8_t priority) {
    if (!m_vibrationEnabled || durationMs == 0) return SOUND_NO_CHANNEL;
    // Shares the effects' counter: an effect, a vibration and an effect started in turn get 1, 2
    // and 3, so a handle names one channel across both lists.
    const std::int32_t handle = ++m_lastHandle;
    std::unique_ptr<VibrationChannel> channel(createVibrationChannel());
    if (channel == nullptr) return SOUND_NO_CHANNEL;
    channel->m_flags = 0;
    channel->m_manager = this;
    channel->m_handle = handle;
    channel->m_priority = priority;
    channel->m_durationMs = durationMs;
    // On failure the unique_ptr deletes the channel; on success the list takes it over.
    if (startVibrationChannel(channel.get()) == 0) return SOUND_NO_CHANNEL;
    m_vibrations.pushFront(channel.release());
    return handle;
}

void SoundManager::stopVibration(std::int32_t handle) {
    forEachMatch<VibrationChannel>(m_vibrations, handle, [this](VibrationChannel* channel) {
        channel->stop();
        endVibration(channel);
    });
}

void SoundManager::pauseVibration(std::int32_t handle) {
    forEachMatch<VibrationChannel>(m_vibrations, handle, [](VibrationChannel* channel) { channel->pause(); });
}

void SoundManager::resumeVibration(std::int32_t handle) {
    forEachMatch<VibrationChannel>(m_vibrations, handle,
                                   [](VibrationChannel* channel) { channel->resume(); });
}

// Channels are deleted, not paused, so resume brings none of them back. The two switches keep
// their values, which is how resume knows what to reopen.
void SoundManager::suspend() {
    stopEffect(SOUND_ALL_CHANNELS);
    stopVibration(SOUND_ALL_CHANNELS);
    closeEffectsDevice();
    closeVibrationDevice();
}

// Feeds each switch its own value. One that is on opens its device again; one that is off runs the
// switch-off path once more, so a back-end's close must bear being called on a device already
// closed.
void SoundManager::resume() {
    setEffectsEnabled(m_effectsEnabled);
    setVibrationEnabled(m_vibrationEnabled);
}

std::int32_t SoundManager::update(std::int32_t elapsedMs) {
    forEachMatch<EffectChannel>(m_effects, SOUND_ALL_CHANNELS, [this, elapsedMs](EffectChannel* channel) {
        // Advanced before the state is tested, so a channel that finishes during this step is
        // removed in the same call. Its handle then matches nothing.
        channel->update(elapsedMs);
        if (channel->state() == CHANNEL_FINISHED) endEffect(channel);
    });
    forEachMatch<VibrationChannel>(m_vibrations, SOUND_ALL_CHANNELS,
                                   [this, elapsedMs](VibrationChannel* channel) {
                                       channel->update(elapsedMs);
                                       if (channel->state() == CHANNEL_FINISHED) endVibration(channel);
                                   });
    return 0;
}
