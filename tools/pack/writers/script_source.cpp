/*
 * Turns the text of an area's scripts into records in one pass, stopping at the first line it
 * refuses. The read method splits the text into words and sends a line by its first word to
 * define, open, setting or command. Lines build on what earlier ones left behind: the names
 * defined so far, and the last script opened, which settings and commands fill in. Ids, keys and
 * command arguments go through value, which tries names before numbers; command then adds the
 * stricter checks that kCheckedArgs asks for.
 */
#include "pack/writers/script_source.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "game/scripts/opcodes.h"
#include "game/world/area_data.h"
#include "game/world/game_world.h"
#include "pack/writers/source_lines.h"

namespace pack {

namespace {

// Each list's count is stored in an s8.
constexpr std::size_t kMaxCount = 127;

// What an argument of a command stands for, where the reader checks it.
enum class ArgRole : std::uint8_t { Plain, TileSet, Area, Text };

// A row covers an opcode's first two arguments. Later arguments, and opcodes without a row, count
// as Plain and need only fit an s16.
struct CheckedArgs {
    ScriptOpcode opcode;
    ArgRole roles[2];
};

constexpr CheckedArgs kCheckedArgs[] = {
    {OP_CHANGE_AREA, {ArgRole::TileSet, ArgRole::Area}},
    {OP_DIALOGUE, {ArgRole::Text, ArgRole::Plain}},
    {OP_MESSAGE_BOX, {ArgRole::Text, ArgRole::Plain}},
    // The objective shown on the prompt screen is a script text too.
    {OP_SET_STAGE, {ArgRole::Text, ArgRole::Plain}},
};

ArgRole roleOf(std::int16_t opcode, std::size_t arg) {
    for (const CheckedArgs& row : kCheckedArgs) {
        if (row.opcode == opcode && arg < std::size(row.roles)) return row.roles[arg];
    }
    return ArgRole::Plain;
}

// The opcode the word names, as the table spells it or in lower case without its prefix.
std::optional<std::int16_t> opcodeNamed(std::string_view word) {
    constexpr std::string_view kPrefix = "OP_";
    // The position in SCRIPT_OPCODES is the opcode's number, so reordering that table changes the
    // numbers stored in the records.
    for (std::size_t k = 0; k < SCRIPT_OPCODES.size(); ++k) {
        const std::string_view name = SCRIPT_OPCODES[k].name;
        if (word == name) return static_cast<std::int16_t>(k);
        // Cutting by length relies on table names having at least the prefix's three characters,
        // since substr throws past the end. OP_CAMERA_TO gives camera_to; a mixed spelling such as
        // Camera_To matches neither form.
        std::string bare(name.substr(kPrefix.size()));
        for (char& letter : bare)
            letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        if (word == bare) return static_cast<std::int16_t>(k);
    }
    return std::nullopt;
}

class ScriptReader {
public:
    explicit ScriptReader(std::string* error) : m_error(error) {}
    std::optional<ScriptSource> read(std::string_view text);

private:
    // Returns false so that the bool methods can refuse in one statement; a method that returns an
    // optional must still return std::nullopt itself.
    bool refuse(std::size_t line, const std::string& why) {
        if (m_error != nullptr) *m_error = "line " + std::to_string(line) + ": " + why;
        return false;
    }
    std::optional<std::int16_t> value(const SourceLine& line, std::string_view word);
    bool define(const SourceLine& line);
    bool open(const SourceLine& line);
    bool setting(const SourceLine& line, ScriptRecord& script, bool& chained);
    bool command(const SourceLine& line, std::int16_t opcode, ScriptRecord& script);

    std::string* m_error;
    // The transparent std::less<> lets find and count take a string_view without building a
    // string. The built-in names share the map with defined ones, so a source cannot redefine
    // player or up.
    std::map<std::string, std::int16_t, std::less<>> m_names{
        {"player", SCRIPT_PLAYER_ID}, {"up", 0}, {"down", 1}, {"left", 2}, {"right", 3}};
    ScriptSource m_source;
};

// Numbers outside the s16 range are refused, not wrapped: 0xFFFF is 65535 and fails, while -1
// passes.
std::optional<std::int16_t> ScriptReader::value(const SourceLine& line, std::string_view word) {
    if (const auto found = m_names.find(word); found != m_names.end()) return found->second;
    const std::optional<std::int16_t> number = sourceNumber<std::int16_t>(word);
    if (!number) {
        refuse(line.number, quoted(word) + " is no name and no number from -32768 to 32767");
        return std::nullopt;
    }
    return number;
}

bool ScriptReader::define(const SourceLine& line) {
    if (line.words.size() != 3) return refuse(line.number, "'define' takes a name and a value");
    const std::string_view name = line.words[1];
    // Names are looked up before numbers, so a name spelled 10 would hide the number 10 on later
    // lines.
    if (sourceInteger(name) || name.front() == '-')
        return refuse(line.number, quoted(name) + " is a number, not a name");
    if (m_names.count(name) != 0) return refuse(line.number, quoted(name) + " is named already");
    // Resolved before the name is stored: the value may be an earlier name, but 'define a a' is
    // refused while a is still unknown.
    const std::optional<std::int16_t> defined = value(line, line.words[2]);
    if (!defined) return false;
    m_names.emplace(std::string(name), *defined);
    return true;
}

bool ScriptReader::open(const SourceLine& line) {
    if (line.words.size() != 2) return refuse(line.number, "'script' takes its id");
    if (m_source.scripts.size() == kMaxCount)
        return refuse(line.number, "an area holds at most " + std::to_string(kMaxCount) + " scripts");
    const std::optional<std::int16_t> id = value(line, line.words[1]);
    if (!id) return false;
    ScriptRecord script;
    script.id = *id;
    m_source.scripts.push_back(std::move(script));
    return true;
}

bool ScriptReader::setting(const SourceLine& line, ScriptRecord& script, bool& chained) {
    const std::string_view word = line.words[0];
    if (word == "autostart") {
        if (line.words.size() != 1) return refuse(line.number, "'autostart' takes no value");
        script.autostart = true;
        return true;
    }
    if (word == "then") {
        if (line.words.size() < 2) return refuse(line.number, "'then' takes one or more chain keys");
        // Keys are appended, so several 'then' lines add up in order, and the limit is tested
        // before each key instead of once for the line.
        for (std::size_t k = 1; k < line.words.size(); ++k) {
            if (script.followOns.size() == kMaxCount)
                return refuse(line.number,
                              "a script has at most " + std::to_string(kMaxCount) + " follow-ons");
            const std::optional<std::int16_t> key = value(line, line.words[k]);
            if (!key) return false;
            script.followOns.push_back(*key);
        }
        return true;
    }
    if (line.words.size() != 2) return refuse(line.number, quoted(word) + " takes one value");
    if (word == "chain") {
        // 0 is a valid chain key and also the default, so the key's value cannot show whether it
        // was given; chained remembers that for the current script.
        if (chained) return refuse(line.number, "the script's chain key is given twice");
        const std::optional<std::int16_t> key = value(line, line.words[1]);
        if (!key) return false;
        script.chainKey = *key;
        chained = true;
        return true;
    }
    // The caller lets four setting words through, so what remains here is 'flag'. Its value skips
    // the name lookup and must be a literal number.
    const std::optional<std::int8_t> flag = sourceNumber<std::int8_t>(line.words[1]);
    if (!flag) return refuse(line.number, "'flag' is a number from -128 to 127");
    script.flag = *flag;
    return true;
}

bool ScriptReader::command(const SourceLine& line, std::int16_t opcode, ScriptRecord& script) {
    const ScriptOpcodeInfo& info = SCRIPT_OPCODES[static_cast<std::size_t>(opcode)];
    // The caller skips lines without words, so this cannot wrap below zero.
    const std::size_t given = line.words.size() - 1;
    if (given != static_cast<std::size_t>(info.argCount))
        return refuse(line.number, std::string(info.name) + " takes " + std::to_string(info.argCount) +
                                       " argument(s), not " + std::to_string(given));
    if (script.commands.size() == kMaxCount)
        return refuse(line.number, "a script has at most " + std::to_string(kMaxCount) + " commands");
    ScriptCommandRecord record;
    record.opcode = opcode;
    for (std::size_t k = 0; k < given; ++k) {
        const std::optional<std::int16_t> arg = value(line, line.words[k + 1]);
        if (!arg) return false;
        switch (roleOf(opcode, k)) {
            case ArgRole::TileSet:
                if (*arg < 0 || *arg >= TILE_SET_COUNT)
                    return refuse(line.number, "tile set " + std::to_string(*arg) + " is not one of 0 to " +
                                                   std::to_string(TILE_SET_COUNT - 1));
                break;
            case ArgRole::Area:
                if (*arg < 0 || *arg >= MAX_AREAS)
                    return refuse(line.number, "area " + std::to_string(*arg) + " is not one of 0 to " +
                                                   std::to_string(MAX_AREAS - 1));
                break;
            case ArgRole::Text: {
                // The sum is taken in 32 bits, so it cannot overflow before the test. Arguments
                // from -256 to 32511 pass, giving texts 0 to 32767.
                const std::int32_t number = SCRIPT_TEXT_BASE + *arg;
                if (number < 0 || number > 0x7FFF)
                    return refuse(line.number, "text " + std::to_string(*arg) + " is past the text numbers");
                // The list gets the full text number while the record keeps the argument as
                // written: argument 5 lists text 261 and stores 5.
                m_source.texts.push_back({static_cast<std::uint16_t>(number), line.number});
                break;
            }
            case ArgRole::Plain:
                break;
        }
        record.args.push_back(*arg);
    }
    script.commands.push_back(std::move(record));
    return true;
}

std::optional<ScriptSource> ScriptReader::read(std::string_view text) {
    bool chained = false;
    // The words are views into text, which must stay alive during the loop; a name that has to
    // last is copied into m_names.
    for (const SourceLine& line : sourceLines(text)) {
        if (line.words.empty()) continue;
        const std::string_view word = line.words[0];
        // Handled before the test for an open script, so a define may stand above the first script
        // or inside a block without ending it.
        if (word == "define") {
            if (!define(line)) return std::nullopt;
            continue;
        }
        if (word == "script") {
            if (!open(line)) return std::nullopt;
            chained = false;
            continue;
        }
        const std::optional<std::int16_t> opcode = opcodeNamed(word);
        const bool isSetting = word == "autostart" || word == "chain" || word == "then" || word == "flag";
        // Tested before the missing-script case, so a misspelt word above the first script is
        // reported as unknown, not as misplaced.
        if (!opcode && !isSetting) {
            refuse(line.number, "no opcode or setting is named " + quoted(word));
            return std::nullopt;
        }
        if (m_source.scripts.empty()) {
            refuse(line.number, quoted(word) + " comes before the first script");
            return std::nullopt;
        }
        // Good for this line alone: the next script opened may reallocate the vector and leave the
        // reference dangling.
        ScriptRecord& script = m_source.scripts.back();
        if (!(opcode ? command(line, *opcode, script) : setting(line, script, chained))) return std::nullopt;
    }
    // Moves the result out of the member, so a reader serves for one read.
    return std::move(m_source);
}

}  // namespace

// Builds a new reader per call, so names and scripts do not carry over between sources. A text
// with no lines gives an empty source, not a refusal.
std::optional<ScriptSource> parseScriptSource(std::string_view text, std::string* error) {
    return ScriptReader(error).read(text);
}

}  // namespace pack
