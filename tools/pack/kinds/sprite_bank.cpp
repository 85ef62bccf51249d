#include "core/resources/data_blob.h"
#include "pack/kinds/kinds.h"
#include "pack/kinds/sprite_source.h"

namespace pack {

// The sprite bank data: the tables every sprite group shares (content/README.md "Sprites").
PackResult packSpriteBank(const EntryContext& context) {
    std::optional<SpriteBankSource> bank = readSpriteBankSource(context, context.path());
    if (!bank) return std::nullopt;
    std::string why;
    std::optional<Bytes> data = spriteBankData(bank->data, &why);
    if (!data) return context.fail(why);
    return PackedEntry{TYPE_DATA_BLOB, std::move(*data), false, std::nullopt};
}

}  // namespace pack
