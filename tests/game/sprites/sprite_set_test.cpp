// The sprite-set and bank-data readers on bytes from the packer's writers, on one fixture of bytes
// written by hand, and on data that breaks its own tables or ends early.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "game/sprites/sprite_set.h"
#include "pack/writers/sprite_writer.h"

namespace {

// Three images, nine image modules (so a variant's bit set takes two bytes), one filled rectangle,
// one box, and two substitution tables.
pack::SpriteBankData writerBank() {
    pack::SpriteBankData bank;
    bank.bankValue = 0x1234;
    bank.images = {{10, -1}, {11, 5}, {12, -1}};
    for (std::uint8_t o = 0; o < 8; ++o)
        bank.imageModules.push_back({static_cast<std::uint16_t>(o % 3), o, o});
    bank.imageModules.push_back({2, 4, 9});
    bank.rectModules = {{static_cast<std::int32_t>(0x00ff0000), 6, 4, 3}, {pack::SPRITE_BOX_COLOR, 8, 9, 1}};
    bank.substitutionTables = {
        {{{1, 9, pack::SubstitutionMode::Replace, 2, -3}, {4, 10, pack::SubstitutionMode::KeyBelow, 0, 1}}},
        {{{0, 8, pack::SubstitutionMode::KeyAbove, -1, -1}}},
    };
    bank.groupCount = 7;
    return bank;
}

pack::SpriteGroup writerGroup() {
    pack::SpriteGroup group;
    group.parts = {{{{0, 1, 2}, {9, -3, 4}, {10, 0, 0}}}, {}};
    group.frames = {{{{0, 5, 6}}}, {{{1, 0, 0}, {0, -7, 8}}}};
    group.animations = {{0, {{0, 12}, {1, 7000}}}, {3, {}}};
    group.variants = {{{0, 8}, -1}, {{}, 1}};
    return group;
}

// A stream over bytes that outlive it.
struct ByteStream : MemoryInputStream {
    explicit ByteStream(const std::vector<std::uint8_t>& bytes) {
        attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
};

bool readBank(const std::vector<std::uint8_t>& bytes, SpriteBankData& out) {
    ByteStream stream(bytes);
    return readSpriteBankData(stream, out);
}

bool readGroup(const std::vector<std::uint8_t>& bytes, const SpriteBankData& bank, SpriteGroup& out) {
    ByteStream stream(bytes);
    return readSpriteGroup(stream, groupLimitsOf(bank), out);
}

std::vector<std::uint8_t> written(const std::optional<pack::Bytes>& bytes) {
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(pack::Bytes{});
}

TEST(SpriteSetReaderTest, ReadsBankDataWrittenByThePacker) {
    SpriteBankData bank;
    ASSERT_TRUE(readBank(written(pack::spriteBankData(writerBank())), bank));
    EXPECT_EQ(bank.bankValue, 0x1234);
    ASSERT_EQ(bank.images.size(), 3U);
    EXPECT_EQ(bank.images[1].m_tag, 11);
    EXPECT_EQ(bank.images[1].m_reserved, 5);
    EXPECT_EQ(bank.images[0].m_reserved, -1);
    EXPECT_EQ(bank.images[0].scales().values(), std::vector<std::uint16_t>{100});
    ASSERT_EQ(bank.imageModules.size(), 9U);
    EXPECT_EQ(bank.imageModules[5].image, 2);
    EXPECT_EQ(bank.imageModules[5].orientation, 5);
    EXPECT_EQ(bank.imageModules[8].kind, 9);
    ASSERT_EQ(bank.rectModules.size(), 2U);
    EXPECT_EQ(bank.rectModules[0].color, 0x00ff0000);
    EXPECT_FALSE(bank.rectModules[0].isBox());
    EXPECT_TRUE(bank.rectModules[1].isBox());
    EXPECT_EQ(bank.rectModules[1].height, 9);
    EXPECT_EQ(bank.moduleCount(), 11U);
    ASSERT_EQ(bank.substitutionTables.size(), 2U);
    const SubstitutionEntry* entry = bank.substitutionTables[0].find(4);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->replacement, 10);
    EXPECT_EQ(entry->mode, SubstitutionMode::Above);
    EXPECT_EQ(entry->dy, 1);
    EXPECT_EQ(bank.substitutionTables[0].find(2), nullptr);
    EXPECT_EQ(bank.substitutionTables[1].find(0)->mode, SubstitutionMode::Beneath);
    EXPECT_EQ(bank.groupCount, 7);
}

TEST(SpriteSetReaderTest, ReadsGroupsWrittenByThePacker) {
    SpriteBankData bank;
    ASSERT_TRUE(readBank(written(pack::spriteBankData(writerBank())), bank));
    SpriteGroup group;
    ASSERT_TRUE(readGroup(written(pack::spriteGroup(writerGroup(), writerBank())), bank, group));
    ASSERT_EQ(group.partCount(), 2);
    ASSERT_EQ(group.parts[0].count(), 3);
    EXPECT_EQ(group.parts[0].placements[1].number, 9);
    EXPECT_EQ(group.parts[0].placements[1].x, -3);
    EXPECT_EQ(group.parts[1].count(), 0);
    ASSERT_EQ(group.frameCount(), 2);
    EXPECT_EQ(group.frames[1].placements[1].y, 8);
    ASSERT_EQ(group.animationCount(), 2);
    EXPECT_EQ(group.animations[0].frames, (std::vector<std::uint16_t>{0, 1}));
    // Durations in milliseconds, kept in 16 bits: 7000 x 10 wraps.
    EXPECT_EQ(group.animations[0].durations,
              (std::vector<std::uint16_t>{120, static_cast<std::uint16_t>(70000)}));
    EXPECT_EQ(group.animations[1].reserved, 3);
    EXPECT_EQ(group.animations[1].frameCount(), 0);
    EXPECT_EQ(group.animation(2), nullptr);
    ASSERT_EQ(group.variantCount(), 2);
    const SpriteVariant& first = group.variants[0];
    EXPECT_EQ(first.imageModules.bitCount(), 9);
    EXPECT_EQ(first.imageModules.byteCount(), 2);
    EXPECT_EQ(first.imageModules.setCount(), 2);
    EXPECT_TRUE(first.imageModules.test(0));
    EXPECT_TRUE(first.imageModules.test(8));
    EXPECT_FALSE(first.imageModules.test(1));
    EXPECT_EQ(first.substitutionTable, SUBSTITUTION_NONE);
    EXPECT_FALSE(first.loaded);
    EXPECT_TRUE(group.variants[1].imageModules.empty());
    EXPECT_EQ(group.variants[1].substitutionTable, 1);
}

// Written by hand from the layout, so that writer and reader cannot agree on a mistake: one image,
// one image module, no rectangles, one table of one entry, then a group of one part, one frame, one
// animation and one variant.
TEST(SpriteSetReaderTest, ReadsHandWrittenBytes) {
    const std::vector<std::uint8_t> bankBytes = {
        0x00,                                                  // ignored
        0x34, 0x12,                                            // bank value
        0x01, 0x00,                                            // images
        0x07, 0x00, 0xff,                                      // tag 7, reserved -1
        0x01, 0x00,                                            // image modules
        0x00, 0x00, 0x05, 0x02,                                // image 0, orientation 5, kind 2
        0x00, 0x00,                                            // rectangle modules
        0x01,                                                  // substitution tables
        0x01, 0x00,                                            // entries
        0x00, 0x00, 0x00, 0x00, 0x02, 0xfe, 0xff, 0x03, 0x00,  // 0 -> 0, mode 2, dx -2, dy 3
        0x04,                                                  // groups
    };
    SpriteBankData bank;
    ASSERT_TRUE(readBank(bankBytes, bank));
    EXPECT_EQ(bank.bankValue, 0x1234);
    EXPECT_EQ(bank.images[0].m_tag, 7);
    EXPECT_EQ(bank.imageModules[0].orientation, 5);
    EXPECT_EQ(bank.imageModules[0].kind, 2);
    EXPECT_EQ(bank.substitutionTables[0].entries[0].dx, -2);
    EXPECT_EQ(bank.substitutionTables[0].entries[0].mode, SubstitutionMode::Beneath);
    EXPECT_EQ(bank.groupCount, 4);

    const std::vector<std::uint8_t> groupBytes = {
        0x01, 0x00, 0x01, 0x00, 0x00, 0xfd, 0xff, 0x02, 0x00,  // a part: module 0 at (-3, 2)
        0x01, 0x00, 0x01, 0x00, 0x00, 0x04, 0x00, 0x05, 0x00,  // a frame: part 0 at (4, 5)
        0x01, 0x00, 0x09, 0x01, 0x00, 0x00, 0x0a, 0x00,        // an animation: frame 0, 100 ms
        0x01, 0x01, 0x00,                                      // a variant: module 0, table 0
    };
    SpriteGroup group;
    ASSERT_TRUE(readGroup(groupBytes, bank, group));
    EXPECT_EQ(group.parts[0].placements[0].x, -3);
    EXPECT_EQ(group.frames[0].placements[0].y, 5);
    EXPECT_EQ(group.animations[0].reserved, 9);
    EXPECT_EQ(group.animations[0].durations[0], 100);
    EXPECT_TRUE(group.variants[0].imageModules.test(0));
    EXPECT_EQ(group.variants[0].substitutionTable, 0);
}

// Each case breaks one number of a valid group by rewriting a byte of the packed form.
struct BrokenGroup {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
};

TEST(SpriteSetReaderTest, RefusesAGroupWhoseNumbersLeaveTheirTables) {
    // The hand-written group above, against the hand-written bank (1 module, 1 table).
    const std::vector<std::uint8_t> good = {
        0x01, 0x00, 0x01, 0x00, 0x00, 0xfd, 0xff, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x04,
        0x00, 0x05, 0x00, 0x01, 0x00, 0x09, 0x01, 0x00, 0x00, 0x0a, 0x00, 0x01, 0x01, 0x00,
    };
    SpriteBankData bank;
    bank.images.resize(1);
    bank.imageModules.resize(1);
    bank.substitutionTables.resize(1);
    const BrokenGroup cases[] = {
        {"a part's module past the modules", 3, 0x01},      {"a frame's part past the parts", 12, 0x01},
        {"an animation's frame past the frames", 22, 0x01}, {"a variant's table past the tables", 28, 0x01},
        {"a variant's table below -1", 28, 0xfe},           {"more parts than the bytes hold", 0, 0xff},
        {"more variants than the bytes hold", 26, 0x02},
    };
    SpriteGroup group;
    ASSERT_TRUE(readGroup(good, bank, group));
    for (const BrokenGroup& broken : cases) {
        std::vector<std::uint8_t> bytes = good;
        bytes[broken.offset] = broken.value;
        SpriteGroup out;
        EXPECT_FALSE(readGroup(bytes, bank, out)) << broken.what;
        // Nothing of a refused group is left to walk.
        EXPECT_EQ(out.partCount() + out.frameCount() + out.animationCount() + out.variantCount(), 0)
            << broken.what;
    }
}

TEST(SpriteSetReaderTest, RefusesBankDataWhoseNumbersLeaveTheirTables) {
    const std::vector<std::uint8_t> good = written(pack::spriteBankData(writerBank()));
    // Offsets in the packed writerBank(): 1 + 2 + 2 + 3 x 3 = 14 is the image-module count; module
    // i starts at 16 + 4i; rectangles at 52; tables at 72, the first entry at 75.
    const BrokenGroup cases[] = {
        {"an image module's image past the images", 16, 0x03},
        {"an orientation past 7", 18, 0x08},
        {"a substitution's module past the modules", 75, 0x0b},
        {"a substitution's replacement past the modules", 77, 0x0b},
        {"a substitution mode past 2", 79, 0x03},
        {"more image modules than the bytes hold", 15, 0x40},
    };
    SpriteBankData bank;
    ASSERT_TRUE(readBank(good, bank));
    ASSERT_EQ(good[14], 9);
    ASSERT_EQ(good[73], 2);  // the first table's entry count
    for (const BrokenGroup& broken : cases) {
        std::vector<std::uint8_t> bytes = good;
        bytes[broken.offset] = broken.value;
        SpriteBankData out;
        EXPECT_FALSE(readBank(bytes, out)) << broken.what;
        EXPECT_TRUE(out.images.empty() && out.imageModules.empty() && out.substitutionTables.empty())
            << broken.what;
        EXPECT_EQ(out.groupCount, 0) << broken.what;
    }
}

// Every prefix of valid data is refused and leaves nothing; none reads past the bytes it was given
// (the sanitizers would say so) or allocates for counts the bytes cannot hold.
TEST(SpriteSetReaderTest, RefusesEveryTruncation) {
    const std::vector<std::uint8_t> bankBytes = written(pack::spriteBankData(writerBank()));
    SpriteBankData bank;
    ASSERT_TRUE(readBank(bankBytes, bank));
    const std::vector<std::uint8_t> groupBytes = written(pack::spriteGroup(writerGroup(), writerBank()));
    for (std::size_t length = 1; length < bankBytes.size(); ++length) {
        const std::vector<std::uint8_t> prefix(bankBytes.begin(), bankBytes.begin() + length);
        SpriteBankData out;
        EXPECT_FALSE(readBank(prefix, out)) << length;
        EXPECT_EQ(out.moduleCount(), 0U) << length;
    }
    for (std::size_t length = 1; length < groupBytes.size(); ++length) {
        const std::vector<std::uint8_t> prefix(groupBytes.begin(), groupBytes.begin() + length);
        SpriteGroup out;
        EXPECT_FALSE(readGroup(prefix, bank, out)) << length;
        EXPECT_EQ(out.partCount(), 0) << length;
    }
}

// A record reader that runs short keeps what it read, allocated to that count and no more: the
// whole-group reader, which empties what it refused, cannot show this.
TEST(SpriteSetReaderTest, AHugeCountOverFewBytesAllocatesOnlyWhatWasRead) {
    // 65535 entries claimed, two given.
    std::vector<std::uint8_t> bytes = {0xff, 0xff};
    for (int entry = 0; entry < 2; ++entry) bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0});
    ByteStream tableStream(bytes);
    SubstitutionTable table;
    EXPECT_FALSE(readSubstitutionTable(tableStream, 1, table));
    EXPECT_EQ(table.entries.size(), 2U);
    EXPECT_LE(table.entries.capacity(), 4U);

    // 255 placements claimed, one given.
    const std::vector<std::uint8_t> partBytes = {0xff, 0, 0, 0, 0, 0, 0};
    ByteStream partStream(partBytes);
    SpritePart part;
    EXPECT_FALSE(readSpritePart(partStream, 1, part));
    EXPECT_EQ(part.count(), 1);
    EXPECT_LE(part.placements.capacity(), 4U);

    // Two steps claimed, the second naming a frame past the group's: frames and durations stay in
    // step at the one step that was good.
    const std::vector<std::uint8_t> animationBytes = {0, 2, 0, 0, 3, 0, 1, 0, 4, 0};
    ByteStream animationStream(animationBytes);
    SpriteAnimation animation;
    EXPECT_FALSE(readSpriteAnimation(animationStream, 1, animation));
    EXPECT_EQ(animation.frames.size(), 1U);
    EXPECT_EQ(animation.durations, std::vector<std::uint16_t>{30});
}

TEST(BitSetTest, CountsSetBitsAndDropsBitsPastItsSize) {
    const std::vector<std::uint8_t> bytes = {0xff, 0xff};
    ByteStream stream(bytes);
    BitSet set;
    ASSERT_TRUE(set.read(stream, 9));
    EXPECT_EQ(set.byteCount(), 2);
    EXPECT_EQ(set.setCount(), 9);
    EXPECT_FALSE(set.test(9));
    set.clear(3);
    set.clear(3);
    set.set(20);
    EXPECT_EQ(set.setCount(), 8);
    EXPECT_FALSE(set.test(3));
    set.set(3);
    EXPECT_EQ(set.setCount(), 9);
}

TEST(ScaleListTest, MergesMissingValuesAndAVariantKeepsItsListDescending) {
    SpriteVariant variant;
    variant.mergeScales({50, 100});
    variant.mergeScales({75, 50});
    EXPECT_EQ(variant.scales.values(), (std::vector<std::uint16_t>{100, 75, 50}));
    ScaleList image{100};
    image.merge({50, 100, 200});
    EXPECT_EQ(image.values(), (std::vector<std::uint16_t>{100, 50, 200}));
    EXPECT_EQ(image.indexOf(200), 2);
    EXPECT_EQ(image.indexOf(60), -1);
}

}  // namespace
