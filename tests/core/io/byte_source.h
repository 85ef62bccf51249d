// A leaf InputStream over bytes the test gives, for exercising what the stream base adds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/io/input_stream.h"

// Serves the test's bytes in order and moves one offset forward through raw reads and skips. A
// request past the end sets the inherited error flag, takes what is left and zero-fills the rest;
// reset() rewinds for another pass.
class ByteSource : public InputStream {
public:
    explicit ByteSource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    void reset() override {
        InputStream::reset();
        m_offset = 0;
    }
    bool isOpen() override { return true; }
    std::uint32_t available() override { return left(); }
    void skipRaw(std::uint32_t n) override {
        if (n > left()) {
            m_error = true;
            n = left();
        }
        m_offset += n;
    }
    void readRaw(void* buffer, std::uint32_t n) override {
        const std::uint32_t got = std::min(n, left());
        // memcpy must not be given a null pointer even for zero bytes, and an empty vector may
        // have one.
        if (got != 0) std::memcpy(buffer, m_bytes.data() + m_offset, got);
        std::memset(static_cast<std::uint8_t*>(buffer) + got, 0, n - got);
        if (got < n) m_error = true;
        m_offset += got;
    }

    std::size_t offset() const { return m_offset; }

private:
    // Cannot wrap, because reads and skips clamp to this count before moving the offset.
    std::uint32_t left() const { return static_cast<std::uint32_t>(m_bytes.size() - m_offset); }

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
};
