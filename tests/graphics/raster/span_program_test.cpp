/*
 * Checks how a span program record, ARM code followed by header words at fixed offsets, is parsed,
 * refused, kept in a set, looked up and written back. Most records go in a circle: a header
 * becomes bytes through pack::spanProgramRecord, and the bytes go through SpanProgram::fromBytes
 * or SpanProgramSet::load. A circle would hide an offset that writer and reader get wrong alike,
 * so one record is laid out by hand. Saving depends on an earlier find, because the set writes
 * whichever record is selected.
 */
#include "graphics/raster/span_program.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/io/byte_source.h"
#include "core/io/output_stream.h"
#include "pack/writers/span_program_writer.h"

namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

// Formats are single words, stored low byte first: 0x021302 is the bytes 02 13 02 00 in the
// hand-written record.
constexpr u32 R5G6B5 = 0x021302;
constexpr u32 P256 = 0x348301;
constexpr u32 SET_TYPE = TYPE_SPAN_PROGRAM_SET;

// Keys 4 and 6 stay at their defaults, which the searches below match as 0. paramA is not among
// the six values find compares, so it serves as a tag to tell apart records with equal keys.
SpanProgramHeader imageHeader(u32 srcFormat, u32 paramA = 0) {
    SpanProgramHeader h;
    h.dstFormat = R5G6B5;
    h.srcFormat = srcFormat;
    h.key3 = 2;
    h.key5 = -1;
    h.paramA = paramA;
    h.interpolantCount = 3;
    h.fillMode = 3;
    return h;
}

// value() throws when the writer refuses the header, so pass only headers that fit; tests that
// need a bad record patch these bytes afterwards. The default code is one instruction, BX lr.
std::vector<u8> recordBytes(const SpanProgramHeader& header,
                            std::vector<u8> code = {0x1e, 0xff, 0x2f, 0xe1}) {
    return pack::spanProgramRecord(code, header).value();
}

// Each call reads from a fresh stream and, on success, fills one more slot.
bool loadRecord(SpanProgramSet& set, const std::vector<u8>& bytes) {
    ByteSource stream(bytes);
    return set.load(stream, RES_TYPE_SPAN_PROGRAM);
}

TEST(SpanProgramRecord, HandWrittenBytesReadAsTheirWords) {
    std::vector<u8> bytes(SPAN_PROGRAM_SIZE, 0);
    // There is no bounds check: offset plus length must stay within SPAN_PROGRAM_SIZE.
    const auto put = [&](u32 at, std::initializer_list<u8> b) {
        std::copy(b.begin(), b.end(), bytes.begin() + at);
    };
    put(4, {0x1e, 0xff, 0x2f, 0xe1});     // BX lr
    put(2436, {0x02, 0x13, 0x02, 0x00});  // target format
    put(2444, {0x04, 0x00, 0x00, 0x00});  // key 4
    put(2456, {0x06, 0x00, 0x00, 0x00});  // key 6
    // Param B is stored before param A, and the two values differ so that a swap would show.
    put(2548, {0xBB, 0x00, 0x00, 0x00});  // param B
    put(2552, {0xAA, 0x00, 0x00, 0x00});  // param A
    put(2560, {0xFF, 0xFF, 0xFF, 0xFF});  // key 5: -1
    put(2564, {0x81, 0x00, 0x00, 0x00});  // special index 1 + 128
    put(2584, {0x03, 0x00, 0x00, 0x00});  // interpolants
    put(2588, {0x02, 0x00, 0x00, 0x00});  // extra values
    put(2604, {0x04, 0x00, 0x00, 0x00});  // fill mode
    put(2800, {0x01, 0x83, 0x34, 0x00});  // source format
    put(2896, {0x03, 0x00, 0x00, 0x00});  // key 3

    const std::unique_ptr<SpanProgram> program = SpanProgram::fromBytes(bytes);
    ASSERT_TRUE(program);
    const SpanProgramHeader& h = program->header();
    EXPECT_EQ(h.dstFormat, R5G6B5);
    EXPECT_EQ(h.srcFormat, P256);
    EXPECT_EQ(h.key3, 3u);
    EXPECT_EQ(h.key4, 4u);
    EXPECT_EQ(h.key5, -1);
    EXPECT_EQ(h.key6, 6u);
    EXPECT_EQ(h.paramA, 0xAAu);
    EXPECT_EQ(h.paramB, 0xBBu);
    EXPECT_EQ(h.specialIndex, 0x81u);
    EXPECT_EQ(h.interpolantCount, 3u);
    EXPECT_EQ(h.extraCount, 2u);
    EXPECT_EQ(h.fillMode, 4u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), program->bytes().begin()));

    // The writer lays the same words out at the same places.
    EXPECT_EQ(pack::spanProgramRecord(std::vector<u8>{0x1e, 0xff, 0x2f, 0xe1}, h).value(), bytes);
}

TEST(SpanProgramRecord, ShortRecordsAreZeroFilled) {
    std::vector<u8> bytes = recordBytes(imageHeader(R5G6B5));
    // 2700 lies between the fill mode at 2604 and the source format at 2800, so the counts are
    // still there to pass the load check while the later words must read as 0 instead of the
    // values written.
    bytes.resize(2700);  // the source format and key 3 are cut off
    const std::unique_ptr<SpanProgram> program = SpanProgram::fromBytes(bytes);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->bytes().size(), SPAN_PROGRAM_SIZE);
    EXPECT_EQ(program->header().srcFormat, 0u);
    EXPECT_EQ(program->header().key3, 0u);
}

// Counts beyond the rasteriser's records would make it write past them, so such a record is
// refused at load, and the packer does not write one.
TEST(SpanProgramRecord, RefusesCountsTheRasteriserHasNoRoomFor) {
    struct Case {
        u32 fillMode;
        u32 interpolants;
        u32 extras;
        bool fits;
    };
    // Interpolants and extras share one limit that depends on the fill mode: 6 passes in mode 1
    // and 7 fails in mode 2, while 20 passes in mode 3 and 21 fails in mode 4. Modes 0 and 5 are
    // refused outright. In the last row 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, which would
    // look like 16 and fit, so the check must not rely on a wrapped sum.
    const Case cases[] = {
        {0, 3, 0, false},          {5, 3, 0, false},
        {1, 6, 0, true},           {2, 7, 0, false},
        {3, 20, 0, true},          {4, 21, 0, false},
        {3, 15, 5, true},          {3, 15, 6, false},
        {4, 0, 0xFFFFFFFF, false}, {3, 0xFFFFFFF0, 0x20, false},
    };
    for (const Case& c : cases) {
        SpanProgramHeader h = imageHeader(R5G6B5);
        h.fillMode = c.fillMode;
        h.interpolantCount = c.interpolants;
        h.extraCount = c.extras;
        EXPECT_EQ(spanProgramFits(h), c.fits) << c.fillMode << " " << c.interpolants << " " << c.extras;
        // Starts from a valid record and overwrites the three words, since the writer would not
        // produce the refused ones.
        std::vector<u8> bytes = recordBytes(imageHeader(R5G6B5));
        std::memcpy(bytes.data() + SPAN_PROGRAM_FILL_MODE, &c.fillMode, 4);
        std::memcpy(bytes.data() + SPAN_PROGRAM_INTERPOLANT_COUNT, &c.interpolants, 4);
        std::memcpy(bytes.data() + SPAN_PROGRAM_EXTRA_COUNT, &c.extras, 4);
        EXPECT_EQ(SpanProgram::fromBytes(bytes) != nullptr, c.fits);
        EXPECT_EQ(pack::spanProgramRecord(std::vector<u8>{0, 0, 0, 0}, h).has_value(), c.fits);
    }

    // Neither more bytes than a record has, nor code that runs into the header words.
    EXPECT_FALSE(SpanProgram::fromBytes(std::vector<u8>(SPAN_PROGRAM_SIZE + 1)));
    std::string error;
    // Code starts at offset 4, so SPAN_PROGRAM_DST_FORMAT - 4 bytes end just before the target
    // format; one byte more would overlap it.
    EXPECT_FALSE(
        pack::spanProgramRecord(std::vector<u8>(SPAN_PROGRAM_DST_FORMAT - 3), imageHeader(R5G6B5), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(pack::spanProgramRecord(std::vector<u8>(SPAN_PROGRAM_DST_FORMAT - 4), imageHeader(R5G6B5)));
    EXPECT_FALSE(pack::spanProgramRecord(std::vector<u8>{}, imageHeader(R5G6B5)));
}

TEST(SpanProgramSet, IsMadeForItsKindOnly) {
    const std::unique_ptr<SpanProgramSet> set = createSpanProgramSet(SPAN_PROGRAM_SET_KIND);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->typeId(), TYPE_SPAN_PROGRAM_SET);
    EXPECT_EQ(set->getKind(), SPAN_PROGRAM_SET_KIND);
    EXPECT_EQ(set->getSelf(), set.get());
    EXPECT_EQ(set->reservedQuery(), 0u);
    EXPECT_EQ(set->getMode(), 0u);
    EXPECT_EQ(set->selected(), nullptr);
    EXPECT_FALSE(createSpanProgramSet(1));
    EXPECT_FALSE(createSpanProgramSet(3));
}

TEST(SpanProgramSet, LoadsItsResourceThenRecordsFromTheFirstFreeSlot) {
    SpanProgramSet set;
    // The first three bytes are the header and the rest is the blob.
    ByteSource own({1, 2, 3, 9, 8});
    ASSERT_TRUE(set.load(own, SET_TYPE));
    EXPECT_EQ(set.getMode(), SPAN_PROGRAM_SET_LOADED);
    EXPECT_EQ(std::vector<u8>(set.blob().begin(), set.blob().end()), (std::vector<u8>{9, 8}));

    // Records 0 and 2 get the same keys and differ only in their tag, which sets up the tie below.
    ASSERT_TRUE(loadRecord(set, recordBytes(imageHeader(R5G6B5, 10))));
    ASSERT_TRUE(loadRecord(set, recordBytes(imageHeader(P256, 11))));
    ASSERT_TRUE(loadRecord(set, recordBytes(imageHeader(R5G6B5, 12))));
    ASSERT_TRUE(set.record(2));
    EXPECT_EQ(set.record(2)->header().paramA, 12u);
    EXPECT_FALSE(set.record(3));

    // Ties go to the record loaded first; a miss leaves nothing selected.
    EXPECT_TRUE(set.find(R5G6B5, R5G6B5, 2, 0, -1, 0));
    EXPECT_EQ(set.selected(), set.record(0));
    EXPECT_TRUE(set.find(R5G6B5, P256, 2, 0, -1, 0));
    EXPECT_EQ(set.selected(), set.record(1));
    // Each row changes one key of record 1: key 5, key 3, key 4, key 6, then the target format.
    // ~0u is -1 once cast for the signed key 5.
    for (const auto& keys :
         {std::array<u32, 6>{R5G6B5, P256, 2, 0, 0, 0}, std::array<u32, 6>{R5G6B5, P256, 3, 0, ~0u, 0},
          std::array<u32, 6>{R5G6B5, P256, 2, 1, ~0u, 0}, std::array<u32, 6>{R5G6B5, P256, 2, 0, ~0u, 1},
          std::array<u32, 6>{P256, P256, 2, 0, ~0u, 0}}) {
        EXPECT_FALSE(
            set.find(keys[0], keys[1], keys[2], keys[3], static_cast<std::int32_t>(keys[4]), keys[5]));
        EXPECT_EQ(set.selected(), nullptr);
    }

    // Clearing frees the records and the blob but keeps the mode.
    set.clear();
    EXPECT_FALSE(set.record(0));
    EXPECT_TRUE(set.blob().empty());
    // The mode therefore does not tell whether the set still holds anything.
    EXPECT_EQ(set.getMode(), SPAN_PROGRAM_SET_LOADED);
    EXPECT_FALSE(set.find(R5G6B5, R5G6B5, 2, 0, -1, 0));
}

TEST(SpanProgramSet, BadInputFailsAndLeavesNoPartialRecord) {
    SpanProgramSet set;
    ByteSource empty({});
    EXPECT_FALSE(set.load(empty, SET_TYPE));
    EXPECT_FALSE(set.load(empty, RES_TYPE_SPAN_PROGRAM));

    ASSERT_TRUE(loadRecord(set, recordBytes(imageHeader(R5G6B5))));
    std::vector<u8> tooLong = recordBytes(imageHeader(P256));
    tooLong.push_back(0);
    EXPECT_FALSE(loadRecord(set, tooLong));
    std::vector<u8> badMode = recordBytes(imageHeader(P256));
    // Changes the low byte of the fill mode from 3 to 9, outside the accepted modes.
    badMode[SPAN_PROGRAM_FILL_MODE] = 9;
    EXPECT_FALSE(loadRecord(set, badMode));
    // A refused record takes no slot and leaves record 0 alone.
    EXPECT_FALSE(set.record(1));

    // A set resource cut short inside its header clears the set.
    ByteSource cut({1, 2});
    EXPECT_FALSE(set.load(cut, SET_TYPE));
    // Slot 0 is free again, which the loop below needs to load a full set.
    EXPECT_FALSE(set.record(0));

    // Thirty records fill the set; the next has no slot.
    for (u32 i = 0; i < SPAN_PROGRAM_CAPACITY; ++i)
        ASSERT_TRUE(loadRecord(set, recordBytes(imageHeader(R5G6B5, i))));
    EXPECT_FALSE(loadRecord(set, recordBytes(imageHeader(R5G6B5, 99))));
    // The last slot keeps its own tag, so the refused record did not overwrite it.
    EXPECT_EQ(set.record(SPAN_PROGRAM_CAPACITY - 1)->header().paramA, SPAN_PROGRAM_CAPACITY - 1);
}

TEST(SpanProgramSet, SavesTheSelectedRecordAndItsOwnResource) {
    SpanProgramSet set;
    ByteSource own({7, 6, 5, 4});
    ASSERT_TRUE(set.load(own, SET_TYPE));
    const std::vector<u8> record = recordBytes(imageHeader(P256, 42));
    ASSERT_TRUE(loadRecord(set, record));

    std::vector<u8> out(SPAN_PROGRAM_SIZE);
    MemoryOutputStream stream;
    ASSERT_TRUE(stream.attach(out.data(), static_cast<u32>(out.size())));
    // The same stream is used again below and has room for exactly one record, so this failed save
    // must not write anything.
    EXPECT_FALSE(set.save(stream, RES_TYPE_SPAN_PROGRAM)) << "nothing is selected";
    ASSERT_TRUE(set.find(R5G6B5, P256, 2, 0, -1, 0));
    EXPECT_TRUE(set.save(stream, RES_TYPE_SPAN_PROGRAM));
    EXPECT_EQ(out, record);

    // The three header bytes come back unchanged, followed by the one-byte blob.
    std::vector<u8> own4(4);
    MemoryOutputStream ownStream;
    ASSERT_TRUE(ownStream.attach(own4.data(), 4));
    EXPECT_TRUE(set.save(ownStream, SET_TYPE));
    EXPECT_EQ(own4, (std::vector<u8>{7, 6, 5, 4}));

    // Three bytes would hold the header but not the blob, and the save has to report that.
    std::vector<u8> small(3);
    MemoryOutputStream smallStream;
    ASSERT_TRUE(smallStream.attach(small.data(), 3));
    EXPECT_FALSE(set.save(smallStream, SET_TYPE));
}

}  // namespace
