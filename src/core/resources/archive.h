// The resource archive "tessak.big": its id and entry tables, read once when it opens, and the
// one way to read an entry or a bank item, as a window over its payload (inflated on the fly
// when the entry is compressed).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/object.h"
#include "core/io/file_input_stream.h"
#include "core/io/inflate_input_stream.h"
#include "core/resources/bank.h"

class File;
class InputStream;

// The engine's object directory keeps the archive under KEY_RESOURCE_ARCHIVE (core/runtime/engine.h).
inline constexpr std::uint32_t TYPE_RESOURCE_ARCHIVE = 0xaa37812d;

class ResourceArchive : public Object {
public:
    ResourceArchive();
    ~ResourceArchive() override;

    // Opens the archive file and reads its header, id table and entry table.
    bool open(const char16_t* path);
    void close();
    bool isOpen() const { return m_file != nullptr; }

    // The banks are the resource manager's tables, read from the index; the archive borrows them.
    void setLanguageBanks(const std::uint32_t* ids, std::uint32_t count);
    void setBanks(const std::uint32_t* ids, std::uint32_t count);
    // Picks the text bank that ids of the current language read from.
    void setLanguage(std::int32_t language) { m_currentLanguage = language; }
    std::int32_t currentLanguage() const { return m_currentLanguage; }

    // Entry index of the id's low 15 bits, or -1.
    std::int32_t indexOf(std::uint32_t id) const;
    std::uint32_t entryOffset(std::uint32_t id) const;
    std::uint32_t entrySize(std::uint32_t id) const;
    // The resource type of the entry, or of the bank item for a banked id; 0 when absent.
    std::uint32_t entryType(std::uint32_t id);
    // Archive id of the bank a banked id lives in, or 0.
    std::uint32_t bankIdFor(std::uint32_t id) const;
    // Makes the bank of a banked id the selected one, reading its header unless it already is.
    bool selectBank(std::uint32_t id);

    // Reads an entry header: u16 length, u8 flags, a byte and length - 4 more that are skipped.
    static bool readEntryHeader(InputStream& stream, std::uint16_t& headerLength, std::uint8_t& flags);

    // Opens the payload of the entry, or of the bank item, as a window in the given stream. The
    // archive serves one open entry at a time: the window must be finished with before the next
    // open, which repositions the archive's inner streams.
    bool openResource(std::uint32_t id, InputStream& stream);

    const ResourceBank& selectedBank() const { return m_bank; }
    std::uint32_t selectedBankId() const { return m_selectedBank; }

private:
    struct IdRange {
        std::uint32_t firstId = 0;
        std::uint32_t count = 0;
        std::uint32_t firstEntry = 0;
    };
    struct EntryRecord {
        std::uint32_t type = 0;
        std::uint32_t offset = 0;
    };

    // The entry's index when it has a valid record and its bytes lie inside the file, else -1.
    std::int32_t validEntry(std::uint32_t id) const;
    // Positions the file stream on the entry's payload (inflating it when compressed) and
    // answers the stream to read from and the payload size.
    InputStream* openEntryPayload(std::int32_t entry, std::uint32_t& size);

    std::int32_t m_currentLanguage = 0;
    const std::uint32_t* m_bankIds = nullptr;
    std::uint32_t m_bankCount = 0;
    const std::uint32_t* m_languageBankIds = nullptr;
    std::uint32_t m_languageCount = 0;

    std::unique_ptr<File> m_file;
    std::uint32_t m_fileSize = 0;
    std::uint32_t m_idCount = 0;
    std::uint32_t m_entryCount = 0;
    bool m_hasRanges = false;
    std::vector<std::uint32_t> m_ids;
    std::vector<IdRange> m_ranges;
    std::vector<EntryRecord> m_entries;  // m_entryCount + 1: the last closes the last entry

    FileInputStream m_fileStream;
    InflateInputStream m_inflateStream;
    std::uint32_t m_selectedBank = 0;
    ResourceBank m_bank;
};
