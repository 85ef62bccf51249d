#include <string>

#include "core/resources/data_blob.h"
#include "pack/kinds/kinds.h"
#include "pack/writers/script_source.h"
#include "pack/writers/script_writer.h"

namespace pack {

// An area's event scripts written in text (writers/script_source.h); the texts its commands show
// are checked against the languages once every entry is packed.
PackResult packScripts(const EntryContext& context) {
    const std::optional<std::string> text = readFile(context.path());
    if (!text) return context.fail("cannot be read");
    std::string why;
    std::optional<ScriptSource> source = parseScriptSource(*text, &why);
    if (!source) return context.fail(why);
    std::optional<Bytes> data = scriptsResource(source->scripts, &why);
    if (!data) return context.fail(why);
    context.noteTexts(TextFacts{{}, std::move(source->texts)});
    return PackedEntry{TYPE_DATA_BLOB, std::move(*data), false, std::nullopt};
}

}  // namespace pack
