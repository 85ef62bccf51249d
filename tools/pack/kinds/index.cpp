#include "pack/kinds/kinds.h"

#include <string>
#include <vector>

#include "core/resources/data_blob.h"
#include "pack/writers/index_writer.h"

namespace pack {

namespace {

// The language list offers at most this many languages.
constexpr std::size_t kMaxLanguages = 10;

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

}  // namespace

// The archive's index: `aliases` and `banks` (lists of ids) and `languages` (each a `code`, a
// `name` and the id of its texts bank).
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
    // The program reads the index raw, so it is stored as a data blob.
    return PackedEntry{TYPE_DATA_BLOB, std::move(*bytes), false, std::move(table)};
}

}  // namespace pack
