// The handset's wave-output device as the sound back-end drives it: one output stream per playing
// sound, each fed whole buffers that it plays in place and hands back through a completion
// callback on the device's own thread. The vibration motor, the sound service's other output,
// sits here too.
#pragma once

#include <cstdint>

namespace platform {

// Results of the device calls; the sound back-end keeps the last one of each channel.
inline constexpr std::uint32_t WAVE_OK = 0;
inline constexpr std::uint32_t WAVE_ERROR = 1;
inline constexpr std::uint32_t WAVE_BAD_DEVICE = 2;  // there is no device to open
inline constexpr std::uint32_t WAVE_INVALID_HANDLE = 5;
inline constexpr std::uint32_t WAVE_NO_MEMORY = 7;
inline constexpr std::uint32_t WAVE_BAD_FORMAT = 32;
inline constexpr std::uint32_t WAVE_STILL_PLAYING = 33;

// Messages of the completion callback: the stream opened, closed, or handed a buffer back.
inline constexpr std::uint32_t WAVE_MSG_OPEN = 955;
inline constexpr std::uint32_t WAVE_MSG_CLOSE = 956;
inline constexpr std::uint32_t WAVE_MSG_DONE = 957;

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

// The sample layout a stream is opened with.
struct WaveFormat {
    std::uint16_t formatTag = WAVE_FORMAT_PCM;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

// A buffer of samples in that layout. The device plays it in place: it must stay valid until the
// stream hands it back.
struct WaveBuffer {
    const std::uint8_t* data = nullptr;
    std::uint32_t bytes = 0;
};

enum class WaveTime : std::uint32_t { Ms = 1, Bytes = 4 };

class WaveOut {
public:
    using Stream = std::uint32_t;
    static constexpr Stream kNoStream = 0;
    // Runs on the device's thread, except for the buffers that reset hands back, which return on
    // the thread that called reset. It may write the stream again and must not open or close one.
    using Callback = void (*)(Stream stream, std::uint32_t message, void* instance);

    virtual ~WaveOut() = default;

    virtual std::uint32_t open(Stream& stream, const WaveFormat& format, Callback callback,
                               void* instance) = 0;
    // WAVE_STILL_PLAYING while buffers are queued: reset first.
    virtual std::uint32_t close(Stream stream) = 0;
    // Queues the buffer behind those written before it.
    virtual std::uint32_t write(Stream stream, const WaveBuffer& buffer) = 0;
    // Stops the stream, hands every queued buffer back as done and sets the position to 0. A paused
    // stream stays paused.
    virtual std::uint32_t reset(Stream stream) = 0;
    virtual std::uint32_t pause(Stream stream) = 0;
    virtual std::uint32_t restart(Stream stream) = 0;
    // Played so far, since the open or the last reset.
    virtual std::uint32_t position(Stream stream, WaveTime unit, std::uint32_t& value) = 0;
    // Left in the low 16 bits, right in the high 16, each 0 (silent) to 0xFFFF (full); a mono
    // stream takes the left.
    virtual std::uint32_t setVolume(Stream stream, std::uint32_t leftRight) = 0;
    // Playback speed as a 16.16 factor, 0x10000 = as recorded.
    virtual std::uint32_t setPitch(Stream stream, std::uint32_t factor) = 0;

    // The vibration motor, on until stopped; 0 when the call was accepted.
    virtual std::int32_t startVibration() = 0;
    virtual std::int32_t stopVibration() = 0;
};

}  // namespace platform
