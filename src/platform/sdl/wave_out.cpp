#include "platform/sdl/wave_out.h"

#include <SDL.h>

namespace platform::sdl {
namespace {

// 32 ms a callback: short enough that a sound starts with its key press.
constexpr Uint16 kDeviceFrames = 256;
constexpr int kBytesPerSample = kMixBits / 8;

// Every call but the mix runs on the window's thread; the device's lock keeps it apart from the
// mix. SDL's lock is recursive and is not taken again on the audio thread, so a completion callback
// that writes its buffer again from inside the mix does not block.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : m_device(device) { SDL_LockAudioDevice(m_device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(m_device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_device;
};

}  // namespace

SdlWaveOut::~SdlWaveOut() {
    if (m_state != DeviceState::Open) return;
    // Closing waits for the audio thread, so no mix runs once the mixer goes.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Tried once: a machine without a sound card stays silent for the whole run instead of trying on
// every sound.
bool SdlWaveOut::openDevice() {
    if (m_state != DeviceState::Untried) return m_state == DeviceState::Open;
    m_state = DeviceState::Missing;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kMixRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kMixChannels;
    wanted.samples = kDeviceFrames;
    wanted.callback = [](void* self, Uint8* bytes, int length) { fill(self, bytes, length); };
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_state = DeviceState::Open;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlWaveOut::fill(void* self, std::uint8_t* bytes, int length) {
    auto* out = static_cast<SdlWaveOut*>(self);
    out->m_mixer.mix(reinterpret_cast<std::int16_t*>(bytes),
                     static_cast<std::uint32_t>(length / kBytesPerSample));
}

std::uint32_t SdlWaveOut::open(Stream& stream, const WaveFormat& format, Callback callback, void* instance) {
    stream = kNoStream;
    if (!openDevice()) return WAVE_BAD_DEVICE;
    DeviceLock lock(m_device);
    return m_mixer.open(stream, format, callback, instance);
}

// Without a device no stream was ever opened, so every handle is unknown.
template <class Call>
std::uint32_t SdlWaveOut::locked(Call&& call) {
    if (m_state != DeviceState::Open) return WAVE_INVALID_HANDLE;
    DeviceLock lock(m_device);
    return call(m_mixer);
}

std::uint32_t SdlWaveOut::close(Stream stream) {
    return locked([&](WaveMixer& mixer) { return mixer.close(stream); });
}
std::uint32_t SdlWaveOut::write(Stream stream, const WaveBuffer& buffer) {
    return locked([&](WaveMixer& mixer) { return mixer.write(stream, buffer); });
}
std::uint32_t SdlWaveOut::reset(Stream stream) {
    return locked([&](WaveMixer& mixer) { return mixer.reset(stream); });
}
std::uint32_t SdlWaveOut::pause(Stream stream) {
    return locked([&](WaveMixer& mixer) { return mixer.pause(stream); });
}
std::uint32_t SdlWaveOut::restart(Stream stream) {
    return locked([&](WaveMixer& mixer) { return mixer.restart(stream); });
}
std::uint32_t SdlWaveOut::position(Stream stream, WaveTime unit, std::uint32_t& value) {
    return locked([&](WaveMixer& mixer) { return mixer.position(stream, unit, value); });
}
std::uint32_t SdlWaveOut::setVolume(Stream stream, std::uint32_t leftRight) {
    return locked([&](WaveMixer& mixer) { return mixer.setVolume(stream, leftRight); });
}
std::uint32_t SdlWaveOut::setPitch(Stream stream, std::uint32_t factor) {
    return locked([&](WaveMixer& mixer) { return mixer.setPitch(stream, factor); });
}

}  // namespace platform::sdl
