/*
 * Serialises an index table into one byte block of counts, ids and fixed-width text fields. It
 * first measures the longest code and name, then settles the field widths and checks each text
 * against them, and only then writes, so a refused table yields no partial output.
 */
#include "pack/writers/index_writer.h"

#include <algorithm>

namespace pack {

std::optional<Bytes> indexResource(const IndexTable& table, std::string* error) {
    const auto fail = [error](const std::string& why) -> std::optional<Bytes> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };

    std::size_t longestCode = 0;
    std::size_t longestName = 0;
    for (const IndexLanguage& language : table.languages) {
        if (language.code.empty()) return fail("a language needs a code");
        longestCode = std::max(longestCode, language.code.size());
        longestName = std::max(longestName, language.name.size());
    }
    // A width of 0 means fit to the content: codes "en" and "pt-BR" give 5-byte fields, and "en"
    // is followed by three zeros.
    const std::size_t codeLength = table.codeLength != 0 ? table.codeLength : longestCode;
    // The reader decodes at most len - 1 units of a name, so a name needs one byte to spare.
    const std::size_t nameLength = table.nameLength != 0 ? table.nameLength : longestName + 1;
    for (const IndexLanguage& language : table.languages) {
        if (language.code.size() > codeLength)
            return fail("language code '" + language.code + "' is too long");
        if (language.name.size() >= nameLength)
            return fail("language name '" + language.name + "' is too long");
    }

    Bytes out;
    putU32(out, static_cast<std::uint32_t>(table.aliases.size()));
    for (std::uint32_t target : table.aliases) putU32(out, target);

    const auto languageCount = static_cast<std::uint32_t>(table.languages.size());
    putU32(out, languageCount);
    // Without languages both widths are stored as 0, even if the table sets them, and the three
    // language arrays are left out.
    putU32(out, languageCount == 0 ? 0 : static_cast<std::uint32_t>(codeLength));
    putU32(out, languageCount == 0 ? 0 : static_cast<std::uint32_t>(nameLength));
    if (languageCount != 0) {
        for (const IndexLanguage& language : table.languages) putU32(out, language.bankId);
        for (const IndexLanguage& language : table.languages) {
            putText(out, language.code);
            // The subtraction cannot wrap, because longer codes were refused above; the same holds
            // for names below.
            out.resize(out.size() + codeLength - language.code.size(), 0);
        }
        for (const IndexLanguage& language : table.languages) {
            putText(out, language.name);
            out.resize(out.size() + nameLength - language.name.size(), 0);
        }
    }

    putU32(out, static_cast<std::uint32_t>(table.banks.size()));
    for (std::uint32_t bank : table.banks) putU32(out, bank);
    return out;
}

}  // namespace pack
