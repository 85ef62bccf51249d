// The layering rule, checked against the sources: each folder of src/ is a layer whose README
// says, in its sentence beginning "May include", which other layers its files may include. An
// include of any other layer fails here, naming the file and the line.
//
// The desktop implementation of the platform is a unit of its own: `platform/sdl` (and SDL's own
// headers) may be included only where a README names it, in a sentence of the form
// "`file` alone may include `platform/sdl`", so that SDL stays out of the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE_DIR = TESSAK_SOURCE_DIR;
constexpr std::string_view DESKTOP_UNIT = "platform/sdl";

struct LayerRule {
    std::set<std::string> mayInclude;
    // File name (relative to the layer's folder) to the units it alone may include.
    std::map<std::string, std::set<std::string>> fileExceptions;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> backquoted(std::string_view text) {
    std::vector<std::string> names;
    static const std::regex QUOTED("`([^`]+)`");
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), QUOTED); it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1].str());
    }
    return names;
}

// The README's rule; the sentence "May include ..." ends at its first "." or ";", so a following
// "never `graphics`" is not read as an allowance.
std::optional<LayerRule> readRule(const fs::path& readme) {
    std::string text = readFile(readme);
    std::replace(text.begin(), text.end(), '\n', ' ');
    const auto start = text.find("May include");
    if (start == std::string::npos) return std::nullopt;
    const auto end = text.find_first_of(".;", start);
    LayerRule rule;
    for (auto& name : backquoted(std::string_view(text).substr(start, end - start))) {
        rule.mayInclude.insert(name);
    }
    static const std::regex ALONE("`([^`]+)` alone may include `([^`]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), ALONE); it != std::sregex_iterator();
         ++it) {
        rule.fileExceptions[(*it)[1].str()].insert((*it)[2].str());
    }
    return rule;
}

// The unit an include line names, or empty for a system header the rule does not cover.
std::string includedUnit(const std::string& line) {
    static const std::regex QUOTED_INCLUDE(R"(^\s*#\s*include\s*"([^"/]+)(/[^"/]+)?)");
    static const std::regex SDL_INCLUDE(R"(^\s*#\s*include\s*<SDL)");
    std::smatch match;
    if (std::regex_search(line, match, QUOTED_INCLUDE)) {
        const std::string first = match[1].str();
        const std::string room = match[2].matched ? match[2].str() : "";
        if (first + room == DESKTOP_UNIT) return std::string(DESKTOP_UNIT);
        return first;
    }
    if (std::regex_search(line, SDL_INCLUDE)) return std::string(DESKTOP_UNIT);
    return {};
}

bool allowed(const std::string& layer, const std::string& unit, const LayerRule& rule,
             const std::string& file) {
    const bool desktop = unit == DESKTOP_UNIT;
    // A layer's own files include each other freely; the platform's desktop room is its own.
    if (unit == layer || (desktop && layer == "platform")) return true;
    const auto exception = rule.fileExceptions.find(file);
    if (exception != rule.fileExceptions.end() && exception->second.count(unit) != 0) return true;
    return !desktop && rule.mayInclude.count(unit) != 0;
}

std::vector<std::string> layers() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SOURCE_DIR)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every include of the layer's sources that its rule does not allow, as "file:line: include".
std::vector<std::string> violations(const std::string& layer, const LayerRule& rule) {
    std::vector<std::string> found;
    const fs::path root = SOURCE_DIR / layer;
    const std::set<std::string> known = [] {
        auto names = layers();
        return std::set<std::string>(names.begin(), names.end());
    }();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        std::istringstream lines(readFile(entry.path()));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            const std::string unit = includedUnit(line);
            if (unit.empty()) continue;
            const bool isLayer = known.count(unit) != 0 || unit == DESKTOP_UNIT;
            if (!isLayer || !allowed(layer, unit, rule, file)) {
                found.push_back(layer + "/" + file + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    return found;
}

TEST(Layering, EveryLayerSaysWhatItMayInclude) {
    const auto names = layers();
    ASSERT_FALSE(names.empty()) << SOURCE_DIR;
    for (const auto& layer : names) {
        EXPECT_TRUE(readRule(SOURCE_DIR / layer / "README.md").has_value())
            << "src/" << layer << "/README.md has no sentence beginning \"May include\"";
    }
}

TEST(Layering, IncludesFollowEachLayersRule) {
    for (const auto& layer : layers()) {
        const auto rule = readRule(SOURCE_DIR / layer / "README.md");
        if (!rule) continue;
        for (const auto& violation : violations(layer, *rule)) ADD_FAILURE() << violation;
    }
}

// The rule's reader on its own: the sentence ends at its first stop, a named file's exception
// holds for that file only, and the desktop room needs naming even where `platform` is allowed.
TEST(Layering, RuleReaderTakesOnlyWhatTheSentenceAllows) {
    const fs::path dir = fs::temp_directory_path() / "tessak_layering_test";
    fs::create_directories(dir);
    const fs::path readme = dir / "README.md";
    std::ofstream(readme) << "# host\n\nMay include `app`, `core` and\n`platform`; never `ui`.\n"
                             "`main.cpp` alone may include `platform/sdl`.\n";
    const auto rule = readRule(readme);
    fs::remove_all(dir);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->mayInclude, (std::set<std::string>{"app", "core", "platform"}));

    struct Case {
        const char* line;
        const char* file;
        bool ok;
    };
    const Case cases[] = {
        {"#include \"core/io/input_stream.h\"", "a.cpp", true},
        {"#include \"host/event_queue.h\"", "a.cpp", true},
        {"#include \"ui/node.h\"", "a.cpp", false},
        {"#include \"platform/window.h\"", "a.cpp", true},
        {"#include \"platform/sdl/window.h\"", "a.cpp", false},
        {"#include \"platform/sdl/window.h\"", "main.cpp", true},
        {"#include <SDL2/SDL.h>", "a.cpp", false},
        {"  #  include \"ui/flow.h\"", "a.cpp", false},
    };
    for (const auto& c : cases) {
        const auto unit = includedUnit(c.line);
        EXPECT_EQ(allowed("host", unit, *rule, c.file), c.ok) << c.line << " in " << c.file;
    }
}

}  // namespace
