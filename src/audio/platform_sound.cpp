#include "audio/platform_sound.h"

#include <new>

#include "audio/sound_data.h"
#include "core/runtime/device.h"
#include "platform/platform.h"

namespace {

constexpr std::uint32_t kFullDeviceVolume = 0xFFFF;
constexpr unsigned kRightVolumeShift = 16;
constexpr unsigned kPitchFractionBits = 16;
constexpr std::int32_t kPitchPercentUnit = 100;
constexpr std::int32_t kBitsPerByte = 8;
// The shell's answer when the motor took the call.
constexpr std::int32_t kMotorAccepted = 0;

bool isSmartphone() {
    const Device* device = getDevice();
    return device != nullptr && device->m_isSmartphone;
}

}  // namespace

std::uint32_t deviceVolumeFor(std::int32_t masterVolume) {
    const auto side = static_cast<std::uint32_t>(masterVolume) * kFullDeviceVolume / SOUND_VOLUME_MAX;
    return side | (side << kRightVolumeShift);
}

// Faster settings add their percentage; slower ones take half of theirs, so the range runs from
// half speed to double.
std::uint32_t pitchFactorFor(std::int32_t rate) {
    std::int32_t percent = kPitchPercentUnit;
    if (rate > 0) percent = kPitchPercentUnit + rate;
    if (rate < 0) percent = (rate + kPitchPercentUnit) / 2 + kPitchPercentUnit / 2;
    return (static_cast<std::uint32_t>(percent) << kPitchFractionBits) / kPitchPercentUnit;
}

SoundService* createSoundManager() {
    return new (std::nothrow) PlatformSoundManager();
}

EffectChannel* createEffectChannel() {
    return new (std::nothrow) PlatformEffectChannel();
}

VibrationChannel* createVibrationChannel() {
    return new (std::nothrow) PlatformVibrationChannel();
}

PlatformSoundManager::~PlatformSoundManager() {
    stopEffect(SOUND_ALL_CHANNELS);
    stopVibration(SOUND_ALL_CHANNELS);
}

bool PlatformSoundManager::canSetEffectParam(std::int32_t type) {
    return type >= EFFECT_PARAM_VOLUME && type <= EFFECT_PARAM_PAN;
}

bool PlatformSoundManager::canGetEffectParam(std::int32_t type) {
    return type >= EFFECT_PARAM_VOLUME && type <= EFFECT_PARAM_POSITION_MS;
}

// Outside smartphones an effect and a vibration do not run together: while only vibrations run, an
// effect starts only when it is at least as important as the oldest of them, and then ends them.
std::int32_t PlatformSoundManager::startEffectChannel(EffectChannel* channel) {
    const bool free = effects().head() != nullptr || vibrations().head() == nullptr || isSmartphone();
    if (!free) {
        const auto* oldest = static_cast<const VibrationChannel*>(vibrations().tail());
        if (channel->getPriority() > oldest->getPriority()) return 0;
        stopVibration(SOUND_ALL_CHANNELS);
    }
    return channel->open() != 0 && channel->play() != 0 ? 1 : 0;
}

// One vibration at a time; outside smartphones a vibration ends the effects.
std::int32_t PlatformSoundManager::startVibrationChannel(VibrationChannel* channel) {
    if (effects().head() == nullptr) {
        if (vibrations().head() != nullptr) return 0;
    } else if (!isSmartphone()) {
        stopEffect(SOUND_ALL_CHANNELS);
    }
    return channel->open() != 0 && channel->play() != 0 ? 1 : 0;
}

PlatformEffectChannel::~PlatformEffectChannel() {
    stop();
    close();
}

platform::WaveOut* PlatformEffectChannel::device() const {
    return m_device != nullptr ? m_device : platform::current().waveOut;
}

bool PlatformEffectChannel::succeeded(std::uint32_t result) {
    m_lastResult = result;
    return result == platform::WAVE_OK;
}

std::int32_t PlatformEffectChannel::open() {
    close();
    if (m_data == nullptr || m_data->data() == nullptr || m_data->size() == 0) return 0;
    m_buffer = {};
    platform::WaveOut* const waveOut = platform::current().waveOut;
    if (waveOut == nullptr) {
        m_lastResult = platform::WAVE_BAD_DEVICE;
        return 0;
    }
    platform::WaveFormat format;
    format.formatTag = platform::WAVE_FORMAT_PCM;
    format.channels = static_cast<std::uint16_t>(m_channelCount);
    format.samplesPerSecond = static_cast<std::uint32_t>(m_sampleRate);
    format.blockAlign = static_cast<std::uint16_t>(m_bitsPerSample / kBitsPerByte * m_channelCount);
    format.averageBytesPerSecond = format.samplesPerSecond * format.blockAlign;
    format.bitsPerSample = static_cast<std::uint16_t>(m_bitsPerSample);
    platform::WaveOut::Stream stream = platform::WaveOut::kNoStream;
    if (!succeeded(waveOut->open(stream, format, waveOutDoneCallback, this))) return 0;
    m_device = waveOut;
    m_stream = stream;
    m_buffer = {m_data->data(), m_data->size()};
    applyVolume();
    applyRate();
    applyPan();
    return 1;
}

std::int32_t PlatformEffectChannel::close() {
    if (m_stream == platform::WaveOut::kNoStream) return 1;
    // The buffers the reset hands back must not be queued again.
    if (state() != CHANNEL_FINISHED) setState(CHANNEL_STOPPING);
    m_device->reset(m_stream);
    const bool closed = succeeded(m_device->close(m_stream));
    m_stream = platform::WaveOut::kNoStream;
    m_device = nullptr;
    return closed ? 1 : 0;
}

std::int32_t PlatformEffectChannel::writeBuffer() {
    if (m_stream == platform::WaveOut::kNoStream) {
        m_lastResult = platform::WAVE_INVALID_HANDLE;
        return 0;
    }
    return succeeded(m_device->write(m_stream, m_buffer)) ? 1 : 0;
}

bool PlatformEffectChannel::requeue() {
    return m_stream != platform::WaveOut::kNoStream &&
           m_device->write(m_stream, m_buffer) == platform::WAVE_OK;
}

// A short sound may have played to its end on the device's thread before the write returns: the
// state moves to playing only if the callback has not finished it meanwhile.
std::int32_t PlatformEffectChannel::play() {
    const std::int32_t before = state();
    if (writeBuffer() == 0) return 0;
    changeState(before, CHANNEL_PLAYING);
    return 1;
}

// Stopping comes first, so that the buffer the reset hands back does not loop.
std::int32_t PlatformEffectChannel::stop() {
    if (m_stream == platform::WaveOut::kNoStream) {
        m_lastResult = platform::WAVE_INVALID_HANDLE;
        return 0;
    }
    setState(CHANNEL_STOPPING);
    if (!succeeded(m_device->reset(m_stream))) return 0;
    setState(CHANNEL_FINISHED);
    return 1;
}

// A sound that has already ended stays ended: pausing and resuming it would keep it from ever
// being reaped, and it would count as playing for good.
std::int32_t PlatformEffectChannel::pause() {
    if (m_stream == platform::WaveOut::kNoStream) {
        m_lastResult = platform::WAVE_INVALID_HANDLE;
        return 0;
    }
    if (!succeeded(m_device->pause(m_stream))) return 0;
    changeState(CHANNEL_PLAYING, CHANNEL_PAUSED);
    return 1;
}

std::int32_t PlatformEffectChannel::resume() {
    if (m_stream == platform::WaveOut::kNoStream) {
        m_lastResult = platform::WAVE_INVALID_HANDLE;
        return 0;
    }
    if (!succeeded(m_device->restart(m_stream))) return 0;
    changeState(CHANNEL_PAUSED, CHANNEL_PLAYING);
    return 1;
}

std::int32_t PlatformEffectChannel::update(std::int32_t /*elapsedMs*/) {
    return 0;
}

// The device plays the buffer from its start only.
std::int32_t PlatformEffectChannel::seekBytes(std::int32_t /*position*/) {
    return 0;
}

std::int32_t PlatformEffectChannel::seekMs(std::int32_t /*position*/) {
    return 0;
}

std::int32_t PlatformEffectChannel::getPositionBytes(std::int32_t& out) {
    platform::WaveOut* const waveOut = device();
    if (waveOut == nullptr) return 0;
    std::uint32_t position = 0;
    if (!succeeded(waveOut->position(m_stream, platform::WaveTime::Bytes, position))) return 0;
    out = static_cast<std::int32_t>(position);
    return 1;
}

std::int32_t PlatformEffectChannel::getPositionMs(std::int32_t& out) {
    platform::WaveOut* const waveOut = device();
    if (waveOut == nullptr) return 0;
    std::uint32_t position = 0;
    if (!succeeded(waveOut->position(m_stream, platform::WaveTime::Ms, position))) return 0;
    out = static_cast<std::int32_t>(position);
    return 1;
}

std::int32_t PlatformEffectChannel::applyRate() {
    platform::WaveOut* const waveOut = device();
    if (waveOut == nullptr) return 0;
    return succeeded(waveOut->setPitch(m_stream, pitchFactorFor(m_rate))) ? 1 : 0;
}

// The channel's own volume and pan are kept but not heard: every stream plays at the master
// volume.
std::int32_t PlatformEffectChannel::applyVolume() {
    platform::WaveOut* const waveOut = device();
    if (waveOut == nullptr || m_manager == nullptr) return 0;
    return succeeded(waveOut->setVolume(m_stream, deviceVolumeFor(m_manager->getVolume()))) ? 1 : 0;
}

std::int32_t PlatformEffectChannel::applyPan() {
    return applyVolume();
}

void waveOutDoneCallback(platform::WaveOut::Stream /*stream*/, std::uint32_t message, void* instance) {
    if (message != platform::WAVE_MSG_DONE) return;
    auto* channel = static_cast<PlatformEffectChannel*>(instance);
    const std::int32_t state = channel->state();
    if (channel->loops() && state != CHANNEL_STOPPING && state != CHANNEL_FINISHED) {
        // The state stays as it is, so that a stop on the window's thread meanwhile still holds.
        if (channel->requeue()) return;
    }
    channel->setState(CHANNEL_FINISHED);
}

PlatformVibrationChannel::~PlatformVibrationChannel() {
    if (motor(false)) setState(CHANNEL_FINISHED);
}

bool PlatformVibrationChannel::motor(bool on) {
    platform::WaveOut* const waveOut = platform::current().waveOut;
    if (waveOut == nullptr) {
        m_lastResult = static_cast<std::int32_t>(platform::WAVE_BAD_DEVICE);
        return false;
    }
    m_lastResult = on ? waveOut->startVibration() : waveOut->stopVibration();
    return m_lastResult == kMotorAccepted;
}

std::int32_t PlatformVibrationChannel::play() {
    if (!motor(true)) return 0;
    setState(CHANNEL_PLAYING);
    m_elapsedMs = 0;
    return 1;
}

std::int32_t PlatformVibrationChannel::stop() {
    if (!motor(false)) return 0;
    setState(CHANNEL_FINISHED);
    return 1;
}

std::int32_t PlatformVibrationChannel::pause() {
    if (!motor(false)) return 0;
    setState(CHANNEL_PAUSED);
    return 1;
}

std::int32_t PlatformVibrationChannel::resume() {
    if (!motor(true)) return 0;
    setState(CHANNEL_PLAYING);
    return 1;
}

std::int32_t PlatformVibrationChannel::update(std::int32_t elapsedMs) {
    if (state() != CHANNEL_PLAYING) return 1;
    m_elapsedMs += elapsedMs;
    if (m_elapsedMs > m_durationMs) stop();
    return 1;
}
