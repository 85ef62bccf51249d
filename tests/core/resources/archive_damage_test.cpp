// Damaged archives: each fails where the damage is (the open, or the one entry), and never reads
// outside a buffer or allocates what the file cannot hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/resources/archive.h"
#include "core/resources/archive_fixture.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/bank_writer.h"

namespace {

// The ids ascend in the order fixture() adds them, so they are entries 0, 1 and 2 of the entry
// table, the numbers the damages pass to entryAt.
constexpr std::uint32_t kPlain = 5;
constexpr std::uint32_t kCompressed = 6;
constexpr std::uint32_t kBank = 7;
// Item 2 of bank 7. The shift binds tighter than the |, so the bank number lands in the subclass
// bits. Reading this id goes through entry 2 and then the bank inside it, so damage to either
// shows here.
constexpr std::uint32_t kItem = RES_ID_BANKED | kBank << RES_ID_SUBCLASS_SHIFT | 2;

// Where the fields of the fixture below lie.
constexpr std::size_t kIdCountAt = 12;
constexpr std::size_t kIdTableOffsetAt = 8;
constexpr std::size_t kEntryCountAt = 20;
constexpr std::size_t kEntryTableAt = 44;  // after the header and three ids

// Reads low byte first, without a range check. The top byte is cast before its shift because a
// promoted int would overflow for 0x80 and above; the lower three bytes fit an int.
std::uint32_t u32At(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void setU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void setU16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Entry i's offset field in the entry table (i = 3 is the closing record).
std::size_t offsetFieldOf(int entry) {
    // A record is 8 bytes, {type, offset}, so the offset sits 4 bytes in: entry 1 has it at 44 + 8
    // + 4 = 56 and the closing record at 72. An entry ends where the next record's offset points,
    // so changing one offset moves two entries' bounds.
    return kEntryTableAt + 8 * entry + 4;
}
std::size_t entryAt(const Bytes& bytes, int entry) {
    return u32At(bytes, offsetFieldOf(entry));
}
// The bank's first byte: entry 2's payload, behind a 4-byte header.
std::size_t bankAt(const Bytes& bytes) {
    // From here the flags lie at 0, the item count at 2, item 1's offset at 6, item 2's at 10, the
    // end offset at 12 and the types at 16. The items follow at 24 and 31, each a 4-byte header
    // and three letters, and end at 38.
    return entryAt(bytes, 2) + 4;
}

Bytes fixture() {
    pack::BankWriter bank;
    bank.add(1, TYPE_DATA_BLOB, Bytes{'o', 'n', 'e'});
    bank.add(2, TYPE_DATA_BLOB, Bytes{'t', 'w', 'o'});
    // ids and u16 offsets interleaved, then the end offset and the types: a 24-byte header
    const std::optional<Bytes> bankBytes = bank.build(BANK_FLAG_TYPES);
    Bytes packed(2000);
    for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<std::uint8_t>(i % 251);
    pack::ArchiveWriter writer;
    writer.add(kPlain, TYPE_DATA_BLOB, Bytes{'h', 'e', 'l', 'l', 'o'});
    writer.add(kCompressed, TYPE_DATA_BLOB, packed, {true, 4});
    writer.add(kBank, TYPE_RESOURCE_BANK, *bankBytes);
    return writer.build();
}

// The stage that must refuse: opening the archive, opening one entry's window, or reading that
// window to its end. A later stage implies that the earlier ones succeeded.
enum class Outcome : std::uint8_t { OpenFails, EntryFails, ReadFails };

struct Damage {
    const char* what;
    // Changes a copy of the intact archive in place; a damage that uses entryAt must do so while
    // the offsets it reads are still whole.
    std::function<void(Bytes&)> apply;
    Outcome outcome;
    std::uint32_t id = 0;  // the entry that fails
};

class ArchiveDamageTest : public ArchiveTest {};

TEST_F(ArchiveDamageTest, FailsWhereTheDamageIs) {
    // The numbers sit just past a limit or wrap in 32 bits. The table of 0xFFFFFFFF entries needs
    // a closing record too, and that sum wraps to 0; a packed size of 0xFFFFFFF8 plus its 8-byte
    // prefix also gives 0. Header length 9 is all of entry 0, 4 bytes and "hello". Offset 35 puts
    // bank item 1 behind item 2 at 31; the item read is the untouched second one, so the whole
    // bank must be refused.
    const Damage damages[] = {
        {"file shorter than its header", [](Bytes& b) { b.resize(31); }, Outcome::OpenFails},
        {"id table cut short", [](Bytes& b) { b.resize(40); }, Outcome::OpenFails},
        {"entry table cut short", [](Bytes& b) { b.resize(70); }, Outcome::OpenFails},
        {"id count larger than the file", [](Bytes& b) { setU32(b, kIdCountAt, 0x7FFFFFFF); },
         Outcome::OpenFails},
        {"entry count whose table size wraps", [](Bytes& b) { setU32(b, kEntryCountAt, 0xFFFFFFFF); },
         Outcome::OpenFails},
        {"id table outside the file", [](Bytes& b) { setU32(b, kIdTableOffsetAt, 0xFFFFFFF0); },
         Outcome::OpenFails},
        {"last entry cut short", [](Bytes& b) { b.resize(b.size() - 1); }, Outcome::EntryFails, kItem},
        {"entry ending before it starts",
         [](Bytes& b) { setU32(b, offsetFieldOf(1), static_cast<std::uint32_t>(entryAt(b, 2) + 1)); },
         Outcome::EntryFails, kCompressed},
        {"entry past the end of the file",
         [](Bytes& b) { setU32(b, offsetFieldOf(3), static_cast<std::uint32_t>(b.size() + 10)); },
         Outcome::EntryFails, kItem},
        {"id without an entry record", [](Bytes& b) { setU32(b, kEntryCountAt, 2); }, Outcome::EntryFails,
         kItem},
        {"entry header shorter than itself", [](Bytes& b) { setU16(b, entryAt(b, 0), 2); },
         Outcome::EntryFails, kPlain},
        {"entry header longer than the entry", [](Bytes& b) { setU16(b, entryAt(b, 0), 0xFFFF); },
         Outcome::EntryFails, kPlain},
        {"entry of nothing but its header", [](Bytes& b) { setU16(b, entryAt(b, 0), 9); },
         Outcome::EntryFails, kPlain},
        {"packed size that disagrees with the entry",
         [](Bytes& b) { setU32(b, entryAt(b, 1) + 8, u32At(b, entryAt(b, 1) + 8) + 1); }, Outcome::EntryFails,
         kCompressed},
        {"packed size that wraps past the prefix", [](Bytes& b) { setU32(b, entryAt(b, 1) + 8, 0xFFFFFFF8); },
         Outcome::EntryFails, kCompressed},
        {"unpacked size no deflate stream of this length gives",
         [](Bytes& b) { setU32(b, entryAt(b, 1) + 4, 0xFFFFFFF0); }, Outcome::EntryFails, kCompressed},
        {"deflate stream that does not inflate", [](Bytes& b) { b[entryAt(b, 1) + 12] = 0; },
         Outcome::ReadFails, kCompressed},
        {"unpacked size beyond what the stream holds",
         [](Bytes& b) { setU32(b, entryAt(b, 1) + 4, u32At(b, entryAt(b, 1) + 4) + 10); }, Outcome::ReadFails,
         kCompressed},
        {"bank whose end offset lies past the bank", [](Bytes& b) { setU32(b, bankAt(b) + 12, 0x10000); },
         Outcome::EntryFails, kItem},
        {"bank offsets running backwards", [](Bytes& b) { setU16(b, bankAt(b) + 6, 35); },
         Outcome::EntryFails, kItem},
        {"bank item inside the bank's header", [](Bytes& b) { setU16(b, bankAt(b) + 6, 2); },
         Outcome::EntryFails, kItem},
        {"bank counting more items than it holds", [](Bytes& b) { setU16(b, bankAt(b) + 2, 0xFFFF); },
         Outcome::EntryFails, kItem},
        {"bank item header longer than the item", [](Bytes& b) { setU16(b, bankAt(b) + 24 + 7, 200); },
         Outcome::EntryFails, kItem},
    };
    const Bytes intact = fixture();
    // The intact archive has to pass first, or the failures below would prove nothing about the
    // damage.
    ASSERT_TRUE(openArchive(intact));
    const std::uint32_t banks[] = {kBank};
    m_archive.setBanks(banks, 1);
    ASSERT_EQ(read(kItem), (Bytes{'t', 'w', 'o'}));
    ASSERT_EQ(read(kCompressed).bytes.size(), 2000u);

    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        Bytes bytes = intact;
        damage.apply(bytes);
        const bool opened = openArchive(bytes);
        if (damage.outcome == Outcome::OpenFails) {
            EXPECT_FALSE(opened);
            // The archive object had a readable file open before this; after a failed open, that
            // older content must not answer.
            EXPECT_FALSE(read(kPlain).opened);
            continue;
        }
        ASSERT_TRUE(opened);
        // The bank list is set after each open and before a banked read. The array lives outside
        // the loop, so it outlasts each use.
        m_archive.setBanks(banks, 1);
        const EntryRead result = read(damage.id);
        if (damage.outcome == Outcome::EntryFails) {
            EXPECT_FALSE(result.opened) << result;
        } else {
            EXPECT_TRUE(result.opened);
            EXPECT_TRUE(result.error) << result;
        }
    }
}

}  // namespace
