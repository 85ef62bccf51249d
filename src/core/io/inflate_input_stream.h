// InflateInputStream: the inflated bytes of a zlib-wrapped deflate payload read from another
// stream, as a compressed archive entry is stored. It works in two fixed buffers inside the object
// and never reads the source beyond the payload, so the source may be a window that ends exactly
// where the payload does.
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>

#include "core/io/input_stream.h"

class InflateInputStream : public InputStream {
public:
    static constexpr std::uint32_t kInputBufferSize = 512;
    static constexpr std::uint32_t kOutputBufferSize = 1024;

    InflateInputStream();
    ~InflateInputStream() override;

    // Starts inflating packedSize bytes of the source, which yield unpackedSize bytes; the source
    // is borrowed and must outlive the reading. False (and the error flag) when the inflater
    // cannot start.
    bool open(InputStream* source, std::uint32_t packedSize, std::uint32_t unpackedSize);

    void reset() override;
    bool isOpen() override { return m_active; }
    std::uint32_t available() override;
    void skipRaw(std::uint32_t n) override;
    void readRaw(void* buffer, std::uint32_t n) override;

private:
    // One inflate step into the output buffer; what it produced is delivered before the next.
    void refill();
    // One inflate step into the space given, topping up the input first; the bytes produced.
    std::uint32_t inflateInto(std::uint8_t* target, std::uint32_t space);
    void endInflater();
    // Moves up to n bytes of unread output to `out` (null: drops them) and returns how many.
    std::uint32_t takeOutput(std::uint8_t* out, std::uint32_t n);

    bool m_active = false;
    z_stream m_zlib{};
    std::array<std::uint8_t, kInputBufferSize> m_input{};
    std::uint32_t m_inCount = 0;
    std::uint32_t m_inUsed = 0;
    std::array<std::uint8_t, kOutputBufferSize> m_output{};
    std::uint32_t m_outCount = 0;
    std::uint32_t m_outRead = 0;
    InputStream* m_source = nullptr;
    std::uint32_t m_packedSize = 0;
    std::uint32_t m_packedRead = 0;
    std::uint32_t m_unpackedSize = 0;
    std::uint32_t m_unpackedRead = 0;
};
