/*
 * Converts the saved game between a record in memory and a file of fixed size. One field list
 * serves both directions: a reader or a writer is passed through it, so the order of its calls is
 * the file format. Loading checks the size and the CRC, decodes into a temporary record, brings
 * counts and indexes into range and only then replaces the current record. If that fails, an empty
 * record is stored and written at once. The game world fills and reads the record directly, and
 * saving writes it as it stands.
 */
#include "game/saves/save_game.h"

#include <algorithm>
#include <limits>

#include "core/io/file_system.h"
#include "core/io/memory_input_stream.h"
#include "core/io/output_stream.h"
#include "game/saves/state_file.h"
#include "game/world/area_records.h"

namespace {

// Reads the file's fields into the record's.
class FieldReader {
public:
    explicit FieldReader(InputStream& in) : m_in(in) {}
    // Filler bytes are passed over without a look at their value.
    void zero(std::uint32_t n) { m_in.skip(n); }
    void flag(bool& value) { value = m_in.readU8() != 0; }
    void u8(std::uint8_t& value) { value = m_in.readU8(); }
    // The u8 and s8 forms differ in the sign: byte 0xFF becomes 255 through u8 and -1 through s8,
    // so a field that can be negative in an i32 needs s8.
    void u8(std::int32_t& value) { value = m_in.readU8(); }
    void s8(std::int8_t& value) { value = m_in.readS8(); }
    void s8(std::int32_t& value) { value = m_in.readS8(); }
    void s16(std::int16_t& value) { value = m_in.readS16(); }
    void s32(std::int32_t& value) { value = m_in.readS32(); }

private:
    InputStream& m_in;
};

// Writes the record's fields; a field wider than the file's keeps its low bits.
class FieldWriter {
public:
    // Has the same method names as FieldReader, because transfer calls both through one template;
    // a field kind added to one is needed in the other.
    explicit FieldWriter(OutputStream& out) : m_out(out) {}
    void zero(std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) m_out.writeU8(0);
    }
    void flag(bool value) { m_out.writeU8(value ? 1 : 0); }
    // The cast keeps the low eight bits: 300 is stored as 44, and -1 as 0xFF.
    void u8(std::int32_t value) { m_out.writeU8(static_cast<std::uint8_t>(value)); }
    void s8(std::int32_t value) { m_out.writeU8(static_cast<std::uint8_t>(value)); }
    void s16(std::int16_t value) { m_out.writeU16(static_cast<std::uint16_t>(value)); }
    void s32(std::int32_t value) { m_out.writeU32(static_cast<std::uint32_t>(value)); }

private:
    OutputStream& m_out;
};

// Every entry of an array field, the same way.
template <class Values, class One>
void each(Values& values, One one) {
    // The reference lets the reader fill the entries in place; for the writer's const record, auto
    // makes it a const reference.
    for (auto& value : values) one(value);
}

// "savegame.dat" after its CRC, little-endian, field by field at the offsets noted (the CRC is
// bytes 0-3). The prop tables are stored table by table, each 11 areas of 20 entries. World
// variables A and B and the history ids are stored whole.
template <class Io, class Record>
void transfer(Io& io, Record& r) {
    // Record is SaveRecord when reading and const SaveRecord when writing. Adding, removing or
    // moving a call shifts the offsets after it, and files written before would then be decoded
    // wrongly.
    auto& p = r.progress;
    const auto u8 = [&io](auto& value) { io.u8(value); };
    const auto s8 = [&io](auto& value) { io.s8(value); };
    const auto s16 = [&io](auto& value) { io.s16(value); };
    const auto s32 = [&io](auto& value) { io.s32(value); };
    io.flag(r.present);  // 4
    // Filler that brings the next 16-bit field to an even offset; the other zero calls likewise
    // keep the wider fields aligned, and the last one fills the file to 7584 bytes.
    io.zero(1);
    io.s16(p.area);       // 6
    io.s16(p.maxHealth);  // 8
    io.u8(p.weapon);      // 10
    io.zero(1);
    io.s32(p.playerX);       // 12, 16.16
    io.s32(p.playerY);       // 16
    io.s32(p.linkedSlot);    // 20
    each(p.abilities, u8);   // 24
    each(p.itemCounts, u8);  // 28, i8 each
    each(p.itemList, u8);    // 38, i8 each, -1 empty
    io.flag(p.ride);         // 48
    io.u8(p.rideLevel);      // 49, i8
    io.zero(2);
    io.s32(r.varA);                                    // 52
    io.s32(r.varB);                                    // 56
    for (auto& area : r.objectStates) each(area, u8);  // 60, 11 x 512
    io.s8(p.challengesUnlocked);                       // 5692
    io.zero(1);
    io.s16(p.objectiveText);                              // 5694
    each(p.bestScores, s8);                               // 5696
    // The counts of the 11 areas come first, then the first tables of them all, then the second
    // ones. The counts go through s8 so that -1, an area not visited, survives the trip.
    for (auto& area : r.usables) io.s8(area.count);       // 5699
    for (auto& area : r.usables) each(area.first, s16);   // 5710, linked slots
    for (auto& area : r.usables) each(area.second, s16);  // 6150, linked ids
    for (auto& area : r.carryBlocks) io.s8(area.count);   // 6590
    io.zero(1);
    for (auto& area : r.carryBlocks) each(area.first, s16);   // 6602, x
    for (auto& area : r.carryBlocks) each(area.second, s16);  // 7042, y
    each(r.rememberedAnimations, s8);                         // 7482
    each(r.history, s32);                                     // 7484
    io.s32(r.historyIndex);                                   // 7544
    io.s32(p.checkpointX);                                    // 7548
    io.s32(p.checkpointY);                                    // 7552
    io.s32(p.checkpointSlot);                                 // 7556
    // 11 slots of two bytes end at 7582, and the two zeros after them complete the file.
    each(r.carriedBlockSlots, s16);                           // 7560
    io.zero(2);
}

// Lets NO_SLOT itself through along with the real slots: 511 stays, while 512 becomes NO_SLOT.
template <class T>
T slotOrNone(T slot) {
    return slot >= NO_SLOT && slot < MAX_AREA_ACTORS ? slot : static_cast<T>(NO_SLOT);
}

// The end is exclusive: with 11 areas, area 10 stays and 11 takes the fallback. For an unsigned T
// only the upper test matters.
template <class T, class Limit>
T withinOr(T value, Limit end, T fallback) {
    return value >= 0 && value < static_cast<T>(end) ? value : fallback;
}

// A whole file only proves that it was written whole: every count is brought within its range
// and every index outside its table taken as none, or as its default where there is no none.
void checkValues(SaveRecord& r) {
    Progress& p = r.progress;
    p.area = withinOr<std::int16_t>(p.area, MAX_AREAS, 0);
    p.weapon = withinOr<std::int32_t>(p.weapon, WEAPON_COUNT, 0);
    p.linkedSlot = slotOrNone(p.linkedSlot);
    // The largest count is 127, so a stored -1, read as 255, becomes 0.
    constexpr std::uint8_t kMaxItemCount = std::numeric_limits<std::int8_t>::max();
    // A stored count below 0 reads as a byte above the largest i8.
    for (std::uint8_t& count : p.itemCounts)
        if (count > kMaxItemCount) count = 0;
    for (std::uint8_t& item : p.itemList)
        item = withinOr<std::uint8_t>(item, ITEM_KIND_COUNT, ITEM_LIST_EMPTY);
    p.challengesUnlocked = std::clamp<std::int32_t>(p.challengesUnlocked, 0, CHALLENGE_COUNT);
    p.checkpointSlot = slotOrNone(p.checkpointSlot);
    // Both prop tables get the same limits: a count of 100 becomes 20 and -5 becomes -1. loadProps
    // depends on this, as it reads that many entries from arrays of 20.
    for (auto* props : {&r.usables, &r.carryBlocks}) {
        for (SavedProps& area : *props)
            area.count = std::clamp(area.count, SAVED_AREA_NOT_VISITED, SAVED_PROPS_PER_AREA);
    }
    // Only the usables' first table holds slots; their ids and the carry blocks' positions stay as
    // read.
    for (SavedProps& area : r.usables)
        for (std::int16_t& slot : area.first) slot = slotOrNone(slot);
    for (std::int8_t& animation : r.rememberedAnimations)
        animation = std::max(animation, NO_REMEMBERED_ANIMATION);
    // The index must stay inside the history's 15 entries, so 15 or a negative value starts again
    // at 0.
    r.historyIndex = withinOr<std::int32_t>(r.historyIndex, ACTIVATION_HISTORY_SIZE, 0);
    for (std::int16_t& slot : r.carriedBlockSlots) slot = slotOrNone(slot);
}

}  // namespace

SaveGame::SaveGame() : Service(SERVICE_SAVE_GAME) {}

bool SaveGame::load() {
    m_damaged = false;
    FileImage bytes{};
    if (readDocument(SAVE_GAME_FILE_NAME, bytes.data(), SAVE_GAME_FILE_SIZE)) {
        if (read(bytes)) return true;
        // Reached when the file was read in full but refused. The flag outlives the replacement
        // below, so a caller can still tell damage from a missing file.
        m_damaged = true;
    }
    clear();
    save();
    return false;
}

bool SaveGame::read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < SAVE_GAME_FILE_SIZE) return false;
    bytes = bytes.first(SAVE_GAME_FILE_SIZE);
    if (!stateFileCrcMatches(bytes)) return false;
    MemoryInputStream in;
    if (!in.attach(bytes.data(), SAVE_GAME_FILE_SIZE)) return false;
    in.skip(STATE_FILE_CRC_BYTES);
    // Decoding into a local record means that a failure on the way leaves m_record untouched.
    SaveRecord record;
    FieldReader reader(in);
    transfer(reader, record);
    if (in.hasError()) return false;
    // Comes before the assignment, so that no unchecked count or index from the file reaches
    // m_record.
    checkValues(record);
    m_record = record;
    return true;
}

// present is false in a new record, which makes GameWorld::loadProgress answer false.
void SaveGame::clear() {
    m_record = SaveRecord{};
}

SaveGame::FileImage SaveGame::image() const {
    FileImage bytes{};
    MemoryOutputStream out;
    out.attach(bytes.data(), SAVE_GAME_FILE_SIZE);
    // Stands in for the CRC, so that the first field lands at offset 4; sealStateFile fills it in
    // once the other bytes are final.
    out.writeU32(0);
    FieldWriter writer(out);
    transfer(writer, m_record);
    sealStateFile(bytes);
    return bytes;
}

// Writes the record without running checkValues; its values are checked when the file is read
// again.
bool SaveGame::save() {
    const FileImage bytes = image();
    return writeDocument(SAVE_GAME_FILE_NAME, bytes.data(), SAVE_GAME_FILE_SIZE);
}

SaveGame* getSaveGame() {
    return findOrCreateService<SaveGame>(SERVICE_SAVE_GAME);
}
