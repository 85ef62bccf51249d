// OutputStream: the writing counterpart of InputStream, with an error flag and optional byte
// swapping, and MemoryOutputStream, its leaf over a buffer the caller owns. Output streams have
// no windows: every write goes to the stream's own writeRaw.
#pragma once

#include <cstdint>

class OutputStream {
public:
    OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    virtual ~OutputStream() = default;

    virtual void reset();
    virtual bool isOpen();
    virtual void writeRaw(const void* bytes, std::uint32_t n);

    void writeBytes(const void* bytes, std::uint32_t n);
    // Little-endian unless swapping is on.
    void writeU8(std::uint8_t value);
    void writeU16(std::uint16_t value);
    void writeU32(std::uint32_t value);

    bool hasError() const { return m_error; }
    bool swapBytes() const { return m_swapBytes; }
    void setSwapBytes(bool swap) { m_swapBytes = swap; }
    // Bytes written so far.
    std::uint32_t position() const { return m_position; }

protected:
    bool m_swapBytes = false;
    bool m_error = false;
    std::uint32_t m_limit = 0;
    std::uint32_t m_position = 0;

private:
    void writeValue(std::uint32_t value, std::uint32_t size);
};

class MemoryOutputStream : public OutputStream {
public:
    // Writes go to `buffer` from the current position; its capacity becomes the limit. False
    // (with the error flag set) for a null buffer or a capacity of 0.
    bool attach(void* buffer, std::uint32_t capacity);

    void reset() override;
    bool isOpen() override;
    // Writes what fits; the error flag tells, for this call alone, whether everything did.
    void writeRaw(const void* bytes, std::uint32_t n) override;

private:
    std::uint8_t* m_buffer = nullptr;
};
