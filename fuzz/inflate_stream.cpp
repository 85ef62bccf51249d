// Compressed archive entries come from a file the player can replace, so the inflate stream must
// survive any payload and any stated sizes: it either serves exactly what zlib inflates or raises
// its error flag and reads zeros, and it never reads its source beyond the payload.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/io/inflate_input_stream.h"
#include "core/io/input_stream.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::uint32_t kMaxUnpacked = 1 << 20;

// The payload as a leaf stream that counts what was taken from it.
class Payload : public InputStream {
public:
    Payload(const std::uint8_t* bytes, std::uint32_t size) : m_bytes(bytes), m_size(size) {}
    bool isOpen() override { return true; }
    std::uint32_t available() override { return m_error ? 0 : m_size - m_offset; }
    void skipRaw(std::uint32_t n) override {
        if (n > available()) {
            m_error = true;
            return;
        }
        m_offset += n;
    }
    void readRaw(void* buffer, std::uint32_t n) override {
        if (buffer == nullptr || n == 0) return;
        if (n > available()) {
            m_error = true;
            std::memset(buffer, 0, n);
            return;
        }
        std::memcpy(buffer, m_bytes + m_offset, n);
        m_offset += n;
    }
    std::uint32_t offset() const { return m_offset; }

private:
    const std::uint8_t* m_bytes;
    std::uint32_t m_size;
    std::uint32_t m_offset = 0;
};

std::uint32_t readLe32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// What zlib alone makes of the payload, up to `limit` bytes.
std::vector<std::uint8_t> reference(const std::uint8_t* payload, std::uint32_t size, std::uint32_t limit) {
    std::vector<std::uint8_t> out(limit);
    z_stream zlib{};
    if (inflateInit(&zlib) != Z_OK) return {};
    zlib.next_in = const_cast<std::uint8_t*>(payload);
    zlib.avail_in = size;
    zlib.next_out = out.data();
    zlib.avail_out = limit;
    int result = Z_OK;
    while (result == Z_OK && zlib.avail_out > 0) result = inflate(&zlib, Z_NO_FLUSH);
    out.resize(limit - zlib.avail_out);
    inflateEnd(&zlib);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes) return 0;
    const std::uint32_t unpacked = readLe32(data) % kMaxUnpacked;
    const std::uint32_t chunkSeed = readLe32(data + 4);
    const std::uint8_t* payload = data + kHeaderBytes;
    const auto payloadSize = static_cast<std::uint32_t>(size - kHeaderBytes);

    // The payload is stated one byte short of what is there, so reading past it shows.
    const std::uint32_t packed = payloadSize == 0 ? 0 : payloadSize - (chunkSeed & 1);
    Payload source(payload, payloadSize);
    InflateInputStream stream;
    if (!stream.open(&source, packed, unpacked)) return 0;

    std::vector<std::uint8_t> out(unpacked);
    std::vector<bool> wasRead(unpacked);
    std::uint32_t at = 0;
    std::uint32_t seed = chunkSeed;
    while (at < unpacked) {
        seed = seed * 1103515245u + 12345u;
        const std::uint32_t piece = std::min<std::uint32_t>(unpacked - at, 1 + (seed >> 16) % 3000);
        if ((seed & 0x100) != 0) {
            stream.skip(piece);
        } else {
            stream.read(out.data() + at, piece);
            std::fill(wasRead.begin() + at, wasRead.begin() + at + piece, true);
        }
        at += piece;
    }
    if (source.offset() > packed) std::abort();
    if (stream.hasError()) {
        // Zeros from the failing request on; earlier requests may have been served.
        return 0;
    }
    // A stream without error served every byte, each one zlib's.
    const std::vector<std::uint8_t> expected = reference(payload, packed, unpacked);
    if (expected.size() != unpacked) std::abort();
    for (std::uint32_t i = 0; i < unpacked; ++i) {
        if (wasRead[i] && out[i] != expected[i]) std::abort();
    }
    return 0;
}
