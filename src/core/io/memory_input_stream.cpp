/*
 * Serves reads by copying from the caller's buffer, with the base's limit and position as the
 * buffer's size and the read offset. Nothing can be read until attach succeeds. Once the error
 * flag is set available() answers 0, so later requests for a byte or more fail too and the
 * position stays put.
 */
#include "core/io/memory_input_stream.h"

#include <cstring>

#include "core/base/string.h"

bool MemoryInputStream::attach(const void* buffer, std::uint32_t size) {
    reset();
    if (buffer == nullptr || size == 0) {
        m_error = true;
        return false;
    }
    m_buffer = static_cast<const std::uint8_t*>(buffer);
    m_limit = size;
    m_position = 0;
    return true;
}

void MemoryInputStream::reset() {
    InputStream::reset();
    m_buffer = nullptr;
}

bool MemoryInputStream::isOpen() {
    return m_buffer != nullptr && m_limit != 0;
}

std::uint32_t MemoryInputStream::available() {
    return m_buffer == nullptr || m_error ? 0 : left();
}

void MemoryInputStream::skipRaw(std::uint32_t n) {
    if (n == 0) return;
    if (available() < n) {
        m_error = true;
        return;
    }
    m_position += n;
}

void MemoryInputStream::readRaw(void* buffer, std::uint32_t n) {
    if (buffer == nullptr || n == 0) return;
    if (available() < n) {
        m_error = true;
    } else {
        std::memcpy(buffer, m_buffer + m_position, n);
        m_position += n;
    }
    if (m_error) std::memset(buffer, 0, n);
}

std::uint32_t MemoryInputStream::readUtf8String(char16_t* output, std::uint32_t capacity) {
    const bool callersOrder = m_swapBytes;
    m_swapBytes = true;
    const std::uint16_t length = readU16();
    // Restored ahead of the returns below, so the caller's byte order survives a failure as well.
    m_swapBytes = callersOrder;
    if (output == nullptr || capacity == 0) return 0;
    output[0] = 0;
    if (m_error || available() < length) {
        m_error = true;
        return 0;
    }
    const std::uint32_t units = utf8ToUtf16(m_buffer + m_position, length, output, capacity);
    // Moves by the stored length, not by what was decoded: a length of 3 takes the position 5
    // bytes on in all, whatever the capacity.
    m_position += length;
    return units;
}
