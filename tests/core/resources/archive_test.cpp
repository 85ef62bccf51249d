#include "core/resources/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/object.h"
#include "core/base/string.h"
#include "core/io/memory_input_stream.h"
#include "core/resources/archive_fixture.h"
#include "core/resources/archive_format.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/bank_writer.h"
#include "pack/writers/text_writer.h"

namespace {

using pack::ArchiveWriter;
using pack::BankWriter;
using pack::EntryLayout;
using pack::IdTableForm;

constexpr std::uint32_t bankedId(std::uint32_t bank, std::uint32_t index) {
    return RES_ID_BANKED | bank << RES_ID_SUBCLASS_SHIFT | index;
}

// A text of the current language: banked, class 1, the current-language subclass.
constexpr std::uint32_t textId(std::uint32_t number) {
    return RES_ID_BANKED | 1u << RES_ID_CLASS_SHIFT | RES_SUBCLASS_CURRENT_LANGUAGE << RES_ID_SUBCLASS_SHIFT |
           number;
}

Bytes ascii(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Three entries, laid out by hand: 5 is plain with a 6-byte header, 9 a bank (sequential ids from
// 10 and a type table) and 12 compressed as one stored deflate block.
const Bytes kHandWritten = {
    // header: 4 unread bytes, two more, flags (no ranges; the other bits mean nothing), one skipped
    0x54,
    0x53,
    0x4B,
    0x00,
    0x01,
    0x02,
    0x7F,
    0x80,
    0x20,
    0x00,
    0x00,
    0x00,  // id table at 32
    0x03,
    0x00,
    0x00,
    0x00,  // three ids
    0x2C,
    0x00,
    0x00,
    0x00,  // entry table at 44
    0x03,
    0x00,
    0x00,
    0x00,  // three entries
    0xEE,
    0xEE,
    0xEE,
    0xEE,
    0xEE,
    0xEE,
    0xEE,
    0xEE,
    // ids 5, 9, 12
    0x05,
    0x00,
    0x00,
    0x00,
    0x09,
    0x00,
    0x00,
    0x00,
    0x0C,
    0x00,
    0x00,
    0x00,
    // entries {type, offset}: 76, 85, 126, closed at 152
    0x44,
    0x33,
    0x22,
    0x11,
    0x4C,
    0x00,
    0x00,
    0x00,
    0x02,
    0x24,
    0x1B,
    0x52,
    0x55,
    0x00,
    0x00,
    0x00,
    0x88,
    0x77,
    0x66,
    0x55,
    0x7E,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x98,
    0x00,
    0x00,
    0x00,
    // 76: entry 5, header length 6 (two bytes skipped), payload "hi!"
    0x06,
    0x00,
    0x00,
    0x00,
    0xAA,
    0xBB,
    'h',
    'i',
    '!',
    // 85: entry 9, header length 4, then the bank
    0x04,
    0x00,
    0x00,
    0x00,
    0x00,
    0xA0,  // flags: sequential ids, types
    0x02,
    0x00,  // two items
    0x0A,
    0x00,  // first id 10
    0x16,
    0x00,
    0x1E,
    0x00,  // offsets 22, 30
    0x25,
    0x00,
    0x00,
    0x00,  // end offset 37
    0xB4,
    0x5E,
    0x73,
    0x43,  // item 10: UTF-16 text
    0xDC,
    0xAA,
    0x86,
    0xF6,  // item 11: UTF-8 text
    0x04,
    0x00,
    0x00,
    0x00,
    'a',
    0x00,
    'b',
    0x00,
    0x04,
    0x00,
    0x00,
    0x00,
    'x',
    'y',
    'z',
    // 126: entry 12, compressed: unpacked 3, packed 14, zlib header, stored block, Adler-32
    0x04,
    0x00,
    0x80,
    0x00,
    0x03,
    0x00,
    0x00,
    0x00,
    0x0E,
    0x00,
    0x00,
    0x00,
    0x78,
    0x01,
    0x01,
    0x03,
    0x00,
    0xFC,
    0xFF,
    'a',
    'b',
    'c',
    0x02,
    0x4D,
    0x01,
    0x27,
};

TEST_F(ArchiveTest, ReadsHandWrittenBytes) {
    ASSERT_EQ(kHandWritten.size(), 152u);
    ASSERT_TRUE(openArchive(kHandWritten));
    const std::uint32_t banks[] = {9};
    m_archive.setBanks(banks, 1);

    EXPECT_EQ(m_archive.indexOf(5), 0);
    EXPECT_EQ(m_archive.indexOf(12), 2);
    EXPECT_EQ(m_archive.indexOf(6), -1);
    EXPECT_EQ(m_archive.entryOffset(9), 85u);
    EXPECT_EQ(m_archive.entrySize(9), 41u);
    EXPECT_EQ(m_archive.entryType(5), 0x11223344u);
    EXPECT_EQ(m_archive.entryType(6), 0u);

    EXPECT_EQ(read(5), ascii("hi!"));
    // Ids match on their low 15 bits only.
    EXPECT_EQ(read(0x03000005), ascii("hi!"));
    EXPECT_EQ(read(0x05000005), ascii("hi!"));
    EXPECT_EQ(read(12), ascii("abc"));

    EXPECT_EQ(read(bankedId(9, 10)), utf16(u"ab"));
    EXPECT_EQ(read(bankedId(9, 11)), ascii("xyz"));
    EXPECT_EQ(m_archive.entryType(bankedId(9, 10)), TYPE_STRING);
    EXPECT_EQ(m_archive.entryType(bankedId(9, 11)), RES_TYPE_UTF8_STRING);
    EXPECT_FALSE(read(bankedId(9, 12)).opened);
    EXPECT_FALSE(read(bankedId(8, 10)).opened);
}

TEST_F(ArchiveTest, ReadsEveryEntryFormFromTheWriter) {
    struct Case {
        IdTableForm form;
        EntryLayout layout;
    };
    const Case cases[] = {
        {IdTableForm::Sorted, {false, 4}}, {IdTableForm::Sorted, {false, 6}},
        {IdTableForm::Sorted, {true, 4}},  {IdTableForm::Ranges, {false, 4}},
        {IdTableForm::Ranges, {true, 9}},
    };
    // Long enough that the inflater refills its buffers several times.
    Bytes large(5000);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7 + i / 300);
    const std::vector<std::pair<std::uint32_t, Bytes>> entries = {
        {3, ascii("three")}, {4, large}, {40, ascii("forty")}, {41, ascii("x")}, {32767, ascii("last")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ranges " << (c.form == IdTableForm::Ranges) << " compressed "
                                        << c.layout.compressed << " header " << c.layout.headerLength);
        ArchiveWriter writer;
        for (const auto& [id, data] : entries)
            ASSERT_TRUE(writer.add(id, TYPE_DATA_BLOB + id, data, c.layout));
        ASSERT_TRUE(openArchive(writer.build(c.form)));
        for (const auto& [id, data] : entries) {
            EXPECT_EQ(read(id), data) << "id " << id;
            EXPECT_EQ(m_archive.entryType(id), TYPE_DATA_BLOB + id);
        }
        EXPECT_FALSE(read(5).opened);
        EXPECT_FALSE(read(42).opened);
    }
}

TEST_F(ArchiveTest, RangesMapIdsToEntriesFromTheirFirst) {
    ArchiveWriter writer;
    // Seven entries on their own ranges, then the range {100, 3, entry 7}.
    for (std::uint32_t id : {1, 3, 5, 7, 9, 11, 13, 100, 101, 102})
        ASSERT_TRUE(writer.add(id, TYPE_DATA_BLOB, ascii("e")));
    ASSERT_TRUE(openArchive(writer.build(IdTableForm::Ranges)));
    EXPECT_EQ(m_archive.indexOf(100), 7);
    EXPECT_EQ(m_archive.indexOf(101), 8);
    EXPECT_EQ(m_archive.indexOf(0x03000065), 8);
    EXPECT_EQ(m_archive.indexOf(102), 9);
    EXPECT_EQ(m_archive.indexOf(103), -1);
    EXPECT_EQ(m_archive.indexOf(2), -1);
}

TEST_F(ArchiveTest, ReadsBanksOfEveryLayout) {
    const std::uint16_t layouts[] = {
        0,
        BANK_FLAG_SEQUENTIAL_IDS,
        BANK_FLAG_WIDE_OFFSETS,
        BANK_FLAG_TYPES,
        BANK_FLAG_SEQUENTIAL_IDS | BANK_FLAG_TYPES,
        BANK_FLAG_SEQUENTIAL_IDS | BANK_FLAG_WIDE_OFFSETS | BANK_FLAG_TYPES,
    };
    constexpr std::uint32_t kBank = 77;
    const std::uint32_t banks[] = {78, kBank};
    for (std::uint16_t flags : layouts) {
        for (bool compressed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << " compressed " << compressed);
            BankWriter bank;
            ASSERT_TRUE(bank.add(10, TYPE_STRING, utf16(u"ten")));
            ASSERT_TRUE(bank.add(11, RES_TYPE_UTF8_STRING, ascii("eleven"), 7));
            ASSERT_TRUE(bank.add(12, TYPE_DATA_BLOB, Bytes(3000, 0x5A)));
            const std::optional<Bytes> built = bank.build(flags);
            ASSERT_TRUE(built.has_value());
            ArchiveWriter writer;
            ASSERT_TRUE(writer.add(kBank, TYPE_RESOURCE_BANK, *built, {compressed, 4}));
            ASSERT_TRUE(writer.add(5, TYPE_DATA_BLOB, ascii("plain")));
            ASSERT_TRUE(openArchive(writer.build()));
            m_archive.setBanks(banks, 2);

            EXPECT_EQ(read(bankedId(kBank, 11)), ascii("eleven"));
            EXPECT_EQ(read(bankedId(kBank, 10)), utf16(u"ten"));
            EXPECT_EQ(read(bankedId(kBank, 12)), Bytes(3000, 0x5A));
            // Class bits do not take part in the match.
            EXPECT_EQ(read(bankedId(kBank, 10) | 3u << RES_ID_CLASS_SHIFT), utf16(u"ten"));
            EXPECT_EQ(read(5), ascii("plain"));
            EXPECT_EQ(m_archive.selectedBankId(), kBank);
            const bool typed = (flags & BANK_FLAG_TYPES) != 0;
            EXPECT_EQ(m_archive.entryType(bankedId(kBank, 11)), typed ? RES_TYPE_UTF8_STRING : 0u);
            EXPECT_EQ(m_archive.entryType(bankedId(kBank, 13)), 0u);
            EXPECT_FALSE(read(bankedId(kBank, 13)).opened);
            // A subclass that names no bank, or a bank that is not in the archive.
            EXPECT_FALSE(read(bankedId(76, 10)).opened);
            EXPECT_FALSE(read(bankedId(78, 10)).opened);
        }
    }
}

TEST(ResourceBankTest, HeldInMemoryFindsItemsInItsData) {
    BankWriter writer;
    ASSERT_TRUE(writer.add(3, TYPE_DATA_BLOB, ascii("abc"), 6));
    ASSERT_TRUE(writer.add(8, TYPE_STRING, Bytes{'h', 0, 'i', 0}));
    const std::optional<Bytes> built = writer.build(BANK_FLAG_TYPES);
    ASSERT_TRUE(built.has_value());
    MemoryInputStream stream;
    ASSERT_TRUE(stream.attach(built->data(), static_cast<std::uint32_t>(built->size())));

    ResourceBank bank;
    ASSERT_TRUE(bank.load(stream));
    EXPECT_EQ(bank.count(), 2u);
    // flags, count, two {id, u16 offset}, end offset, two types
    EXPECT_EQ(bank.headerSize(), 24u);
    EXPECT_EQ(bank.headerSize() + bank.dataSize(), built->size());
    // Offsets now count from the data part; each item still starts with its entry header.
    EXPECT_EQ(bank.itemOffset(3), 0u);
    EXPECT_EQ(bank.itemSize(3), 9u);
    EXPECT_EQ(bank.data()[bank.itemOffset(3)], 6);
    EXPECT_EQ(Bytes(bank.data() + 6, bank.data() + 9), ascii("abc"));
    EXPECT_EQ(bank.itemOffset(0x7FFF0008), 9u);
    EXPECT_EQ(bank.itemType(8), TYPE_STRING);
    EXPECT_EQ(bank.itemOffset(4), 0u);
    EXPECT_EQ(bank.itemSize(4), 0u);

    // A bank of no items has no data part to hold.
    const Bytes empty = {0x00, 0x20, 0x00, 0x00};
    ASSERT_TRUE(stream.attach(empty.data(), static_cast<std::uint32_t>(empty.size())));
    EXPECT_FALSE(bank.load(stream));
    EXPECT_EQ(bank.count(), 0u);
    EXPECT_EQ(bank.data(), nullptr);
}

TEST_F(ArchiveTest, TextsComeFromTheCurrentLanguagesBank) {
    const std::optional<Bytes> english = pack::languageBank({{0x385, "Score: %d"}, {0x3DB, "Tessak"}});
    const std::optional<Bytes> german =
        pack::languageBank({{0x385, "Punkte: %d", pack::TextEncoding::Utf8}, {0x3DB, "Tessak"}});
    ASSERT_TRUE(english && german);
    ArchiveWriter writer;
    ASSERT_TRUE(writer.add(1100, TYPE_RESOURCE_BANK, *english, {true, 4}));
    ASSERT_TRUE(writer.add(1101, TYPE_RESOURCE_BANK, *german));
    ASSERT_TRUE(openArchive(writer.build()));
    // The second bank id carries the banked bit of a text id: it is still opened as the plain
    // entry it is, and does not select itself again.
    const std::uint32_t languages[] = {1100, textId(1101)};
    m_archive.setLanguageBanks(languages, 2);

    EXPECT_EQ(read(textId(0x385)), utf16(u"Score: %d"));
    EXPECT_EQ(read(textId(0x3DB)), utf16(u"Tessak"));
    EXPECT_EQ(m_archive.selectedBankId(), 1100u);
    EXPECT_EQ(m_archive.entryType(textId(0x385)), TYPE_STRING);

    m_archive.setLanguage(1);
    EXPECT_EQ(read(textId(0x385)), ascii("Punkte: %d"));
    EXPECT_EQ(m_archive.entryType(textId(0x385)), RES_TYPE_UTF8_STRING);
    EXPECT_EQ(m_archive.selectedBankId(), textId(1101));
    EXPECT_FALSE(read(textId(0x386)).opened);

    for (std::int32_t outside : {2, -1}) {
        m_archive.setLanguage(outside);
        EXPECT_FALSE(read(textId(0x385)).opened);
        EXPECT_EQ(m_archive.bankIdFor(textId(0x385)), 0u);
    }
    m_archive.setLanguageBanks(nullptr, 0);
    m_archive.setLanguage(0);
    EXPECT_FALSE(read(textId(0x385)).opened);
}

TEST_F(ArchiveTest, FailsWithoutAnOpenArchive) {
    EXPECT_FALSE(read(5).opened);
    EXPECT_FALSE(m_archive.open(u"missing.big"));
    m_platform.files.putFile(kArchivePath, Bytes{});
    EXPECT_FALSE(m_archive.open(kArchivePath));
    EXPECT_FALSE(read(5).opened);
    EXPECT_EQ(m_archive.entryType(5), 0u);

    ASSERT_TRUE(openArchive(kHandWritten));
    m_archive.close();
    EXPECT_FALSE(read(5).opened);
    EXPECT_EQ(m_archive.indexOf(5), -1);
}

}  // namespace
