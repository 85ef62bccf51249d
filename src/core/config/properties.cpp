/*
 * Turns lines of text into name and value pairs and answers lookups by name. load empties the
 * table, then takes each line through readLine, the comment test, the split and add, which decides
 * whether the pair is kept. Lookups hash the given name and search the entries in turn, so names
 * are compared by hash alone.
 */
#include "core/config/properties.h"

#include <new>
#include <string>
#include <string_view>

#include "core/config/decimal.h"
#include "core/io/input_stream.h"

namespace {

constexpr char kLineEnd = '\n';
constexpr char kTrueText[] = "true";

// Judges the untrimmed line, so a '#' after a blank does not make a comment.
bool isComment(const NarrowString& line) {
    return line.isEmpty() || line.chars()[0] == '!' || line.chars()[0] == '#';
}

// The first '=' separates; only a line without one is split at its first ':'.
std::int32_t separatorOf(const NarrowString& line) {
    // "a:b=c" gives the name "a:b" and the value "c", while "a:b" gives "a" and "b".
    const std::int32_t equals = line.find("=", 0);
    return equals != -1 ? equals : line.find(":", 0);
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowered(a[i]) != lowered(b[i])) return false;
    }
    return true;
}

}  // namespace

PropertyTable::PropertyTable() {
    m_typeId = TYPE_PROPERTY_TABLE;
}

std::int32_t PropertyTable::load(InputStream& stream) {
    clear();
    NarrowString line;
    while (stream.remaining() > 0 && !stream.hasError()) {
        readLine(stream, line);
        if (isComment(line)) continue;
        const std::int32_t separator = separatorOf(line);
        if (separator == -1) continue;
        NarrowString name;
        NarrowString value;
        name.assignSubstring(line, 0, separator);
        value.assignSubstring(line, separator + 1, line.length());
        name = name.trimmed();
        value = value.trimmed();
        add(name.chars(), value.chars());
    }
    return 0;
}

void PropertyTable::readLine(InputStream& stream, NarrowString& line) {
    std::string bytes;
    while (stream.remaining() > 0) {
        const char c = static_cast<char>(stream.readU8());
        // On a read error the byte is dropped, but those before it still form a line, which load
        // handles before its loop ends.
        if (stream.hasError() || c == kLineEnd) break;
        bytes.push_back(c);
    }
    // The strings are 0-terminated, so a stray 0 byte ends the line's text.
    line.clear();
    line.append(bytes.c_str());
}

bool PropertyTable::add(const char* name, const char* value) {
    if (name == nullptr || value == nullptr || *name == '\0' || *value == '\0') return false;
    const std::uint32_t hash = hashName(name);
    if (indexOf(hash) != -1) return false;
    Entry entry{hash, NarrowString()};
    entry.value.append(value);
    m_entries.push_back(std::move(entry));
    return true;
}

std::int32_t PropertyTable::indexOf(std::uint32_t hash) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].hash == hash) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// The result points into m_entries, so a later load, clear or add can invalidate it.
const PropertyTable::Entry* PropertyTable::lookup(const char* name) const {
    if (name == nullptr) return nullptr;
    const std::int32_t index = indexOf(hashName(name));
    return index == -1 ? nullptr : &m_entries[static_cast<std::size_t>(index)];
}

const char* PropertyTable::getString(const char* name) const {
    const Entry* entry = lookup(name);
    return entry != nullptr ? entry->value.chars() : nullptr;
}

std::int32_t PropertyTable::getInt(const char* name) const {
    const char* value = getString(name);
    // "12px" reads as 12, and a result of 0 does not tell an undefined name from a value of "0".
    return value != nullptr ? parseDecimalValue(value) : 0;
}

bool PropertyTable::getBool(const char* name) const {
    const char* value = getString(name);
    return value != nullptr && equalsIgnoringCase(value, kTrueText);
}

// A new service starts with an empty table, so lookups give null, 0 or false until m_table is
// loaded.
PropertiesService::PropertiesService() : Service(SERVICE_PROPERTIES) {}

PropertiesService* getPropertiesService() {
    return findOrCreateService<PropertiesService>(SERVICE_PROPERTIES);
}
