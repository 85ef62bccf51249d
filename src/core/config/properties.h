// The manifest's switches: "properties.dat" beside the program (or the properties resource of the
// archive when that file is absent), lines of a name, '=' or ':', and a value. PropertyTable holds
// one such text keyed by the hash of each name; PropertiesService holds the program's one table.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/object.h"
#include "core/base/string.h"
#include "core/runtime/service.h"

class InputStream;

inline constexpr std::uint32_t TYPE_PROPERTY_TABLE = 0x8625d957;

// The archive's copy of the manifest, read when "properties.dat" does not exist.
inline constexpr std::uint32_t RES_PROPERTIES_FALLBACK = 0x03000384;
inline constexpr char16_t PROPERTIES_FILE_NAME[] = u"properties.dat";

// The keys the program reads.
inline constexpr char PROPERTY_TEST_LOCALISATION[] = "Orv-Test-Localisation";
inline constexpr char PROPERTY_SOFTKEY_REVERSE[] = "Orv-Softkey-Reverse";
inline constexpr char PROPERTY_SOFTKEY_OFFSET[] = "Orv-Softkey-Offset";

class PropertyTable final : public Object {
public:
    PropertyTable();

    // Replaces the table with the definitions of the stream's lines, up to its end. Comments
    // ('!' or '#' first, or empty) and lines without a name or a value define nothing. Always 0.
    std::int32_t load(InputStream& stream);
    // The bytes up to the next LF (which is consumed, not kept), or to the end of the stream.
    static void readLine(InputStream& stream, NarrowString& line);

    // False when either text is null or empty, or when the name (by its hash) is already defined:
    // the first definition of a name wins.
    bool add(const char* name, const char* value);
    // The entry of the name hash, or -1.
    std::int32_t indexOf(std::uint32_t hash) const;
    std::int32_t count() const { return static_cast<std::int32_t>(m_entries.size()); }
    void clear() { m_entries.clear(); }

    // Null for a null or undefined name.
    const char* getString(const char* name) const;
    // The value as a decimal number; 0 when undefined or without digits.
    std::int32_t getInt(const char* name) const;
    // True when the value is "true", in any letter case.
    bool getBool(const char* name) const;

private:
    // Names are not kept: two names with the same hash are the same property.
    struct Entry {
        std::uint32_t hash;
        NarrowString value;
    };

    const Entry* lookup(const char* name) const;

    std::vector<Entry> m_entries;
};

class PropertiesService final : public Service {
public:
    PropertiesService();

    PropertyTable m_table;
};

// The service, made on first use; null without an engine.
PropertiesService* getPropertiesService();
