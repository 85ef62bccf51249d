/*
 * Turns a YAML description of an image into its attribute list; the pixels stay in a separate PNG
 * entry, which the list refers to by id. Attribute names are looked up in a fixed table, their
 * values go through parseNumber, and the first bad one ends the packing with an error.
 */
#include "pack/kinds/kinds.h"

#include <map>
#include <string>
#include <vector>

#include "graphics/pixels/surface.h"
#include "pack/writers/image_writer.h"

namespace pack {

// An image: `data`, the id of its PNG entry, and optional `attributes` by name.
PackResult packImage(const EntryContext& context) {
    // `data` is not a name in this table, so writing it under `attributes` is refused and the list
    // takes its one data id from the top-level field.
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
    // The data id goes in after the attributes; without `attributes` it is the whole list.
    list.push_back({IMAGE_KEY_DATA, *data});
    return PackedEntry{RES_TYPE_SURFACE_AUTO_0, imageAttributeList(list), false, std::nullopt};
}

}  // namespace pack
