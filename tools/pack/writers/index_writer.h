// Writes the archive index: the alias table, the languages with their text banks, codes and
// names, and the other banks.
//
//   u32 R, R alias targets; u32 n languages, u32 d code bytes, u32 len name bytes;
//   (when n and d are non-zero) n bank ids, n codes of d bytes, n names of len bytes (UTF-8,
//   zero-padded); u32 B, B bank ids
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pack/writers/bytes.h"

namespace pack {

struct IndexLanguage {
    std::uint32_t bankId = 0;  // archive id of the language's text bank
    std::string code;          // stored zero-padded to the longest code
    std::string name;          // UTF-8, shown in the language list
};

struct IndexTable {
    std::vector<std::uint32_t> aliases;  // alias index i stands for aliases[i]
    std::vector<IndexLanguage> languages;
    std::vector<std::uint32_t> banks;  // banks other than the language banks
    // Byte length of a code field; 0 takes the longest code.
    std::uint32_t codeLength = 0;
    // Byte length of a name field, its terminator included; 0 takes the longest name plus one.
    std::uint32_t nameLength = 0;
};

// Nothing (and the reason in error) when a code or name does not fit its field or a code is empty.
std::optional<Bytes> indexResource(const IndexTable& table, std::string* error = nullptr);

}  // namespace pack
