// The desktop's wave output: one SDL audio device at 8000 Hz, mono, 16-bit, on which every open
// stream is mixed with its own volume and pitch. The streams and the mixing are WaveMixer, which
// knows nothing of SDL, so that it can be measured and tested without a sound card; SdlWaveOut
// puts it behind the device's lock and runs it on SDL's audio thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/wave_out.h"

namespace platform::sdl {

// The one output layout; a stream opened in any other is refused.
inline constexpr std::uint32_t kMixRate = 8000;
inline constexpr std::uint16_t kMixChannels = 1;
inline constexpr std::uint16_t kMixBits = 16;

// Not locked: its owner serialises every call, the mix included. A callback made from mix or
// reset may write its stream again; that is the one re-entry it allows.
class WaveMixer final : public WaveOut {
public:
    // Buffers a stream holds at once; a sound is one buffer, written again when it loops.
    static constexpr std::uint32_t kQueueCapacity = 4;

    WaveMixer();
    ~WaveMixer() override;

    std::uint32_t open(Stream& stream, const WaveFormat& format, Callback callback, void* instance) override;
    std::uint32_t close(Stream stream) override;
    std::uint32_t write(Stream stream, const WaveBuffer& buffer) override;
    std::uint32_t reset(Stream stream) override;
    std::uint32_t pause(Stream stream) override;
    std::uint32_t restart(Stream stream) override;
    std::uint32_t position(Stream stream, WaveTime unit, std::uint32_t& value) override;
    std::uint32_t setVolume(Stream stream, std::uint32_t leftRight) override;
    std::uint32_t setPitch(Stream stream, std::uint32_t factor) override;
    // No motor on the desktop: accepted, and nothing happens.
    std::int32_t startVibration() override { return 0; }
    std::int32_t stopVibration() override { return 0; }

    // Fills `frames` samples with the sum of every playing stream, clipped to 16 bits, and hands
    // back each buffer that ends on the way.
    void mix(std::int16_t* out, std::uint32_t frames);

    std::size_t openStreams() const { return m_streams.size(); }

private:
    struct MixStream;

    MixStream* find(Stream stream);
    void mixStream(MixStream& stream, std::uint32_t frames);
    void handBack(MixStream& stream);

    std::vector<std::unique_ptr<MixStream>> m_streams;
    Stream m_lastStream = kNoStream;
    // 32-bit sums of the current mix, one per output frame.
    std::vector<std::int32_t> m_sums;
};

// The device opens on the first stream; where none opens (no sound card) every open fails, and
// the program plays nothing.
class SdlWaveOut final : public WaveOut {
public:
    SdlWaveOut() = default;
    ~SdlWaveOut() override;
    SdlWaveOut(const SdlWaveOut&) = delete;
    SdlWaveOut& operator=(const SdlWaveOut&) = delete;

    std::uint32_t open(Stream& stream, const WaveFormat& format, Callback callback, void* instance) override;
    std::uint32_t close(Stream stream) override;
    std::uint32_t write(Stream stream, const WaveBuffer& buffer) override;
    std::uint32_t reset(Stream stream) override;
    std::uint32_t pause(Stream stream) override;
    std::uint32_t restart(Stream stream) override;
    std::uint32_t position(Stream stream, WaveTime unit, std::uint32_t& value) override;
    std::uint32_t setVolume(Stream stream, std::uint32_t leftRight) override;
    std::uint32_t setPitch(Stream stream, std::uint32_t factor) override;
    std::int32_t startVibration() override { return m_mixer.startVibration(); }
    std::int32_t stopVibration() override { return m_mixer.stopVibration(); }

private:
    enum class DeviceState : std::uint8_t { Untried, Open, Missing };

    bool openDevice();
    template <class Call>
    std::uint32_t locked(Call&& call);
    static void fill(void* self, std::uint8_t* bytes, int length);

    WaveMixer m_mixer;
    DeviceState m_state = DeviceState::Untried;
    std::uint32_t m_device = 0;
};

}  // namespace platform::sdl
