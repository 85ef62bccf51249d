#include "core/io/inflate_input_stream.h"

#include <algorithm>
#include <cstring>

InflateInputStream::InflateInputStream() = default;

InflateInputStream::~InflateInputStream() {
    endInflater();
}

void InflateInputStream::endInflater() {
    if (m_active) inflateEnd(&m_zlib);
    m_active = false;
}

bool InflateInputStream::open(InputStream* source, std::uint32_t packedSize, std::uint32_t unpackedSize) {
    reset();
    m_limit = unpackedSize;
    m_unpackedSize = unpackedSize;
    m_packedSize = packedSize;
    m_source = source;
    if (source == nullptr) {
        m_error = true;
        return false;
    }
    // The library's default allocator; inflateInit checks that the library matches the header
    // the program was built with.
    m_zlib = z_stream{};
    m_zlib.zalloc = Z_NULL;
    m_zlib.zfree = Z_NULL;
    m_zlib.opaque = Z_NULL;
    m_active = inflateInit(&m_zlib) == Z_OK;
    m_error = !m_active;
    return m_active;
}

void InflateInputStream::reset() {
    InputStream::reset();
    endInflater();
    m_inCount = 0;
    m_inUsed = 0;
    m_outCount = 0;
    m_outRead = 0;
    m_source = nullptr;
    m_packedSize = 0;
    m_packedRead = 0;
    m_unpackedSize = 0;
    m_unpackedRead = 0;
}

std::uint32_t InflateInputStream::available() {
    return m_error ? 0 : m_unpackedSize - m_unpackedRead;
}

void InflateInputStream::refill() {
    m_outRead = 0;
    m_outCount = inflateInto(m_output.data(), kOutputBufferSize);
}

std::uint32_t InflateInputStream::inflateInto(std::uint8_t* target, std::uint32_t space) {
    if (!m_active) {
        m_error = true;
        return 0;
    }

    // Keep what the inflater has not taken yet, and top the buffer up from the payload.
    const std::uint32_t held = m_inCount - m_inUsed;
    std::memmove(m_input.data(), m_input.data() + m_inUsed, held);
    m_inCount = held;
    m_inUsed = 0;
    if (m_inCount < kInputBufferSize && m_packedRead < m_packedSize) {
        const std::uint32_t wanted = std::min(kInputBufferSize - m_inCount, m_packedSize - m_packedRead);
        m_source->read(m_input.data() + m_inCount, wanted);
        m_packedRead += wanted;
        m_inCount += wanted;
        if (m_source->hasError()) {
            m_error = true;
            return 0;
        }
    }

    m_zlib.next_in = m_input.data();
    m_zlib.avail_in = m_inCount;
    m_zlib.next_out = target;
    m_zlib.avail_out = space;
    const int result = inflate(&m_zlib, Z_NO_FLUSH);
    std::uint32_t produced = 0;
    if (result != Z_OK && result != Z_STREAM_END) {
        m_error = true;
    } else {
        produced = space - m_zlib.avail_out;
        m_inUsed = m_inCount - m_zlib.avail_in;
    }
    // At the end of the deflate data, or after an error, the inflater is done; what this step
    // produced is still delivered.
    if (result != Z_OK) endInflater();
    return produced;
}

std::uint32_t InflateInputStream::takeOutput(std::uint8_t* out, std::uint32_t n) {
    const std::uint32_t count = std::min(n, m_outCount - m_outRead);
    if (out != nullptr) std::memcpy(out, m_output.data() + m_outRead, count);
    m_outRead += count;
    m_unpackedRead += count;
    return count;
}

void InflateInputStream::skipRaw(std::uint32_t n) {
    if (remaining() < n) {
        m_error = true;
        return;
    }
    while (n > 0 && !m_error) {
        if (m_outRead < m_outCount) {
            n -= takeOutput(nullptr, n);
            continue;
        }
        refill();
        if (m_outCount == 0) m_error = true;
    }
}

void InflateInputStream::readRaw(void* buffer, std::uint32_t n) {
    if (buffer == nullptr || n == 0) return;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::uint32_t wanted = n;
    if (remaining() < n) m_error = true;
    while (n > 0 && !m_error) {
        if (m_outRead < m_outCount) {
            const std::uint32_t taken = takeOutput(out, n);
            out += taken;
            n -= taken;
            continue;
        }
        // A read of a block or more inflates straight into the caller's buffer: a small output
        // space would leave much of the data to the inflater's slow path near the buffer's end,
        // and cost a copy.
        if (n >= kOutputBufferSize) {
            const std::uint32_t produced = inflateInto(out, n);
            m_unpackedRead += produced;
            out += produced;
            n -= produced;
            continue;
        }
        refill();
    }
    if (m_error) std::memset(buffer, 0, wanted);
}
