// The sources that several sprite and tile kinds read: a picture sheet with its palette, and the
// bank source whose module names the groups place and whose tables their numbers are checked
// against. Paths inside a source, and those a manifest line gives, are relative to the source's
// own folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "pack/kinds/entry.h"
#include "pack/writers/picture_writer.h"
#include "pack/writers/sprite_writer.h"

namespace pack {

struct PictureSheet {
    PictureColors colors;
    std::vector<Picture> pictures;
};

// A path a source or its manifest line gives: relative to the source's folder.
std::filesystem::path besideSource(const EntryContext& context, const YAML::Node& node);

// The sheet and its palette; failures name the file.
std::optional<PictureSheet> readPictureSheet(const EntryContext& context, const std::filesystem::path& sheet,
                                             const std::filesystem::path& palette);

// Pictures as consecutive images: picture k is the image at the entry's id + k, its PNG at the
// manifest line's `data` + k. The first image is the entry itself, the rest are packed beside it.
PackResult packPictureImages(const EntryContext& context, const std::vector<Picture>& pictures,
                             const std::vector<std::uint32_t>& palette);

struct SpriteBankSource {
    SpriteBankData data;
    // Image and rectangle modules by name.
    std::map<std::string, std::uint16_t> modules;
};

// A bank source (content/README.md "Sprites"); failures name the file.
std::optional<SpriteBankSource> readSpriteBankSource(const EntryContext& context,
                                                     const std::filesystem::path& path);

// A number of the node, or the number of the name it gives; nothing for neither.
std::optional<std::uint16_t> numberOrName(const YAML::Node& node,
                                          const std::map<std::string, std::uint16_t>& names);

}  // namespace pack
