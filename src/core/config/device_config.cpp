#include "core/config/device_config.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/base/containers.h"
#include "core/config/decimal.h"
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

// One line: the key is everything before the first '=', the value everything after it up to the
// line end; a line without '=' is all key. Lines end with LF or CR LF.
struct ConfigLine {
    std::string_view key;
    std::string_view value;
};

ConfigLine lineOf(std::string_view text) {
    if (!text.empty() && text.back() == kCarriageReturn) text.remove_suffix(1);
    const std::size_t separator = text.find(kSeparator);
    if (separator == std::string_view::npos) return {text, {}};
    return {text.substr(0, separator), text.substr(separator + 1)};
}

// The lines of a file's text, which the views point into. The end of the text ends the last line.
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

// What the section of "device.conf" holds, before it lands in the record.
struct DeviceConfigSection {
    // Absent when the file reached no count line; empty for a count of 0 or less.
    std::optional<std::vector<KeyMapEntry>> keyMap;
    std::vector<ConfigLine> optionLines;
};

KeyMapEntry keyMapEntryOf(const ConfigLine& line) {
    KeyMapEntry entry;
    if (line.value.size() > kHexPrefixLength) {
        const std::string digits(line.value.substr(kHexPrefixLength));
        entry.virtualKey = static_cast<std::int16_t>(parseHex(digits.c_str()));
    }
    entry.gameKey = gameKeyForName(line.key);
    return entry;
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
    while (at < lines.size() && lines[at].key != kSectionKey) section.optionLines.push_back(lines[at++]);
    return section;
}

// Value kinds. A switch is its first character: '0' is off, anything else on.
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

// One option of a file: its key, and what its value does to the options.
struct ConfigOption {
    std::string_view key;
    void (*apply)(DeviceOptions& options, std::string_view value);
};

// How each kind of value lands in its field. A switch without a character leaves its field.
template <bool DeviceOptions::*Field>
void applySwitch(DeviceOptions& options, std::string_view value) {
    if (!value.empty()) options.*Field = parseSwitch(value);
}

template <std::int32_t DeviceOptions::*Field>
void applyDecimal(DeviceOptions& options, std::string_view value) {
    options.*Field = parseDecimalValue(value);
}

template <OwnedText DeviceOptions::*Field, std::size_t Capacity>
void applyText(DeviceOptions& options, std::string_view value) {
    options.*Field = parseConfigText(value, Capacity);
}

void applyTickDelay(DeviceOptions& options, std::string_view value) {
    const std::int32_t ms = parseDecimalValue(value);
    options.m_tickDelay = ms >= MIN_TICK_DELAY_MS && ms <= MAX_TICK_DELAY_MS ? ms : DEFAULT_TICK_DELAY_MS;
}

template <ControlText Which>
void applyControlText(DeviceOptions& options, std::string_view value) {
    options.m_controlTexts[Which] = parseConfigText(value, CONTROL_TEXT_CAPACITY);
}

void applyOrientationSupported(DeviceOptions& options, std::string_view value) {
    options.m_orientationSupported = parseOrientationWord(value);
}

void applyForceLandscape(DeviceOptions& options, std::string_view value) {
    if (value.empty()) return;
    options.m_forceLandscapeEnabled = parseSwitch(value);
    // A forced landscape is not to be turned by the screen's rotation.
    if (options.m_forceLandscapeEnabled) options.m_screenRotationEnabled = false;
}

template <SoftkeyPosition Which>
void applySoftkeyX(DeviceOptions& options, std::string_view value) {
    options.m_softkeyX[Which] = parseDecimalValue(value);
}

// The options of "device.conf", in the order the parser tests them.
constexpr ConfigOption kDeviceOptions[] = {
    {"ORV_EXIT_ON_CLAMSHELL", applySwitch<&DeviceOptions::m_exitOnClamshell>},
    {"ORV_CHEATS_ENABLED", applySwitch<&DeviceOptions::m_cheatsEnabled>},
    {"ORV_NUMPAD_ENABLED", applySwitch<&DeviceOptions::m_numpadEnabled>},
    {"ORV_SWAP_SOFTKEY_KEYCODES", applySwitch<&DeviceOptions::m_swapSoftkeyKeycodes>},
    {"ORV_SOFTKEYS_ENABLED", applySwitch<&DeviceOptions::m_softkeysEnabled>},
    {"ORV_MANNER_MODE_ENABLED", applySwitch<&DeviceOptions::m_mannerModeEnabled>},
    {"ORV_TOUCHSCREEN_ENABLED", applySwitch<&DeviceOptions::m_touchscreenEnabled>},
    {"ORV_REPORT_270_ENABLED", applySwitch<&DeviceOptions::m_report270Enabled>},
    {"ORV_TRIPLE_BUFFERING_ENABLED", applySwitch<&DeviceOptions::m_tripleBufferingEnabled>},
    {"ORV_SHOOT_TEXT", applyControlText<CONTROL_TEXT_SHOOT>},
    {"ORV_CUT_ROPES_TEXT", applyControlText<CONTROL_TEXT_CUT_ROPES>},
    {"ORV_SAVE_TEXT", applyControlText<CONTROL_TEXT_SAVE>},
    {"ORV_MOVE_TEXT", applyControlText<CONTROL_TEXT_MOVE>},
    {"ORV_AMMO_TEXT", applyControlText<CONTROL_TEXT_AMMO>},
    {"ORV_ACTION_TEXT", applyControlText<CONTROL_TEXT_ACTION>},
    {"ORV_FLY_TEXT", applyControlText<CONTROL_TEXT_FLY>},
    {"ORV_SPIN_TEXT", applyControlText<CONTROL_TEXT_SPIN>},
    {"ORV_ROLL_TEXT", applyControlText<CONTROL_TEXT_ROLL>},
    {"ORV_PAUSE_TEXT", applyControlText<CONTROL_TEXT_PAUSE>},
    {"ORV_PRESS_KEY_TEXT", applyControlText<CONTROL_TEXT_PRESS_KEY>},
    {"ORV_VERSION_NUMBER_TEXT", applyText<&DeviceOptions::m_versionNumberText, VERSION_TEXT_CAPACITY>},
    {"ORV_TICK_DELAY", applyTickDelay},
    {"ORV_ROTATE_DPAD_270_ENABLED", applySwitch<&DeviceOptions::m_rotateDpad270Enabled>},
    {"ORV_ROTATION_EVENTS_ENABLED", applySwitch<&DeviceOptions::m_rotationEventsEnabled>},
    {"ORV_SCREEN_ROTATION_ENABLED", applySwitch<&DeviceOptions::m_screenRotationEnabled>},
    {"ORV_FORCE_LANDSCAPE_ENABLED", applyForceLandscape},
    {"ORV_ORIENTATION_SUPPORTED", applyOrientationSupported},
    {"ORV_ORIENTATION_MESSAGE",
     applyText<&DeviceOptions::m_orientationMessage, ORIENTATION_MESSAGE_CAPACITY>},
    {"ORV_ACTION_BUTTON_MULT_X", applyDecimal<&DeviceOptions::m_actionButtonMultX>},
};

constexpr ConfigOption kSoftkeyOptions[] = {
    {"LSK_PORTRAIT_X", applySoftkeyX<SOFTKEY_LEFT_PORTRAIT>},
    {"RSK_PORTRAIT_X", applySoftkeyX<SOFTKEY_RIGHT_PORTRAIT>},
    {"LSK_LANDSCAPE_X", applySoftkeyX<SOFTKEY_LEFT_LANDSCAPE>},
    {"RSK_LANDSCAPE_X", applySoftkeyX<SOFTKEY_RIGHT_LANDSCAPE>},
};

// Applies each line whose key is an option of the table; other lines are skipped. An option given
// twice keeps the later value.
void applyOptions(std::span<const ConfigOption> table, std::span<const ConfigLine> lines,
                  DeviceOptions& options) {
    for (const ConfigLine& line : lines) {
        const auto option = std::find_if(table.begin(), table.end(),
                                         [&](const ConfigOption& o) { return o.key == line.key; });
        if (option != table.end()) option->apply(options, line.value);
    }
}

}  // namespace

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

void parseDeviceConfig(std::span<const std::uint8_t> text, DeviceOptions& options) {
    const std::vector<ConfigLine> lines = splitConfigLines(text);
    const DeviceConfigSection section = readDeviceConfigSection(lines);
    if (section.keyMap) {
        const std::vector<KeyMapEntry>& entries = *section.keyMap;
        options.m_keyMapCount = static_cast<std::int32_t>(entries.size());
        options.m_keyMap.reset();
        if (!entries.empty()) {
            options.m_keyMap = std::make_unique<KeyMapEntry[]>(entries.size());
            std::copy(entries.begin(), entries.end(), options.m_keyMap.get());
        }
    }
    applyOptions(kDeviceOptions, section.optionLines, options);
}

void parseSoftkeyConfig(std::span<const std::uint8_t> text, DeviceOptions& options) {
    applyOptions(kSoftkeyOptions, splitConfigLines(text), options);
}
