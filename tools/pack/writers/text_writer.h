// Writes text items: UTF-16 LE without a byte-order mark, or UTF-8 in its 1- to 3-byte forms,
// the two encodings the program's string loader reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/writers/bytes.h"

namespace pack {

enum class TextEncoding : std::uint8_t { Utf16, Utf8 };

// The stored bytes of a text given as UTF-8; nothing (and the reason in error) when the text is
// not valid UTF-8 or holds a character beyond U+FFFF, which neither stored form can carry.
std::optional<Bytes> encodeText(std::string_view utf8, TextEncoding encoding, std::string* error = nullptr);

// The resource type a text item of this encoding is stored under.
std::uint32_t textResourceType(TextEncoding encoding);

// The UTF-16 units of a UTF-8 text, under the same rules as encodeText.
std::optional<std::u16string> utf8ToUnits(std::string_view utf8, std::string* error = nullptr);

struct TextItem {
    std::uint16_t number = 0;  // the text number: its item id in the bank
    std::string text;          // UTF-8
    TextEncoding encoding = TextEncoding::Utf16;
};

// A language bank: every text as an item of its bank, with the per-item type table the reader
// needs to tell the two encodings apart. Nothing (and the reason in error) for an empty text (the
// reader cannot open an empty item), a text that cannot be encoded, or a number given twice.
std::optional<Bytes> languageBank(const std::vector<TextItem>& texts, std::string* error = nullptr);

}  // namespace pack
