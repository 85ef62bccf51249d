// Palettes as resources of their own: a8r8g8b8 entries read from PNG-style chunks or raw words.
//
// Chunk form, big-endian: a "PLTE" chunk (u32 length, the tag, red, green, blue per entry, u32 CRC),
// then optionally a "tRNS" chunk whose bytes are the alpha of the first entries. There is no PNG
// signature, and the CRCs are skipped, not checked.
// Raw form: little-endian u32 entries up to the end, each made opaque.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/object.h"
#include "core/resources/typed_resource.h"
#include "graphics/pixels/pixel_format.h"

class InputStream;

inline constexpr std::uint32_t TYPE_PALETTE = 0xa6efb9a2;
inline constexpr std::uint32_t RES_TYPE_PALETTE_CHUNKS = 0x40546f85;
inline constexpr std::uint32_t RES_TYPE_PALETTE_RAW = 0x40547da2;

// Tag numbers of the PNG chunks readChunkType knows.
enum class ChunkTag : std::uint32_t { Other = 0, Ihdr = 1, Plte = 2, Trns = 3, Idat = 4, Iend = 5 };

// Read the chunk framing from a stream that reads big-endian. All three are true when the stream
// had no error.
bool readChunkHeader(InputStream& stream, std::uint32_t& length, ChunkTag& tag);
ChunkTag readChunkType(InputStream& stream);
bool skipChunkCrc(InputStream& stream);

class Palette : public Object {
public:
    Palette();
    ~Palette() override;
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // Replaces the entries with those of the stream. False, with the palette empty, for another
    // type, a wrong chunk tag, a bad length or a stream error.
    bool load(InputStream& stream, std::uint32_t resourceType);
    void release();

    PixelFormat entryFormat() const { return m_entryFormat; }
    std::uint32_t count() const { return m_count; }
    // A surface given these entries indexes them with whole bytes, so there are always at least
    // 256 of them, zero past count(). Null when empty.
    std::uint32_t* entries() const { return m_entries.get(); }

private:
    bool loadChunks(InputStream& stream);
    bool loadRaw(InputStream& stream);
    // Room for count entries and never fewer than a byte can index, zeroed.
    bool allocate(std::uint32_t count);

    PixelFormat m_entryFormat = pf::unknown;
    std::uint32_t m_count = 0;
    std::unique_ptr<std::uint32_t[]> m_entries;
};

class PaletteResource final : public TypedResource<Palette> {
public:
    static constexpr std::uint32_t kTypeId = 0x625fa174;

    PaletteResource() : TypedResource(kTypeId) {}
    ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) override;
    // Four bytes an entry, and the object.
    std::uint32_t memorySize() const override;
};
