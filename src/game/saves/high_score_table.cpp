/*
 * Keeps a short list of scores and names in memory, best first, and mirrors it in a small file of
 * fixed size. Loading checks the size and the CRC before it decodes the fields, and falls back to
 * an empty table. Entering a score shifts the lower entries down and writes the whole file again.
 * Reading and building the file's bytes must follow the same field order, and the names and scores
 * share an index, so they have to move together.
 */
#include "game/saves/high_score_table.h"

#include <algorithm>

#include "core/io/file_system.h"
#include "core/io/memory_input_stream.h"
#include "core/io/output_stream.h"
#include "game/saves/state_file.h"

namespace {

// "hs.dat", little-endian: the CRC-32 of the rest, then the current name, the entries' names
// (six UTF-16 units each) and the entries' scores (i32 each).
constexpr std::int32_t kTableCount = 1;
// The sum is 4 + (1 + 5) * 6 * 2 + 5 * 4 = 4 + 72 + 20 = 96; a change to the name length or the
// entry count stops the build until the file size follows.
static_assert(STATE_FILE_CRC_BYTES + (1 + HIGH_SCORE_ENTRY_COUNT) * HIGH_SCORE_NAME_UNITS * 2 +
                  HIGH_SCORE_ENTRY_COUNT * 4 ==
              HIGH_SCORE_FILE_SIZE);

// Writes the zeros after the name's end too, so each name takes 12 bytes and the fields behind it
// stay at fixed offsets.
void writeName(OutputStream& out, const HighScoreTable::Name& name) {
    for (const char16_t unit : name) out.writeU16(unit);
}

// A stored name always ends within its units, whatever the file held.
HighScoreTable::Name readName(InputStream& in) {
    HighScoreTable::Name name{};
    for (char16_t& unit : name) unit = in.readU16();
    // Six stored units without a 0, such as "ABCDEF", come out as "ABCDE".
    name.back() = 0;
    return name;
}

// At most the first five units of text, stopping at its end; empty for null.
HighScoreTable::Name cutName(const char16_t* text) {
    HighScoreTable::Name name{};
    if (text == nullptr) return name;
    // The bound i + 1 < 6 leaves the last unit at its initial 0, which ends the name: "ABCDEFG" is
    // cut to "ABCDE".
    for (std::size_t i = 0; i + 1 < name.size() && text[i] != 0; ++i) name[i] = text[i];
    return name;
}

}  // namespace

HighScoreTable::HighScoreTable() : Service(SERVICE_HIGH_SCORE_TABLE) {}

// Unlike the settings and the saved game, a table that could not be read is emptied in memory
// only; the file is not rewritten here.
bool HighScoreTable::load() {
    FileImage bytes{};
    const bool found = readDocument(HIGH_SCORE_FILE_NAME, bytes.data(), HIGH_SCORE_FILE_SIZE);
    if (found && read(bytes)) return true;
    empty();
    return false;
}

bool HighScoreTable::read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < HIGH_SCORE_FILE_SIZE) return false;
    // Bytes beyond the file size are dropped first, so the CRC is checked over exactly one file's
    // length.
    bytes = bytes.first(HIGH_SCORE_FILE_SIZE);
    MemoryInputStream in;
    if (!in.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) return false;
    if (!stateFileCrcMatches(bytes)) return false;
    in.skip(STATE_FILE_CRC_BYTES);
    m_currentName = readName(in);
    for (Name& name : m_names) name = readName(in);
    for (std::int32_t& score : m_scores) score = static_cast<std::int32_t>(in.readU32());
    return !in.hasError();
}

void HighScoreTable::empty() {
    m_currentName = {};
    m_names = {};
    m_scores = {};
}

bool HighScoreTable::clear() {
    empty();
    return save();
}

HighScoreTable::FileImage HighScoreTable::image() const {
    FileImage bytes{};
    MemoryOutputStream out;
    out.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Holds the place of the CRC, so that the names start at offset 4, where read expects them.
    out.writeU32(0);
    writeName(out, m_currentName);
    for (const Name& name : m_names) writeName(out, name);
    for (const std::int32_t score : m_scores) out.writeU32(static_cast<std::uint32_t>(score));
    // The CRC covers what follows it, so it is written last, in its place at the start.
    sealStateFile(bytes);
    return bytes;
}

bool HighScoreTable::save() {
    const FileImage bytes = image();
    return writeDocument(HIGH_SCORE_FILE_NAME, bytes.data(), HIGH_SCORE_FILE_SIZE);
}

// Compares with the last score alone, which is the lowest because insert keeps the order. A tie
// qualifies, so on an empty table a score of 0 does too.
bool HighScoreTable::qualifies(std::int32_t table, std::int32_t score) const {
    return table >= 0 && table < kTableCount && score >= m_scores.back();
}

std::int32_t HighScoreTable::insert(const char16_t* name, std::int32_t table, std::int32_t score) {
    m_currentName = cutName(name);
    // Saved before the table and the score are looked at, so the name is kept even when no entry
    // is made.
    const bool namedSaved = save();
    if (table < 0 || table >= kTableCount) return 0;
    // With 900, 700, 500, 300, 100 and a new 500, the first score not above it is at index 2; the
    // table becomes 900, 700, 500, 500, 300 and the 100 drops out.
    const auto place =
        std::find_if(m_scores.begin(), m_scores.end(), [score](std::int32_t s) { return s <= score; });
    if (place == m_scores.end()) return namedSaved ? 1 : 0;
    const auto i = static_cast<std::size_t>(place - m_scores.begin());
    // Copies from the end because the ranges overlap; going forward would repeat one entry down
    // the table. At the last place the range is empty and the entry is simply replaced.
    std::copy_backward(m_scores.begin() + i, m_scores.end() - 1, m_scores.end());
    std::copy_backward(m_names.begin() + i, m_names.end() - 1, m_names.end());
    m_scores[i] = score;
    m_names[i] = cutName(name != nullptr && name[0] != 0 ? name : HIGH_SCORE_NO_NAME);
    const bool entrySaved = save();
    return namedSaved && entrySaved ? 1 : 0;
}

// The pointer leads into the table itself, so a later insert, read or clear can change the text
// behind it.
const char16_t* HighScoreTable::name(std::int32_t entry) const {
    if (entry < 0 || entry >= HIGH_SCORE_ENTRY_COUNT) return u"";
    return m_names[static_cast<std::size_t>(entry)].data();
}

std::int32_t HighScoreTable::score(std::int32_t entry) const {
    if (entry < 0 || entry >= HIGH_SCORE_ENTRY_COUNT) return 0;
    return m_scores[static_cast<std::size_t>(entry)];
}

HighScoreTable* getHighScoreTable() {
    return findOrCreateService<HighScoreTable>(SERVICE_HIGH_SCORE_TABLE);
}
