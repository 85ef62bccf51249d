/*
 * Buffers written to a stream wait in its queue until play consumes them, sample by sample, and
 * hands each finished one back through the stream's callback. Callbacks run synchronously inside
 * open, close, reset, play and, when playing on write is set, write, so they can re-enter this
 * class while a call is in progress. The order of steps in those methods allows for that. Closed
 * streams stay in the list, so their recordings can still be read, but device calls on them return
 * an invalid-handle result.
 */
#include "support/fake_wave_out.h"

#include <algorithm>

namespace fake {
namespace {

constexpr std::uint32_t kBytesPerSample = 2;
constexpr std::uint32_t kMsPerSecond = 1000;

// Samples are little-endian and signed: bytes 34 12 give 0x1234, and FF FF gives -1.
std::int16_t sampleAt(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace

// Finds closed streams too. The pointer stays good when more streams are opened, since the list
// owns each stream through its own allocation.
FakeWaveStream* FakeWaveOut::find(Stream stream) const {
    for (const auto& candidate : m_streams) {
        if (candidate->id == stream) return candidate.get();
    }
    return nullptr;
}

FakeWaveStream* FakeWaveOut::findOpen(Stream stream) const {
    FakeWaveStream* found = find(stream);
    return found != nullptr && found->open ? found : nullptr;
}

int FakeWaveOut::openStreams() const {
    return static_cast<int>(
        std::count_if(m_streams.begin(), m_streams.end(), [](const auto& stream) { return stream->open; }));
}

// The first entry for an operation wins, so a second failOn for the same operation changes nothing
// until the failures are cleared. `result` is written only when the call is to fail.
bool FakeWaveOut::failing(WaveOp op, std::uint32_t& result) const {
    for (const auto& failure : m_failures) {
        if (failure.first == op) {
            result = failure.second;
            return true;
        }
    }
    return false;
}

void FakeWaveOut::failOn(WaveOp op, std::uint32_t result) {
    m_failures.emplace_back(op, result);
}

std::uint32_t FakeWaveOut::open(Stream& stream, const platform::WaveFormat& format, Callback callback,
                                void* instance) {
    stream = kNoStream;
    std::uint32_t result = platform::WAVE_OK;
    if (failing(WaveOp::Open, result)) return result;
    auto opened = std::make_unique<FakeWaveStream>();
    // Ids run from 1 and are not reused, because streams are never taken off the list.
    opened->id = static_cast<Stream>(m_streams.size() + 1);
    opened->format = format;
    opened->callback = callback;
    opened->instance = instance;
    // The id is stored before the callback runs, so a callback that looks at the caller's variable
    // already finds the new stream there.
    stream = opened->id;
    FakeWaveStream& made = *opened;
    m_streams.push_back(std::move(opened));
    made.messages.push_back(platform::WAVE_MSG_OPEN);
    if (callback != nullptr) callback(stream, platform::WAVE_MSG_OPEN, instance);
    return platform::WAVE_OK;
}

std::uint32_t FakeWaveOut::close(Stream stream) {
    FakeWaveStream* found = findOpen(stream);
    if (found == nullptr) return platform::WAVE_INVALID_HANDLE;
    // A stream with queued buffers cannot be closed; they must be played out or handed back by
    // reset first.
    if (!found->queue.empty()) return platform::WAVE_STILL_PLAYING;
    // Marked closed before the callback, so a call on this stream from within it gets an invalid
    // handle.
    found->open = false;
    found->messages.push_back(platform::WAVE_MSG_CLOSE);
    if (found->callback != nullptr) found->callback(stream, platform::WAVE_MSG_CLOSE, found->instance);
    return platform::WAVE_OK;
}

std::uint32_t FakeWaveOut::write(Stream stream, const platform::WaveBuffer& buffer) {
    FakeWaveStream* found = findOpen(stream);
    if (found == nullptr) return platform::WAVE_INVALID_HANDLE;
    std::uint32_t result = platform::WAVE_OK;
    if (failing(WaveOp::Write, result)) return result;
    found->queue.push_back(buffer);
    ++found->writes;
    // This plays every open stream that is not paused, not just the one written to. A write made
    // by a callback during that play only queues its buffer.
    if (m_playOnWrite != 0 && !m_playingOnWrite) {
        m_playingOnWrite = true;
        play(m_playOnWrite);
        m_playingOnWrite = false;
    }
    return platform::WAVE_OK;
}

void FakeWaveOut::handBack(FakeWaveStream& stream) {
    // The buffer leaves the queue and the offset returns to 0 before the callback, so a callback
    // that writes the same buffer again puts it at the back, to play from its first sample.
    stream.queue.pop_front();
    stream.offset = 0;
    stream.messages.push_back(platform::WAVE_MSG_DONE);
    if (stream.callback != nullptr) stream.callback(stream.id, platform::WAVE_MSG_DONE, stream.instance);
}

std::uint32_t FakeWaveOut::reset(Stream stream) {
    FakeWaveStream* found = findOpen(stream);
    if (found == nullptr) return platform::WAVE_INVALID_HANDLE;
    std::uint32_t result = platform::WAVE_OK;
    if (failing(WaveOp::Reset, result)) return result;
    ++found->resets;
    // The count is fixed beforehand because a callback may queue a buffer again; looping until the
    // queue was empty might then never end.
    for (std::size_t queued = found->queue.size(); queued != 0; --queued) handBack(*found);
    // Cleared after the callbacks, which therefore still see the old position. A paused stream
    // stays paused.
    found->playedBytes = 0;
    return platform::WAVE_OK;
}

std::uint32_t FakeWaveOut::pause(Stream stream) {
    FakeWaveStream* found = findOpen(stream);
    if (found == nullptr) return platform::WAVE_INVALID_HANDLE;
    std::uint32_t result = platform::WAVE_OK;
    if (failing(WaveOp::Pause, result)) return result;
    found->paused = true;
    return platform::WAVE_OK;
}

std::uint32_t FakeWaveOut::restart(Stream stream) {
    FakeWaveStream* found = findOpen(stream);
    if (found == nullptr) return platform::WAVE_INVALID_HANDLE;
    std::uint32_t result = platform::WAVE_OK;
    if (failing(WaveOp::Restart, result)) return result;
    found->paused = false;
    return platform::WAVE_OK;
}

std::uint32_t FakeWaveOut::position(Stream stream, platform::WaveTime unit, std::uint32_t& value) {
    FakeWaveStream* found = findOpen(stream);
    if (found == nullptr) return platform::WAVE_INVALID_HANDLE;
    // For example, 22050 bytes played at 44100 bytes per second is 500 ms. The product is taken in
    // 64 bits because it passes 32 bits after about 4.29 million bytes, and the divisor is at
    // least 1 so that a format with a zero rate does not divide by zero.
    value = unit == platform::WaveTime::Bytes
                ? found->playedBytes
                : static_cast<std::uint32_t>(std::uint64_t{found->playedBytes} * kMsPerSecond /
                                             std::max<std::uint32_t>(found->format.averageBytesPerSecond, 1));
    return platform::WAVE_OK;
}

std::uint32_t FakeWaveOut::setVolume(Stream stream, std::uint32_t leftRight) {
    FakeWaveStream* found = findOpen(stream);
    if (found == nullptr) return platform::WAVE_INVALID_HANDLE;
    found->volume = leftRight;
    return platform::WAVE_OK;
}

std::uint32_t FakeWaveOut::setPitch(Stream stream, std::uint32_t factor) {
    FakeWaveStream* found = findOpen(stream);
    if (found == nullptr) return platform::WAVE_INVALID_HANDLE;
    found->pitch = factor;
    return platform::WAVE_OK;
}

std::int32_t FakeWaveOut::startVibration() {
    std::uint32_t result = 0;
    // A failed start leaves the motor's state and the count of starts unchanged.
    if (failing(WaveOp::Vibrate, result)) return static_cast<std::int32_t>(result);
    m_vibrating = true;
    ++m_vibrationStarts;
    return 0;
}

std::int32_t FakeWaveOut::stopVibration() {
    std::uint32_t result = 0;
    if (failing(WaveOp::StopVibrating, result)) return static_cast<std::int32_t>(result);
    m_vibrating = false;
    return 0;
}

void FakeWaveOut::play(std::uint32_t frames) {
    // Streams opened by a callback on the way wait for the next call.
    const std::size_t count = m_streams.size();
    // Indexed rather than iterated, because a callback that opens a stream may reallocate the
    // list.
    for (std::size_t i = 0; i < count; ++i) {
        FakeWaveStream& stream = *m_streams[i];
        std::uint32_t left = frames;
        int emptyHandBacks = 0;
        // Tested again after each buffer, since the callback may have closed, paused or refilled
        // the stream.
        while (left != 0 && stream.open && !stream.paused && !stream.queue.empty()) {
            const platform::WaveBuffer buffer = stream.queue.front();
            const std::uint32_t bufferSamples = buffer.bytes / kBytesPerSample;
            // With 100 samples to play and buffers of 60 and 80, the first round takes 60 and
            // hands that buffer back, and the second takes 40 and leaves the offset at 40 for the
            // next call.
            const std::uint32_t n = std::min(left, bufferSamples - stream.offset);
            for (std::uint32_t s = 0; s < n; ++s) {
                stream.played.push_back(sampleAt(buffer.data + (stream.offset + s) * kBytesPerSample));
            }
            stream.offset += n;
            stream.playedBytes += n * kBytesPerSample;
            left -= n;
            if (stream.offset < bufferSamples) continue;
            handBack(stream);
            // A buffer too short for one sample uses up none of `left`, so a callback that kept
            // queuing it again would hold the loop forever. The second such buffer in one call
            // ends this stream's turn.
            if (n == 0 && ++emptyHandBacks > 1) break;
        }
    }
}

}  // namespace fake
