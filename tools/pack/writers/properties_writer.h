// Writes a properties text: one "name = value" line per property, in the order given.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "pack/writers/bytes.h"

namespace pack {

struct Property {
    std::string name;
    std::string value;
};

// Nothing (and the reason in error) for a property the reader would not read back as written:
// an empty or padded name or value, a line break, an '=' in the name, or a name that a reader
// takes for a comment ('!' or '#' first).
std::optional<Bytes> propertiesText(std::span<const Property> properties, std::string* error = nullptr);

}  // namespace pack
