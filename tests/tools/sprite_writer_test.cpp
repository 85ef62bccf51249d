// The sprite writers: each format against bytes written out by hand, and what the game would
// refuse to load refused here.
#include "pack/writers/sprite_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using pack::Bytes;

// Two images, nine image modules (so a variant's bit set takes two bytes), a filled rectangle and
// a box, and one substitution table.
pack::SpriteBankData smallBank() {
    // Image modules and rectangle modules share one numbering, images first: 0 to 8 are the image
    // modules, 9 and 10 the rectangles. The tests below use 10 as the last valid module and 11 as
    // the first invalid one.
    pack::SpriteBankData bank;
    bank.bankValue = 0x0102;
    bank.images = {{7, -1}, {0x0A0B, 3}};
    // The remainders keep each module valid: the image is 0 or 1, as there are two images, and the
    // orientation stays within 0 to 7. Module 8, for example, gets image 0 and orientation 0.
    for (std::uint16_t m = 0; m < 9; ++m) {
        bank.imageModules.push_back({static_cast<std::uint16_t>(m % 2), static_cast<std::uint8_t>(m % 8), 0});
    }
    bank.imageModules[1].kind = 5;
    bank.rectModules = {{0x00FF0000, 4, 3, 1}, {pack::SPRITE_BOX_COLOR, 12, 18, 2}};
    // Entries stand in rising order of the module they replace, 2 before 4, and no module appears
    // twice; the writer refuses a table that breaks either rule. The replacements 9 and 10 are the
    // two rectangles.
    bank.substitutionTables = {{{{2, 9, pack::SubstitutionMode::KeyBelow, -2, 3},
                                 {4, 10, pack::SubstitutionMode::KeyAbove, 1, -1}}}};
    bank.groupCount = 32;
    return bank;
}

TEST(SpriteWriter, BankIndexAndU32TableMatchHandWrittenBytes) {
    // Three offsets become five table entries, since one slot stays zero and the image base is
    // written twice. 1400 is 0x0578, stored low byte first as 78 05 00 00.
    const Bytes index = pack::spriteBankIndex({1400, 1500, 1600});
    const Bytes expected = {5,    0,            // count
                            0x78, 0x05, 0, 0,   // bank data 1400
                            0xDC, 0x05, 0, 0,   // group 0 at 1500
                            0,    0,    0, 0,   // unused
                            0x40, 0x06, 0, 0,   // image base 1600, software surfaces
                            0x40, 0x06, 0, 0};  // and any other kind
    EXPECT_EQ(index, expected);
    // The count in front takes two bytes, so an empty table is just two zeros, and 65536 entries
    // are one more than the count can express.
    EXPECT_EQ(pack::u32Table(std::vector<std::uint32_t>{}), (Bytes{0, 0}));
    EXPECT_FALSE(pack::u32Table(std::vector<std::uint32_t>(65536, 1)));
}

TEST(SpriteWriter, BankDataMatchesHandWrittenBytes) {
    // This bank is smaller than smallBank() so that each byte can be written by hand. With two
    // image modules the rectangles are numbers 2 and 3, and the substitution swaps module 1 for
    // the first rectangle.
    pack::SpriteBankData bank;
    bank.bankValue = 0x0102;
    bank.images = {{7, -1}, {0x0A0B, 3}};
    bank.imageModules = {{0, 0, 0}, {1, 6, 5}};
    bank.rectModules = {{0x00FF0000, 4, 3, 1}, {pack::SPRITE_BOX_COLOR, 12, 18, 2}};
    bank.substitutionTables.resize(1);
    bank.substitutionTables[0].entries.push_back({1, 2, pack::SubstitutionMode::KeyAbove, -2, 3});
    bank.groupCount = 32;
    // The counts of images, modules and table entries take two bytes, while those of tables and
    // groups take one. The colour 0x00FF0000 is stored low byte first as 00 00 FF 00, and the
    // offset -2 as FE FF.
    const Bytes expected = {
        0,    0x02, 0x01,                                   // leading byte, bank value
        2,    0,    7,    0,    0xFF, 0x0B, 0x0A, 3,        // images: tag, reserved
        2,    0,    0,    0,    0,    0,    1,    0, 6, 5,  // image modules: image, orientation, kind
        2,    0,                                            // rectangle modules: colour, width, height, kind
        0,    0,    0xFF, 0,    4,    0,    3,    0, 1,     //
        0xFF, 0xFF, 0xFF, 0xFF, 12,   0,    18,   0, 2,     //
        1,    1,    0,                                      // one table of one entry:
        1,    0,    2,    0,    2,    0xFE, 0xFF, 3, 0,     //   module, replacement, mode, dx, dy
        32};                                                // groups
    std::string why;
    const auto bytes = pack::spriteBankData(bank, &why);
    ASSERT_TRUE(bytes) << why;
    EXPECT_EQ(*bytes, expected);
}

TEST(SpriteWriter, GroupMatchesHandWrittenBytes) {
    pack::SpriteGroup group;
    // Part 0 places image module 1 and rectangle 10 of smallBank(); part 1 is empty, which is
    // allowed. Frames place parts by number in the same way, and animation steps name frames.
    group.parts = {{{{1, -8, -20}, {10, -6, -18}}}, {}};
    group.frames = {{{{0, 0, 0}}}, {{{1, 2, 0}, {0, 0, -1}}}};
    group.animations = {{0, {{0, 15}, {1, 0x1234}}}};
    // The first variant lists its modules out of order to show that only the set counts: 0 and 3
    // give 1 + 8 = 0x09 in the first byte, and 8 gives bit 0 of the second. Table -1 stands for
    // none and is stored as FF.
    group.variants = {{{0, 8, 3}, -1}, {{}, 0}};
    // Parts, frames and animations are counted in two bytes; the placements of a part or frame,
    // the steps of an animation and the variants in one.
    const Bytes expected = {2,    0,  // parts
                            2,    1,    0,    0xF8, 0xFF, 0xEC, 0xFF, 10, 0,    0xFA, 0xFF, 0xEE, 0xFF,  //
                            0,                                      // a part placing nothing
                            2,    0,                                // frames
                            1,    0,    0,    0,    0,    0,    0,  //
                            2,    1,    0,    2,    0,    0,    0,    0,  0,    0,    0,    0xFF, 0xFF,  //
                            1,    0,                                                   // animations
                            0,    2,    0,    0,    15,   0,    1,    0,  0x34, 0x12,  //
                            2,                 // variants: nine module bits, table
                            0x09, 0x01, 0xFF,  //
                            0x00, 0x00, 0x00};
    std::string why;
    const auto bytes = pack::spriteGroup(group, smallBank(), &why);
    ASSERT_TRUE(bytes) << why;
    EXPECT_EQ(*bytes, expected);
}

// Every number a stored table holds must name something the bank or group has.
TEST(SpriteWriter, RefusesWhatTheGameWouldRefuse) {
    struct BankCase {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so each row can carry
        // its own change to the bank.
        void (*spoil)(pack::SpriteBankData&);
    };
    // Each row breaks one rule. Swapping the two entries puts module 4 before 2, and writing 2
    // into the second gives two entries for one module. 256 tables are one more than their
    // one-byte count can hold.
    const BankCase bankCases[] = {
        {"image past the images", [](pack::SpriteBankData& b) { b.imageModules[0].image = 2; }},
        {"orientation past 7", [](pack::SpriteBankData& b) { b.imageModules[0].orientation = 8; }},
        {"unsorted table",
         [](pack::SpriteBankData& b) {
             std::swap(b.substitutionTables[0].entries[0], b.substitutionTables[0].entries[1]);
         }},
        {"module twice", [](pack::SpriteBankData& b) { b.substitutionTables[0].entries[1].module = 2; }},
        {"replacement past the modules",
         [](pack::SpriteBankData& b) { b.substitutionTables[0].entries[0].replacement = 11; }},
        {"mode past 2",
         [](pack::SpriteBankData& b) {
             b.substitutionTables[0].entries[0].mode = static_cast<pack::SubstitutionMode>(3);
         }},
        {"256 tables", [](pack::SpriteBankData& b) { b.substitutionTables.resize(256); }},
    };
    for (const BankCase& row : bankCases) {
        // A fresh bank for each row keeps one row's damage out of the next.
        pack::SpriteBankData bank = smallBank();
        row.spoil(bank);
        std::string why;
        EXPECT_FALSE(pack::spriteBankData(bank, &why)) << row.what;
        EXPECT_FALSE(why.empty()) << row.what;
    }

    struct GroupCase {
        const char* what;
        void (*spoil)(pack::SpriteGroup&);
    };
    // Image module 9 is refused although the bank has a module 9, because that one is a rectangle
    // and a variant's set covers image modules only. The rows with 256 items overflow counts of
    // one byte.
    const GroupCase groupCases[] = {
        {"module past the modules", [](pack::SpriteGroup& g) { g.parts[0].placements[0].number = 11; }},
        {"part past the parts", [](pack::SpriteGroup& g) { g.frames[0].placements[0].number = 1; }},
        {"frame past the frames", [](pack::SpriteGroup& g) { g.animations[0].steps[0].frame = 1; }},
        {"image module past the image modules",
         [](pack::SpriteGroup& g) { g.variants[0].imageModules = {9}; }},
        {"substitution table past the tables",
         [](pack::SpriteGroup& g) { g.variants[0].substitutionTable = 1; }},
        {"table below none", [](pack::SpriteGroup& g) { g.variants[0].substitutionTable = -2; }},
        {"256 placements", [](pack::SpriteGroup& g) { g.parts[0].placements.resize(256); }},
        {"256 steps", [](pack::SpriteGroup& g) { g.animations[0].steps.resize(256); }},
        {"256 variants", [](pack::SpriteGroup& g) { g.variants.resize(256); }},
    };
    for (const GroupCase& row : groupCases) {
        // Each number here is the highest allowed: module 10, part 0, frame 0, image module 8,
        // table 0. Adding one to any of them must therefore be refused.
        pack::SpriteGroup group;
        group.parts = {{{{10, 0, 0}}}};
        group.frames = {{{{0, 0, 0}}}};
        group.animations = {{0, {{0, 10}}}};
        group.variants = {{{8}, 0}};
        // The unspoiled group has to be accepted first; otherwise the refusal below could come
        // from something other than the row's change.
        ASSERT_TRUE(pack::spriteGroup(group, smallBank()));
        row.spoil(group);
        std::string why;
        EXPECT_FALSE(pack::spriteGroup(group, smallBank(), &why)) << row.what;
        EXPECT_FALSE(why.empty()) << row.what;
    }
}

}  // namespace
