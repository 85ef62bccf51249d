// The kinds of content source a manifest entry can name, one packer each (kinds/<kind>.cpp), and
// the table that finds a kind's packer by its name.
#pragma once

#include <string_view>

#include "pack/kinds/entry.h"

namespace pack {

using Packer = PackResult (*)(const EntryContext&);

// The packer of the kind the manifest names; nullptr for a kind the packer does not know.
Packer findPacker(std::string_view kind);

PackResult packArea(const EntryContext& context);
PackResult packFont(const EntryContext& context);
PackResult packImage(const EntryContext& context);
PackResult packIndex(const EntryContext& context);
PackResult packPng(const EntryContext& context);
PackResult packProperties(const EntryContext& context);
PackResult packScripts(const EntryContext& context);
PackResult packSpanProgram(const EntryContext& context);
PackResult packSpanSet(const EntryContext& context);
PackResult packSpriteBank(const EntryContext& context);
PackResult packSpriteGroup(const EntryContext& context);
PackResult packSpriteImages(const EntryContext& context);
PackResult packTexts(const EntryContext& context);
PackResult packTileSet(const EntryContext& context);
PackResult packTune(const EntryContext& context);
PackResult packU32Table(const EntryContext& context);

}  // namespace pack
