// Sprite sets: the records of a loaded sprite group (parts, frames, animations, variants), the
// sprite bank's per-image records with their loaded and scaled copies, and the readers of the
// stored group and bank data. Each reader checks every number against the table it indexes and
// fails on the first that breaks one, so that what loaded can be walked without further checks.
//
// Group resource, little-endian, in this order:
//   u16 part count; per part: u8 n, n x (u16 module, s16 x, s16 y)
//   u16 frame count; per frame: u8 n, n x (u16 part, s16 x, s16 y)
//   u16 animation count; per animation: u8 reserved, u8 n, n x (u16 frame, u16 duration / 10 ms)
//   u8 variant count; per variant: ceil(image modules / 8) bytes of bit set (least significant bit
//     first), s8 substitution table (-1 = none)
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/io/memory_input_stream.h"

class InputStream;
class Resource;
class Surface;

// The scale every image is stored at, in percent.
inline constexpr std::uint16_t SCALE_PERCENT_BASE = 100;
// A substitution-table index that selects none.
inline constexpr std::uint8_t SUBSTITUTION_NONE = 255;
// Stored durations are in units of 10 ms.
inline constexpr std::uint32_t SPRITE_DURATION_UNIT_MS = 10;
// Orientations 0-3 are drawn from the upright image, 4-7 from the one with its axes swapped.
inline constexpr std::uint8_t ORIENTATION_COUNT = 8;
inline constexpr std::uint8_t ORIENTATION_SWAPPED_FIRST = 4;

enum class ImageHalf : std::uint8_t { Upright = 0, Swapped = 1 };
inline constexpr ImageHalf halfOfOrientation(std::uint32_t orientation) {
    return orientation < ORIENTATION_SWAPPED_FIRST ? ImageHalf::Upright : ImageHalf::Swapped;
}

// One placement of a part (a module key) or of a frame (a part number), in pixels from the
// enclosing origin.
struct SpritePlacement {
    std::uint16_t number = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// A part places modules, a frame places parts; both are stored the same way.
struct SpritePart {
    std::vector<SpritePlacement> placements;
    std::uint16_t count() const { return static_cast<std::uint16_t>(placements.size()); }
};
using SpriteFrame = SpritePart;

struct SpriteAnimation {
    std::uint8_t reserved = 0;
    std::vector<std::uint16_t> frames;
    // Milliseconds: the stored value times 10, kept in 16 bits.
    std::vector<std::uint16_t> durations;
    std::uint8_t frameCount() const { return static_cast<std::uint8_t>(frames.size()); }
};

// A fixed number of bits, with a count of those set.
class BitSet {
public:
    BitSet() = default;
    explicit BitSet(std::int32_t bitCount);
    virtual ~BitSet() = default;
    BitSet(BitSet&&) = default;
    BitSet& operator=(BitSet&&) = default;

    // Reads ceil(bits / 8) bytes into a set of that many bits; false when the stream ran short (the
    // set is then empty). Bits past the count in the last byte are dropped.
    bool read(InputStream& stream, std::int32_t bitCount);

    bool test(std::int32_t bit) const;
    void set(std::int32_t bit);
    void clear(std::int32_t bit);
    std::int32_t setCount() const { return m_setCount; }
    std::int32_t bitCount() const { return m_bitCount; }
    std::int32_t byteCount() const { return static_cast<std::int32_t>(m_bytes.size()); }
    bool empty() const { return m_setCount == 0; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::int32_t m_bitCount = 0;
    std::int32_t m_setCount = 0;
};

// Scale percentages, in the order they were added (a variant's list is kept descending).
class ScaleList {
public:
    ScaleList() = default;
    ScaleList(std::initializer_list<std::uint16_t> values);

    void append(std::uint16_t percent);
    bool contains(std::uint16_t percent) const;
    // The position of the value, or -1.
    std::int32_t indexOf(std::uint16_t percent) const;
    // Appends every value of other not held yet, in other's order.
    void merge(const ScaleList& other);
    void sortDescending();

    std::int32_t count() const { return static_cast<std::int32_t>(m_values.size()); }
    std::uint16_t operator[](std::int32_t index) const { return m_values[static_cast<std::size_t>(index)]; }
    const std::vector<std::uint16_t>& values() const { return m_values; }

private:
    static constexpr std::size_t kGrowthStep = 4;
    std::vector<std::uint16_t> m_values;
};

struct SpriteVariant {
    BitSet imageModules;
    ScaleList scales;
    bool loaded = false;
    std::uint8_t substitutionTable = SUBSTITUTION_NONE;

    // Merges, then keeps the list descending.
    void mergeScales(const ScaleList& list);
};

struct SpriteGroup {
    std::vector<SpritePart> parts;
    std::vector<SpriteFrame> frames;
    std::vector<SpriteAnimation> animations;
    std::vector<SpriteVariant> variants;

    std::uint16_t partCount() const { return static_cast<std::uint16_t>(parts.size()); }
    std::uint16_t frameCount() const { return static_cast<std::uint16_t>(frames.size()); }
    std::uint16_t animationCount() const { return static_cast<std::uint16_t>(animations.size()); }
    std::uint8_t variantCount() const { return static_cast<std::uint8_t>(variants.size()); }
    // Null for a number past the table.
    const SpriteAnimation* animation(std::uint32_t index) const;
    const SpriteVariant* variant(std::uint32_t index) const;
};

// One loaded copy of an image: the surface and the resource id that holds it (the image
// resource, or a scaled copy's named resource), released by that id.
struct SpriteImageEntry {
    Surface* surface = nullptr;
    std::uint32_t resourceId = 0;
};

// What SpriteImage::lookup found: the surface (null when the half or the scale has no copy), the
// drawImage flip code and whether it is a scaled copy, which the caller draws at 1.0.
struct SpriteImageView {
    Surface* surface = nullptr;
    std::uint32_t flip = 0;
    bool scaled = false;
};

// One image of the bank: its upright and axes-swapped halves, each loaded while an orientation of
// it is in use, as the image at 100 % followed by a copy per further value of the scale list.
class SpriteImage {
public:
    SpriteImage();
    ~SpriteImage();
    SpriteImage(SpriteImage&&) noexcept;
    SpriteImage& operator=(SpriteImage&&) noexcept;

    // Orientation o in use. An empty half takes the entry and its scaled copies. True when o's bit
    // was newly set.
    bool addVariant(std::uint32_t orientation, std::optional<SpriteImageEntry> entry);
    // Orientation o no longer in use; the half goes with its last bit. True while the half keeps a
    // bit.
    bool removeVariant(std::uint32_t orientation);
    void releaseAll();
    void releaseHalf(ImageHalf half);
    // Image variant v (0-7: the orientation combined with the drawing transform) at the scale.
    SpriteImageView lookup(std::uint32_t variant, std::uint16_t percent) const;
    // The size of the image as loaded in the orientation's half; false (0 x 0) when not loaded.
    bool baseSize(std::uint32_t orientation, std::int32_t& width, std::int32_t& height) const;
    void mergeScales(const ScaleList& list);

    bool hasHalf(ImageHalf half) const { return !listOf(half).empty(); }
    bool hasOrientation(std::uint32_t orientation) const { return (m_orientationMask >> orientation) & 1U; }
    std::int32_t entryCount(ImageHalf half) const { return static_cast<std::int32_t>(listOf(half).size()); }
    const ScaleList& scales() const { return m_scales; }

    std::uint16_t m_tag = 0;
    std::int8_t m_reserved = -1;

private:
    using EntryList = std::vector<std::unique_ptr<SpriteImageEntry>>;
    EntryList& listOf(ImageHalf half) { return m_halves[static_cast<std::size_t>(half)]; }
    const EntryList& listOf(ImageHalf half) const { return m_halves[static_cast<std::size_t>(half)]; }

    std::uint8_t m_orientationMask = 0;
    std::array<EntryList, 2> m_halves;
    ScaleList m_scales{SCALE_PERCENT_BASE};
};

// Bank data records.
struct ImageModule {
    std::uint16_t image = 0;
    std::uint8_t kind = 0;
    std::uint8_t orientation = 0;
};

// A colour of -1 marks a box: never drawn, its kind says which box.
inline constexpr std::int32_t RECT_MODULE_BOX_COLOR = -1;
struct RectModule {
    std::int32_t color = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t kind = 0;
    bool isBox() const { return color == RECT_MODULE_BOX_COLOR; }
};

// How a substitution places its replacement.
enum class SubstitutionMode : std::int32_t {
    Replace = 0,      // the replacement alone
    Above = 1,        // the key, then the replacement over it
    Beneath = 2,      // the replacement, then the key over it
};

struct SubstitutionEntry {
    std::uint16_t module = 0;
    std::uint16_t replacement = 0;
    SubstitutionMode mode = SubstitutionMode::Replace;
    std::int16_t dx = 0;
    std::int16_t dy = 0;
};

struct SubstitutionTable {
    // Sorted by module, ascending.
    std::vector<SubstitutionEntry> entries;
    // The entry for the module, found by halving, or null.
    const SubstitutionEntry* find(std::uint16_t module) const;
};

// The tables of the bank data resource, as read. Layout, little-endian, in this order:
//   u8 ignored; u16 bank value
//   u16 images; per image: u16 tag, s8 reserved
//   u16 image modules; per module: u16 image, u8 orientation 0-7, u8 kind
//   u16 rectangle modules; per module: s32 colour (ARGB, -1 = box), u16 width, u16 height, s8 kind
//   u8 substitution tables; per table: u16 n, n x (u16 module, u16 replacement, u8 mode, s16 dx,
//     s16 dy), sorted by module
//   u8 group count
struct SpriteBankData {
    std::uint16_t bankValue = 0;
    std::vector<SpriteImage> images;
    std::vector<ImageModule> imageModules;
    std::vector<RectModule> rectModules;
    std::vector<SubstitutionTable> substitutionTables;
    std::uint8_t groupCount = 0;

    std::uint32_t moduleCount() const {
        return static_cast<std::uint32_t>(imageModules.size() + rectModules.size());
    }
};

// The numbers a group's records index, from the bank data.
struct SpriteGroupLimits {
    std::uint32_t moduleCount = 0;
    std::int32_t imageModuleCount = 0;
    std::uint32_t substitutionTableCount = 0;
};
inline SpriteGroupLimits groupLimitsOf(const SpriteBankData& data) {
    return {data.moduleCount(), static_cast<std::int32_t>(data.imageModules.size()),
            static_cast<std::uint32_t>(data.substitutionTables.size())};
}

// Readers: true when the record was read whole and every number it holds is inside its table.
// `limit` is the size of the table that the placements index.
bool readSpritePart(InputStream& stream, std::uint32_t limit, SpritePart& out);
bool readSpriteAnimation(InputStream& stream, std::uint32_t frameCount, SpriteAnimation& out);
bool readSpriteVariant(InputStream& stream, const SpriteGroupLimits& limits, SpriteVariant& out);
bool readImageModule(InputStream& stream, std::uint32_t imageCount, ImageModule& out);
bool readRectModule(InputStream& stream, RectModule& out);
bool readSubstitutionTable(InputStream& stream, std::uint32_t moduleCount, SubstitutionTable& out);
bool readSpriteImageRecord(InputStream& stream, SpriteImage& out);
// A whole group: parts, frames, animations, variants. On failure out is left empty.
bool readSpriteGroup(InputStream& stream, const SpriteGroupLimits& limits, SpriteGroup& out);
// The whole bank data. On failure out is left empty.
bool readSpriteBankData(InputStream& stream, SpriteBankData& out);

// A memory stream over the bytes of a resource acquired by id and held while the stream lives.
// A missing resource (or one without bytes) sets the error flag at once, so every read is 0.
class ResourceStream : public MemoryInputStream {
public:
    explicit ResourceStream(std::uint32_t resourceId);
    ~ResourceStream() override;
    ResourceStream(const ResourceStream&) = delete;
    ResourceStream& operator=(const ResourceStream&) = delete;

private:
    std::uint32_t m_resourceId = 0;
    Resource* m_resource = nullptr;
};

// A copy of the base image drawn at the percentage into a new surface of the screen's kind, keyed
// with 0xFF00FF, and registered with the resource manager under a name of its own; none when the
// copy could not be made.
std::unique_ptr<SpriteImageEntry> makeScaledImage(const SpriteImageEntry& base, std::uint16_t percent);
