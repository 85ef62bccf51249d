// "properties.dat" lies beside the program where anyone can edit it, so the manifest reader must
// take any bytes: every line that defines a name must be found under it with its trimmed value (the
// first definition winning), and nothing else may be defined. A plain second reading of the same
// bytes is the reference.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "core/base/object.h"
#include "core/config/properties.h"
#include "core/io/memory_input_stream.h"

namespace {

constexpr std::string_view kBlanks = "\t\n\f\r ";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Name -> value of every definition, as the manifest's rules say.
std::map<std::string, std::string> definitionsOf(std::string_view text) {
    std::map<std::string, std::string> definitions;
    std::map<std::uint32_t, bool> hashes;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        line = line.substr(0, line.find('\0'));
        if (line.empty() || line.front() == '#' || line.front() == '!') continue;
        std::size_t separator = line.find('=');
        if (separator == std::string_view::npos) separator = line.find(':');
        if (separator == std::string_view::npos) continue;
        const std::string name(trimmed(line.substr(0, separator)));
        const std::string value(trimmed(line.substr(separator + 1)));
        if (name.empty() || value.empty() || hashes[hashName(name.c_str())]) continue;
        hashes[hashName(name.c_str())] = true;
        definitions[name] = value;
    }
    return definitions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryInputStream stream;
    stream.attach(data, static_cast<std::uint32_t>(size));
    PropertyTable table;
    table.add("stale", "entry");
    table.load(stream);

    const auto expected = definitionsOf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (table.count() != static_cast<std::int32_t>(expected.size())) std::abort();
    for (const auto& [name, value] : expected) {
        const char* found = table.getString(name.c_str());
        if (found == nullptr || value != found) std::abort();
    }
    return 0;
}
