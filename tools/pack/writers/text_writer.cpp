/*
 * Turns UTF-8 texts into the stored items of a language bank. languageBank encodes the items in
 * order and adds them, with their types, to one BankWriter; the first failure ends the run and no
 * partial bank is returned. Both encodings pass through utf8ToUnits, so they accept the same
 * characters and report the same errors.
 */
#include "pack/writers/text_writer.h"

#include "core/base/object.h"
#include "core/base/string.h"
#include "pack/writers/bank_writer.h"

namespace pack {

namespace {

constexpr std::uint8_t kContinuationMask = 0xC0;
constexpr std::uint8_t kContinuationTag = 0x80;

bool isContinuation(std::uint8_t byte) {
    return (byte & kContinuationMask) == kContinuationTag;
}

}  // namespace

// The lead byte sets the sequence length and gives the top bits; each continuation byte then
// appends six more. E2 82 AC starts as 0x2, becomes 0x82 and ends as 0x20AC, one unit.
std::optional<std::u16string> utf8ToUnits(std::string_view utf8, std::string* error) {
    std::u16string units;
    const auto fail = [error](const char* why) -> std::optional<std::u16string> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        std::uint32_t code = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            code = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            code = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            return fail("characters beyond U+FFFF cannot be stored");
        } else {
            // Leads 80 to BF are stray continuation bytes, C0 and C1 could only begin over-long
            // two-byte forms, and F5 upward lies past the end of Unicode.
            return fail("the text is not valid UTF-8");
        }
        // Must come before the loop below, which reads length - 1 bytes past the lead without
        // checking again.
        if (i + length > utf8.size()) return fail("the text is not valid UTF-8");
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + k]);
            if (!isContinuation(next)) return fail("the text is not valid UTF-8");
            code = (code << 6) | (next & 0x3F);
        }
        // Over-long three-byte forms and encoded surrogates are not UTF-8.
        if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) {
            return fail("the text is not valid UTF-8");
        }
        units.push_back(static_cast<char16_t>(code));
        i += length;
    }
    return units;
}

std::optional<Bytes> encodeText(std::string_view utf8, TextEncoding encoding, std::string* error) {
    // Decoded even for UTF-8 output, where the units are dropped and only the validation counts.
    const std::optional<std::u16string> units = utf8ToUnits(utf8, error);
    if (!units) return std::nullopt;
    Bytes out;
    if (encoding == TextEncoding::Utf8) {
        putText(out, utf8);
    } else {
        for (char16_t unit : *units) putU16(out, unit);
    }
    return out;
}

std::uint32_t textResourceType(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? RES_TYPE_UTF8_STRING : TYPE_STRING;
}

std::optional<Bytes> languageBank(const std::vector<TextItem>& texts, std::string* error) {
    BankWriter bank;
    for (const TextItem& item : texts) {
        const std::string label = "text " + std::to_string(item.number);
        std::string why;
        std::optional<Bytes> stored = encodeText(item.text, item.encoding, &why);
        if (stored && stored->empty()) why = "is empty";
        // If add refuses the item, why is still empty, which selects the number message below.
        if (!stored || stored->empty() || !bank.add(item.number, textResourceType(item.encoding), *stored)) {
            if (error != nullptr)
                *error = label + ": " + (why.empty() ? "number is taken or too large" : why);
            return std::nullopt;
        }
    }
    return bank.build(bank.fittingFlags(BANK_FLAG_TYPES), error);
}

}  // namespace pack
