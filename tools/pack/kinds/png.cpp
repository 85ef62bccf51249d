/*
 * Packs a picture drawn as rows of characters into a palette PNG. The colours are read first,
 * because the rows are turned into a picture with them; the PNG is then built from that picture
 * and the same palette. A step that refuses its input leaves the reason in the context's error.
 */
#include "pack/kinds/kinds.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/codecs/image_decoder.h"
#include "pack/writers/image_writer.h"
#include "pack/writers/picture_writer.h"

namespace pack {

namespace {

// A picture drawn in characters: `colors` maps each character to "#rrggbb" or "transparent", and
// `pixels` holds one line a row. Stored as a palette PNG (picture_writer.h).
std::optional<PictureColors> readPictureColors(const EntryContext& context, const YAML::Node& colors) {
    if (!colors || !colors.IsMap()) return context.fail("'colors' must map characters to colours");
    PictureColors out;
    for (const auto& pair : colors) {
        const std::string name = pair.first.as<std::string>();
        const std::string value = pair.second.as<std::string>();
        std::uint32_t entry = PICTURE_TRANSPARENT;
        if (value != "transparent") {
            char* end = nullptr;
            // end stays null unless the value is seven characters starting with '#', so the
            // comparison below refuses a wrong shape too. "#ff8000" is read to its end as
            // 0xFF8000; "#ff80zz" stops at the first z and is refused.
            const unsigned long rgb =
                value.size() == 7 && value[0] == '#' ? std::strtoul(value.c_str() + 1, &end, 16) : 0;
            if (end != value.c_str() + value.size())
                return context.fail(pair.second, "a colour is #rrggbb or transparent");
            entry = PICTURE_OPAQUE | static_cast<std::uint32_t>(rgb);
        }
        if (name.size() != 1 || !out.add(name[0], entry))
            return context.fail(pair.first,
                                "a colour is named by one character, once, and at most 256 colours");
    }
    return out;
}

}  // namespace

PackResult packPng(const EntryContext& context) {
    const YAML::Node root = YAML::LoadFile(context.path().string());
    std::optional<PictureColors> colors = readPictureColors(context, root["colors"]);
    // readPictureColors has already recorded the reason; another fail here would overwrite it.
    if (!colors) return std::nullopt;
    if (!root["pixels"] || !root["pixels"].IsScalar()) return context.fail("'pixels' must hold the rows");
    std::vector<std::string> rows;
    std::istringstream lines(root["pixels"].Scalar());
    for (std::string line; std::getline(lines, line);) {
        // Only the test uses the trimmed text: the row is kept whole, so blanks at its ends still
        // count as characters of the picture.
        if (!trim(line).empty()) rows.push_back(line);
    }
    std::string why;
    const std::optional<Picture> picture = pictureFromRows("", rows, *colors, &why);
    if (!picture) return context.fail(why);
    std::optional<Bytes> bytes = pngData(picturePng(*picture, colors->palette), &why);
    if (!bytes) return context.fail(why);
    return PackedEntry{RES_TYPE_PNG, std::move(*bytes), false, std::nullopt};
}

}  // namespace pack
