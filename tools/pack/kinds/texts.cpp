/*
 * Reads a language source and builds one bank from its texts, all in the same encoding. Each map
 * entry is checked and added to two lists in step: the items that languageBank packs, and the bare
 * numbers that are reported to the context once the bank has been built.
 */
#include "pack/kinds/kinds.h"

#include <string>
#include <vector>

#include "core/resources/bank.h"
#include "core/resources/resource_id.h"
#include "pack/writers/text_writer.h"

namespace pack {

// A language bank: `encoding` (utf-16, the default, or utf-8) and `texts`, a map of text number to
// text.
PackResult packTexts(const EntryContext& context) {
    const YAML::Node root = YAML::LoadFile(context.path().string());
    TextEncoding encoding = TextEncoding::Utf16;
    if (const YAML::Node node = root["encoding"]) {
        const std::string name = node.as<std::string>();
        if (name == "utf-8") {
            encoding = TextEncoding::Utf8;
        } else if (name != "utf-16") {
            return context.fail(node, "encoding must be utf-16 or utf-8");
        }
    }
    const YAML::Node texts = root["texts"];
    if (!texts || !texts.IsMap()) return context.fail("'texts' must map text numbers to texts");
    std::vector<TextItem> items;
    std::vector<std::uint16_t> numbers;
    for (const auto& pair : texts) {
        const std::optional<std::uint32_t> number = parseNumber(pair.first);
        // The limit also makes the casts to 16 bits below lossless.
        if (!number || *number > RES_ID_INDEX_MASK)
            return context.fail(pair.first, "a text number is 0 to 0x7FFF");
        // A number with nothing after its colon is a null node, not a scalar, and fails here; an
        // empty text has to be written as a quoted string.
        if (!pair.second.IsScalar()) return context.fail(pair.second, "a text is a string");
        items.push_back(TextItem{static_cast<std::uint16_t>(*number), pair.second.Scalar(), encoding});
        numbers.push_back(static_cast<std::uint16_t>(*number));
    }
    std::string why;
    std::optional<Bytes> bytes = languageBank(items, &why);
    if (!bytes) return context.fail(why);
    context.noteTexts(TextFacts{std::move(numbers), {}});
    return PackedEntry{TYPE_RESOURCE_BANK, std::move(*bytes), true, std::nullopt};
}

}  // namespace pack
