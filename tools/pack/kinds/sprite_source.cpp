/*
 * Reads the picture sheets, palettes and bank sources that the sprite and tile packers share, and
 * turns lists of pictures into image entries. A bank is read in stages that fill one BankReader:
 * the sheet's pictures get their numbers first, image modules then refer to pictures by name,
 * rectangles join the same module names, and substitutions look modules up in them. Each stage
 * stops at its first error, which is reported through the context, and the caller then gets
 * nothing back.
 */
#include "pack/kinds/sprite_source.h"

#include <limits>

#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface.h"

namespace pack {

namespace {

constexpr const char* kBoxColor = "box";

std::optional<PictureColors> readPalette(const EntryContext& context, const std::filesystem::path& path) {
    const std::optional<std::string> text = readFile(path);
    if (!text) return context.fail(path.filename().string() + " cannot be read");
    std::string why;
    std::optional<PictureColors> colors = parsePalette(*text, &why);
    if (!colors) return context.fail(path.filename().string() + ": " + why);
    return colors;
}

// A signed field of a YAML node, or the fallback when it is absent; nothing out of range.
template <typename T>
std::optional<T> field(const YAML::Node& node, const char* name, T fallback) {
    // Absent and out of range are different results: the first gives the fallback, the second
    // nullopt, so callers can test the optional alone. With T as uint8_t, 256 gives nullopt. Text
    // that is no integer makes `as` throw.
    const YAML::Node value = node[name];
    if (!value) return fallback;
    const long long number = value.as<long long>();
    if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(number);
}

// Working state of one bank read. `images` maps picture names to their numbers and is needed only
// while reading; `source` is what the caller receives.
struct BankReader {
    const EntryContext& context;
    std::string file;
    SpriteBankSource source;
    std::map<std::string, std::uint16_t> images;

    // Puts the bank's file name in the message, since the bank may be read for a sprite group,
    // whose context.path() is another file. The mark counts lines from 0, hence the + 1.
    std::nullopt_t fail(const YAML::Node& node, const std::string& why) const {
        return context.fail(file + ": line " + std::to_string(node.Mark().line + 1) + ": " + why);
    }

    // Records a module under its own name, or under the fallback if it has none. With neither it
    // stays unnamed and can be referred to only by number. Image modules and rectangles share the
    // map, so a name may be used once across both.
    bool name(const YAML::Node& node, const std::string& fallback, std::size_t number) {
        const std::string key = node["name"] ? node["name"].as<std::string>() : fallback;
        if (key.empty()) return true;
        if (!source.modules.emplace(key, static_cast<std::uint16_t>(number)).second) {
            fail(node, "module '" + key + "' is named twice");
            return false;
        }
        return true;
    }

    bool imageModules(const YAML::Node& list) {
        for (const YAML::Node& node : list) {
            // A missing `image` becomes an empty name, so it normally ends in the same error as an
            // unknown picture.
            const auto image = images.find(node["image"] ? node["image"].as<std::string>() : std::string());
            const auto orientation = field<std::uint8_t>(node, "orientation", 0);
            const auto kind = field<std::uint8_t>(node, "kind", 0);
            if (image == images.end() || !orientation || !kind) {
                fail(node, "an image module names a picture of the sheet, and may give orientation and kind");
                return false;
            }
            // Taken before the push_back, so that it is the index of the new module.
            const std::size_t number = source.data.imageModules.size();
            source.data.imageModules.push_back({image->second, *orientation, *kind});
            // An unnamed module takes its picture's name. A picture used by two modules therefore
            // needs a `name` on at least one of them, or the second is refused as named twice.
            if (!name(node, node["name"] ? std::string() : image->first, number)) return false;
        }
        return true;
    }

    bool rectModules(const YAML::Node& list) {
        for (const YAML::Node& node : list) {
            std::int32_t color = SPRITE_BOX_COLOR;
            const std::string colorText =
                node["color"] ? node["color"].as<std::string>() : std::string(kBoxColor);
            if (colorText != kBoxColor) {
                const std::optional<std::uint32_t> rgb = parseNumber(node["color"]);
                // With at most 24 bits the value stays non-negative when cast to the signed colour
                // field.
                if (!rgb || *rgb > 0xFFFFFF) {
                    fail(node, "a rectangle's colour is box or 0xrrggbb");
                    return false;
                }
                color = static_cast<std::int32_t>(*rgb);
            }
            const auto width = field<std::uint16_t>(node, "width", 0);
            const auto height = field<std::uint16_t>(node, "height", 0);
            const auto kind = field<std::int8_t>(node, "kind", 0);
            if (!width || !height || !kind) {
                fail(node, "a rectangle has a width, height and kind that fit their fields");
                return false;
            }
            // The module count must be read before this rectangle is added, as it becomes the
            // rectangle's number.
            const std::size_t number = source.data.moduleCount();
            source.data.rectModules.push_back({color, *width, *height, *kind});
            if (!name(node, std::string(), number)) return false;
        }
        return true;
    }

    // Runs after both module lists, because a name is found only once its module has been
    // recorded. Tables keep the order of the source, and a missing list gives none.
    bool substitutions(const YAML::Node& list) {
        for (const YAML::Node& table : list) {
            SubstitutionTable out;
            for (const YAML::Node& node : table) {
                // A number written directly is checked only for fitting 16 bits, not for belonging
                // to a module.
                const auto key = numberOrName(node["module"], source.modules);
                const auto replacement = numberOrName(node["replacement"], source.modules);
                const auto mode = field<std::uint8_t>(node, "mode", 0);
                const auto dx = field<std::int16_t>(node, "dx", 0);
                const auto dy = field<std::int16_t>(node, "dy", 0);
                if (!key || !replacement || !mode || !dx || !dy) {
                    fail(node,
                         "a substitution names its module and replacement, and may give mode, dx and dy");
                    return false;
                }
                out.entries.push_back({*key, *replacement, static_cast<SubstitutionMode>(*mode), *dx, *dy});
            }
            source.data.substitutionTables.push_back(std::move(out));
        }
        return true;
    }
};

}  // namespace

std::optional<PictureSheet> readPictureSheet(const EntryContext& context, const std::filesystem::path& path,
                                             const std::filesystem::path& palette) {
    // The palette comes first because the sheet's text is parsed against its colours.
    std::optional<PictureColors> colors = readPalette(context, palette);
    if (!colors) return std::nullopt;
    const std::optional<std::string> text = readFile(path);
    if (!text) return context.fail(path.filename().string() + " cannot be read");
    std::string why;
    std::optional<std::vector<Picture>> pictures = parsePictureSheet(*text, *colors, &why);
    if (!pictures) return context.fail(path.filename().string() + ": " + why);
    return PictureSheet{std::move(*colors), std::move(*pictures)};
}

PackResult packPictureImages(const EntryContext& context, const std::vector<Picture>& pictures,
                             const std::vector<std::uint32_t>& palette) {
    const std::optional<std::uint32_t> id = parseNumber(context.entry()["id"]);
    const std::optional<std::uint32_t> data = parseNumber(context.entry()["data"]);
    if (!id || !data) return context.fail(context.entry(), "pictures need the id of their first PNG (data)");
    PackResult first;
    // With id 100, data 500 and three pictures, the images are 100 to 102 and their PNGs 500 to
    // 502. Image 100 is returned as the entry, and the other five go in as side entries. Those are
    // added as the loop runs, so a failure at a later picture comes after earlier ones were handed
    // to the context.
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const Picture& picture = pictures[k];
        std::string why;
        std::optional<Bytes> png = pngData(picturePng(picture, palette), &why);
        if (!png) return context.fail("picture '" + picture.name + "': " + why);
        const std::uint32_t offset = static_cast<std::uint32_t>(k);
        // The data attribute ties the image to its PNG by id, so it must use the same offset as
        // the side entry below.
        const ImageAttribute attributes[] = {{IMAGE_KEY_WIDTH, picture.width},
                                             {IMAGE_KEY_HEIGHT, picture.height},
                                             {IMAGE_KEY_DATA, *data + offset}};
        context.addSideEntry(*data + offset, RES_TYPE_PNG, std::move(*png));
        if (k == 0) {
            first = PackedEntry{RES_TYPE_SURFACE_AUTO_0, imageAttributeList(attributes), false, std::nullopt};
        } else {
            context.addSideEntry(*id + offset, RES_TYPE_SURFACE_AUTO_0, imageAttributeList(attributes));
        }
    }
    return first;
}

std::optional<SpriteBankSource> readSpriteBankSource(const EntryContext& context,
                                                     const std::filesystem::path& path) {
    const YAML::Node root = YAML::LoadFile(path.string());
    BankReader reader{context, path.filename().string(), {}, {}};
    if (!root["images"] || !root["palette"] || !root["groups"])
        return reader.fail(root, "a bank names its images sheet, its palette and its group count");
    // Both paths start from the bank's own folder, not from context.path(), which may belong to a
    // sprite group elsewhere.
    std::optional<PictureSheet> sheet =
        readPictureSheet(context, path.parent_path() / root["images"].as<std::string>(),
                         path.parent_path() / root["palette"].as<std::string>());
    if (!sheet) return std::nullopt;
    for (std::size_t i = 0; i < sheet->pictures.size(); ++i) {
        reader.images[sheet->pictures[i].name] = static_cast<std::uint16_t>(i);
        // The tag of an image is its number; nothing in the game reads it.
        reader.source.data.images.push_back({static_cast<std::uint16_t>(i), -1});
    }
    const auto value = field<std::uint16_t>(root, "value", 0);
    const auto groups = field<std::uint8_t>(root, "groups", 0);
    if (!value || !groups) return reader.fail(root, "value is 0 to 65535, groups 0 to 255");
    reader.source.data.bankValue = *value;
    reader.source.data.groupCount = *groups;
    // The || fixes the order and stops at the first stage that fails.
    if (!reader.imageModules(root["modules"]) || !reader.rectModules(root["rects"]) ||
        !reader.substitutions(root["substitutions"])) {
        return std::nullopt;
    }
    // A member of a local object is not moved on return by itself; without std::move the tables
    // and names would be copied.
    return std::move(reader.source);
}

// `as` throws on a missing key, so test for the key before calling. An absolute path in the node
// replaces the folder.
std::filesystem::path besideSource(const EntryContext& context, const YAML::Node& node) {
    return context.path().parent_path() / node.as<std::string>();
}

std::optional<std::uint16_t> numberOrName(const YAML::Node& node,
                                          const std::map<std::string, std::uint16_t>& names) {
    if (!node || !node.IsScalar()) return std::nullopt;
    // Names win over numbers: if a module numbered 3 is named "7", then 7 means module 3.
    const auto found = names.find(node.Scalar());
    if (found != names.end()) return found->second;
    const std::optional<std::uint32_t> number = parseNumber(node);
    // Refuses what the cast would wrap: 65536 would otherwise become 0.
    if (!number || *number > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    return static_cast<std::uint16_t>(*number);
}

}  // namespace pack
