/*
 * Loads an archive's lookup tables into memory, then turns resource ids into bounded windows over
 * the stored bytes. A plain id goes through indexOf and validEntry to openEntryPayload; a banked
 * id first selects its bank, whose parsed header stays cached in m_bank, and then finds the item
 * inside the bank's payload. All payload reads share m_file, m_fileStream and m_inflateStream.
 * Opening a resource or selecting another bank therefore disturbs a window handed out earlier.
 */
#include "core/resources/archive.h"

#include <algorithm>

#include "core/io/file_system.h"
#include "core/io/input_stream.h"
#include "core/resources/archive_format.h"
#include "core/resources/resource_id.h"

namespace {

// Deflate cannot expand a byte of its stream into more than this many output bytes, so an entry
// that claims more has a damaged size field (and would have its reader allocate for nothing).
constexpr std::uint64_t kDeflateMaxRatio = 1032;

// Built byte by byte, so neither the host's byte order nor the record's alignment matters.
std::uint32_t u16At(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8;
}

std::uint32_t u32At(const std::uint8_t* bytes) {
    return u16At(bytes) | u16At(bytes + 2) << 16;
}

// Reads a whole table at its offset in one read; false when the file does not hold all of it.
bool readTable(File& file, std::uint32_t fileSize, std::uint32_t offset, std::uint64_t size,
               std::vector<std::uint8_t>& bytes) {
    // The offset is tested first so that the subtraction cannot wrap. The size stays 64-bit up to
    // here, so a huge count is refused and not cut down to a small one.
    if (offset > fileSize || size > fileSize - offset) return false;
    bytes.resize(size);
    return file.seek(static_cast<std::int32_t>(offset), FILE_SEEK_BEGIN) &&
           file.read(bytes.data(), static_cast<std::uint32_t>(size)) == size;
}

}  // namespace

ResourceArchive::ResourceArchive() {
    m_typeId = TYPE_RESOURCE_ARCHIVE;
}

ResourceArchive::~ResourceArchive() {
    close();
}

void ResourceArchive::close() {
    // The streams let go before the file they read from is destroyed. The bank id tables and the
    // current language are left as they were, so they still apply after the next open().
    m_inflateStream.reset();
    m_fileStream.reset();
    m_bank.clear();
    m_selectedBank = 0;
    m_file.reset();
    m_fileSize = 0;
    m_ids.clear();
    m_ranges.clear();
    m_entries.clear();
    m_hasRanges = false;
    m_idCount = 0;
    m_entryCount = 0;
}

bool ResourceArchive::open(const char16_t* path) {
    close();
    FileSystem* fileSystem = getFileSystem();
    if (fileSystem == nullptr) return false;
    std::unique_ptr<File> file = fileSystem->open(path, FILE_OPEN_READ);
    if (file == nullptr) return false;

    FileInputStream header;
    if (!header.attach(file.get())) return false;
    const std::uint32_t fileSize = header.remaining();
    header.readU32();
    header.readU8();
    header.readU8();
    const std::uint8_t flags = header.readU8();
    header.skip(1);
    const std::uint32_t idTableOffset = header.readU32();
    const std::uint32_t idCount = header.readU32();
    const std::uint32_t entryTableOffset = header.readU32();
    const std::uint32_t entryCount = header.readU32();
    header.readU32();
    header.readU32();
    const bool failed = header.hasError();
    header.reset();
    if (failed) return false;

    // The counts are checked against the file before anything is allocated for them.
    const bool ranges = (flags & ARCHIVE_FLAG_RANGES) != 0;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> ids;
    std::vector<IdRange> idRanges;
    if (idCount != 0) {
        const std::uint32_t recordSize = ranges ? ARCHIVE_RANGE_RECORD_SIZE : ARCHIVE_ID_RECORD_SIZE;
        if (!readTable(*file, fileSize, idTableOffset, std::uint64_t{idCount} * recordSize, bytes)) {
            return false;
        }
        for (std::uint32_t i = 0; i < idCount; ++i) {
            const std::uint8_t* record = bytes.data() + std::size_t{i} * recordSize;
            if (ranges) {
                idRanges.push_back(IdRange{u32At(record), u16At(record + 4), u16At(record + 6)});
            } else {
                ids.push_back(u32At(record));
            }
        }
    }
    std::vector<EntryRecord> entries;
    if (entryCount != 0) {
        const std::uint64_t size = (std::uint64_t{entryCount} + 1) * ARCHIVE_ENTRY_RECORD_SIZE;
        if (!readTable(*file, fileSize, entryTableOffset, size, bytes)) return false;
        entries.resize(std::size_t{entryCount} + 1);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::uint8_t* record = bytes.data() + i * ARCHIVE_ENTRY_RECORD_SIZE;
            entries[i] = EntryRecord{u32At(record), u32At(record + 4)};
        }
    }

    // Members change only once everything has been read. A failure above leaves the archive
    // closed, since close() ran first, and the local file pointer releases the file.
    m_ids = std::move(ids);
    m_ranges = std::move(idRanges);
    m_entries = std::move(entries);
    m_file = std::move(file);
    m_fileSize = fileSize;
    m_hasRanges = ranges;
    m_idCount = idCount;
    m_entryCount = entryCount;
    return true;
}

void ResourceArchive::setLanguageBanks(const std::uint32_t* ids, std::uint32_t count) {
    m_languageBankIds = ids;
    m_languageCount = ids == nullptr ? 0 : count;
}

void ResourceArchive::setBanks(const std::uint32_t* ids, std::uint32_t count) {
    m_bankIds = ids;
    m_bankCount = ids == nullptr ? 0 : count;
}

std::int32_t ResourceArchive::indexOf(std::uint32_t id) const {
    const std::uint32_t index = resIdIndex(id);
    if (m_hasRanges) {
        for (const IdRange& range : m_ranges) {
            // Subtracting after the lower bound check avoids both a wrap and an overflowing
            // firstId + count. For a range with firstId 100, count 5 and firstEntry 20, index 103
            // is 3 past the start and gives entry 23.
            if (index >= range.firstId && index - range.firstId < range.count) {
                return static_cast<std::int32_t>(range.firstEntry + (index - range.firstId));
            }
        }
        return -1;
    }
    // Relies on the id table being in ascending order. The result is a position in that table,
    // whose length is separate from the entry count, so callers still compare it with
    // m_entryCount.
    const auto found = std::lower_bound(m_ids.begin(), m_ids.end(), index);
    if (found == m_ids.end() || *found != index) return -1;
    return static_cast<std::int32_t>(found - m_ids.begin());
}

std::uint32_t ResourceArchive::entryOffset(std::uint32_t id) const {
    const std::int32_t i = indexOf(id);
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_entryCount) return 0;
    return m_entries[i].offset;
}

std::uint32_t ResourceArchive::entrySize(std::uint32_t id) const {
    const std::int32_t i = indexOf(id);
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_entryCount) return 0;
    // The closing record makes i + 1 valid for the last entry too. This is the stored size:
    // offsets 32 and 80 give 48 bytes, entry header included and still packed if the entry is
    // compressed.
    return m_entries[i + 1].offset - m_entries[i].offset;
}

std::uint32_t ResourceArchive::entryType(std::uint32_t id) {
    // For a banked id this may switch the selected bank, which repositions the shared streams, so
    // finish with an open window before asking.
    if (isBankedId(id)) return selectBank(id) ? m_bank.itemType(id) : 0;
    const std::int32_t i = indexOf(id);
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_entryCount) return 0;
    return m_entries[i].type;
}

std::uint32_t ResourceArchive::bankIdFor(std::uint32_t id) const {
    if (!isBankedId(id)) return 0;
    const std::uint32_t subclass = resIdSubclass(id);
    if (subclass == RES_SUBCLASS_CURRENT_LANGUAGE) {
        // The table is borrowed and may be shorter than the language number, or absent with a
        // count of 0. Either way the answer is 0, meaning no bank.
        if (m_currentLanguage < 0 || static_cast<std::uint32_t>(m_currentLanguage) >= m_languageCount)
            return 0;
        return m_languageBankIds[m_currentLanguage];
    }
    for (std::uint32_t i = 0; i < m_bankCount; ++i) {
        if (resIdIndex(m_bankIds[i]) == subclass) return m_bankIds[i];
    }
    return 0;
}

bool ResourceArchive::selectBank(std::uint32_t id) {
    const std::uint32_t bank = bankIdFor(id);
    if (bank == 0) return false;
    // The resolved bank id is compared, not the item id, so items of one bank share a parsed
    // header, and a change of language is noticed here without setLanguage doing anything more.
    if (bank == m_selectedBank) return true;
    m_bank.clear();
    m_selectedBank = 0;
    // The bank is opened as the plain entry it is: a bank id that carried the banked bit would
    // otherwise select itself again, without end.
    const std::int32_t entry = validEntry(bank);
    if (entry < 0) return false;
    std::uint32_t size = 0;
    InputStream* source = openEntryPayload(entry, size);
    if (source == nullptr) return false;
    // The window limits the parser to the bank's payload, so the remaining() it starts from is the
    // bank's size. It may be local because m_bank keeps only what was parsed.
    InputStream window;
    if (!window.openWindow(source, size) || !m_bank.parseHeader(window, m_entries[entry].type)) {
        m_bank.clear();
        return false;
    }
    m_selectedBank = bank;
    return true;
}

bool ResourceArchive::readEntryHeader(InputStream& stream, std::uint16_t& headerLength, std::uint8_t& flags) {
    headerLength = stream.readU16();
    flags = stream.readU8();
    stream.skip(1);
    // The four bytes just read count towards the length: a length of 10 leaves 6 to skip. A length
    // below 4 passes here without wrapping, and the callers refuse it.
    if (headerLength > ENTRY_HEADER_MIN_SIZE) stream.skip(headerLength - ENTRY_HEADER_MIN_SIZE);
    return !stream.hasError();
}

std::int32_t ResourceArchive::validEntry(std::uint32_t id) const {
    const std::int32_t i = indexOf(id);
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_entryCount) return -1;
    // An entry that ends before it starts, or past the end of the file, is damaged.
    const std::uint32_t start = m_entries[i].offset;
    const std::uint32_t end = m_entries[i + 1].offset;
    if (end < start || end > m_fileSize) return -1;
    return i;
}

InputStream* ResourceArchive::openEntryPayload(std::int32_t entry, std::uint32_t& size) {
    m_inflateStream.reset();
    m_fileStream.reset();
    // The index is used unchecked, so it must come from validEntry. The size starts as the stored
    // size and ends as the number of payload bytes the returned stream should deliver.
    const std::uint32_t offset = m_entries[entry].offset;
    size = m_entries[entry + 1].offset - offset;
    if (!m_file->seek(static_cast<std::int32_t>(offset), FILE_SEEK_BEGIN) ||
        !m_fileStream.attach(m_file.get())) {
        return nullptr;
    }
    std::uint16_t headerLength = 0;
    std::uint8_t flags = 0;
    if (!readEntryHeader(m_fileStream, headerLength, flags)) return nullptr;
    if (headerLength < ENTRY_HEADER_MIN_SIZE || headerLength > size) return nullptr;
    size -= headerLength;
    // The file stream itself does not stop at the end of the entry; the window the caller opens
    // with this size does.
    if ((flags & ENTRY_FLAG_ZLIB) == 0) return &m_fileStream;

    const std::uint32_t unpacked = m_fileStream.readU32();
    const std::uint32_t packed = m_fileStream.readU32();
    // The size is checked before the subtraction so that it cannot wrap. An entry of 100 bytes
    // with a 4-byte header leaves 96, so its packed size must be exactly 88.
    if (m_fileStream.hasError() || size < COMPRESSED_PREFIX_SIZE || packed != size - COMPRESSED_PREFIX_SIZE) {
        return nullptr;
    }
    // Multiplied in 64 bits so that a large packed size cannot overflow. With 10 packed bytes, up
    // to 10320 unpacked ones are accepted.
    if (unpacked > std::uint64_t{packed} * kDeflateMaxRatio) return nullptr;
    if (!m_inflateStream.open(&m_fileStream, packed, unpacked)) return nullptr;
    size = unpacked;
    return &m_inflateStream;
}

bool ResourceArchive::openResource(std::uint32_t id, InputStream& stream) {
    if (!isOpen()) return false;
    const bool banked = isBankedId(id);
    std::int32_t entry = -1;
    if (banked) {
        if (!selectBank(id)) return false;
        entry = validEntry(m_selectedBank);
    } else {
        entry = validEntry(id);
    }
    if (entry < 0) return false;

    std::uint32_t size = 0;
    // A bank's payload is opened again even if it was selected a moment ago: parsing moved the
    // streams past its header, while item offsets count from the bank's first byte.
    InputStream* source = openEntryPayload(entry, size);
    if (source == nullptr) return false;

    if (banked) {
        // itemOffset and itemSize answer 0 for an unknown id, so absence has to be caught here.
        if (m_bank.indexOf(id) < 0) return false;
        const std::uint32_t itemOffset = m_bank.itemOffset(id);
        const std::uint32_t itemSize = m_bank.itemSize(id);
        // The bank's header was checked against the bank's size when it was selected; its entry
        // must still be that large.
        if (itemOffset > size || itemSize > size - itemOffset) return false;
        source->skip(itemOffset);
        std::uint16_t headerLength = 0;
        std::uint8_t flags = 0;
        if (source->hasError() || !readEntryHeader(*source, headerLength, flags)) return false;
        if (headerLength < ENTRY_HEADER_MIN_SIZE || headerLength > itemSize) return false;
        // Say the item is at offset 40 with size 20 in a bank of 100 bytes: 20 fits in the 60
        // left, 40 are skipped, and a 4-byte header leaves a window of 16.
        size = itemSize - headerLength;
    }
    // An empty payload counts as a failure, and up to this point the caller's stream has not been
    // touched.
    if (size == 0) return false;
    return stream.openWindow(source, size);
}
