/*
 * Checks properties one at a time and appends each as a text line. The first one that could not be
 * read back unchanged ends the work, and the lines already built are discarded.
 */
#include "pack/writers/properties_writer.h"

#include <string_view>

namespace pack {

namespace {

// What the reader trims from both ends of a name and a value.
constexpr std::string_view kBlanks = "\t\n\f\r ";

// The text must not be empty, as front and back need a character; the caller tests for that first.
bool isPadded(const std::string& text) {
    return kBlanks.find(text.front()) != std::string_view::npos ||
           kBlanks.find(text.back()) != std::string_view::npos;
}

}  // namespace

std::optional<Bytes> propertiesText(std::span<const Property> properties, std::string* error) {
    Bytes out;
    for (const Property& property : properties) {
        const char* why = nullptr;
        if (property.name.empty() || property.value.empty()) {
            why = "needs a name and a value";
        } else if (isPadded(property.name) || isPadded(property.value)) {
            // Blanks inside a text are allowed, so "my key" passes while "key " does not.
            why = "has blanks around its name or value";
        } else if (property.name.find_first_of("\r\n") != std::string::npos ||
                   property.value.find_first_of("\r\n") != std::string::npos) {
            // Catches breaks in the middle; those at the ends already count as blanks.
            why = "holds a line break";
        } else if (property.name.find('=') != std::string::npos) {
            // Only the name is tested, so a value such as "a=b" is written as it is.
            why = "has an '=' in its name";
        } else if (property.name.front() == '!' || property.name.front() == '#') {
            why = "would read as a comment";
        }
        if (why != nullptr) {
            if (error != nullptr) *error = "property '" + property.name + "' " + why;
            return std::nullopt;
        }
        putText(out, property.name);
        putText(out, " = ");
        putText(out, property.value);
        putText(out, "\n");
    }
    return out;
}

}  // namespace pack
