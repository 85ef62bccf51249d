/*
 * Turns the stored bytes of the sprite bank and its sprite groups into checked tables, and holds
 * the bit-set, scale-list and lookup operations used on them. Counted tables go through
 * readRecords, and the size of a finished table bounds the numbers that later tables may hold, so
 * the reading order matters. The bank has to be read before its groups, because groupLimitsOf
 * takes their limits from it. The two whole-resource readers empty their output on failure, while
 * the single-record readers can leave theirs partly filled. ResourceStream offers a resource's
 * bytes as a stream and holds the resource until it is destroyed.
 */
#include "game/sprites/sprite_set.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "core/io/input_stream.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "game/sprites/bank_resources.h"

namespace {

constexpr std::int8_t STORED_SUBSTITUTION_NONE = -1;
// Must name the highest enumerator: a mode added after it would be refused by
// readSubstitutionTable until this is moved.
constexpr std::uint8_t SUBSTITUTION_MODE_LAST = static_cast<std::uint8_t>(SubstitutionMode::Beneath);

// Reads count records with one reader, appending each to the vector as it comes, so that a count
// the stream cannot back never allocates more than the bytes it gave. False at the first record
// the stream ran short on or that the reader refused.
template <class T, class Read>
bool readRecords(InputStream& stream, std::uint32_t count, std::vector<T>& out, Read&& read) {
    out.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        T record{};
        // The stream is checked even when the reader accepts, since a number read after the data
        // ran out can still be 0 and pass a range test.
        if (!read(stream, record) || stream.hasError()) return false;
        out.push_back(std::move(record));
    }
    // With a count of 0 the loop never runs, so this is what catches a stream that failed while
    // the count itself was being read.
    return !stream.hasError();
}

}  // namespace

// BitSet.

BitSet::BitSet(std::int32_t bitCount)
    : m_bytes(static_cast<std::size_t>((std::max(bitCount, 0) + 7) / 8)), m_bitCount(std::max(bitCount, 0)) {}

bool BitSet::read(InputStream& stream, std::int32_t bitCount) {
    *this = BitSet(bitCount);
    for (std::uint8_t& byte : m_bytes) byte = stream.readU8();
    if (stream.hasError()) {
        *this = BitSet(bitCount);
        return false;
    }
    // Bits past the count in the last byte name no module.
    if (const std::int32_t spare = m_bitCount % 8; spare != 0)
        m_bytes.back() &= static_cast<std::uint8_t>((1U << spare) - 1);
    // Counting has to follow the mask. With 10 bits the second byte is masked with 0x03, so a
    // stored 0xFF there adds 2 and not 8. The count starts from 0 because the set was replaced at
    // the top.
    for (const std::uint8_t byte : m_bytes) m_setCount += std::popcount(byte);
    return true;
}

bool BitSet::test(std::int32_t bit) const {
    // A bit out of range reads as not set, which clear relies on as its only range check.
    if (bit < 0 || bit >= m_bitCount) return false;
    return (m_bytes[static_cast<std::size_t>(bit / 8)] >> (bit % 8)) & 1U;
}

void BitSet::set(std::int32_t bit) {
    // A bit that is already set is left alone, otherwise m_setCount would count it twice.
    if (bit < 0 || bit >= m_bitCount || test(bit)) return;
    m_bytes[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1U << (bit % 8));
    ++m_setCount;
}

void BitSet::clear(std::int32_t bit) {
    if (!test(bit)) return;
    m_bytes[static_cast<std::size_t>(bit / 8)] &= static_cast<std::uint8_t>(~(1U << (bit % 8)));
    --m_setCount;
}

// ScaleList.

ScaleList::ScaleList(std::initializer_list<std::uint16_t> values) {
    for (const std::uint16_t value : values) append(value);
}

void ScaleList::append(std::uint16_t percent) {
    // Grows the list by four places at a time, so short scale lists hold little spare capacity.
    if (m_values.size() == m_values.capacity()) m_values.reserve(m_values.size() + kGrowthStep);
    m_values.push_back(percent);
}

std::int32_t ScaleList::indexOf(std::uint16_t percent) const {
    const auto found = std::find(m_values.begin(), m_values.end(), percent);
    return found == m_values.end() ? -1 : static_cast<std::int32_t>(found - m_values.begin());
}

bool ScaleList::contains(std::uint16_t percent) const {
    return indexOf(percent) >= 0;
}

void ScaleList::merge(const ScaleList& other) {
    for (const std::uint16_t value : other.m_values) {
        // Looks at the list as it grows, so a value that other holds twice is still added once.
        if (!contains(value)) append(value);
    }
}

void ScaleList::sortDescending() {
    std::stable_sort(m_values.begin(), m_values.end(), std::greater<>());
}

void SpriteVariant::mergeScales(const ScaleList& list) {
    // Merging {75, 50} into {100, 50} gives 100, 50, 75, sorted to 100, 75, 50. Positions from
    // indexOf may therefore shift after a merge.
    scales.merge(list);
    scales.sortDescending();
}

// SpriteGroup.

const SpriteAnimation* SpriteGroup::animation(std::uint32_t index) const {
    return index < animations.size() ? &animations[index] : nullptr;
}

const SpriteVariant* SpriteGroup::variant(std::uint32_t index) const {
    return index < variants.size() ? &variants[index] : nullptr;
}

// SubstitutionTable.

const SubstitutionEntry* SubstitutionTable::find(std::uint16_t module) const {
    // The halving only works on entries in ascending module order, and the reader keeps them as
    // stored. Among entries with equal modules the first is returned.
    const auto found = std::lower_bound(
        entries.begin(), entries.end(), module,
        [](const SubstitutionEntry& entry, std::uint16_t key) { return entry.module < key; });
    return found != entries.end() && found->module == module ? &*found : nullptr;
}

// Readers.

bool readSpritePart(InputStream& stream, std::uint32_t limit, SpritePart& out) {
    const std::uint8_t count = stream.readU8();
    return readRecords(stream, count, out.placements, [limit](InputStream& in, SpritePlacement& placement) {
        placement.number = in.readU16();
        placement.x = in.readS16();
        placement.y = in.readS16();
        return placement.number < limit;
    });
}

bool readSpriteAnimation(InputStream& stream, std::uint32_t frameCount, SpriteAnimation& out) {
    out.reserved = stream.readU8();
    const std::uint8_t count = stream.readU8();
    // readRecords clears only the vector it fills, so durations, filled from inside the callback,
    // is cleared here.
    out.durations.clear();
    const bool read = readRecords(stream, count, out.frames, [&](InputStream& in, std::uint16_t& frame) {
        frame = in.readU16();
        // Kept in 16 bits, as the player counts time.
        out.durations.push_back(static_cast<std::uint16_t>(in.readU16() * SPRITE_DURATION_UNIT_MS));
        return frame < frameCount;
    });
    // The step that was refused or ran short keeps no duration either.
    out.durations.resize(out.frames.size());
    return read;
}

bool readSpriteVariant(InputStream& stream, const SpriteGroupLimits& limits, SpriteVariant& out) {
    if (!out.imageModules.read(stream, limits.imageModuleCount)) return false;
    const std::int8_t table = stream.readS8();
    if (stream.hasError()) return false;
    // The stored -1 becomes 255 in memory. A signed byte reaches 127 at most, so no real table
    // index can be mistaken for it.
    if (table == STORED_SUBSTITUTION_NONE) {
        out.substitutionTable = SUBSTITUTION_NONE;
        return true;
    }
    // The sign is tested first, as a negative value cast to unsigned would no longer say what was
    // wrong with it; -2 to -128 are refused here.
    if (table < 0 || static_cast<std::uint32_t>(table) >= limits.substitutionTableCount) return false;
    out.substitutionTable = static_cast<std::uint8_t>(table);
    return true;
}

bool readImageModule(InputStream& stream, std::uint32_t imageCount, ImageModule& out) {
    out.image = stream.readU16();
    out.orientation = stream.readU8();
    out.kind = stream.readU8();
    return !stream.hasError() && out.image < imageCount && out.orientation < ORIENTATION_COUNT;
}

bool readRectModule(InputStream& stream, RectModule& out) {
    out.color = stream.readS32();
    out.width = stream.readU16();
    out.height = stream.readU16();
    // Stored signed but kept unsigned, so a stored -1 is held as 255.
    out.kind = static_cast<std::uint8_t>(stream.readS8());
    return !stream.hasError();
}

bool readSubstitutionTable(InputStream& stream, std::uint32_t moduleCount, SubstitutionTable& out) {
    const std::uint16_t count = stream.readU16();
    return readRecords(stream, count, out.entries, [moduleCount](InputStream& in, SubstitutionEntry& entry) {
        entry.module = in.readU16();
        entry.replacement = in.readU16();
        const std::uint8_t mode = in.readU8();
        // The cast may precede the range check because the enum's underlying type is a 32-bit
        // integer, which holds any byte; the raw byte is what gets checked.
        entry.mode = static_cast<SubstitutionMode>(mode);
        entry.dx = in.readS16();
        entry.dy = in.readS16();
        return entry.module < moduleCount && entry.replacement < moduleCount &&
               mode <= SUBSTITUTION_MODE_LAST;
    });
}

// Fills only the stored fields. The image starts with both halves empty and a scale list of just
// 100.
bool readSpriteImageRecord(InputStream& stream, SpriteImage& out) {
    out.m_tag = stream.readU16();
    out.m_reserved = stream.readS8();
    return !stream.hasError();
}

namespace {

bool readGroupTables(InputStream& stream, const SpriteGroupLimits& limits, SpriteGroup& out) {
    if (!readRecords(stream, stream.readU16(), out.parts, [&](InputStream& in, SpritePart& part) {
            return readSpritePart(in, limits.moduleCount, part);
        }))
        return false;
    // Taken only once all parts are in, since frames place parts by number; animations depend on
    // the frame count in the same way.
    const std::uint32_t partCount = out.parts.size();
    if (!readRecords(stream, stream.readU16(), out.frames, [&](InputStream& in, SpriteFrame& frame) {
            return readSpritePart(in, partCount, frame);
        }))
        return false;
    const std::uint32_t frameCount = out.frames.size();
    if (!readRecords(stream, stream.readU16(), out.animations,
                     [&](InputStream& in, SpriteAnimation& animation) {
                         return readSpriteAnimation(in, frameCount, animation);
                     }))
        return false;
    return readRecords(stream, stream.readU8(), out.variants, [&](InputStream& in, SpriteVariant& variant) {
        return readSpriteVariant(in, limits, variant);
    });
}

bool readBankTables(InputStream& stream, SpriteBankData& out) {
    stream.readU8();  // ignored
    out.bankValue = stream.readU16();
    if (!readRecords(stream, stream.readU16(), out.images, readSpriteImageRecord)) return false;
    const std::uint32_t imageCount = out.images.size();
    if (!readRecords(stream, stream.readU16(), out.imageModules,
                     [imageCount](InputStream& in, ImageModule& module) {
                         return readImageModule(in, imageCount, module);
                     }))
        return false;
    if (!readRecords(stream, stream.readU16(), out.rectModules, readRectModule)) return false;
    // Module numbers run over image and rectangle modules together, so this must wait for both
    // tables. With 10 image and 4 rectangle modules, 0 to 13 are accepted.
    const std::uint32_t moduleCount = out.moduleCount();
    if (!readRecords(stream, stream.readU8(), out.substitutionTables,
                     [moduleCount](InputStream& in, SubstitutionTable& table) {
                         return readSubstitutionTable(in, moduleCount, table);
                     }))
        return false;
    out.groupCount = stream.readU8();
    // The group count is read outside readRecords, so a stream ending just before it is noticed
    // only here.
    return !stream.hasError();
}

}  // namespace

bool readSpriteGroup(InputStream& stream, const SpriteGroupLimits& limits, SpriteGroup& out) {
    if (readGroupTables(stream, limits, out)) return true;
    // Drops the tables that were completed before the failure, so no caller sees a group with
    // parts but no frames.
    out = SpriteGroup{};
    return false;
}

bool readSpriteBankData(InputStream& stream, SpriteBankData& out) {
    if (readBankTables(stream, out)) return true;
    out = SpriteBankData{};
    return false;
}

// ResourceStream.

ResourceStream::ResourceStream(std::uint32_t resourceId) : m_resourceId(resourceId) {
    // The pointer is kept even when the resource turns out to have no usable bytes, so that the
    // destructor still releases what was acquired.
    m_resource = acquireSpriteResource(resourceId);
    const DataBlob* blob = payloadOf<BlobResource>(m_resource);
    // attach sets the error flag itself for a blob without bytes.
    if (blob == nullptr || !attach(blob->data(), blob->size())) m_error = true;
}

ResourceStream::~ResourceStream() {
    // Null means nothing was acquired, so there is nothing to give back.
    if (m_resource != nullptr) releaseSpriteResource(m_resourceId);
}
