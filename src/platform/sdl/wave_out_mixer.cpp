/*
 * Adds the open streams together into one block of 16-bit samples. Each stream queues its buffers
 * in a small ring, and mix takes frames from the one at the head, at the stream's pitch and
 * volume, summing them in m_sums before clipping. A finished buffer leaves the ring and the
 * stream's callback is told, which may write it again at once to loop the sound. Callbacks run
 * inside the call that causes them, so one made during mix must not open or close a stream: that
 * would change the list being walked.
 */
#include <algorithm>
#include <limits>

#include "platform/sdl/wave_out.h"

namespace platform::sdl {
namespace {

constexpr std::uint32_t kBytesPerFrame = kMixChannels * kMixBits / 8;
// Stream positions and the pitch are 16.16 frames.
constexpr unsigned kFractionBits = 16;
constexpr std::uint32_t kUnitStep = 1u << kFractionBits;
// The highest gain as well as the neutral one: -32768 * 65536 is -2147483648, which just fits the
// 32-bit product in mixStream.
constexpr std::uint32_t kUnitGain = 1u << kFractionBits;
constexpr std::uint32_t kVolumeMask = 0xFFFF;
constexpr std::uint32_t kFullVolume = 0xFFFFFFFF;
constexpr std::uint32_t kMsPerSecond = 1000;
// Enough for the device's usual callback, so the audio thread does not allocate.
constexpr std::size_t kTypicalMixFrames = 4096;

// Samples are little-endian whatever the host.
std::int32_t sampleAt(const std::uint8_t* bytes, std::uint32_t frame) {
    const std::uint8_t* at = bytes + std::size_t{frame} * kBytesPerFrame;
    // The cast through 16 bits restores the sign: the bytes FF FF make 0xFFFF, which is read as
    // -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

// 0xFFFF is full volume: it becomes the unit gain, so a full-volume stream passes unchanged.
std::uint32_t gainOf(std::uint32_t leftRight) {
    // The output is mono, so the low half alone sets the volume and the high half is dropped.
    const std::uint32_t left = leftRight & kVolumeMask;
    // The shift by 15 yields 1 from 0x8000 upwards and 0 below: 0xFFFF becomes 0x10000, 0x8000
    // becomes 0x8001, and 0x7FFF stays as it is.
    return left + (left >> (kFractionBits - 1));
}

}  // namespace

struct WaveMixer::MixStream {
    Stream id = kNoStream;
    Callback callback = nullptr;
    void* instance = nullptr;
    std::array<WaveBuffer, kQueueCapacity> queue{};
    std::uint32_t head = 0;
    std::uint32_t count = 0;
    // 16.16 frames into the buffer at the head.
    std::uint64_t cursor = 0;
    std::uint32_t gain = kUnitGain;
    std::uint32_t step = kUnitStep;
    bool paused = false;
    // Counts source bytes passed over, not output: at a step of 2.0 it grows twice as fast as the
    // samples heard.
    std::uint32_t playedBytes = 0;
};

WaveMixer::WaveMixer() {
    m_sums.reserve(kTypicalMixFrames);
}

WaveMixer::~WaveMixer() = default;

// The pointer survives the opening of other streams, because each stream has its own allocation;
// it dies when its stream is closed.
WaveMixer::MixStream* WaveMixer::find(Stream stream) {
    const auto found = std::find_if(m_streams.begin(), m_streams.end(),
                                    [stream](const auto& candidate) { return candidate->id == stream; });
    return found == m_streams.end() ? nullptr : found->get();
}

std::uint32_t WaveMixer::open(Stream& stream, const WaveFormat& format, Callback callback, void* instance) {
    stream = kNoStream;
    if (format.formatTag != WAVE_FORMAT_PCM || format.channels != kMixChannels ||
        format.samplesPerSecond != kMixRate || format.bitsPerSample != kMixBits) {
        return WAVE_BAD_FORMAT;
    }
    auto opened = std::make_unique<MixStream>();
    // Handles are never 0 and not reused while the run lasts.
    do {
        ++m_lastStream;
    } while (m_lastStream == kNoStream || find(m_lastStream) != nullptr);
    opened->id = m_lastStream;
    opened->callback = callback;
    opened->instance = instance;
    opened->gain = gainOf(kFullVolume);
    m_streams.push_back(std::move(opened));
    stream = m_lastStream;
    if (callback != nullptr) callback(stream, WAVE_MSG_OPEN, instance);
    return WAVE_OK;
}

std::uint32_t WaveMixer::close(Stream stream) {
    MixStream* found = find(stream);
    if (found == nullptr) return WAVE_INVALID_HANDLE;
    if (found->count != 0) return WAVE_STILL_PLAYING;
    // Copied out first, because the erase frees what found points at. The callback runs once the
    // handle is no longer known.
    const Callback callback = found->callback;
    void* const instance = found->instance;
    m_streams.erase(std::find_if(m_streams.begin(), m_streams.end(),
                                 [found](const auto& candidate) { return candidate.get() == found; }));
    if (callback != nullptr) callback(stream, WAVE_MSG_CLOSE, instance);
    return WAVE_OK;
}

std::uint32_t WaveMixer::write(Stream stream, const WaveBuffer& buffer) {
    MixStream* found = find(stream);
    if (found == nullptr) return WAVE_INVALID_HANDLE;
    if (buffer.data == nullptr && buffer.bytes != 0) return WAVE_ERROR;
    if (found->count == kQueueCapacity) return WAVE_NO_MEMORY;
    // With head 3 and count 2, slots 3 and 0 are in use and the new buffer goes to slot 1. The
    // samples themselves are not copied, so their memory must stay valid until the buffer is
    // handed back.
    found->queue[(found->head + found->count) % kQueueCapacity] = buffer;
    ++found->count;
    return WAVE_OK;
}

void WaveMixer::handBack(MixStream& stream) {
    // The slot is freed before the callback runs, so even a stream that was full has room for the
    // callback's write.
    stream.head = (stream.head + 1) % kQueueCapacity;
    --stream.count;
    if (stream.callback != nullptr) stream.callback(stream.id, WAVE_MSG_DONE, stream.instance);
}

std::uint32_t WaveMixer::reset(Stream stream) {
    MixStream* found = find(stream);
    if (found == nullptr) return WAVE_INVALID_HANDLE;
    // Only the buffers queued now go back: one the callback writes meanwhile stays queued.
    for (std::uint32_t queued = found->count; queued != 0; --queued) handBack(*found);
    // Cleared after the callbacks, so a buffer written by one of them starts at its first frame.
    // Pause, volume and pitch stay as they were.
    found->cursor = 0;
    found->playedBytes = 0;
    return WAVE_OK;
}

std::uint32_t WaveMixer::pause(Stream stream) {
    MixStream* found = find(stream);
    if (found == nullptr) return WAVE_INVALID_HANDLE;
    found->paused = true;
    return WAVE_OK;
}

std::uint32_t WaveMixer::restart(Stream stream) {
    MixStream* found = find(stream);
    if (found == nullptr) return WAVE_INVALID_HANDLE;
    found->paused = false;
    return WAVE_OK;
}

std::uint32_t WaveMixer::position(Stream stream, WaveTime unit, std::uint32_t& value) {
    MixStream* found = find(stream);
    if (found == nullptr) return WAVE_INVALID_HANDLE;
    if (unit == WaveTime::Bytes) {
        value = found->playedBytes;
    } else {
        constexpr std::uint64_t kBytesPerSecond = std::uint64_t{kMixRate} * kBytesPerFrame;
        // 4000 bytes at 16000 a second give 250 ms. The product is 64-bit because 32 bits would
        // overflow after 4294967 bytes, less than five minutes of sound.
        value =
            static_cast<std::uint32_t>(std::uint64_t{found->playedBytes} * kMsPerSecond / kBytesPerSecond);
    }
    return WAVE_OK;
}

std::uint32_t WaveMixer::setVolume(Stream stream, std::uint32_t leftRight) {
    MixStream* found = find(stream);
    if (found == nullptr) return WAVE_INVALID_HANDLE;
    found->gain = gainOf(leftRight);
    return WAVE_OK;
}

std::uint32_t WaveMixer::setPitch(Stream stream, std::uint32_t factor) {
    MixStream* found = find(stream);
    if (found == nullptr) return WAVE_INVALID_HANDLE;
    // A zero step would never move the cursor, and the buffer would never end. 0x8000 plays at
    // half speed, 0x20000 at double.
    if (factor == 0) return WAVE_ERROR;
    found->step = factor;
    return WAVE_OK;
}

void WaveMixer::mixStream(MixStream& stream, std::uint32_t frames) {
    std::uint32_t done = 0;
    std::uint32_t emptyHandBacks = 0;
    while (done < frames && !stream.paused && stream.count != 0) {
        const WaveBuffer& buffer = stream.queue[stream.head];
        // An odd last byte is dropped: 5 bytes are 2 frames.
        const std::uint32_t bufferFrames = buffer.bytes / kBytesPerFrame;
        // What the previous buffer carried over can lie past the end of a short one; the limit
        // keeps the subtractions below from wrapping under zero.
        const auto startFrame =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(stream.cursor >> kFractionBits, bufferFrames));
        std::int32_t* sums = m_sums.data() + done;
        std::uint32_t produced = 0;
        if (stream.step == kUnitStep) {
            produced = std::min(frames - done, bufferFrames - startFrame);
            for (std::uint32_t i = 0; i < produced; ++i) {
                sums[i] += (sampleAt(buffer.data, startFrame + i) * static_cast<std::int32_t>(stream.gain)) >>
                           kFractionBits;
            }
            stream.cursor += std::uint64_t{produced} << kFractionBits;
        } else {
            // Takes the frame at or before the cursor, without interpolation. At a step of 1.5 a
            // buffer of 4 frames gives frames 0, 1 and 3; the cursor stops at 4.5 and 0.5 carries
            // over.
            while (done + produced < frames && (stream.cursor >> kFractionBits) < bufferFrames) {
                const auto frame = static_cast<std::uint32_t>(stream.cursor >> kFractionBits);
                sums[produced] +=
                    (sampleAt(buffer.data, frame) * static_cast<std::int32_t>(stream.gain)) >> kFractionBits;
                stream.cursor += stream.step;
                ++produced;
            }
        }
        done += produced;
        const auto endFrame =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(stream.cursor >> kFractionBits, bufferFrames));
        stream.playedBytes += (endFrame - startFrame) * kBytesPerFrame;
        // Frames are left here only when the output is full, so the loop ends and the cursor keeps
        // the place for the next mix.
        if ((stream.cursor >> kFractionBits) < bufferFrames) continue;
        // The buffer is played: what the pitch stepped past its end carries into the next one.
        stream.cursor -= std::uint64_t{bufferFrames} << kFractionBits;
        // The callback may refill the slot that buffer refers to, so buffer must not be read after
        // this call.
        handBack(stream);
        // A looping buffer without a whole frame would be handed back for ever.
        if (produced == 0 && ++emptyHandBacks > kQueueCapacity) break;
    }
}

void WaveMixer::mix(std::int16_t* out, std::uint32_t frames) {
    m_sums.assign(frames, 0);
    for (const auto& stream : m_streams) mixStream(*stream, frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // Clipping waits until all streams are in: 30000 + 10000 becomes 32767, while 30000 +
        // 10000 - 20000 keeps its exact 20000.
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(
            m_sums[i], std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
    }
}

}  // namespace platform::sdl
