/*
 * Reads go one of two ways: a leaf hands them to its own raw operations, while a window checks
 * them against what remains and passes them down to its parent, level by level. The typed reads
 * all come down to readValue, which builds on read. Each stream keeps its own error flag, and a
 * window takes over its parent's after a request it has passed on.
 */
#include "core/io/input_stream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kMaxValueBytes = 4;
constexpr unsigned kBitsPerByte = 8;

}  // namespace

void InputStream::reset() {
    m_parent = nullptr;
    m_swapBytes = false;
    m_error = false;
    m_limit = 0;
    m_position = 0;
}

bool InputStream::isOpen() {
    return false;
}

std::uint32_t InputStream::available() {
    return 0;
}

void InputStream::skipRaw(std::uint32_t n) {
    if (n != 0) m_error = true;
}

void InputStream::readRaw(void* buffer, std::uint32_t n) {
    if (buffer == nullptr || n == 0) return;
    std::memset(buffer, 0, n);
    m_error = true;
}

bool InputStream::openWindow(InputStream* parent, std::uint32_t length) {
    reset();
    if (parent == nullptr || length == 0) return false;
    m_parent = parent;
    m_limit = length;
    m_position = 0;
    return true;
}

std::uint32_t InputStream::remaining() {
    if (!isWindow()) return available();
    if (m_error) return 0;
    // The parent is asked on each call because it may be shorter or have been read directly: 10
    // bytes left here over a parent with 6 gives 6.
    return std::min(m_limit - m_position, m_parent->remaining());
}

void InputStream::skip(std::uint32_t n) {
    if (!isWindow()) {
        skipRaw(n);
        return;
    }
    if (n == 0) return;
    if (remaining() < n) {
        m_error = true;
        return;
    }
    m_parent->skip(n);
    m_position += n;
    // This cannot clear an earlier error: with the flag set remaining() is 0, so the request was
    // already turned away above.
    m_error = m_parent->m_error;
}

void InputStream::read(void* buffer, std::uint32_t n) {
    if (!isWindow()) {
        readRaw(buffer, n);
        return;
    }
    if (n == 0) return;
    if (remaining() < n) {
        m_error = true;
    } else {
        m_parent->read(buffer, n);
        m_position += n;
        m_error = m_parent->m_error;
    }
    if (m_error && buffer != nullptr) std::memset(buffer, 0, n);
}

std::uint32_t InputStream::readValue(std::uint32_t size) {
    std::uint8_t bytes[kMaxValueBytes] = {};
    read(bytes, size);
    if (m_error) return 0;
    // This stream's own setting decides. openWindow turns it off, so a window does not inherit its
    // parent's. Bytes 0x12, 0x34 give 0x3412, or 0x1234 when swapped.
    if (m_swapBytes) std::reverse(bytes, bytes + size);
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < size; ++i) value |= std::uint32_t{bytes[i]} << (kBitsPerByte * i);
    return value;
}

std::uint8_t InputStream::readU8() {
    return static_cast<std::uint8_t>(readValue(sizeof(std::uint8_t)));
}
std::int8_t InputStream::readS8() {
    return static_cast<std::int8_t>(readU8());
}
std::uint16_t InputStream::readU16() {
    return static_cast<std::uint16_t>(readValue(sizeof(std::uint16_t)));
}
std::int16_t InputStream::readS16() {
    return static_cast<std::int16_t>(readU16());
}
std::uint32_t InputStream::readU32() {
    return readValue(sizeof(std::uint32_t));
}
std::int32_t InputStream::readS32() {
    return static_cast<std::int32_t>(readU32());
}
