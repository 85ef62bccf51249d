// MemoryInputStream: reads a buffer the caller owns and keeps alive while attached (bank
// contents, loaded blobs, font data, images held in memory).
#pragma once

#include <cstdint>

#include "core/io/input_stream.h"

class MemoryInputStream : public InputStream {
public:
    MemoryInputStream() = default;

    // Reads the buffer from offset 0. False (and the error flag) for a null buffer or a size of 0.
    bool attach(const void* buffer, std::uint32_t size);

    void reset() override;
    bool isOpen() override;
    std::uint32_t available() override;
    void skipRaw(std::uint32_t n) override;
    void readRaw(void* buffer, std::uint32_t n) override;

    // A string of the bitmap fonts: a big-endian u16 byte length, then that many bytes of UTF-8,
    // decoded in place into at most capacity - 1 units and a terminator. Returns the units; the
    // position moves past the whole string even when it was cut or invalid. The length is
    // consumed even with no output to fill.
    std::uint32_t readUtf8String(char16_t* output, std::uint32_t capacity);

private:
    std::uint32_t left() const { return m_limit - m_position; }

    const std::uint8_t* m_buffer = nullptr;
};
