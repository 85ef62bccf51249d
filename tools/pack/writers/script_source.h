// Reads an area's event scripts written in text (content/areas/*.scripts) into the records the
// script writer lays out, refusing, with the line it is on, what the world could not run as meant.
//
// Lines are words; a word starting with '#' comments out the rest of its line. A script is a block
// opened by its id, its settings and commands following, one a line, up to the next script:
//   define <name> <value>      a name that any later argument may use in place of its number
//   script <id>                opens a script
//     autostart                its id becomes the autostart id (the last such script wins)
//     chain <key>              the key other scripts' follow-ons name it by (0 when left out)
//     then <key>...            follow-on keys: the scripts started, in order, when it ends
//     flag <n>                 the stored flag the world does not use (0 when left out)
//     <opcode> <argument>...   a command: the opcode's name from the opcode table, as it stands
//                              (OP_CAMERA_TO) or in lower case without OP_ (camera_to), and
//                              exactly as many arguments as the opcode reads
// An argument is a number (decimal, or 0x hexadecimal), a defined name, `player` (the player's
// id, 721) or a facing (`up` 0, `down` 1, `left` 2, `right` 3). The area and tile set an
// area change names must lie in the world's tables, and a text argument t names the text
// 0x100 + t, which some language must hold: the reader lists the texts for that check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/writers/script_writer.h"

namespace pack {

// The id the scripts know the player by.
inline constexpr std::int16_t SCRIPT_PLAYER_ID = 721;
// Text argument t names text SCRIPT_TEXT_BASE + t.
inline constexpr std::int32_t SCRIPT_TEXT_BASE = 0x100;

// A text a command shows, and the line that names it.
struct ScriptTextUse {
    std::uint16_t number = 0;  // the text's number in the language banks
    std::size_t line = 0;
};

struct ScriptSource {
    std::vector<ScriptRecord> scripts;
    std::vector<ScriptTextUse> texts;
};

// The scripts, with the texts their commands show. Nothing, with the line and the reason in
// error, for a text the world could not run as written.
std::optional<ScriptSource> parseScriptSource(std::string_view text, std::string* error = nullptr);

}  // namespace pack
