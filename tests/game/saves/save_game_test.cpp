// "savegame.dat": its fields at their offsets, a missing, short or damaged file replaced at once,
// and every count and index of a whole file checked against what it indexes.
#include "game/saves/save_game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/io/file_fixture.h"
#include "game/saves/state_file_fixture.h"

namespace {

using namespace state_file_test;

constexpr char16_t kFile[] = u"\\Program Files\\Tessak\\savegame.dat";

class SaveGameTest : public FileTest {
protected:
    // The record behind this lives on through a whole test, so in the loops below each case starts
    // with what the case before it left.
    SaveGame& save() { return *getSaveGame(); }

    // A whole file holding a game, written field by field here rather than by the service.
    Bytes handWritten() {
        // The zero fill is part of what is tested. Bytes that no put() touches, such as 5, 11 and
        // the last two, 7582 and 7583, have to come out as zero again when the image is compared
        // with this file.
        Bytes bytes(SAVE_GAME_FILE_SIZE, 0);
        put(bytes, 4, 1, 1);            // present
        put(bytes, 6, 7, 2);            // area
        put(bytes, 8, 6, 2);            // maximum health
        put(bytes, 10, 2, 1);           // weapon
        // Positions are fixed point with 16 fraction bits: 0x00640000 is 100 * 65536, and
        // 0x00C88000 is 200 * 65536 plus 0x8000, which is the half.
        put(bytes, 12, 0x00640000, 4);  // x, 100.0
        put(bytes, 16, 0x00C88000, 4);  // y, 200.5
        put(bytes, 20, 12, 4);          // linked slot
        put(bytes, 25, 1, 1);           // weapon 1 owned
        put(bytes, 28 + 3, 4, 1);       // four of item 3
        put(bytes, 38, 3, 1);           // item list: 3, then empty
        // The list has ten one-byte entries, 38 to 47. The unused ones need 0xFF, which is -1 as a
        // signed byte, because a zero would not read as empty.
        for (std::size_t i = 39; i < 48; ++i) put(bytes, i, 0xFF, 1);
        put(bytes, 48, 1, 1);                                                // ride
        put(bytes, 49, 2, 1);                                                // ride level
        // 300 is 0x12C and -256 is 0xFFFFFF00, so a reader that took one byte of these four would
        // get 44 and 0.
        put(bytes, 52, 300, 4);                                              // variable A
        put(bytes, 56, 0xFFFFFF00, 4);                                       // variable B, -256
        // Each area has 512 bytes, one per slot, so area 3, slot 5 is at 60 + 1536 + 5 = 1601.
        // Eleven areas take 5632 bytes and end at 5692, where the next field starts.
        put(bytes, 60 + 512 * 3 + 5, 0x42, 1);                               // area 3, slot 5
        put(bytes, 5692, 2, 1);                                              // challenges unlocked
        put(bytes, 5694, 0x1234, 2);                                         // objective text
        put(bytes, 5696 + 1, 15, 1);                                         // best score of challenge 1
        // Zero would mean an area visited but without usable props, so the mark for not visited
        // has to be written. The loop covers all eleven areas and must run before area 4 gets its
        // count.
        for (std::size_t i = 0; i < 11; ++i) put(bytes, 5699 + i, 0xFF, 1);  // no area visited
        put(bytes, 5699 + 4, 2, 1);                                          // area 4: two usable props
        // Each area has room for twenty 2-byte entries, whatever its count. Area 4, entry 1 is
        // number 4 * 20 + 1 = 81, at 5710 + 162 = 5872. Eleven areas take 440 bytes, so the
        // matching linked id lies 440 bytes further on, in the table at 6150.
        put(bytes, 5710 + 2 * (4 * 20 + 1), 9, 2);                           // the second's linked slot
        put(bytes, 6150 + 2 * (4 * 20 + 1), 0x2AB, 2);                       // and linked id
        put(bytes, 6590 + 4, 1, 1);                                          // one carry block
        put(bytes, 6602 + 2 * (4 * 20), 321, 2);
        // 0xFFF6 is -10 in 16 bits; read without its sign it would be 65526.
        put(bytes, 7042 + 2 * (4 * 20), 0xFFF6, 2);  // y -10
        put(bytes, 7482, 5, 1);                      // remembered animation of 666
        put(bytes, 7483, 0xFF, 1);                   // none for 333
        put(bytes, 7484 + 4 * 2, 1000, 4);           // history id
        put(bytes, 7544, 3, 4);                      // history index
        put(bytes, 7548, 640, 4);                    // checkpoint
        put(bytes, 7552, 480, 4);
        put(bytes, 7556, 17, 4);
        // As above, the fill comes first and area 4 is overwritten after it. 0xFFFF reads as
        // NO_SLOT.
        for (std::size_t i = 0; i < 11; ++i) put(bytes, 7560 + 2 * i, 0xFFFF, 2);
        put(bytes, 7560 + 2 * 4, 30, 2);  // carried block of area 4
        // This has to stay the last change, since the CRC is taken over all bytes behind it.
        seal(bytes);
        return bytes;
    }
};

// The offsets come from handWritten() and not from the service, so a field that the service reads
// and writes at the same wrong place still fails here.
TEST_F(SaveGameTest, AHandWrittenFileReadsIntoTheRecordAndTheRecordWritesItBack) {
    const Bytes file = handWritten();
    m_platform.files.putFile(kFile, file);
    ASSERT_TRUE(save().load());
    EXPECT_FALSE(save().damaged());
    const SaveRecord& r = save().record();
    EXPECT_TRUE(r.present);
    EXPECT_EQ(r.progress.area, 7);
    EXPECT_EQ(r.progress.maxHealth, 6);
    EXPECT_EQ(r.progress.weapon, 2);
    EXPECT_EQ(r.progress.playerX, 0x00640000);
    EXPECT_EQ(r.progress.playerY, 0x00C88000);
    EXPECT_EQ(r.progress.linkedSlot, 12);
    EXPECT_EQ(r.progress.abilities, (std::array<std::uint8_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(r.progress.itemCounts[3], 4);
    EXPECT_EQ(r.progress.itemList[0], 3);
    EXPECT_EQ(r.progress.itemList[1], ITEM_LIST_EMPTY);
    EXPECT_TRUE(r.progress.ride);
    EXPECT_EQ(r.progress.rideLevel, 2);
    // Whole values, not their low bytes.
    EXPECT_EQ(r.varA, 300);
    EXPECT_EQ(r.varB, -256);
    EXPECT_EQ(r.history[2], 1000);
    EXPECT_EQ(r.historyIndex, 3);
    EXPECT_EQ(r.objectStates[3][5], 0x42);
    // The neighbour of the one slot that was set has to stay zero, which catches a table read one
    // entry off.
    EXPECT_EQ(r.objectStates[3][6], 0);
    EXPECT_EQ(r.progress.challengesUnlocked, 2);
    EXPECT_EQ(r.progress.objectiveText, 0x1234);
    EXPECT_EQ(r.progress.bestScores, (std::array<std::int32_t, 3>{0, 15, 0}));
    EXPECT_EQ(r.usables[4].count, 2);
    EXPECT_EQ(r.usables[4].first[1], 9);
    EXPECT_EQ(r.usables[4].second[1], 0x2AB);
    EXPECT_EQ(r.usables[5].count, SAVED_AREA_NOT_VISITED);
    EXPECT_EQ(r.carryBlocks[4].count, 1);
    EXPECT_EQ(r.carryBlocks[4].first[0], 321);
    EXPECT_EQ(r.carryBlocks[4].second[0], -10);
    EXPECT_EQ(r.rememberedAnimations, (std::array<std::int8_t, 2>{5, -1}));
    EXPECT_EQ(r.progress.checkpointX, 640);
    EXPECT_EQ(r.progress.checkpointY, 480);
    EXPECT_EQ(r.progress.checkpointSlot, 17);
    EXPECT_EQ(r.carriedBlockSlots[4], 30);
    EXPECT_EQ(r.carriedBlockSlots[0], NO_SLOT);

    const SaveGame::FileImage image = save().image();
    // The expectations above look at a few entries of each table; comparing the whole image also
    // covers the rest, the gaps and the CRC.
    EXPECT_EQ(Bytes(image.begin(), image.end()), file);
    ASSERT_TRUE(save().save());
    EXPECT_EQ(m_platform.files.content(kFile), file);
}

TEST_F(SaveGameTest, AMissingShortOrDamagedFileIsReplacedByAnEmptyRecordAtOnce) {
    const Bytes good = handWritten();
    Bytes damaged = good;
    // Byte 100 is slot 40 of area 0 in the object states (100 - 60). The length still fits, so
    // only the CRC can tell.
    damaged[100] ^= 1;
    Bytes longer = good;
    // The byte is added after the seal, so the CRC stands for the first 7584 bytes only. The load
    // has to accept the file and leave the tail out of the check.
    longer.push_back(9);
    const LoadCase cases[] = {
        {"missing", std::nullopt, false, false},
        {"7583 bytes", Bytes(good.begin(), good.end() - 1), false, false},
        {"empty", Bytes{}, false, false},
        {"damaged", damaged, false, true},
        {"a byte longer", longer, true, false},
    };
    // An empty record is zero throughout, even in the slots, item list and area counts where
    // handWritten() stores 0xFF.
    Bytes zeros(SAVE_GAME_FILE_SIZE, 0);
    seal(zeros);
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        save().record().present = true;  // what the record held before counts for nothing
        // A failed load leaves a new file at this path, which would otherwise still be there for
        // the next case.
        m_platform.files.remove(kFile);
        if (c.content) m_platform.files.putFile(kFile, *c.content);
        EXPECT_EQ(save().load(), c.loads);
        EXPECT_EQ(save().damaged(), c.damaged);
        EXPECT_EQ(save().record().present, c.loads);
        if (!c.loads) {
            EXPECT_EQ(m_platform.files.content(kFile), zeros) << "written again, all zero with its CRC";
            EXPECT_EQ(save().record().progress.area, 0);
        }
    }
}

TEST_F(SaveGameTest, EveryCountAndIndexOfAWholeFileIsCheckedAgainstWhatItIndexes) {
    // The offset and size say where the stored value goes in the file, and the field function
    // picks the matching member from the record. It is a plain function pointer, so the lambdas in
    // the table cannot capture anything.
    struct Case {
        const char* what;
        std::size_t offset;
        std::size_t size;
        std::int32_t stored;
        std::int32_t (*field)(const SaveRecord&);
        std::int32_t read;
    };
    // Two rules apply. Counts move to the nearest limit: 9 challenges become 3, and 21 usable
    // props become 20. An index out of range is not moved to the last valid one but reset: area 11
    // becomes 0, history index 15 becomes 0 and slot 512 becomes -1. Pairs such as 511 and 512 pin
    // the exact border. The linked slot of area 1 is checked although that area is marked as not
    // visited.
    const Case cases[] = {
        {"area past the last", 6, 2, 11, [](const SaveRecord& r) -> std::int32_t { return r.progress.area; },
         0},
        {"area below 0", 6, 2, -1, [](const SaveRecord& r) -> std::int32_t { return r.progress.area; }, 0},
        {"last area", 6, 2, 10, [](const SaveRecord& r) -> std::int32_t { return r.progress.area; }, 10},
        {"weapon past the last", 10, 1, 4,
         [](const SaveRecord& r) -> std::int32_t { return r.progress.weapon; }, 0},
        {"last weapon", 10, 1, 3, [](const SaveRecord& r) -> std::int32_t { return r.progress.weapon; }, 3},
        {"linked slot past the actors", 20, 4, 512, [](const SaveRecord& r) { return r.progress.linkedSlot; },
         -1},
        {"linked slot below none", 20, 4, -2, [](const SaveRecord& r) { return r.progress.linkedSlot; }, -1},
        {"last linked slot", 20, 4, 511, [](const SaveRecord& r) { return r.progress.linkedSlot; }, 511},
        {"item count below 0", 30, 1, -3,
         [](const SaveRecord& r) -> std::int32_t { return r.progress.itemCounts[2]; }, 0},
        {"large item count", 30, 1, 127,
         [](const SaveRecord& r) -> std::int32_t { return r.progress.itemCounts[2]; }, 127},
        {"item kind past the last", 39, 1, 10,
         [](const SaveRecord& r) -> std::int32_t { return r.progress.itemList[1]; }, ITEM_LIST_EMPTY},
        {"item kind below empty", 39, 1, -2,
         [](const SaveRecord& r) -> std::int32_t { return r.progress.itemList[1]; }, ITEM_LIST_EMPTY},
        {"last item kind", 39, 1, 9,
         [](const SaveRecord& r) -> std::int32_t { return r.progress.itemList[1]; }, 9},
        {"challenges unlocked above 3", 5692, 1, 9,
         [](const SaveRecord& r) { return r.progress.challengesUnlocked; }, 3},
        {"challenges unlocked below 0", 5692, 1, -1,
         [](const SaveRecord& r) { return r.progress.challengesUnlocked; }, 0},
        {"usable count above 20", 5699 + 2, 1, 21, [](const SaveRecord& r) { return r.usables[2].count; },
         20},
        {"usable count below -1", 5699 + 2, 1, -5, [](const SaveRecord& r) { return r.usables[2].count; },
         -1},
        {"usable linked slot past the actors", 5710 + 2 * 20, 2, 600,
         [](const SaveRecord& r) -> std::int32_t { return r.usables[1].first[0]; }, -1},
        {"usable linked id as it is", 6150 + 2 * 20, 2, 600,
         [](const SaveRecord& r) -> std::int32_t { return r.usables[1].second[0]; }, 600},
        {"block count above 20", 6590 + 10, 1, 100,
         [](const SaveRecord& r) { return r.carryBlocks[10].count; }, 20},
        {"remembered animation below none", 7483, 1, -7,
         [](const SaveRecord& r) -> std::int32_t { return r.rememberedAnimations[1]; }, -1},
        {"history index past the history", 7544, 4, 15, [](const SaveRecord& r) { return r.historyIndex; },
         0},
        {"history index below 0", 7544, 4, -1, [](const SaveRecord& r) { return r.historyIndex; }, 0},
        {"last history index", 7544, 4, 14, [](const SaveRecord& r) { return r.historyIndex; }, 14},
        {"checkpoint slot past the actors", 7556, 4, 512,
         [](const SaveRecord& r) { return r.progress.checkpointSlot; }, -1},
        {"carried block slot past the actors", 7560 + 2 * 3, 2, 9999,
         [](const SaveRecord& r) -> std::int32_t { return r.carriedBlockSlots[3]; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh file, so exactly one value is wrong at a time.
        Bytes bytes = handWritten();
        // put() keeps only the low bytes of the value: -1 with size 2 is stored as FF FF, and the
        // reader has to extend the sign to see it as below 0.
        put(bytes, c.offset, static_cast<std::uint32_t>(c.stored), c.size);
        seal(bytes);
        // Without the new seal the wrong CRC would reject the file before any value was looked at.
        // A bad value alone must not fail the read.
        ASSERT_TRUE(save().read(bytes));
        EXPECT_EQ(c.field(save().record()), c.read);
    }
}

TEST_F(SaveGameTest, ClearForgetsTheGameWithoutSaving) {
    m_platform.files.putFile(kFile, handWritten());
    ASSERT_TRUE(save().load());
    // The load before this set varA to 300, so the zero expected below can only come from clear().
    // The file has to keep the game, unlike after a failed load, which overwrites it.
    save().clear();
    EXPECT_FALSE(save().record().present);
    EXPECT_EQ(save().record().varA, 0);
    EXPECT_EQ(m_platform.files.content(kFile), handWritten());
}

}  // namespace
