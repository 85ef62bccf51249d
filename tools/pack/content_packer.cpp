/*
 * Builds one archive from a content directory: the manifest lists the entries, the packer for each
 * entry's kind turns its source into bytes, and an ArchiveWriter collects them. Along the way
 * facts about banks, images, sprites and script texts are noted by entry id. The checks between
 * entries run after the last one is packed, so an entry may refer to one that comes later in the
 * manifest. The first problem ends the pack with its message in error, and the archive is assigned
 * only once every check has passed.
 */
#include "pack/content_packer.h"

#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/resources/bank.h"
#include "core/resources/resource_id.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface.h"
#include "pack/kinds/kinds.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/image_writer.h"
#include "pack/writers/index_writer.h"

namespace pack {

namespace {

constexpr const char* kManifestName = "archive.yaml";

// The archive id of the sprite bank's index (the game asks for it with class bits over these), and
// the entries of that table the check reads.
constexpr std::uint32_t kSpriteBankIndex = 877;
// Positions in the table's values. SPRITE_INDEX_ENTRIES is the least size the table may have, one
// more than the highest position read; a longer table is accepted. The message in checkSprites
// spells this number out and must change with it.
enum SpriteIndexEntry : std::size_t {
    SPRITE_INDEX_BANK_DATA = 0,
    SPRITE_INDEX_FIRST_GROUP = 1,
    SPRITE_INDEX_IMAGES_SOFTWARE = 3,
    SPRITE_INDEX_IMAGES_OTHER = 4,
    SPRITE_INDEX_ENTRIES = 5,
};

// The archive's image lists and the sizes of its PNG entries, noted as they are packed (an entry
// or one beside it) for the check at the end.
struct ImageEntries {
    // Keyed by the image entry's own id, while pngSizes is keyed by the id of the PNG entry;
    // checkImages joins the two through the list's IMAGE_KEY_DATA value.
    std::map<std::uint32_t, std::vector<ImageAttribute>> lists;
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> pngSizes;

    // Must be called before the entry's bytes are moved into the writer, as it reads them.
    void note(std::uint32_t id, std::uint32_t type, const Bytes& data) {
        if (type == RES_TYPE_SURFACE_AUTO_0) lists[id] = storedImageAttributes(data);
        if (type == RES_TYPE_PNG) {
            // A PNG whose size can't be read is left out, so an image naming it is later reported
            // as naming no png entry.
            if (const auto size = pngSize(data)) pngSizes[id] = *size;
        }
    }
};

// Every image names a PNG entry of the archive, with a list the program reads for its size.
bool checkImages(const ImageEntries& images, std::string& error) {
    const auto& pngSizes = images.pngSizes;
    for (const auto& [id, list] : images.lists) {
        std::uint32_t dataId = 0;
        for (const ImageAttribute& attribute : list) {
            // A list without this key leaves dataId at 0, which finds nothing because the writer
            // takes no id below 1. If the key is repeated, the last value counts.
            if (attribute.key == IMAGE_KEY_DATA) dataId = attribute.value;
        }
        const auto found = pngSizes.find(dataId);
        if (found == pngSizes.end()) {
            error = "image " + std::to_string(id) + " names entry " + std::to_string(dataId) +
                    ", which is no png entry";
            return false;
        }
        std::string why;
        if (!checkImageAttributes(list, found->second.first, found->second.second, &why)) {
            error = "image " + std::to_string(id) + ": " + why;
            return false;
        }
    }
    return true;
}

// The index must name banks that are there, of the right kind.
bool checkIndex(const IndexTable& index, const std::map<std::uint32_t, bool>& textBanks, std::string& error) {
    for (const IndexLanguage& language : index.languages) {
        const auto found = textBanks.find(language.bankId);
        // The map holds banks of both kinds, so a bank can be present and still be wrong here: its
        // value must be true, for texts.
        if (found == textBanks.end() || !found->second) {
            error = "language '" + language.code + "' names bank " + std::to_string(language.bankId) +
                    ", which is no texts entry";
            return false;
        }
    }
    // Unlike a language's bank, these may be of either kind: only their ids and their presence are
    // checked.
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

// The texts the scripts show, each with the file that names it.
struct ScriptTexts {
    std::map<std::uint32_t, std::vector<std::uint16_t>> bankTexts;  // by text bank
    std::vector<std::pair<std::string, ScriptTextUse>> uses;
};

// Every text a script shows is held by one of the languages at least.
bool checkScriptTexts(const ScriptTexts& texts, const IndexTable& index, std::string& error) {
    // The union over all languages: a text missing from one language passes as long as another
    // holds it.
    std::set<std::uint16_t> held;
    for (const IndexLanguage& language : index.languages) {
        // checkIndex has already run, so each language names a packed text bank and the lookup is
        // expected to succeed.
        const auto found = texts.bankTexts.find(language.bankId);
        if (found != texts.bankTexts.end()) held.insert(found->second.begin(), found->second.end());
    }
    for (const auto& [file, use] : texts.uses) {
        if (held.count(use.number) != 0) continue;
        // Large enough for any 16-bit number: "0xFFFF" takes 6 characters and the terminator one
        // more.
        char number[8];
        std::snprintf(number, sizeof number, "0x%X", static_cast<unsigned>(use.number));
        error = file + ": line " + std::to_string(use.line) + ": text " + number + " is held by no language";
        return false;
    }
    return true;
}

using SpriteEntries = std::map<std::uint32_t, SpriteFacts>;

// The sprite entry an index value names, when it is of that kind.
const SpriteFacts* spriteEntry(const SpriteEntries& sprites, std::uint32_t id, SpriteFacts::Kind kind) {
    // Index values may carry class bits above the archive id; resIdIndex leaves the part the map
    // is keyed by. A missing entry and one of another kind both give null, so callers report them
    // alike. The pointer leads into the map and holds only while that entry stays there.
    const auto found = sprites.find(resIdIndex(id));
    return found != sprites.end() && found->second.kind == kind ? &found->second : nullptr;
}

// The images the index names (entry 4 may be left 0) are sprite images, as many as the bank has.
bool checkSpriteImages(const SpriteEntries& sprites, const std::vector<std::uint32_t>& values,
                       const SpriteFacts& bank, std::string& error) {
    for (const std::size_t entry : {SPRITE_INDEX_IMAGES_SOFTWARE, SPRITE_INDEX_IMAGES_OTHER}) {
        if (entry == SPRITE_INDEX_IMAGES_OTHER && values[entry] == 0) continue;
        const SpriteFacts* images = spriteEntry(sprites, values[entry], SpriteFacts::Kind::Images);
        // The null test comes first, so the picture count is read only from an entry that was
        // found.
        if (images == nullptr || images->imageCount != bank.imageCount) {
            error = "the sprite-bank index names images " + std::to_string(values[entry]) +
                    ", which is no sprite_images entry of the bank's " + std::to_string(bank.imageCount) +
                    " pictures";
            return false;
        }
    }
    return true;
}

// Every group lies in the bank's table and was checked against that same bank.
bool checkSpriteGroups(const SpriteEntries& sprites, std::uint32_t firstGroup, const SpriteFacts& bank,
                       std::string& error) {
    for (const auto& [id, facts] : sprites) {
        if (facts.kind != SpriteFacts::Kind::Group) continue;
        // With firstGroup 900 and a groupCount of 10, ids 900 to 909 pass and 910 fails. The first
        // comparison keeps the unsigned subtraction from wrapping for smaller ids. Only groups
        // that are present are looked at, so an unused place in the bank's table is no error.
        if (id < firstGroup || id - firstGroup >= bank.groupCount || facts.bank != bank.bank) {
            error = "sprite group " + std::to_string(id) + " is not one of the bank's groups " +
                    std::to_string(firstGroup) + " + 0 to " + std::to_string(bank.groupCount) +
                    ", or names another bank";
            return false;
        }
    }
    return true;
}

// Sprite entries need the sprite-bank index, and the index the bank data, images and groups there.
bool checkSprites(const SpriteEntries& sprites, std::string& error) {
    const SpriteFacts* index = spriteEntry(sprites, kSpriteBankIndex, SpriteFacts::Kind::Table);
    // The size is checked here once, and the reads by position below and in checkSpriteImages rely
    // on it.
    if (index == nullptr || index->values.size() < SPRITE_INDEX_ENTRIES) {
        for (const auto& [id, facts] : sprites) {
            // A plain table doesn't need the index, so an archive whose only sprite facts are
            // tables passes, even when the index entry is absent or too short.
            if (facts.kind == SpriteFacts::Kind::Table) continue;
            error = "entry " + std::to_string(id) + " needs the sprite-bank index: entry " +
                    std::to_string(kSpriteBankIndex) + ", a u32_table of at least 5 values";
            return false;
        }
        return true;
    }
    const std::vector<std::uint32_t>& values = index->values;
    const SpriteFacts* bank = spriteEntry(sprites, values[SPRITE_INDEX_BANK_DATA], SpriteFacts::Kind::Bank);
    if (bank == nullptr) {
        error = "the sprite-bank index names bank data " + std::to_string(values[SPRITE_INDEX_BANK_DATA]) +
                ", which is no sprite_bank entry";
        return false;
    }
    // The index's group value may carry class bits, while the groups are compared by plain archive
    // id, so the bits are removed here.
    return checkSpriteImages(sprites, values, *bank, error) &&
           checkSpriteGroups(sprites, resIdIndex(values[SPRITE_INDEX_FIRST_GROUP]), *bank, error);
}

// Returns false with error set for problems it finds itself, but lets yaml-cpp's exceptions
// through, for instance from as<bool>() on a value that is no boolean. packContent turns those
// into a failed pack.
bool packEntries(const std::filesystem::path& contentDir, const std::filesystem::path& spanDir,
                 Bytes& archive, std::string& error) {
    const std::filesystem::path manifestPath = contentDir / kManifestName;
    if (!std::filesystem::exists(manifestPath)) {
        error = manifestPath.string() + " is missing";
        return false;
    }
    const YAML::Node manifest = YAML::LoadFile(manifestPath.string());
    const EntryContext manifestContext(manifestPath, error);

    IdTableForm form = IdTableForm::Sorted;
    // A missing key gives a node that tests false, so the sorted form stays the default.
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
    ImageEntries images;
    SpriteEntries sprites;
    ScriptTexts scriptTexts;
    for (const YAML::Node& entry : entries) {
        const std::optional<std::uint32_t> id = parseNumber(entry["id"]);
        if (!id) {
            manifestContext.fail(entry, "an entry needs an id");
            return false;
        }
        const std::string label = "entry " + std::to_string(*id);
        const YAML::Node kind = entry["kind"];
        const YAML::Node source = entry["source"];
        // A missing kind gives a null packer without a conversion, so it shares the error of an
        // unknown one.
        const Packer packer = kind ? findPacker(kind.as<std::string>()) : nullptr;
        if (packer == nullptr || !source) {
            manifestContext.fail(entry, label + " needs a known kind and a source");
            return false;
        }
        // These three are filled by the packer through the context. They are declared inside the
        // loop so that nothing from one entry carries over to the next.
        std::vector<SideEntry> sideEntries;
        std::optional<SpriteFacts> sprite;
        TextFacts texts;
        const EntryContext context(contentDir / source.as<std::string>(), error, entry, spanDir, sideEntries,
                                   &sprite, &texts);
        if (!std::filesystem::exists(context.path())) {
            manifestContext.fail(entry, label + ": " + context.path().string() + " is missing");
            return false;
        }
        PackResult packed = packer(context);
        // The context was given the same error string, so the packer's own message is passed on as
        // it is.
        if (!packed) return false;

        images.note(*id, packed->type, packed->data);
        EntryLayout layout;
        layout.compressed = entry["compress"] && entry["compress"].as<bool>();
        // Only the data is moved out here; the type, the bank flag and the index of packed are
        // still read below.
        if (!writer.add(*id, packed->type, std::move(packed->data), layout)) {
            manifestContext.fail(entry, label + ": the id is taken or outside 1 to 32767");
            return false;
        }
        for (SideEntry& side : sideEntries) {
            images.note(side.id, side.type, side.data);
            // Side entries share the id space of the manifest's entries but are added without a
            // layout, so the entry's compress setting doesn't reach them.
            if (!writer.add(side.id, side.type, std::move(side.data))) {
                manifestContext.fail(
                    entry, label + ": id " + std::to_string(side.id) + " is taken or outside 1 to 32767");
                return false;
            }
        }
        // The writer has refused a repeated id by now, so the assignments by id from here on never
        // replace another entry's facts.
        if (packed->type == TYPE_RESOURCE_BANK) banks[*id] = packed->isTextBank;
        if (packed->isTextBank) scriptTexts.bankTexts[*id] = std::move(texts.held);
        for (const ScriptTextUse& use : texts.shown)
            scriptTexts.uses.emplace_back(context.path().filename().string(), use);
        if (sprite) sprites[*id] = std::move(*sprite);
        if (packed->index) {
            // As ids are unique, insisting on this one also means that the archive can't have two
            // indexes.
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
    // Evaluation stops at the first check that fails, so error keeps that check's message.
    // checkIndex comes before checkScriptTexts, which looks up the languages' banks.
    if (!checkIndex(*index, banks, error) || !checkImages(images, error) || !checkSprites(sprites, error) ||
        !checkScriptTexts(scriptTexts, *index, error))
        return false;
    archive = writer.build(form);
    return true;
}

}  // namespace

bool packContent(const std::filesystem::path& contentDir, Bytes& archive, std::string& error,
                 const std::filesystem::path& spanDir) {
    // yaml-cpp reports malformed files by throwing; the packer reports them as a failed pack.
    try {
        return packEntries(contentDir, spanDir, archive, error);
    } catch (const YAML::Exception& problem) {
        // The archive is untouched on this path too, as it is built after the last YAML value has
        // been read.
        error = problem.what();
        return false;
    }
}

}  // namespace pack
