/*
 * Checks the high score table through its one shared instance and a fake file system: how scores
 * are ranked, how names are cut, and how the table survives a restart, a damaged file or a failed
 * write. The fixture plays the next run by deleting the instance, after which the next access
 * makes an empty one that reads the file only when load() is called. An insert changes the table
 * in memory first and reports 1 or 0 for the saving, so the tests compare memory and file
 * separately. The file is a checksum, the current name, five names and five scores.
 */
#include "game/saves/high_score_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/io/crc32.h"
#include "core/io/file_fixture.h"

namespace {

using fake::FileOp;

constexpr char16_t kFile[] = u"\\Program Files\\Tessak\\hs.dat";

class HighScoreTableTest : public FileTest {
protected:
    // Fetched anew on each call, because the tests delete the instance and a kept reference would
    // dangle.
    HighScoreTable& table() { return *getHighScoreTable(); }

    // The entries as "name:score" strings, best first.
    std::vector<std::u16string> entries() {
        std::vector<std::u16string> out;
        for (std::int32_t i = 0; i < HIGH_SCORE_ENTRY_COUNT; ++i) {
            std::u16string score;
            // The standard library has no to_string for UTF-16, so the digits are widened one by
            // one.
            for (const char c : std::to_string(table().score(i))) score += static_cast<char16_t>(c);
            out.push_back(std::u16string(table().name(i)) + u":" + score);
        }
        return out;
    }

    // What the table in memory would look like as a file, to compare with the bytes really
    // written.
    Bytes saved() {
        const HighScoreTable::FileImage bytes = table().image();
        return Bytes(bytes.begin(), bytes.end());
    }

    // A fresh table, as the next run starts with, reading the file back.
    bool restart() {
        // Without the delete, load() would run on a table that still holds the old entries, and a
        // load that did nothing could pass.
        delete getHighScoreTable();
        return table().load();
    }
};

TEST_F(HighScoreTableTest, InsertKeepsTheBestFirstAndATieGoesBeforeTheEarlierScore) {
    EXPECT_TRUE(table().qualifies(0, 0)) << "an empty table takes any score of 0 or more";
    EXPECT_FALSE(table().qualifies(1, 100)) << "only table 0 exists";
    EXPECT_EQ(table().insert(u"ann", 0, 50), 1);
    EXPECT_EQ(table().insert(u"bob", 0, 70), 1);
    // Equal to ann's 50 and entered later, so it goes ahead of her; the expected list below has cy
    // before ann.
    EXPECT_EQ(table().insert(u"cy", 0, 50), 1);
    EXPECT_EQ(table().insert(u"dee", 0, 10), 1);
    EXPECT_EQ(table().insert(u"eve", 0, 0), 1);
    EXPECT_EQ(entries(), (std::vector<std::u16string>{u"bob:70", u"cy:50", u"ann:50", u"dee:10", u"eve:0"}));

    EXPECT_FALSE(table().qualifies(0, -1));
    EXPECT_EQ(table().insert(u"fay", 0, -1), 1) << "a score that misses the table still succeeds";
    EXPECT_EQ(std::u16string(table().currentName()), u"fay") << "and still becomes the current name";
    // Here 0 means that there is no such table, while the miss just above still returned 1.
    EXPECT_EQ(table().insert(u"gus", 1, 500), 0);
    EXPECT_EQ(entries()[0], u"bob:70") << "another table changes no entry";

    // A sixth equal score goes first, and the oldest of the equal ones drops out.
    delete getHighScoreTable();
    // The new table starts empty although the file still holds the earlier scores, since nothing
    // loads it. Six scores of 5 then go into five places: each goes first, and a, the oldest, is
    // pushed out.
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e", u"f"})
        EXPECT_EQ(table().insert(name, 0, 5), 1);
    EXPECT_EQ(entries(), (std::vector<std::u16string>{u"f:5", u"e:5", u"d:5", u"c:5", u"b:5"}));
}

TEST_F(HighScoreTableTest, NamesAreCutToFiveCharactersAndAMissingOneIsStoredAsXxx) {
    // A short name in a buffer that holds more after its end.
    constexpr char16_t kShortInLonger[] = {u'J', u'o', 0, u'x', u'y', u'z', 0};
    struct Case {
        const char16_t* name;
        const char16_t* stored;
        const char16_t* current;
    };
    const Case cases[] = {
        {u"Alexandra", u"Alexa", u"Alexa"},
        {u"Mira5", u"Mira5", u"Mira5"},
        // A short name is copied up to its end and no further.
        {kShortInLonger, u"Jo", u"Jo"},
        {u"", u"xxx", u""},
        {nullptr, u"xxx", u""},
    };
    for (const Case& c : cases) {
        // A new instance for each case, so no characters of the previous name can be left in the
        // buffers.
        delete getHighScoreTable();
        EXPECT_EQ(table().insert(c.name, 0, 1), 1);
        EXPECT_EQ(std::u16string(table().name(0)), c.stored);
        EXPECT_EQ(std::u16string(table().currentName()), c.current);
        // In the file, every unit after each name's end is 0: nothing past a short name's end.
        const HighScoreTable::FileImage bytes = table().image();
        for (const auto& [offset, name] : {std::pair{4, c.current}, std::pair{16, c.stored}}) {
            // A name field is 12 bytes, five characters and a closing 0. For "Jo" the check starts
            // at byte 4 of the field, so an x, y or z copied from beyond the end would be found.
            for (std::size_t i = 2 * std::char_traits<char16_t>::length(name); i < 12; ++i)
                EXPECT_EQ(bytes[offset + i], 0) << "byte " << offset + i;
        }
    }
}

TEST_F(HighScoreTableTest, TheTableIsKeptAcrossARestart) {
    ASSERT_EQ(table().insert(u"Mira", 0, 1200), 1);
    ASSERT_EQ(table().insert(u"Tovan", 0, 70000), 1);
    const std::vector<std::u16string> before = entries();
    const std::optional<Bytes> file = m_platform.files.content(kFile);
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->size(), HIGH_SCORE_FILE_SIZE);
    // The fields where the file keeps them: the CRC of the last 92 bytes, the current name, entry
    // 0's name and its score.
    const std::uint32_t crc = getCrc32Service()->compute(std::span(*file).subspan(4));
    // The top byte is made unsigned before the shift, which makes the whole sum unsigned like the
    // checksum it is compared with.
    EXPECT_EQ((*file)[0] | (*file)[1] << 8 | (*file)[2] << 16 | static_cast<std::uint32_t>((*file)[3]) << 24,
              crc);
    EXPECT_EQ((*file)[4], 'T');
    EXPECT_EQ((*file)[16], 'T');
    // Names are 12 bytes apart from 16, so the second is at 28: Mira was entered first but has the
    // lower score.
    EXPECT_EQ((*file)[28], 'M');
    // 70000 needs a third byte, so a score cut to 16 bits would read 4464 here.
    EXPECT_EQ((*file)[76] | (*file)[77] << 8 | (*file)[78] << 16, 70000);
    EXPECT_EQ((*file)[80] | (*file)[81] << 8, 1200);

    EXPECT_TRUE(restart());
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(std::u16string(table().currentName()), u"Tovan");
    // Loading and building the image again must give the same bytes, checksum included.
    EXPECT_EQ(saved(), *file);
}

TEST_F(HighScoreTableTest, AMissingShortOrDamagedFileStartsEmpty) {
    ASSERT_EQ(table().insert(u"Mira", 0, 1200), 1);
    const Bytes good = *m_platform.files.content(kFile);

    Bytes longer = good;
    // One byte too many is accepted and ignored, while one byte too few is refused.
    longer.push_back(7);
    Bytes badCrc = good;
    badCrc[0] ^= 1;
    Bytes badScore = good;
    // Turns 1200 into 1201 and leaves the checksum alone, so only the comparison of the two can
    // catch it.
    badScore[76] ^= 1;
    // A name without its terminating 0 still reads as at most five characters.
    Bytes unterminated = good;
    // All six characters of the field become z, low byte first, with no room for a closing 0. The
    // checksum is then made to match, so the file gets as far as having its names read.
    for (std::size_t i = 16; i < 28; i += 2) unterminated[i] = 'z';
    for (std::size_t i = 17; i < 28; i += 2) unterminated[i] = 0;
    const std::uint32_t crc = getCrc32Service()->compute(std::span(unterminated).subspan(4));
    for (std::size_t i = 0; i < 4; ++i) unterminated[i] = static_cast<std::uint8_t>(crc >> (8 * i));

    struct Case {
        const char* what;
        std::optional<Bytes> content;
        bool loads;
        const char16_t* first;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false, u""},
        {"empty", Bytes{}, false, u""},
        {"short", Bytes(good.begin(), good.end() - 1), false, u""},
        {"longer", longer, true, u"Mira"},
        {"bad crc", badCrc, false, u""},
        {"changed score", badScore, false, u""},
        {"unterminated name", unterminated, true, u"zzzzz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This insert also writes the file, so the file has to be removed after it and not before.
        table().insert(u"old", 0, 5);  // what the table held before counts for nothing
        m_platform.files.remove(kFile);
        if (c.content) m_platform.files.putFile(kFile, *c.content);
        EXPECT_EQ(table().load(), c.loads);
        EXPECT_EQ(std::u16string(table().name(0)), c.first);
        EXPECT_EQ(table().score(0), c.loads ? 1200 : 0);
        EXPECT_EQ(std::u16string(table().currentName()), c.loads ? u"Mira" : u"");
    }
}

TEST_F(HighScoreTableTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    ASSERT_EQ(table().insert(u"Mira", 0, 1200), 1);
    const Bytes old = *m_platform.files.content(kFile);
    // Each step of a save is made to fail in turn, from opening the file to replacing the old one,
    // and none may touch the saved file.
    for (const FileOp op : {FileOp::Open, FileOp::Write, FileOp::Flush, FileOp::Sync, FileOp::Replace}) {
        m_platform.files.failOn(op);
        EXPECT_EQ(table().insert(u"Tovan", 0, 5), 0) << "a score entered";
        EXPECT_EQ(table().score(1), 5) << "the table in memory keeps the change";
        EXPECT_EQ(table().insert(u"Tovan", 0, -5), 0) << "a score that missed: only the name is written";
        EXPECT_FALSE(table().clear());
        EXPECT_FALSE(table().save());
        m_platform.files.clearFailures();
        EXPECT_EQ(m_platform.files.content(kFile), old);
        // clear() emptied the table in memory even though its write failed. Entering Mira again
        // brings memory and file back to the starting state for the next step.
        ASSERT_EQ(table().insert(u"Mira", 0, 1200), 1);
    }

    // One of the two writes of an entered score failing is reported too: the first (the current
    // name), failed by a short write, and the second.
    constexpr char16_t kStaging[] = u"\\Program Files\\Tessak\\temp.dat";
    bool firstFailing = true;
    m_platform.files.onChange([&] {
        const std::optional<Bytes> staged = m_platform.files.content(kStaging);
        // An opened but still empty staging file does not count: lifting the failure then would
        // let the first write succeed.
        if (firstFailing && staged && !staged->empty()) {
            firstFailing = false;
            m_platform.files.clearFailures();
        }
    });
    m_platform.files.failOn(FileOp::Write);
    EXPECT_EQ(table().insert(u"Tovan", 0, 5), 0);
    EXPECT_FALSE(firstFailing);
    EXPECT_EQ(m_platform.files.content(kFile), saved()) << "the second write went through";

    bool secondFailing = false;
    m_platform.files.onChange([&] {
        // The file differs from the old one once the first write has replaced it, and from there
        // on writes fail, which hits just the second.
        if (!secondFailing && m_platform.files.content(kFile) != old) {
            secondFailing = true;
            m_platform.files.failOn(FileOp::Write);
        }
    });
    // The file must hold the old content before the insert, or the callback would start the
    // failure during the first write.
    m_platform.files.putFile(kFile, old);
    EXPECT_EQ(table().insert(u"Ulla", 0, 7), 0);
    EXPECT_TRUE(secondFailing);
    // The callback refers to local variables of this test, so it is removed before they go out of
    // scope.
    m_platform.files.onChange({});
}

TEST_F(HighScoreTableTest, ClearEmptiesTheTableAndSavesIt) {
    ASSERT_EQ(table().insert(u"Mira", 0, 1200), 1);
    EXPECT_TRUE(table().clear());
    EXPECT_EQ(m_platform.files.content(kFile), saved());
    // An emptied table is still a valid file: it loads with success, unlike a missing one, though
    // both give no entries.
    EXPECT_TRUE(restart());
    EXPECT_EQ(entries(), std::vector<std::u16string>(HIGH_SCORE_ENTRY_COUNT, u":0"));
    EXPECT_EQ(std::u16string(table().currentName()), u"");
}

}  // namespace
