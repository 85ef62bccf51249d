#include "pack/content_packer.h"

#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "core/resources/bank.h"
#include "core/resources/resource_id.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/properties_writer.h"
#include "pack/writers/text_writer.h"
#include "pack/writers/tune_writer.h"

namespace pack {

namespace {

// The index and the properties are read raw; they are stored as data blobs.
constexpr std::uint32_t kDataBlobType = 0x374f8659;
constexpr const char* kManifestName = "archive.yaml";
// The language list offers at most this many languages.
constexpr std::size_t kMaxLanguages = 10;
constexpr std::string_view kBlanks = "\t\n\f\r ";

// What one entry's source packs into, and the facts the cross-checks need.
struct PackedEntry {
    std::uint32_t type = 0;
    Bytes data;
    bool isTextBank = false;
    std::optional<IndexTable> index;
};

using PackResult = std::optional<PackedEntry>;

class EntryContext {
public:
    EntryContext(std::filesystem::path path, std::string& error) : m_path(std::move(path)), m_error(error) {}
    const std::filesystem::path& path() const { return m_path; }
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
};

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Decimal or 0x-prefixed hexadecimal, the whole scalar.
std::optional<std::uint32_t> parseNumber(const YAML::Node& node) {
    if (!node.IsScalar()) return std::nullopt;
    const std::string& text = node.Scalar();
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (end != text.c_str() + text.size() || value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::vector<std::uint32_t>> parseIdList(const YAML::Node& node) {
    std::vector<std::uint32_t> ids;
    if (!node) return ids;
    if (!node.IsSequence()) return std::nullopt;
    for (const YAML::Node& item : node) {
        const std::optional<std::uint32_t> id = parseNumber(item);
        if (!id) return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

PackResult packIndex(const EntryContext& context) {
    const YAML::Node root = YAML::LoadFile(context.path().string());
    IndexTable table;
    const std::optional<std::vector<std::uint32_t>> aliases = parseIdList(root["aliases"]);
    if (!aliases) return context.fail("'aliases' must be a list of ids");
    table.aliases = *aliases;
    const std::optional<std::vector<std::uint32_t>> banks = parseIdList(root["banks"]);
    if (!banks) return context.fail("'banks' must be a list of ids");
    table.banks = *banks;

    const YAML::Node languages = root["languages"];
    if (!languages || !languages.IsSequence() || languages.size() == 0 || languages.size() > kMaxLanguages) {
        return context.fail("'languages' must list 1 to " + std::to_string(kMaxLanguages) + " languages");
    }
    for (const YAML::Node& language : languages) {
        const std::optional<std::uint32_t> bank = parseNumber(language["bank"]);
        if (!bank || !language["code"] || !language["name"]) {
            return context.fail(language, "a language needs a code, a name and a bank id");
        }
        table.languages.push_back(
            IndexLanguage{*bank, language["code"].as<std::string>(), language["name"].as<std::string>()});
    }
    std::string why;
    std::optional<Bytes> bytes = indexResource(table, &why);
    if (!bytes) return context.fail(why);
    return PackedEntry{kDataBlobType, std::move(*bytes), false, std::move(table)};
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Lines of "name = value" (or "name: value"), with '#' and '!' comment lines, as the program reads
// them; each is checked and written out again in the one form.
PackResult packProperties(const EntryContext& context) {
    const std::optional<std::string> text = readFile(context.path());
    if (!text) return context.fail("cannot be read");
    std::vector<Property> properties;
    std::istringstream lines(*text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (trim(line).empty() || line.front() == '#' || line.front() == '!') continue;
        std::size_t separator = line.find('=');
        if (separator == std::string::npos) separator = line.find(':');
        if (separator == std::string::npos) {
            return context.fail("line " + std::to_string(number) + ": no '=' between a name and a value");
        }
        properties.push_back(Property{std::string(trim(std::string_view(line).substr(0, separator))),
                                      std::string(trim(std::string_view(line).substr(separator + 1)))});
    }
    std::string why;
    std::optional<Bytes> bytes = propertiesText(properties, &why);
    if (!bytes) return context.fail(why);
    return PackedEntry{kDataBlobType, std::move(*bytes), false, std::nullopt};
}

PackResult packTexts(const EntryContext& context) {
    const YAML::Node root = YAML::LoadFile(context.path().string());
    TextEncoding encoding = TextEncoding::Utf16;
    if (const YAML::Node node = root["encoding"]) {
        const std::string name = node.as<std::string>();
        if (name == "utf-8") {
            encoding = TextEncoding::Utf8;
        } else if (name != "utf-16") {
            return context.fail(node, "encoding must be utf-16 or utf-8");
        }
    }
    const YAML::Node texts = root["texts"];
    if (!texts || !texts.IsMap()) return context.fail("'texts' must map text numbers to texts");
    std::vector<TextItem> items;
    for (const auto& pair : texts) {
        const std::optional<std::uint32_t> number = parseNumber(pair.first);
        if (!number || *number > RES_ID_INDEX_MASK)
            return context.fail(pair.first, "a text number is 0 to 0x7FFF");
        if (!pair.second.IsScalar()) return context.fail(pair.second, "a text is a string");
        items.push_back(TextItem{static_cast<std::uint16_t>(*number), pair.second.Scalar(), encoding});
    }
    std::string why;
    std::optional<Bytes> bytes = languageBank(items, &why);
    if (!bytes) return context.fail(why);
    return PackedEntry{TYPE_RESOURCE_BANK, std::move(*bytes), true, std::nullopt};
}

// Sound types, as the program reads them.
constexpr std::uint32_t kOggVorbisType = 0x32fd99e1;
constexpr std::uint32_t kImaAdpcmType = 0x32fd9f47;
constexpr std::uint32_t kWavType = 0xfd8a7754;
constexpr std::uint32_t kPcm16Type = 0xfd94b3c1;

// A note list, rendered to 8000 Hz samples and stored as its "store" line asks.
PackResult packTune(const EntryContext& context) {
    const std::optional<std::string> text = readFile(context.path());
    if (!text) return context.fail("cannot be read");
    std::string why;
    std::optional<Tune> tune = renderTune(*text, &why);
    if (!tune) return context.fail(why);
    switch (tune->storage) {
        case SoundStorage::Vorbis: {
            std::optional<Bytes> encoded = oggVorbis(tune->samples, 3, &why);
            if (!encoded) return context.fail(why);
            return PackedEntry{kOggVorbisType, std::move(*encoded), false, std::nullopt};
        }
        case SoundStorage::Wav: return PackedEntry{kWavType, wavFile(tune->samples), false, std::nullopt};
        case SoundStorage::Adpcm: return PackedEntry{kImaAdpcmType, imaAdpcm(tune->samples), false, std::nullopt};
        case SoundStorage::Pcm: return PackedEntry{kPcm16Type, pcm16Bytes(tune->samples), false, std::nullopt};
    }
    return context.fail("unknown storage");
}

using Packer = PackResult (*)(const EntryContext&);

// The kinds of source an entry can be packed from.
const std::map<std::string, Packer>& packers() {
    static const std::map<std::string, Packer> table = {
        {"index", packIndex},
        {"properties", packProperties},
        {"texts", packTexts},
        {"tune", packTune},
    };
    return table;
}

// The index must name banks that are there, of the right kind.
bool checkIndex(const IndexTable& index, const std::map<std::uint32_t, bool>& textBanks, std::string& error) {
    for (const IndexLanguage& language : index.languages) {
        const auto found = textBanks.find(language.bankId);
        if (found == textBanks.end() || !found->second) {
            error = "language '" + language.code + "' names bank " + std::to_string(language.bankId) +
                    ", which is no texts entry";
            return false;
        }
    }
    for (std::uint32_t bank : index.banks) {
        // A banked id names its bank by an 8-bit subclass, and the top one means "current language".
        if (resIdIndex(bank) >= RES_SUBCLASS_CURRENT_LANGUAGE) {
            error = "the index names bank " + std::to_string(bank) + ": other banks need ids below " +
                    std::to_string(RES_SUBCLASS_CURRENT_LANGUAGE);
            return false;
        }
        if (textBanks.count(bank) == 0) {
            error = "the index names bank " + std::to_string(bank) + ", which is not in the archive";
            return false;
        }
    }
    return true;
}

bool packEntries(const std::filesystem::path& contentDir, Bytes& archive, std::string& error) {
    const std::filesystem::path manifestPath = contentDir / kManifestName;
    if (!std::filesystem::exists(manifestPath)) {
        error = manifestPath.string() + " is missing";
        return false;
    }
    const YAML::Node manifest = YAML::LoadFile(manifestPath.string());
    const EntryContext manifestContext(manifestPath, error);

    IdTableForm form = IdTableForm::Sorted;
    if (const YAML::Node node = manifest["id_table"]) {
        const std::string name = node.as<std::string>();
        if (name == "ranges") {
            form = IdTableForm::Ranges;
        } else if (name != "sorted") {
            manifestContext.fail(node, "id_table must be sorted or ranges");
            return false;
        }
    }
    const YAML::Node entries = manifest["entries"];
    if (!entries || !entries.IsSequence()) {
        manifestContext.fail("'entries' must be a list");
        return false;
    }

    ArchiveWriter writer;
    std::map<std::uint32_t, bool> banks;  // entries that are banks: true for text banks
    std::optional<IndexTable> index;
    for (const YAML::Node& entry : entries) {
        const std::optional<std::uint32_t> id = parseNumber(entry["id"]);
        if (!id) {
            manifestContext.fail(entry, "an entry needs an id");
            return false;
        }
        const std::string label = "entry " + std::to_string(*id);
        const YAML::Node kind = entry["kind"];
        const YAML::Node source = entry["source"];
        const auto packer = kind ? packers().find(kind.as<std::string>()) : packers().end();
        if (packer == packers().end() || !source) {
            manifestContext.fail(entry, label + " needs a known kind and a source");
            return false;
        }
        const EntryContext context(contentDir / source.as<std::string>(), error);
        if (!std::filesystem::exists(context.path())) {
            manifestContext.fail(entry, label + ": " + context.path().string() + " is missing");
            return false;
        }
        PackResult packed = packer->second(context);
        if (!packed) return false;

        EntryLayout layout;
        layout.compressed = entry["compress"] && entry["compress"].as<bool>();
        if (!writer.add(*id, packed->type, std::move(packed->data), layout)) {
            manifestContext.fail(entry, label + ": the id is taken or outside 1 to 32767");
            return false;
        }
        if (packed->type == TYPE_RESOURCE_BANK) banks[*id] = packed->isTextBank;
        if (packed->index) {
            if (*id != RES_INDEX_TABLE) {
                manifestContext.fail(entry, "the index must have id " + std::to_string(RES_INDEX_TABLE));
                return false;
            }
            index = std::move(packed->index);
        }
    }
    if (!index) {
        manifestContext.fail("the archive needs its index (an entry of kind index)");
        return false;
    }
    if (!checkIndex(*index, banks, error)) return false;
    archive = writer.build(form);
    return true;
}

}  // namespace

bool packContent(const std::filesystem::path& contentDir, Bytes& archive, std::string& error) {
    // yaml-cpp reports malformed files by throwing; the packer reports them as a failed pack.
    try {
        return packEntries(contentDir, archive, error);
    } catch (const YAML::Exception& problem) {
        error = problem.what();
        return false;
    }
}

}  // namespace pack
