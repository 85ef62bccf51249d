/*
 * Turns a palette stream into a8r8g8b8 entries, either from PNG-style chunks or from raw words.
 * Palette::load empties the object, picks the reader by resource type and empties it again if
 * anything failed, so a partly read palette is never left behind. Both readers size the array
 * through allocate() before they fill it. The chunk helpers are free functions that leave the byte
 * order to the caller, which loadChunks sets for its own duration.
 */
#include "graphics/codecs/palette.h"

#include <algorithm>
#include <array>
#include <new>

#include "core/io/input_stream.h"
#include "graphics/pixels/pixel_buffer.h"

namespace {

constexpr std::uint32_t kTagBytes = 4;
constexpr std::uint32_t kCrcBytes = 4;
constexpr std::uint32_t kRgbBytes = 3;
constexpr std::uint32_t kRawEntryBytes = 4;
constexpr std::uint32_t kOpaque = 0xff000000;
constexpr std::uint32_t kAlphaShift = 24;

struct KnownChunk {
    std::array<char, kTagBytes> name;
    ChunkTag tag;
};

constexpr std::array<KnownChunk, 5> kChunks = {{
    {{'I', 'H', 'D', 'R'}, ChunkTag::Ihdr},
    {{'P', 'L', 'T', 'E'}, ChunkTag::Plte},
    {{'t', 'R', 'N', 'S'}, ChunkTag::Trns},
    {{'I', 'D', 'A', 'T'}, ChunkTag::Idat},
    {{'I', 'E', 'N', 'D'}, ChunkTag::Iend},
}};

// Chunk values are big-endian; the stream's own order is put back afterwards.
class BigEndian {
public:
    // Remembers the order in force, so the destructor restores it on each of the early returns in
    // loadChunks. The stream must outlive this object.
    explicit BigEndian(InputStream& stream) : m_stream(stream), m_was(stream.swapBytes()) {
        m_stream.setSwapBytes(true);
    }
    ~BigEndian() { m_stream.setSwapBytes(m_was); }
    BigEndian(const BigEndian&) = delete;
    BigEndian& operator=(const BigEndian&) = delete;

private:
    InputStream& m_stream;
    bool m_was;
};

}  // namespace

// The tag is compared as four characters in file order, not as an integer. An unknown tag gives
// Other, which is not an error in itself.
ChunkTag readChunkType(InputStream& stream) {
    std::array<char, kTagBytes> name{};
    stream.read(name.data(), kTagBytes);
    for (const KnownChunk& chunk : kChunks) {
        if (chunk.name == name) return chunk.tag;
    }
    return ChunkTag::Other;
}

bool readChunkHeader(InputStream& stream, std::uint32_t& length, ChunkTag& tag) {
    // The length covers the chunk's data only, not the tag or the CRC, so a reader must still call
    // skipChunkCrc after the data.
    length = stream.readU32();
    tag = readChunkType(stream);
    return !stream.hasError();
}

bool skipChunkCrc(InputStream& stream) {
    stream.skip(kCrcBytes);
    return !stream.hasError();
}

Palette::Palette() {
    m_typeId = TYPE_PALETTE;
}

Palette::~Palette() {
    release();
}

void Palette::release() {
    m_entries.reset();
    m_count = 0;
    m_entryFormat = pf::unknown;
}

bool Palette::allocate(std::uint32_t count) {
    // A 16-entry palette still gets 256 zeroed slots, while m_count stays 16, so an index byte of
    // 200 reads 0 instead of running off the array.
    const std::size_t room = std::max<std::size_t>(count, PALETTE_ENTRIES);
    m_entries.reset(new (std::nothrow) std::uint32_t[room]());
    if (!m_entries) return false;
    m_count = count;
    return true;
}

bool Palette::load(InputStream& stream, std::uint32_t resourceType) {
    release();
    bool loaded = false;
    if (resourceType == RES_TYPE_PALETTE_CHUNKS) {
        loaded = loadChunks(stream);
    } else if (resourceType == RES_TYPE_PALETTE_RAW) {
        loaded = loadRaw(stream);
    }
    // loadRaw does not look at the stream's error state itself, so this test is what catches its
    // failed reads.
    if (!loaded || stream.hasError()) {
        release();
        return false;
    }
    m_entryFormat = pf::a8r8g8b8;
    return true;
}

bool Palette::loadChunks(InputStream& stream) {
    const BigEndian bigEndian(stream);
    std::uint32_t length = 0;
    ChunkTag tag = ChunkTag::Other;
    // Three bytes make an entry: a length of 48 gives 16 entries, and 50 is refused.
    if (!readChunkHeader(stream, length, tag) || tag != ChunkTag::Plte || length % kRgbBytes != 0)
        return false;
    // A length beyond the data would only make a large allocation before the read fails.
    if (length > stream.remaining()) return false;
    if (!allocate(length / kRgbBytes)) return false;
    for (std::uint32_t i = 0; i < m_count; ++i) {
        const std::uint32_t red = stream.readU8();
        const std::uint32_t green = stream.readU8();
        const std::uint32_t blue = stream.readU8();
        // Alpha is left 0 here because the steps below only OR it in. Bytes 0x12, 0x34, 0x56
        // become 0x00123456.
        m_entries[i] = red << 16 | green << 8 | blue;
    }
    if (!skipChunkCrc(stream)) return false;

    std::uint32_t alphas = 0;
    if (stream.remaining() > 0) {
        if (!readChunkHeader(stream, length, tag) || tag != ChunkTag::Trns) return false;
        // The chunk may be shorter or longer than the palette. Taking the smaller number keeps the
        // writes inside m_count, and the skip below passes the surplus so that the stream stands
        // at the CRC.
        alphas = std::min(length, m_count);
        for (std::uint32_t i = 0; i < alphas; ++i)
            m_entries[i] |= std::uint32_t{stream.readU8()} << kAlphaShift;
        stream.skip(length - alphas);
        if (!skipChunkCrc(stream)) return false;
    }
    // Entries without an alpha byte are opaque: with 16 entries and 4 alphas, these are entries 4
    // to 15. Without a tRNS chunk `alphas` is 0 and the whole palette becomes opaque.
    for (std::uint32_t i = alphas; i < m_count; ++i) m_entries[i] |= kOpaque;
    return true;
}

bool Palette::loadRaw(InputStream& stream) {
    // The entry count comes from the bytes left, rounded down: 1026 bytes give 256 entries and the
    // last 2 are not read.
    if (!allocate(stream.remaining() / kRawEntryBytes)) return false;
    for (std::uint32_t i = 0; i < m_count; ++i) m_entries[i] = stream.readU32() | kOpaque;
    return true;
}

ResourceResult PaletteResource::load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) {
    // The type is captured because Palette::load chooses between the chunk and raw forms by it.
    return loadPayload(id, stream, [resourceType](Palette& palette, InputStream& bytes) {
        return palette.load(bytes, resourceType);
    });
}

std::uint32_t PaletteResource::memorySize() const {
    return m_payload
               ? static_cast<std::uint32_t>(m_payload->count() * sizeof(std::uint32_t) + sizeof(Palette))
               : 0;
}
