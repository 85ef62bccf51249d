/*
 * Turns key script text into a flat list of checked Line records. parseInto strips comments,
 * splits each line into words and hands them to commandOf, which fills one Line with the help of
 * keysOf and conditionOf; included files are parsed by recursion, so their lines land where the
 * include stood. The first bad line ends the whole parse with an error text and no script. The
 * name tables serve both directions: words to values while parsing, values to names for reports.
 */
#include "playthrough/key_script.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/runtime/event_codes.h"
#include "game/world/game_world.h"
#include "screens/flows/app_flow.h"

namespace playthrough {

namespace {

// A name as scripts write it, and the value it stands for.
struct Named {
    const char* name;
    std::int32_t value;
};

// The keys by the names of the bindings' keys: directions, select (which is also fire), back,
// the two soft keys, the weapon key (0), the star and pound cheats and the digits.
constexpr std::array<Named, 26> kKeys = {{
    {"up", GAME_KEY_UP},
    {"down", GAME_KEY_DOWN},
    {"left", GAME_KEY_LEFT},
    {"right", GAME_KEY_RIGHT},
    {"ok", GAME_KEY_SELECT},
    {"select", GAME_KEY_SELECT},
    {"fire", GAME_KEY_SELECT},
    {"back", GAME_KEY_BACK},
    {"lsk", GAME_KEY_SOFTKEY_LEFT},
    {"rsk", GAME_KEY_SOFTKEY_RIGHT},
    {"weapon", GAME_KEY_0},
    {"star", GAME_KEY_STAR},
    {"pound", GAME_KEY_POUND},
    {"talk", GAME_KEY_TALK},
    {"0", GAME_KEY_0},
    {"1", GAME_KEY_1},
    {"2", GAME_KEY_2},
    {"3", GAME_KEY_3},
    {"4", GAME_KEY_4},
    {"5", GAME_KEY_5},
    {"6", GAME_KEY_6},
    {"7", GAME_KEY_7},
    {"8", GAME_KEY_8},
    {"9", GAME_KEY_9},
    {"vol_up", GAME_KEY_VOLUME_UP},
    {"vol_down", GAME_KEY_VOLUME_DOWN},
}};

constexpr std::array<Named, 8> kStates = {{
    {"none", WORLD_STATE_NONE},
    {"playing", WORLD_STATE_PLAYING},
    {"loading", WORLD_STATE_LOADING},
    {"paused", WORLD_STATE_PAUSED},
    {"game_over", WORLD_STATE_GAME_OVER},
    {"ticker", WORLD_STATE_TICKER},
    {"ready", WORLD_STATE_READY},
    {"finished", WORLD_STATE_FINISHED},
}};

constexpr std::array<Named, 3> kPages = {{
    {"startup", APP_PAGE_STARTUP},
    {"menu", APP_PAGE_MENU},
    {"game", APP_PAGE_GAME},
}};

// Matches the exact spelling, case included; the first matching row wins.
template <std::size_t N>
std::optional<std::int32_t> lookUp(const std::array<Named, N>& table, const std::string& name) {
    for (const Named& row : table) {
        if (name == row.name) return row.value;
    }
    return std::nullopt;
}

template <std::size_t N>
std::string nameOf(const std::array<Named, N>& table, std::int32_t value) {
    for (const Named& row : table) {
        if (value == row.value) return row.name;
    }
    // A value outside the table is shown as its number, so a report never fails on it: -1 gives
    // "-1".
    return std::to_string(value);
}

// Takes a whole decimal word or nothing: "12" and "-4" pass, "12x" does not.
std::optional<std::int32_t> number(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // The range keeps the cast below lossless, and also refuses overflow, where strtol returns the
    // largest or smallest long.
    if (*end != '\0' || value < -1000000 || value > 1000000) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Keys joined by "+" ("up+left"), each by its name.
bool keysOf(const std::string& word, std::vector<std::int32_t>& out) {
    std::stringstream parts(word);
    std::string part;
    while (std::getline(parts, part, '+')) {
        const std::int32_t key = keyByName(part);
        // An empty part is refused here too: "up++left" looks up "" and gets 0.
        if (key == 0) return false;
        out.push_back(key);
    }
    return !out.empty();
}

// The condition words of until and expect, from `at` on; false when they do not make one.
bool conditionOf(const std::vector<std::string>& words, std::size_t at, Line& line) {
    if (at >= words.size()) return false;
    const std::string& kind = words[at];
    if (kind == "dialogue" || kind == "idle") {
        line.condition = kind == "idle" ? Condition::Idle : Condition::Dialogue;
        return at + 1 == words.size();
    }
    // The remaining conditions take exactly one argument, with nothing after it.
    if (at + 2 != words.size()) return false;
    const std::string& what = words[at + 1];
    std::optional<std::int32_t> value;
    if (kind == "area") {
        line.condition = Condition::Area;
        value = number(what);
    } else if (kind == "save") {
        line.condition = Condition::Save;
        value = number(what);
    } else if (kind == "state") {
        line.condition = Condition::State;
        value = stateByName(what);
    } else if (kind == "page") {
        line.condition = Condition::Page;
        value = pageByName(what);
    }
    // Catches a bad argument and an unknown condition word alike, since neither sets a value.
    if (!value) return false;
    line.value = *value;
    return true;
}

// One line's words into the line; false when they are not a command of the format.
bool commandOf(const std::vector<std::string>& words, Line& line) {
    // The caller passes at least one word; blank lines never get here.
    const std::string& verb = words[0];
    const std::size_t n = words.size();
    if (verb == "press" && n == 2) {
        line.command = Command::Press;
        return keysOf(words[1], line.keys);
    }
    if (verb == "hold" && n == 3) {
        line.command = Command::Hold;
        const std::optional<std::int32_t> frames = number(words[2]);
        // An unreadable count becomes 0, so the one test for a positive count refuses both.
        line.frames = frames.value_or(0);
        return keysOf(words[1], line.keys) && line.frames > 0;
    }
    if (verb == "wait" && n == 2) {
        line.command = Command::Wait;
        line.frames = number(words[1]).value_or(0);
        return line.frames > 0;
    }
    if (verb == "until" && n >= 3) {
        // The last word is the time limit in frames.
        line.command = Command::Until;
        line.frames = number(words[n - 1]).value_or(0);
        // The limit is cut off so that conditionOf sees the same shape as for expect: "until area
        // 1 200" leaves "until area 1". With "until area 1" the 1 is taken as the limit, area has
        // no argument, and the line is refused.
        const std::vector<std::string> condition(words.begin(), words.end() - 1);
        return line.frames > 0 && conditionOf(condition, 1, line);
    }
    if (verb == "expect" && n >= 2) {
        line.command = Command::Expect;
        return conditionOf(words, 1, line);
    }
    if (verb == "go" && n == 4) {
        line.command = Command::Go;
        // Kept optional until the return, because 0 and negative coordinates are valid targets and
        // cannot stand for a failure.
        const std::optional<std::int32_t> x = number(words[1]);
        const std::optional<std::int32_t> y = number(words[2]);
        line.frames = number(words[3]).value_or(0);
        line.x = x.value_or(0);
        line.y = y.value_or(0);
        return x && y && line.frames > 0;
    }
    if (verb == "shot" && n == 2) {
        line.command = Command::Shot;
        line.name = words[1];
        // The name is a bare file name: a separator or a dot refuses it, so "../escape" fails at
        // parse time.
        return line.name.find_first_of("/\\.") == std::string::npos;
    }
    if (verb == "restart" && n == 1) {
        line.command = Command::Restart;
        return true;
    }
    return false;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    // An empty file gives empty text and still counts as read.
    text = buffer.str();
    return true;
}

bool parseInto(const std::string& text, const std::string& file, KeyScript& script, std::string& error,
               int depth) {
    constexpr int kMaxIncludeDepth = 8;
    std::stringstream lines(text);
    std::string raw;
    // Counts from 1 and includes blank and comment lines, so it matches the file as an editor
    // shows it.
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::string content = raw.substr(0, raw.find('#'));
        std::stringstream wordStream(content);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) words.push_back(word);
        if (words.empty() || words[0] == "comment") continue;
        const std::string at = file + ":" + std::to_string(number) + ": ";
        if (words[0] == "include" && words.size() == 2) {
            // The top file has depth 0, so eight nested includes are allowed and the ninth is
            // refused. This also ends a file that includes itself.
            if (depth >= kMaxIncludeDepth) {
                error = at + "includes nest too deep";
                return false;
            }
            // Resolved against the including file's folder, not the top script's, so nested
            // includes follow their own location.
            const std::string path = (std::filesystem::path(file).parent_path() / words[1]).string();
            std::string included;
            if (!readFile(path, included)) {
                error = at + "cannot read " + path;
                return false;
            }
            // The error already names the line in the inner file and is passed up unchanged.
            if (!parseInto(included, path, script, error, depth + 1)) return false;
            continue;
        }
        Line line;
        line.file = file;
        line.number = number;
        const std::size_t first = content.find_first_not_of(" \t");
        // Trimming "\r" drops the line ending of CRLF files, which are read in binary. Both
        // searches succeed, since words holds at least one word.
        const std::size_t last = content.find_last_not_of(" \t\r");
        line.text = content.substr(first, last - first + 1);
        if (!commandOf(words, line)) {
            error = at + "not a command: " + line.text;
            return false;
        }
        script.lines.push_back(std::move(line));
    }
    return true;
}

}  // namespace

std::string Line::where() const {
    return file + ":" + std::to_string(number) + ": " + text;
}

std::int32_t keyByName(const std::string& name) {
    return lookUp(kKeys, name).value_or(0);
}

std::optional<std::int32_t> stateByName(const std::string& name) {
    return lookUp(kStates, name);
}

std::string stateName(std::int32_t state) {
    return nameOf(kStates, state);
}

std::optional<std::int32_t> pageByName(const std::string& name) {
    return lookUp(kPages, name);
}

std::string pageName(std::int32_t page) {
    return nameOf(kPages, page);
}

std::optional<KeyScript> parseKeyScript(const std::string& text, const std::string& file,
                                        std::string& error) {
    KeyScript script;
    // On failure the lines gathered so far are dropped, so a caller never gets part of a script.
    if (!parseInto(text, file, script, error, 0)) return std::nullopt;
    return script;
}

std::optional<KeyScript> readKeyScript(const std::string& path, std::string& error) {
    std::string text;
    if (!readFile(path, text)) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return parseKeyScript(text, path, error);
}

}  // namespace playthrough
