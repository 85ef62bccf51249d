#include "pack/kinds/kinds.h"

#include <sstream>
#include <string>
#include <vector>

#include "core/resources/data_blob.h"
#include "pack/writers/properties_writer.h"

namespace pack {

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

}  // namespace pack
