// InputStream: the one way bytes come into the program. Leaf streams (memory, file, inflate,
// ADPCM) supply the raw operations; the base adds the sticky error flag, byte swapping for
// big-endian data, typed little-endian reads and windows, a stream standing for the next n bytes
// of another stream so that a reader can be handed exactly one record or one archive entry.
#pragma once

#include <cstdint>

class InputStream {
public:
    InputStream() = default;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    virtual ~InputStream() = default;

    // Raw operations. A leaf overrides all five; a window never calls its own.
    virtual void reset();
    virtual bool isOpen();
    // Bytes a leaf can still deliver.
    virtual std::uint32_t available();
    virtual void skipRaw(std::uint32_t n);
    // Must fill all n bytes, with zeros past the end (and then set the error flag).
    virtual void readRaw(void* buffer, std::uint32_t n);

    // Makes this stream a window onto the next `length` bytes of `parent`, from wherever the
    // parent stands. Reading through it advances the parent. False (and reset) for a null parent
    // or a length of 0.
    bool openWindow(InputStream* parent, std::uint32_t length);

    // Bytes left: a window is bounded by its own limit and by every level below it.
    std::uint32_t remaining();

    // A request for more than remains sets the error flag, consumes nothing on a window and reads
    // as zeros; the flag stays until reset, and a window with its flag set reads only zeros.
    void skip(std::uint32_t n);
    void read(void* buffer, std::uint32_t n);

    // Little-endian unless swapping is on; 0 once the stream has failed.
    std::uint8_t readU8();
    std::int8_t readS8();
    std::uint16_t readU16();
    std::int16_t readS16();
    std::uint32_t readU32();
    std::int32_t readS32();

    bool hasError() const { return m_error; }
    // Readers of big-endian data set this around the values they read and restore it after.
    bool swapBytes() const { return m_swapBytes; }
    void setSwapBytes(bool swap) { m_swapBytes = swap; }

protected:
    bool isWindow() const { return m_parent != nullptr; }

    InputStream* m_parent = nullptr;
    bool m_swapBytes = false;
    bool m_error = false;
    std::uint32_t m_limit = 0;     // a window's length in bytes
    std::uint32_t m_position = 0;  // bytes consumed through this window

private:
    // Reads `size` bytes (at most 4) and assembles them in the stream's byte order.
    std::uint32_t readValue(std::uint32_t size);
};
