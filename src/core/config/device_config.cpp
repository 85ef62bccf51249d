#include "core/config/device_config.h"

#include <string>

#include "core/base/containers.h"
#include "core/runtime/event_codes.h"

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kSeparator = '=';
constexpr char kTextLineBreak = '|';
constexpr char kSwitchOff = '0';
constexpr std::string_view kSectionKey = "PID";
// The section whose lines are used.
constexpr std::int32_t kUsedSection = 0;
// A key-map value is "0x" and the hexadecimal virtual key.
constexpr std::size_t kHexPrefixLength = 2;

constexpr std::string_view kPortraitOnly = "PORTRAIT_ONLY";
constexpr std::string_view kLandscapeOnly = "LANDSCAPE_ONLY";

ConfigLine lineOf(std::string_view text) {
    if (!text.empty() && text.back() == kCarriageReturn) text.remove_suffix(1);
    const std::size_t separator = text.find(kSeparator);
    if (separator == std::string_view::npos) return {text, {}};
    return {text.substr(0, separator), text.substr(separator + 1)};
}

KeyMapEntry keyMapEntryOf(const ConfigLine& line) {
    KeyMapEntry entry;
    if (line.value.size() > kHexPrefixLength) {
        const std::string digits(line.value.substr(kHexPrefixLength));
        entry.virtualKey = static_cast<std::int16_t>(parseHex(digits.c_str()));
    }
    entry.gameKey = gameKeyForName(line.key);
    return entry;
}

}  // namespace

std::vector<ConfigLine> splitConfigLines(std::span<const std::uint8_t> text) {
    const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    std::vector<ConfigLine> lines;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find(kLineFeed, start);
        if (end == std::string_view::npos) end = all.size();
        lines.push_back(lineOf(all.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

DeviceConfigSection readDeviceConfigSection(std::span<const ConfigLine> lines) {
    DeviceConfigSection section;
    std::size_t at = 0;
    if (!lines.empty() && lines[0].key == kSectionKey) {
        // Skip to the line after the used section's PID line; the others' lines are passed over.
        bool found = false;
        while (at < lines.size() && !found) {
            const ConfigLine& line = lines[at++];
            found = line.key == kSectionKey && parseDecimalValue(line.value) == kUsedSection;
        }
        if (!found) return section;
    }
    if (at >= lines.size()) return section;

    const std::int32_t count = std::min(parseDecimalValue(lines[at++].value), KEY_MAP_MAX_ENTRIES);
    // Entries that the file ends before stay at no key.
    std::vector<KeyMapEntry>& keyMap =
        section.keyMap.emplace(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (KeyMapEntry& entry : keyMap) {
        if (at >= lines.size()) break;
        entry = keyMapEntryOf(lines[at++]);
    }
    while (at < lines.size() && lines[at].key != kSectionKey) section.options.push_back(lines[at++]);
    return section;
}

std::int16_t gameKeyForName(std::string_view name) {
    if (name.empty()) return 0;
    const char last = name.back();
    const char before = name.size() > 1 ? name[name.size() - 2] : '\0';
    switch (last) {
        case '0':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return static_cast<std::int16_t>(GAME_KEY_0 + (last - '0'));
        case '1':
            return static_cast<std::int16_t>(before == 'T' ? GAME_KEY_SOFTKEY_LEFT : GAME_KEY_1);
        case '2':
            return static_cast<std::int16_t>(before == 'T' ? GAME_KEY_SOFTKEY_RIGHT : GAME_KEY_2);
        case 'H':
            return GAME_KEY_POUND;
        case 'K':
            return GAME_KEY_BACK;
        case 'N':
            return static_cast<std::int16_t>(before == 'W' ? GAME_KEY_DOWN : GAME_KEY_SELECT);
        case 'P':
            return GAME_KEY_UP;
        case 'R':
            return GAME_KEY_STAR;
        case 'T':
            return static_cast<std::int16_t>(before == 'F' ? GAME_KEY_LEFT : GAME_KEY_RIGHT);
        default:
            return 0;
    }
}

bool parseSwitch(std::string_view value) {
    return !value.empty() && value.front() != kSwitchOff;
}

OwnedText parseConfigText(std::string_view value, std::size_t capacity) {
    if (capacity == 0) return nullptr;
    const std::size_t length = std::min(value.size(), capacity - 1);
    OwnedText text = std::make_unique<char16_t[]>(length + 1);
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        text[i] = byte == kTextLineBreak ? u'\n' : static_cast<char16_t>(byte);
    }
    text[length] = u'\0';
    return text;
}

std::int32_t parseOrientationWord(std::string_view value) {
    if (value == kPortraitOnly) return ORIENTATION_SUPPORTED_PORTRAIT_ONLY;
    if (value == kLandscapeOnly) return ORIENTATION_SUPPORTED_LANDSCAPE_ONLY;
    return ORIENTATION_SUPPORTED_ANY;
}
