// Feeds arbitrary bytes to the loaders of the text and table resources, through a window as the
// archive hands them out: UTF-16 and UTF-8 strings and the counted table of 32-bit values.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/base/string.h"
#include "core/io/input_stream.h"
#include "core/io/u32_table.h"

namespace {

class Bytes : public InputStream {
public:
    Bytes(const std::uint8_t* data, std::size_t size)
        : m_data(data), m_size(static_cast<std::uint32_t>(size)) {}

    void reset() override {
        InputStream::reset();
        m_offset = 0;
    }
    bool isOpen() override { return true; }
    std::uint32_t available() override { return m_size - m_offset; }
    void skipRaw(std::uint32_t n) override {
        if (n > available()) {
            m_error = true;
            n = available();
        }
        m_offset += n;
    }
    void readRaw(void* buffer, std::uint32_t n) override {
        const std::uint32_t got = n < available() ? n : available();
        if (got != 0) std::memcpy(buffer, m_data + m_offset, got);
        std::memset(static_cast<std::uint8_t*>(buffer) + got, 0, n - got);
        if (got < n) m_error = true;
        m_offset += got;
    }

private:
    const std::uint8_t* m_data;
    std::uint32_t m_size;
    std::uint32_t m_offset = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the window's length, so that windows shorter and longer than the data
    // both occur.
    const std::uint32_t windowLength = data[0] == 0 ? static_cast<std::uint32_t>(size) : data[0];
    ++data;
    --size;

    for (const std::uint32_t type : {TYPE_STRING, RES_TYPE_UTF8_STRING}) {
        Bytes leaf(data, size);
        InputStream window;
        window.openWindow(&leaf, windowLength);
        String text;
        if (text.readFromStream(window, type) && text.chars() != nullptr && text.chars()[text.length()] != 0)
            __builtin_trap();
    }

    Bytes leaf(data, size);
    InputStream window;
    window.openWindow(&leaf, windowLength);
    window.setSwapBytes((windowLength & 1) != 0);
    U32Table table;
    const bool loaded = table.load(window);
    if (loaded && table.count() * 4 + 2 > windowLength) __builtin_trap();
    if (table.get(table.count()) != 0) __builtin_trap();
    return 0;
}
