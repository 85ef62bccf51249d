/*
 * Turns values into bytes in the stream's byte order and hands them to the virtual writeRaw, the
 * one operation that stores anything. The base's own writeRaw only flags an error when given data,
 * so real output needs a leaf such as MemoryOutputStream. That leaf has to be attached to a buffer
 * first.
 */
#include "core/io/output_stream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kMaxValueBytes = 4;
constexpr unsigned kBitsPerByte = 8;

}  // namespace

void OutputStream::reset() {
    m_swapBytes = false;
    m_error = false;
    m_limit = 0;
    m_position = 0;
}

bool OutputStream::isOpen() {
    return false;
}

void OutputStream::writeRaw(const void* bytes, std::uint32_t n) {
    if (bytes != nullptr && n != 0) m_error = true;
}

void OutputStream::writeBytes(const void* bytes, std::uint32_t n) {
    writeRaw(bytes, n);
}

void OutputStream::writeValue(std::uint32_t value, std::uint32_t size) {
    std::uint8_t bytes[kMaxValueBytes];
    for (std::uint32_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (kBitsPerByte * i));
    if (m_swapBytes) std::reverse(bytes, bytes + size);
    writeRaw(bytes, size);
}

void OutputStream::writeU8(std::uint8_t value) {
    writeValue(value, sizeof value);
}
void OutputStream::writeU16(std::uint16_t value) {
    writeValue(value, sizeof value);
}
void OutputStream::writeU32(std::uint32_t value) {
    writeValue(value, sizeof value);
}

// The position and the swap setting carry over, so call reset() first to start at the new buffer's
// first byte. A refused call leaves an earlier buffer attached.
bool MemoryOutputStream::attach(void* buffer, std::uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        m_error = true;
        return false;
    }
    m_error = false;
    m_buffer = static_cast<std::uint8_t*>(buffer);
    m_limit = capacity;
    return true;
}

void MemoryOutputStream::reset() {
    OutputStream::reset();
    m_buffer = nullptr;
}

bool MemoryOutputStream::isOpen() {
    return m_buffer != nullptr && m_limit != 0;
}

void MemoryOutputStream::writeRaw(const void* bytes, std::uint32_t n) {
    if (m_buffer == nullptr || bytes == nullptr) {
        m_error = true;
        return;
    }
    // A position beyond the limit (a re-attach to a smaller buffer) leaves no room at all.
    const std::uint32_t room = m_position < m_limit ? m_limit - m_position : 0;
    // Assigned afresh, so a later write that fits clears the flag: check after each write. With 1
    // byte of room, a little-endian u16 0x1234 stores 0x34, moves the position by 1 and sets the
    // flag.
    m_error = n > room;
    const std::uint32_t fits = std::min(n, room);
    std::memcpy(m_buffer + m_position, bytes, fits);
    m_position += fits;
}
