// AdpcmInputStream: a stream of 16-bit samples decoded from a stream of IMA ADPCM bytes, 64 input
// bytes at a time, so that any reader of streams can take a sound in whole.
#pragma once

#include <array>
#include <cstdint>

#include "audio/sound_decoders.h"
#include "core/io/input_stream.h"

class AdpcmInputStream final : public InputStream {
public:
    // Input bytes decoded per refill, and the bytes of samples they give.
    static constexpr std::uint32_t kInputChunk = 64;
    static constexpr std::uint32_t kOutputBytesPerInputByte = 4;
    static constexpr std::uint32_t kOutputChunk = kInputChunk * kOutputBytesPerInputByte;

    AdpcmInputStream() = default;

    // Decodes the next inputBytes of source (not owned) for 1 or 2 channels. Always true.
    bool open(InputStream* source, std::uint32_t inputBytes, std::int32_t channels);

    void reset() override;
    bool isOpen() override { return m_active; }
    std::uint32_t available() override;
    void skipRaw(std::uint32_t n) override;
    void readRaw(void* buffer, std::uint32_t n) override;

private:
    void refill();
    // Takes up to n decoded bytes not yet read; null skips them.
    std::uint32_t take(std::uint8_t* to, std::uint32_t n);

    bool m_active = false;
    AdpcmState m_state;
    std::array<std::uint8_t, kInputChunk> m_in{};
    std::array<std::int16_t, kOutputChunk / 2> m_out{};
    std::uint32_t m_outCount = 0;  // bytes the last refill decoded
    std::uint32_t m_outRead = 0;   // of them delivered
    InputStream* m_source = nullptr;
    std::uint32_t m_inTotal = 0;
    std::uint32_t m_inRead = 0;
    std::uint32_t m_outTotal = 0;
    std::uint32_t m_outDelivered = 0;
    std::int32_t m_channels = 0;
};
