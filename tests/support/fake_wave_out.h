// The wave output of FakePlatform: streams that play only when the test says so, recording every
// sample they deliver, with the completion callback made from the test's thread at each buffer's
// end; calls that fail on demand; and the vibration motor's state.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/wave_out.h"

namespace fake {

// The device calls that can be made to fail, each on its own.
enum class WaveOp : std::uint8_t { Open, Write, Reset, Pause, Restart, Vibrate, StopVibrating };

// One stream as the device saw it; kept after it closes.
struct FakeWaveStream {
    platform::WaveOut::Stream id = platform::WaveOut::kNoStream;
    platform::WaveFormat format;
    bool open = true;
    bool paused = false;
    std::uint32_t volume = 0xFFFFFFFF;
    std::uint32_t pitch = 0x10000;
    int writes = 0;
    int resets = 0;
    // Every sample played, in order, loops included; volume and pitch are not applied.
    std::vector<std::int16_t> played;

    // Internal: what is still to play.
    std::deque<platform::WaveBuffer> queue;
    std::uint32_t offset = 0;
    std::uint32_t playedBytes = 0;
    platform::WaveOut::Callback callback = nullptr;
    void* instance = nullptr;
    // Every callback message, in order.
    std::vector<std::uint32_t> messages;
};

class FakeWaveOut final : public platform::WaveOut {
public:
    std::uint32_t open(Stream& stream, const platform::WaveFormat& format, Callback callback,
                       void* instance) override;
    std::uint32_t close(Stream stream) override;
    std::uint32_t write(Stream stream, const platform::WaveBuffer& buffer) override;
    std::uint32_t reset(Stream stream) override;
    std::uint32_t pause(Stream stream) override;
    std::uint32_t restart(Stream stream) override;
    std::uint32_t position(Stream stream, platform::WaveTime unit, std::uint32_t& value) override;
    std::uint32_t setVolume(Stream stream, std::uint32_t leftRight) override;
    std::uint32_t setPitch(Stream stream, std::uint32_t factor) override;
    std::int32_t startVibration() override;
    std::int32_t stopVibration() override;

    // Plays `frames` samples on every open stream that is not paused, as the device's thread
    // would: each buffer that ends goes back through the callback before the next one starts.
    void play(std::uint32_t frames);
    // From now on each write plays `frames` samples before it returns, as when the device's thread
    // runs the moment a buffer is queued, ahead of the writer's next step; 0 stops it.
    void playOnWrite(std::uint32_t frames) { m_playOnWrite = frames; }

    // The call fails from now on with `result` (a device error, or the shell's for vibration).
    void failOn(WaveOp op, std::uint32_t result = platform::WAVE_ERROR);
    void clearFailures() { m_failures.clear(); }

    // Every stream opened so far, in order; the last one opened; the number still open.
    const std::vector<std::unique_ptr<FakeWaveStream>>& streams() const { return m_streams; }
    FakeWaveStream* last() const { return m_streams.empty() ? nullptr : m_streams.back().get(); }
    FakeWaveStream* find(Stream stream) const;
    int openStreams() const;

    bool vibrating() const { return m_vibrating; }
    int vibrationStarts() const { return m_vibrationStarts; }

private:
    FakeWaveStream* findOpen(Stream stream) const;
    bool failing(WaveOp op, std::uint32_t& result) const;
    void handBack(FakeWaveStream& stream);

    std::vector<std::unique_ptr<FakeWaveStream>> m_streams;
    std::vector<std::pair<WaveOp, std::uint32_t>> m_failures;
    bool m_vibrating = false;
    int m_vibrationStarts = 0;
    std::uint32_t m_playOnWrite = 0;
    // Set while a write plays, so that a loop written again from the callback does not recurse.
    bool m_playingOnWrite = false;
};

}  // namespace fake
