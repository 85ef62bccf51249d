// The playthrough's key scripts: a readable list of keys to press and hold, frames to wait, and
// conditions to wait for or to check, one a line (the format is in tests/playthrough/README.md).
// A script is read whole and checked before it plays, so that a typo fails at once, naming its
// file and line, instead of far into the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace playthrough {

enum class Command : std::uint8_t { Press, Hold, Wait, Until, Expect, Go, Shot, Restart };

// What `until` waits for and `expect` checks.
enum class Condition : std::uint8_t {
    Area,      // the area has been entered: loaded and playing (value: the area)
    State,     // the world is in a state (value: a WorldState)
    Dialogue,  // the dialogue box is open
    Idle,      // no event script is running
    Page,      // the app flow shows a page (value: an AppPage)
    Save,      // the saved game was written since the last check and names an area (value)
};

struct Line {
    std::string file;
    int number = 0;
    std::string text;
    Command command = Command::Wait;
    std::vector<std::int32_t> keys;  // game keys, for press, hold and go
    std::int32_t frames = 0;         // hold, wait, and the time limit of until and go
    Condition condition = Condition::Area;
    std::int32_t value = 0;
    std::int32_t x = 0;  // go's target, in whole pixels
    std::int32_t y = 0;
    std::string name;  // shot's file name

    // "file:line: text", for traces and failures.
    std::string where() const;
};

struct KeyScript {
    std::vector<Line> lines;
};

// Reads the file, and the files it includes (relative to its folder); an error names the file
// and line it stops at.
std::optional<KeyScript> readKeyScript(const std::string& path, std::string& error);
// The same for text already read; `file` names it in the lines.
std::optional<KeyScript> parseKeyScript(const std::string& text, const std::string& file, std::string& error);

// A key's name as scripts write it ("ok", "left", "lsk", "5"...); 0 for none.
std::int32_t keyByName(const std::string& name);
// The world state's name as scripts write it ("playing", "ticker"...), and back.
std::optional<std::int32_t> stateByName(const std::string& name);
std::string stateName(std::int32_t state);
std::optional<std::int32_t> pageByName(const std::string& name);
std::string pageName(std::int32_t page);

}  // namespace playthrough
