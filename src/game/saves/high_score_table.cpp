#include "game/saves/high_score_table.h"

#include <algorithm>

#include "core/io/crc32.h"
#include "core/io/file_system.h"

namespace {

// "hs.dat": the CRC of the rest, the current name, the entries' names, the entries' scores; every
// value little-endian.
constexpr std::size_t kCrcOffset = 0;
constexpr std::size_t kCurrentNameOffset = 4;
constexpr std::size_t kNamesOffset = 16;
constexpr std::size_t kScoresOffset = 76;
constexpr std::size_t kNameBytes = HIGH_SCORE_NAME_UNITS * 2;
constexpr std::size_t kChecked = kCurrentNameOffset;
constexpr unsigned kByteBits = 8;
constexpr std::uint32_t kByteMask = 0xff;
constexpr std::int32_t kTableCount = 1;
static_assert(kScoresOffset + HIGH_SCORE_ENTRY_COUNT * 4 == HIGH_SCORE_FILE_SIZE);

void putU32(std::uint8_t* at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>((value >> (i * kByteBits)) & kByteMask);
}

std::uint32_t getU32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(at[i]) << (i * kByteBits);
    return value;
}

void putName(std::uint8_t* at, const HighScoreTable::Name& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        at[i * 2] = static_cast<std::uint8_t>(name[i] & kByteMask);
        at[i * 2 + 1] = static_cast<std::uint8_t>(name[i] >> kByteBits);
    }
}

// A stored name always ends within its units, whatever the file held.
HighScoreTable::Name getName(const std::uint8_t* at) {
    HighScoreTable::Name name{};
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
        name[i] = static_cast<char16_t>(at[i * 2] | (at[i * 2 + 1] << kByteBits));
    return name;
}

// At most the first five units of text, stopping at its end; empty for null.
HighScoreTable::Name cutName(const char16_t* text) {
    HighScoreTable::Name name{};
    if (text == nullptr) return name;
    for (std::size_t i = 0; i + 1 < name.size() && text[i] != 0; ++i) name[i] = text[i];
    return name;
}

std::uint32_t crcOf(std::span<const std::uint8_t> checked) {
    Crc32Service* crc = getCrc32Service();
    return crc != nullptr ? crc->compute(checked) : 0;
}

}  // namespace

HighScoreTable::HighScoreTable() : Service(SERVICE_HIGH_SCORE_TABLE) {}

bool HighScoreTable::load() {
    FileImage bytes{};
    const bool found = readDocument(HIGH_SCORE_FILE_NAME, bytes.data(), HIGH_SCORE_FILE_SIZE);
    if (found && read(bytes)) return true;
    empty();
    return false;
}

bool HighScoreTable::read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < HIGH_SCORE_FILE_SIZE) return false;
    bytes = bytes.first(HIGH_SCORE_FILE_SIZE);
    if (getU32(bytes.data() + kCrcOffset) != crcOf(bytes.subspan(kChecked))) return false;
    m_currentName = getName(bytes.data() + kCurrentNameOffset);
    for (std::size_t i = 0; i < m_scores.size(); ++i) {
        m_names[i] = getName(bytes.data() + kNamesOffset + i * kNameBytes);
        m_scores[i] = static_cast<std::int32_t>(getU32(bytes.data() + kScoresOffset + i * 4));
    }
    return true;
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
    putName(bytes.data() + kCurrentNameOffset, m_currentName);
    for (std::size_t i = 0; i < m_scores.size(); ++i) {
        putName(bytes.data() + kNamesOffset + i * kNameBytes, m_names[i]);
        putU32(bytes.data() + kScoresOffset + i * 4, static_cast<std::uint32_t>(m_scores[i]));
    }
    putU32(bytes.data() + kCrcOffset, crcOf(std::span<const std::uint8_t>(bytes).subspan(kChecked)));
    return bytes;
}

bool HighScoreTable::save() {
    const FileImage bytes = image();
    return writeDocument(HIGH_SCORE_FILE_NAME, bytes.data(), HIGH_SCORE_FILE_SIZE);
}

bool HighScoreTable::qualifies(std::int32_t table, std::int32_t score) const {
    return table >= 0 && table < kTableCount && score >= m_scores.back();
}

std::int32_t HighScoreTable::insert(const char16_t* name, std::int32_t table, std::int32_t score) {
    m_currentName = cutName(name);
    const bool namedSaved = save();
    if (table < 0 || table >= kTableCount) return 0;
    const auto place =
        std::find_if(m_scores.begin(), m_scores.end(), [score](std::int32_t s) { return s <= score; });
    if (place == m_scores.end()) return namedSaved ? 1 : 0;
    const auto i = static_cast<std::size_t>(place - m_scores.begin());
    std::copy_backward(m_scores.begin() + i, m_scores.end() - 1, m_scores.end());
    std::copy_backward(m_names.begin() + i, m_names.end() - 1, m_names.end());
    m_scores[i] = score;
    m_names[i] = cutName(name != nullptr && name[0] != 0 ? name : HIGH_SCORE_NO_NAME);
    const bool entrySaved = save();
    return namedSaved && entrySaved ? 1 : 0;
}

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
