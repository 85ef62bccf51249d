// The root of the engine's class tree, the id scheme every subsystem shares, and hashName, the
// engine's one name hash (resource names, listener names, property keys).
#pragma once

#include <cstdint>

// Type ids are one constant per class. The same number is the registry key of a service and, for
// the payload classes of resources, the resource type that produces them.
inline constexpr std::uint32_t TYPE_OBJECT = 0x0275a643;
inline constexpr std::uint32_t TYPE_STRING = 0x43735eb4;
inline constexpr std::uint32_t TYPE_NARROW_STRING = 0x64365e6e;
inline constexpr std::uint32_t TYPE_INT_ARRAY = 0x36034282;
inline constexpr std::uint32_t TYPE_BLOCK_POOL = 0x0016699c;
inline constexpr std::uint32_t TYPE_HASH_MAP = 0x0017e658;

// Ids made at run time share the number space of the fixed ids. A named id is
// hashName(name) | ID_NAMED_FLAG; an anonymous one is ((counter + 1) & ID_RUNTIME_MASK) |
// ID_RUNTIME_FLAG, built in place by whoever bumps the id counter. Bit 31 set means named; bit 30
// set with bit 31 clear means anonymous.
inline constexpr std::uint32_t ID_NAMED_FLAG = 0x80000000;
inline constexpr std::uint32_t ID_RUNTIME_FLAG = 0x40000000;
inline constexpr std::uint32_t ID_RUNTIME_MASK = 0x3fffffff;

class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    // The id of the most derived class: each constructor in the chain overwrites it with its own.
    std::uint32_t typeId() const { return m_typeId; }

protected:
    std::uint32_t m_typeId = TYPE_OBJECT;
};

// The running value is rotated left by 4 bits and combined with each byte taken as a signed char,
// starting from the name's length. foldCase folds only 'A' to 'Z'; every caller passes false, so
// names are case-sensitive. A null or empty name hashes to 0.
std::uint32_t hashName(const char* name, bool foldCase = false);

// hashName of the name narrowed to the system code page (units above 0xFF become '?').
std::uint32_t hashNameWide(const char16_t* name, bool foldCase = false);
