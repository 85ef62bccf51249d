#include "pack/content_packer.h"

#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "audio/sound_data.h"
#include "core/resources/bank.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/font_writer.h"
#include "pack/writers/image_writer.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/properties_writer.h"
#include "pack/writers/span_program_writer.h"
#include "pack/writers/text_writer.h"
#include "pack/writers/tune_writer.h"

namespace pack {

namespace {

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

// An entry that a source packs beside its own, under an id its manifest entry names.
struct SideEntry {
    std::uint32_t id = 0;
    std::uint32_t type = 0;
    Bytes data;
};

class EntryContext {
public:
    EntryContext(std::filesystem::path path, std::string& error) : m_path(std::move(path)), m_error(error) {}
    EntryContext(std::filesystem::path path, std::string& error, YAML::Node entry,
                 std::filesystem::path spanDir, std::vector<SideEntry>& sideEntries)
        : m_path(std::move(path)),
          m_error(error),
          m_entry(std::move(entry)),
          m_spanDir(std::move(spanDir)),
          m_sideEntries(&sideEntries) {}
    const std::filesystem::path& path() const { return m_path; }
    // The entry's own line in the manifest, for kinds that take more than a source.
    const YAML::Node& entry() const { return m_entry; }
    // Where the build put the assembled span programs; empty when the packer was not told.
    const std::filesystem::path& spanDir() const { return m_spanDir; }
    // Another entry the source packs into, under an id the manifest line gives.
    void addSideEntry(std::uint32_t id, std::uint32_t type, Bytes data) const {
        if (m_sideEntries != nullptr) m_sideEntries->push_back(SideEntry{id, type, std::move(data)});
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
    // The program reads the index raw, so it is stored as a data blob.
    return PackedEntry{TYPE_DATA_BLOB, std::move(*bytes), false, std::move(table)};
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
    return PackedEntry{TYPE_DATA_BLOB, std::move(*bytes), false, std::nullopt};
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

// A picture drawn in characters: `colors` maps each character to "#rrggbb" or "transparent", and
// `pixels` holds one line a row. Stored as a palette PNG (4-bit up to 16 colours), transparent
// entries hidden through the transparency chunk.
constexpr std::uint32_t kPictureTransparent = 0x00ff00ff;
constexpr std::uint32_t kPictureOpaque = 0xff000000;
constexpr std::size_t kFourBitColors = 16;
constexpr std::size_t kMaxPictureColors = 256;

// The palette of a picture, and each character's index into it; the reason when a colour is bad.
struct PictureColors {
    std::vector<std::uint32_t> palette;
    std::map<char, std::uint8_t> indexOf;
};

std::optional<PictureColors> readPictureColors(const EntryContext& context, const YAML::Node& colors) {
    if (!colors || !colors.IsMap()) return context.fail("'colors' must map characters to colours");
    PictureColors out;
    for (const auto& pair : colors) {
        const std::string name = pair.first.as<std::string>();
        const std::string value = pair.second.as<std::string>();
        if (name.size() != 1 || out.indexOf.count(name[0]) != 0) {
            return context.fail(pair.first, "a colour is named by one character, once");
        }
        std::uint32_t entry = kPictureTransparent;
        if (value != "transparent") {
            char* end = nullptr;
            const unsigned long rgb =
                value.size() == 7 && value[0] == '#' ? std::strtoul(value.c_str() + 1, &end, 16) : 0;
            if (end != value.c_str() + value.size())
                return context.fail(pair.second, "a colour is #rrggbb or transparent");
            entry = kPictureOpaque | static_cast<std::uint32_t>(rgb);
        }
        if (out.palette.size() == kMaxPictureColors) return context.fail(pair.first, "at most 256 colours");
        out.indexOf[name[0]] = static_cast<std::uint8_t>(out.palette.size());
        out.palette.push_back(entry);
    }
    return out;
}

// The rows' indices packed at the source's bit depth, high bits first; false (with the reason) for
// rows of another width or a character without a colour.
bool packPictureRows(const EntryContext& context, const std::vector<std::string>& rows,
                     const PictureColors& colors, PngSource& source) {
    const std::size_t perByte = 8 / static_cast<std::size_t>(source.bitDepth);
    for (const std::string& row : rows) {
        if (row.size() != source.width) {
            context.fail("every row of the picture has the same width");
            return false;
        }
        for (std::size_t x = 0; x < row.size(); x += perByte) {
            std::uint32_t packed = 0;
            for (std::size_t k = 0; k < perByte; ++k) {
                std::uint32_t index = 0;
                if (x + k < row.size()) {
                    const auto found = colors.indexOf.find(row[x + k]);
                    if (found == colors.indexOf.end()) {
                        context.fail(std::string("no colour is named '") + row[x + k] + "'");
                        return false;
                    }
                    index = found->second;
                }
                packed = packed << source.bitDepth | index;
            }
            source.rows.push_back(static_cast<std::uint8_t>(packed));
        }
    }
    return true;
}

PackResult packPng(const EntryContext& context) {
    const YAML::Node root = YAML::LoadFile(context.path().string());
    std::optional<PictureColors> colors = readPictureColors(context, root["colors"]);
    if (!colors) return std::nullopt;
    if (!root["pixels"] || !root["pixels"].IsScalar()) return context.fail("'pixels' must hold the rows");
    std::vector<std::string> rows;
    std::istringstream lines(root["pixels"].Scalar());
    for (std::string line; std::getline(lines, line);) {
        if (!trim(line).empty()) rows.push_back(line);
    }
    if (rows.empty() || rows.front().empty()) return context.fail("the picture has no pixels");
    PngSource source;
    source.color = PngColor::Palette;
    source.width = static_cast<std::uint32_t>(rows.front().size());
    source.height = static_cast<std::uint32_t>(rows.size());
    source.bitDepth = colors->palette.size() <= kFourBitColors ? 4 : 8;
    source.palette = colors->palette;
    if (!packPictureRows(context, rows, *colors, source)) return std::nullopt;
    std::string why;
    std::optional<Bytes> bytes = pngData(source, &why);
    if (!bytes) return context.fail(why);
    return PackedEntry{RES_TYPE_PNG, std::move(*bytes), false, std::nullopt};
}

// An image: `data`, the id of its PNG entry, and optional `attributes` by name.
PackResult packImage(const EntryContext& context) {
    static const std::map<std::string, std::uint32_t> kAttributeKeys = {
        {"width", IMAGE_KEY_WIDTH},
        {"height", IMAGE_KEY_HEIGHT},
        {"option", IMAGE_KEY_OPTION},
        {"mipmapped", IMAGE_KEY_MIPMAPPED},
        {"color_format", IMAGE_KEY_COLOR_FORMAT},
        {"depth_format", IMAGE_KEY_DEPTH_FORMAT},
        {"stencil_format", IMAGE_KEY_STENCIL_FORMAT},
        {"color_key", IMAGE_KEY_COLOR_KEY},
        {"keep_palette", IMAGE_KEY_KEEP_PALETTE},
        {"orientation", IMAGE_KEY_ORIENTATION},
    };
    const YAML::Node root = YAML::LoadFile(context.path().string());
    const std::optional<std::uint32_t> data = root["data"] ? parseNumber(root["data"]) : std::nullopt;
    if (!data) return context.fail("'data' must be the id of the image's PNG entry");
    std::vector<ImageAttribute> list;
    if (const YAML::Node attributes = root["attributes"]) {
        if (!attributes.IsMap()) return context.fail(attributes, "'attributes' must map names to values");
        for (const auto& pair : attributes) {
            const auto key = kAttributeKeys.find(pair.first.as<std::string>());
            const std::optional<std::uint32_t> value = parseNumber(pair.second);
            if (key == kAttributeKeys.end() || !value)
                return context.fail(pair.first, "an attribute the packer does not know, or no number");
            list.push_back({key->second, *value});
        }
    }
    list.push_back({IMAGE_KEY_DATA, *data});
    return PackedEntry{RES_TYPE_SURFACE_AUTO_0, imageAttributeList(list), false, std::nullopt};
}

// Every image names a PNG entry of the archive, with a list the program reads for its size.
bool checkImages(const std::map<std::uint32_t, std::vector<ImageAttribute>>& images,
                 const std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>>& pngSizes,
                 std::string& error) {
    for (const auto& [id, list] : images) {
        std::uint32_t dataId = 0;
        for (const ImageAttribute& attribute : list) {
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
            return PackedEntry{RES_TYPE_OGG_VORBIS, std::move(*encoded), false, std::nullopt};
        }
        case SoundStorage::Wav:
            return PackedEntry{RES_TYPE_WAV, wavFile(tune->samples), false, std::nullopt};
        case SoundStorage::Adpcm:
            return PackedEntry{RES_TYPE_IMA_ADPCM, imaAdpcm(tune->samples), false, std::nullopt};
        case SoundStorage::Pcm:
            return PackedEntry{RES_TYPE_PCM16, pcm16Bytes(tune->samples), false, std::nullopt};
    }
    return context.fail("unknown storage");
}

// A span-program set's own entry: the header bytes its source lists, and no further data.
PackResult packSpanSet(const EntryContext& context) {
    constexpr std::size_t kHeaderBytes = 3;
    constexpr std::uint32_t kByteLimit = 0xFF;
    const YAML::Node root = YAML::LoadFile(context.path().string());
    const YAML::Node header = root["header"];
    if (!header || !header.IsSequence() || header.size() != kHeaderBytes) {
        return context.fail("'header' must list " + std::to_string(kHeaderBytes) + " bytes");
    }
    Bytes data;
    for (const YAML::Node& item : header) {
        const std::optional<std::uint32_t> value = parseNumber(item);
        if (!value || *value > kByteLimit) return context.fail(item, "a header byte is 0 to 255");
        putU8(data, static_cast<std::uint8_t>(*value));
    }
    return PackedEntry{TYPE_SPAN_PROGRAM_SET, std::move(data), false, std::nullopt};
}

// A span-program record: the program assembled from the source (the build leaves it as
// <name>.bin in the span folder) with the words the renderer finds it by. Every program of ours
// draws a turned or scaled image as drawImage asks for one (keys 2, 0, -1, 0), called by the
// gradient filler with u and v as interpolants 1 and 2; the entry gives the target and source
// pixel formats.
PackResult packSpanProgram(const EntryContext& context) {
    constexpr std::uint32_t kImageKey3 = 2;
    constexpr std::int32_t kNoSpecialInterpolant = -1;
    constexpr std::uint32_t kInterpolants = 3;
    constexpr std::uint32_t kGradientFill = 3;
    if (context.spanDir().empty())
        return context.fail("span programs need the folder of the assembled programs");
    const YAML::Node formats = context.entry()["formats"];
    const std::optional<std::uint32_t> target =
        formats && formats.IsSequence() && formats.size() == 2 ? parseNumber(formats[0]) : std::nullopt;
    const std::optional<std::uint32_t> source = target ? parseNumber(formats[1]) : std::nullopt;
    if (!source)
        return context.fail(context.entry(), "'formats' must give the target and source pixel formats");
    const std::filesystem::path binary = context.spanDir() / (context.path().stem().string() + ".bin");
    const std::optional<std::string> code = readFile(binary);
    if (!code) return context.fail(binary.string() + " cannot be read");

    SpanProgramHeader header;
    header.dstFormat = *target;
    header.srcFormat = *source;
    header.key3 = kImageKey3;
    header.key5 = kNoSpecialInterpolant;
    header.interpolantCount = kInterpolants;
    header.fillMode = kGradientFill;
    std::string why;
    std::optional<Bytes> record =
        spanProgramRecord({reinterpret_cast<const std::uint8_t*>(code->data()), code->size()}, header, &why);
    if (!record) return context.fail(why);
    return PackedEntry{RES_TYPE_SPAN_PROGRAM, std::move(*record), false, std::nullopt};
}

// A bitmap font: its metrics are the entry itself; the glyph sheet is two entries beside it, the
// image's attribute list under `sheet` and its PNG under `sheet_png`. `colors` may give the
// source's pixel characters other colours, so that one grid serves fonts of several colours.
PackResult packFont(const EntryContext& context) {
    constexpr std::uint32_t kSheetWidth = 128;
    const std::optional<std::uint32_t> sheetId = parseNumber(context.entry()["sheet"]);
    const std::optional<std::uint32_t> pngId = parseNumber(context.entry()["sheet_png"]);
    if (!sheetId || !pngId)
        return context.fail(context.entry(), "a font needs the ids of its sheet and sheet_png");
    const std::optional<std::string> text = readFile(context.path());
    if (!text) return context.fail("cannot be read");
    std::string why;
    std::optional<FontSource> source = parseFontSource(*text, &why);
    if (!source) return context.fail(why);
    if (const YAML::Node colors = context.entry()["colors"]) {
        if (!colors.IsMap()) return context.fail(colors, "colors maps pixel characters to RGB hex colours");
        for (const auto& pair : colors) {
            const std::string pixel = pair.first.as<std::string>();
            const auto found = pixel.size() == 1 ? source->colors.find(pixel[0]) : source->colors.end();
            const std::string rgb = pair.second.as<std::string>();
            char* end = nullptr;
            const unsigned long value = std::strtoul(rgb.c_str(), &end, 16);
            if (found == source->colors.end() || rgb.size() != 6 || end != rgb.c_str() + rgb.size()) {
                return context.fail(pair.first, "colors gives a colour of the source six hex digits");
            }
            found->second = static_cast<std::uint32_t>(value);
        }
    }
    std::optional<BuiltFont> font = buildFont(*source, kSheetWidth, &why);
    if (!font) return context.fail(why);
    std::optional<Bytes> metrics = fontMetrics(font->metrics, &why);
    std::optional<Bytes> png = pngData(fontSheetPng(font->sheet), &why);
    if (!metrics || !png) return context.fail(why);
    const ImageAttribute sheet[] = {{IMAGE_KEY_DATA, *pngId}};
    context.addSideEntry(*sheetId, RES_TYPE_SURFACE_AUTO_0, imageAttributeList(sheet));
    context.addSideEntry(*pngId, RES_TYPE_PNG, std::move(*png));
    return PackedEntry{TYPE_DATA_BLOB, std::move(*metrics), false, std::nullopt};
}

using Packer = PackResult (*)(const EntryContext&);

// The kinds of source an entry can be packed from.
const std::map<std::string, Packer>& packers() {
    static const std::map<std::string, Packer> table = {
        {"font", packFont},
        {"image", packImage},
        {"index", packIndex},
        {"png", packPng},
        {"properties", packProperties},
        {"span_program", packSpanProgram},
        {"span_set", packSpanSet},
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
    std::map<std::uint32_t, std::vector<ImageAttribute>> images;
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> pngSizes;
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
        std::vector<SideEntry> sideEntries;
        const EntryContext context(contentDir / source.as<std::string>(), error, entry, spanDir, sideEntries);
        if (!std::filesystem::exists(context.path())) {
            manifestContext.fail(entry, label + ": " + context.path().string() + " is missing");
            return false;
        }
        PackResult packed = packer->second(context);
        if (!packed) return false;

        if (packed->type == RES_TYPE_SURFACE_AUTO_0) images[*id] = storedImageAttributes(packed->data);
        if (packed->type == RES_TYPE_PNG) {
            if (const auto size = pngSize(packed->data)) pngSizes[*id] = *size;
        }
        EntryLayout layout;
        layout.compressed = entry["compress"] && entry["compress"].as<bool>();
        if (!writer.add(*id, packed->type, std::move(packed->data), layout)) {
            manifestContext.fail(entry, label + ": the id is taken or outside 1 to 32767");
            return false;
        }
        for (SideEntry& side : sideEntries) {
            if (side.type == RES_TYPE_SURFACE_AUTO_0) images[side.id] = storedImageAttributes(side.data);
            if (side.type == RES_TYPE_PNG) {
                if (const auto size = pngSize(side.data)) pngSizes[side.id] = *size;
            }
            if (!writer.add(side.id, side.type, std::move(side.data))) {
                manifestContext.fail(
                    entry, label + ": id " + std::to_string(side.id) + " is taken or outside 1 to 32767");
                return false;
            }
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
    if (!checkIndex(*index, banks, error) || !checkImages(images, pngSizes, error)) return false;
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
        error = problem.what();
        return false;
    }
}

}  // namespace pack
