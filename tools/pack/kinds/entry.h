// What the packer of one kind of content source is given (the source file and its manifest line)
// and gives back (the entry's type and bytes, and what the archive-wide checks need), with the
// readers of the fields that several kinds share.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pack/writers/bytes.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/script_source.h"

namespace pack {

// What a sprite kind packed, for the check that the sprite-bank index and its entries fit together.
struct SpriteFacts {
    enum class Kind : std::uint8_t { Table, Bank, Group, Images };
    Kind kind = Kind::Table;
    std::vector<std::uint32_t> values;  // a table's
    std::uint32_t imageCount = 0;       // a bank's, or the sprite images' (pictures, not halves)
    std::uint32_t groupCount = 0;       // a bank's
    std::filesystem::path bank;         // the bank source of a bank or group
};

// What one entry's source packs into, and the facts the cross-checks need.
struct PackedEntry {
    std::uint32_t type = 0;
    Bytes data;
    bool isTextBank = false;
    std::optional<IndexTable> index;
};

using PackResult = std::optional<PackedEntry>;

// A text bank's text numbers and the texts a scripts entry shows, for the check that a language
// holds every text shown.
struct TextFacts {
    std::vector<std::uint16_t> held;
    std::vector<ScriptTextUse> shown;
};

// An entry that a source packs beside its own, under an id its manifest entry names.
struct SideEntry {
    std::uint32_t id = 0;
    std::uint32_t type = 0;
    Bytes data;
};

// One entry's source: what its packer reads, where it reports a failure (naming the file) and
// where it leaves the entries it packs beside its own.
class EntryContext {
public:
    EntryContext(std::filesystem::path path, std::string& error) : m_path(std::move(path)), m_error(error) {}
    EntryContext(std::filesystem::path path, std::string& error, YAML::Node entry,
                 std::filesystem::path spanDir, std::vector<SideEntry>& sideEntries,
                 std::optional<SpriteFacts>* sprite = nullptr, TextFacts* texts = nullptr)
        : m_path(std::move(path)),
          m_error(error),
          m_entry(std::move(entry)),
          m_spanDir(std::move(spanDir)),
          m_sideEntries(&sideEntries),
          m_sprite(sprite),
          m_texts(texts) {}
    const std::filesystem::path& path() const { return m_path; }
    // The entry's own line in the manifest, for kinds that take more than a source.
    const YAML::Node& entry() const { return m_entry; }
    // Where the build put the assembled span programs; empty when the packer was not told.
    const std::filesystem::path& spanDir() const { return m_spanDir; }
    // Another entry the source packs into, under an id the manifest line gives.
    void addSideEntry(std::uint32_t id, std::uint32_t type, Bytes data) const {
        if (m_sideEntries != nullptr) m_sideEntries->push_back(SideEntry{id, type, std::move(data)});
    }
    // What a sprite kind packed, for the archive-wide sprite check.
    void noteSprite(SpriteFacts facts) const {
        if (m_sprite != nullptr) *m_sprite = std::move(facts);
    }
    // The texts a bank holds or a script shows, for the archive-wide text check.
    void noteTexts(TextFacts facts) const {
        if (m_texts != nullptr) *m_texts = std::move(facts);
    }
    std::nullopt_t fail(const std::string& why) const {
        m_error = m_path.filename().string() + ": " + why;
        return std::nullopt;
    }
    std::nullopt_t fail(const YAML::Node& node, const std::string& why) const {
        return fail("line " + std::to_string(node.Mark().line + 1) + ": " + why);
    }

private:
    std::filesystem::path m_path;
    std::string& m_error;
    YAML::Node m_entry;
    std::filesystem::path m_spanDir;
    std::vector<SideEntry>* m_sideEntries = nullptr;
    std::optional<SpriteFacts>* m_sprite = nullptr;
    TextFacts* m_texts = nullptr;
};

// The whole file; nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);
// Decimal or 0x-prefixed hexadecimal, the whole scalar.
std::optional<std::uint32_t> parseNumber(const YAML::Node& node);
// The text without the blanks around it.
std::string_view trim(std::string_view text);

}  // namespace pack
