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
    void zero(std::uint32_t n) { m_in.skip(n); }
    void flag(bool& value) { value = m_in.readU8() != 0; }
    void u8(std::uint8_t& value) { value = m_in.readU8(); }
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
    explicit FieldWriter(OutputStream& out) : m_out(out) {}
    void zero(std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i) m_out.writeU8(0);
    }
    void flag(bool value) { m_out.writeU8(value ? 1 : 0); }
    void u8(std::int32_t value) { m_out.writeU8(static_cast<std::uint8_t>(value)); }
    void s8(std::int32_t value) { m_out.writeU8(static_cast<std::uint8_t>(value)); }
    void s16(std::int16_t value) { m_out.writeU16(static_cast<std::uint16_t>(value)); }
    void s32(std::int32_t value) { m_out.writeU32(static_cast<std::uint32_t>(value)); }

private:
    OutputStream& m_out;
};

template <class Io, class Values>
void eachU8(Io& io, Values& values) {
    for (auto& value : values) io.u8(value);
}

template <class Io, class Values>
void eachS8(Io& io, Values& values) {
    for (auto& value : values) io.s8(value);
}

template <class Io, class Values>
void eachS16(Io& io, Values& values) {
    for (auto& value : values) io.s16(value);
}

template <class Io, class Values>
void eachS32(Io& io, Values& values) {
    for (auto& value : values) io.s32(value);
}

// "savegame.dat" after its CRC, little-endian, field by field at the offsets noted (the CRC is
// bytes 0-3). The prop tables are stored table by table, each 11 areas of 20 entries. World
// variables A and B and the history ids are stored whole.
template <class Io, class Record>
void transfer(Io& io, Record& r) {
    io.flag(r.present);  // 4
    io.zero(1);
    io.s16(r.area);       // 6
    io.s16(r.maxHealth);  // 8
    io.u8(r.weapon);      // 10
    io.zero(1);
    io.s32(r.playerX);         // 12, 16.16
    io.s32(r.playerY);         // 16
    io.s32(r.linkedSlot);      // 20
    eachU8(io, r.abilities);   // 24
    eachU8(io, r.itemCounts);  // 28, i8 each
    eachU8(io, r.itemList);    // 38, i8 each, -1 empty
    io.flag(r.ride);           // 48
    io.u8(r.rideLevel);        // 49, i8
    io.zero(2);
    io.s32(r.varA);                                      // 52
    io.s32(r.varB);                                      // 56
    for (auto& area : r.objectStates) eachU8(io, area);  // 60, 11 x 512
    io.s8(r.challengesUnlocked);                         // 5692
    io.zero(1);
    io.s16(r.objectiveText);                                // 5694
    eachS8(io, r.bestScores);                               // 5696
    for (auto& area : r.usables) io.s8(area.count);         // 5699
    for (auto& area : r.usables) eachS16(io, area.first);   // 5710, linked slots
    for (auto& area : r.usables) eachS16(io, area.second);  // 6150, linked ids
    for (auto& area : r.carryBlocks) io.s8(area.count);     // 6590
    io.zero(1);
    for (auto& area : r.carryBlocks) eachS16(io, area.first);   // 6602, x
    for (auto& area : r.carryBlocks) eachS16(io, area.second);  // 7042, y
    eachS8(io, r.rememberedAnimations);                         // 7482
    eachS32(io, r.history);                                     // 7484
    io.s32(r.historyIndex);                                     // 7544
    io.s32(r.checkpointX);                                      // 7548
    io.s32(r.checkpointY);                                      // 7552
    io.s32(r.checkpointSlot);                                   // 7556
    eachS16(io, r.carriedBlockSlots);                           // 7560
    io.zero(2);
}

template <class T>
T slotOrNone(T slot) {
    return slot >= NO_SLOT && slot < MAX_AREA_ACTORS ? slot : static_cast<T>(NO_SLOT);
}

template <class T, class Limit>
T withinOr(T value, Limit end, T fallback) {
    return value >= 0 && value < static_cast<T>(end) ? value : fallback;
}

// A whole file only proves that it was written whole: every count is brought within its range
// and every index outside its table taken as none, or as its default where there is no none.
void checkValues(SaveRecord& r) {
    r.area = withinOr<std::int16_t>(r.area, MAX_AREAS, 0);
    r.weapon = withinOr<std::int32_t>(r.weapon, WEAPON_COUNT, 0);
    r.linkedSlot = slotOrNone(r.linkedSlot);
    constexpr std::uint8_t kMaxItemCount = std::numeric_limits<std::int8_t>::max();
    // A stored count below 0 reads as a byte above the largest i8.
    for (std::uint8_t& count : r.itemCounts)
        if (count > kMaxItemCount) count = 0;
    for (std::uint8_t& item : r.itemList)
        item = withinOr<std::uint8_t>(item, ITEM_KIND_COUNT, ITEM_LIST_EMPTY);
    r.challengesUnlocked = std::clamp<std::int32_t>(r.challengesUnlocked, 0, CHALLENGE_COUNT);
    for (auto* props : {&r.usables, &r.carryBlocks}) {
        for (SavedProps& area : *props)
            area.count = std::clamp(area.count, SAVED_AREA_NOT_VISITED, SAVED_PROPS_PER_AREA);
    }
    for (SavedProps& area : r.usables)
        for (std::int16_t& slot : area.first) slot = slotOrNone(slot);
    for (std::int8_t& animation : r.rememberedAnimations)
        animation = std::max(animation, NO_REMEMBERED_ANIMATION);
    r.historyIndex = withinOr<std::int32_t>(r.historyIndex, ACTIVATION_HISTORY_SIZE, 0);
    r.checkpointSlot = slotOrNone(r.checkpointSlot);
    for (std::int16_t& slot : r.carriedBlockSlots) slot = slotOrNone(slot);
}

}  // namespace

SaveGame::SaveGame() : Service(SERVICE_SAVE_GAME) {}

bool SaveGame::load() {
    m_damaged = false;
    FileImage bytes{};
    if (readDocument(SAVE_GAME_FILE_NAME, bytes.data(), SAVE_GAME_FILE_SIZE)) {
        if (read(bytes)) return true;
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
    SaveRecord record;
    FieldReader reader(in);
    transfer(reader, record);
    if (in.hasError()) return false;
    checkValues(record);
    m_record = record;
    return true;
}

void SaveGame::clear() {
    m_record = SaveRecord{};
}

SaveGame::FileImage SaveGame::image() const {
    FileImage bytes{};
    MemoryOutputStream out;
    out.attach(bytes.data(), SAVE_GAME_FILE_SIZE);
    out.writeU32(0);
    FieldWriter writer(out);
    transfer(writer, m_record);
    sealStateFile(bytes);
    return bytes;
}

bool SaveGame::save() {
    const FileImage bytes = image();
    return writeDocument(SAVE_GAME_FILE_NAME, bytes.data(), SAVE_GAME_FILE_SIZE);
}

SaveGame* getSaveGame() {
    return findOrCreateService<SaveGame>(SERVICE_SAVE_GAME);
}
