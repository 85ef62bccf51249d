#include "pack/kinds/kinds.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/codecs/image_decoder.h"
#include "pack/writers/image_writer.h"

namespace pack {

namespace {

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

}  // namespace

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

}  // namespace pack
