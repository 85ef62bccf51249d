// Builds "tessak.big" from the content folder: its archive.yaml names every entry by archive id,
// the kind of source it is packed from and whether it is compressed (content/README.md).
#pragma once

#include <filesystem>
#include <string>

#include "pack/writers/bytes.h"

namespace pack {

// False, with the reason in error (naming the file and entry), when a source is missing or
// malformed, or the entries do not fit together (the index names a bank that is not there).
// Span programs are taken from spanDir, where the build assembles them.
bool packContent(const std::filesystem::path& contentDir, Bytes& archive, std::string& error,
                 const std::filesystem::path& spanDir = {});

}  // namespace pack
