// Readers of the two text files that describe the handset: "device.conf" (a key map and the
// handset's options) and "softkey.conf" (where the two soft-key labels stand). Both are lines of
// KEY=VALUE; every value lands in a field of the GameApp record, so a missing file or line leaves
// the default that GameApp's constructor set.
//
// "device.conf" may hold sections, each opened by a line PID=<number>: the section of PID=0 is the
// one used, the others are skipped. Without a PID line first, the whole file is the section. The
// section's first line is the count line (its key is ignored, its value the number N of key-map
// lines), then N key-map lines NAME=0xHEX, then option lines up to the end or the next PID line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/config/decimal.h"
#include "core/runtime/game_app.h"

// Both files lie in the document folder, beside the program.
inline constexpr char16_t DEVICE_CONFIG_FILE_NAME[] = u"device.conf";
inline constexpr char16_t SOFTKEY_CONFIG_FILE_NAME[] = u"softkey.conf";

// GameApp::m_orientationSupported.
inline constexpr std::int32_t ORIENTATION_SUPPORTED_ANY = 0;
inline constexpr std::int32_t ORIENTATION_SUPPORTED_PORTRAIT_ONLY = 1;
inline constexpr std::int32_t ORIENTATION_SUPPORTED_LANDSCAPE_ONLY = 2;

// The texts of GameApp::m_controlTexts, which name the controls in the help and the dialogues.
enum ControlText : std::uint8_t {
    CONTROL_TEXT_SHOOT,
    CONTROL_TEXT_CUT_ROPES,
    CONTROL_TEXT_SAVE,
    CONTROL_TEXT_MOVE,
    CONTROL_TEXT_AMMO,
    CONTROL_TEXT_ACTION,
    CONTROL_TEXT_FLY,
    CONTROL_TEXT_SPIN,
    CONTROL_TEXT_ROLL,
    CONTROL_TEXT_PAUSE,
    CONTROL_TEXT_PRESS_KEY,
};
static_assert(CONTROL_TEXT_PRESS_KEY + 1 == CONTROL_TEXT_COUNT);

// The most key-map lines a count line may announce.
inline constexpr std::int32_t KEY_MAP_MAX_ENTRIES = 255;

// Text capacities in UTF-16 units, the terminator included.
inline constexpr std::size_t CONTROL_TEXT_CAPACITY = 512;
inline constexpr std::size_t VERSION_TEXT_CAPACITY = 1024;
inline constexpr std::size_t ORIENTATION_MESSAGE_CAPACITY = 1500;

// The whole text of a file in the document folder; nothing when it does not exist or cannot be
// opened.
std::optional<std::vector<std::uint8_t>> readDocumentText(const char16_t* name);

// One line: the key is everything before the first '=', the value everything after it up to the
// line end; a line without '=' is all key. Lines end with LF or CR LF.
struct ConfigLine {
    std::string_view key;
    std::string_view value;
};

// The lines of a file's text, which the views point into. The end of the text ends the last line.
std::vector<ConfigLine> splitConfigLines(std::span<const std::uint8_t> text);

// What the section of "device.conf" holds, before it lands in the record.
struct DeviceConfigSection {
    // Absent when the file reached no count line; empty for a count of 0 or less.
    std::optional<std::vector<KeyMapEntry>> keyMap;
    std::vector<ConfigLine> options;
};

DeviceConfigSection readDeviceConfigSection(std::span<const ConfigLine> lines);

// The game key that a key-map line's name stands for, by its last character and the one before
// it (so "KEY_SOFT1" is the left soft key and "KEY_NUM1" the digit 1); 0 when none.
std::int16_t gameKeyForName(std::string_view name);

// Value kinds. A switch is its first character: '0' is off, anything else on.
bool parseSwitch(std::string_view value);
// Each byte becomes the UTF-16 unit of the same number and '|' a line break; the text is cut to
// fit its capacity.
OwnedText parseConfigText(std::string_view value, std::size_t capacity);
std::int32_t parseOrientationWord(std::string_view value);

// One option of a file: its key, and what its value does to the record.
template <class Record>
struct ConfigOption {
    std::string_view key;
    void (*apply)(Record& record, std::string_view value);
};

// How each kind of value lands in its field. A switch without a character leaves its field.
template <class Record, bool Record::*Field>
void applySwitch(Record& record, std::string_view value) {
    if (!value.empty()) record.*Field = parseSwitch(value);
}

template <class Record, std::int32_t Record::*Field>
void applyDecimal(Record& record, std::string_view value) {
    record.*Field = parseDecimalValue(value);
}

template <class Record, OwnedText Record::*Field, std::size_t Capacity>
void applyText(Record& record, std::string_view value) {
    record.*Field = parseConfigText(value, Capacity);
}

template <class Record, ControlText Which>
void applyControlText(Record& record, std::string_view value) {
    record.m_controlTexts[Which] = parseConfigText(value, CONTROL_TEXT_CAPACITY);
}

template <class Record>
void applyOrientationSupported(Record& record, std::string_view value) {
    record.m_orientationSupported = parseOrientationWord(value);
}

template <class Record>
void applyForceLandscape(Record& record, std::string_view value) {
    if (value.empty()) return;
    record.m_forceLandscapeEnabled = parseSwitch(value);
    // A forced landscape is not to be turned by the screen's rotation.
    if (record.m_forceLandscapeEnabled) record.m_screenRotationEnabled = false;
}

template <class Record, SoftkeyPosition Which>
void applySoftkeyX(Record& record, std::string_view value) {
    record.m_softkeyX[Which] = parseDecimalValue(value);
}

// The options of "device.conf", in the order the parser tests them. Record is GameApp; the tables
// are templates so that tests can read into a record of their own.
template <class R>
inline constexpr ConfigOption<R> DEVICE_CONFIG_OPTIONS[] = {
    {"ORV_EXIT_ON_CLAMSHELL", applySwitch<R, &R::m_exitOnClamshell>},
    {"ORV_CHEATS_ENABLED", applySwitch<R, &R::m_cheatsEnabled>},
    {"ORV_NUMPAD_ENABLED", applySwitch<R, &R::m_numpadEnabled>},
    {"ORV_SWAP_SOFTKEY_KEYCODES", applySwitch<R, &R::m_swapSoftkeyKeycodes>},
    {"ORV_SOFTKEYS_ENABLED", applySwitch<R, &R::m_softkeysEnabled>},
    {"ORV_MANNER_MODE_ENABLED", applySwitch<R, &R::m_mannerModeEnabled>},
    {"ORV_TOUCHSCREEN_ENABLED", applySwitch<R, &R::m_touchscreenEnabled>},
    {"ORV_REPORT_270_ENABLED", applySwitch<R, &R::m_report270Enabled>},
    {"ORV_TRIPLE_BUFFERING_ENABLED", applySwitch<R, &R::m_tripleBufferingEnabled>},
    {"ORV_SHOOT_TEXT", applyControlText<R, CONTROL_TEXT_SHOOT>},
    {"ORV_CUT_ROPES_TEXT", applyControlText<R, CONTROL_TEXT_CUT_ROPES>},
    {"ORV_SAVE_TEXT", applyControlText<R, CONTROL_TEXT_SAVE>},
    {"ORV_MOVE_TEXT", applyControlText<R, CONTROL_TEXT_MOVE>},
    {"ORV_AMMO_TEXT", applyControlText<R, CONTROL_TEXT_AMMO>},
    {"ORV_ACTION_TEXT", applyControlText<R, CONTROL_TEXT_ACTION>},
    {"ORV_FLY_TEXT", applyControlText<R, CONTROL_TEXT_FLY>},
    {"ORV_SPIN_TEXT", applyControlText<R, CONTROL_TEXT_SPIN>},
    {"ORV_ROLL_TEXT", applyControlText<R, CONTROL_TEXT_ROLL>},
    {"ORV_PAUSE_TEXT", applyControlText<R, CONTROL_TEXT_PAUSE>},
    {"ORV_PRESS_KEY_TEXT", applyControlText<R, CONTROL_TEXT_PRESS_KEY>},
    {"ORV_VERSION_NUMBER_TEXT", applyText<R, &R::m_versionNumberText, VERSION_TEXT_CAPACITY>},
    {"ORV_TICK_DELAY", applyDecimal<R, &R::m_tickDelay>},
    {"ORV_ROTATE_DPAD_270_ENABLED", applySwitch<R, &R::m_rotateDpad270Enabled>},
    {"ORV_ROTATION_EVENTS_ENABLED", applySwitch<R, &R::m_rotationEventsEnabled>},
    {"ORV_SCREEN_ROTATION_ENABLED", applySwitch<R, &R::m_screenRotationEnabled>},
    {"ORV_FORCE_LANDSCAPE_ENABLED", applyForceLandscape<R>},
    {"ORV_ORIENTATION_SUPPORTED", applyOrientationSupported<R>},
    {"ORV_ORIENTATION_MESSAGE", applyText<R, &R::m_orientationMessage, ORIENTATION_MESSAGE_CAPACITY>},
    {"ORV_ACTION_BUTTON_MULT_X", applyDecimal<R, &R::m_actionButtonMultX>},
};

template <class R>
inline constexpr ConfigOption<R> SOFTKEY_CONFIG_OPTIONS[] = {
    {"LSK_PORTRAIT_X", applySoftkeyX<R, SOFTKEY_LEFT_PORTRAIT>},
    {"RSK_PORTRAIT_X", applySoftkeyX<R, SOFTKEY_RIGHT_PORTRAIT>},
    {"LSK_LANDSCAPE_X", applySoftkeyX<R, SOFTKEY_LEFT_LANDSCAPE>},
    {"RSK_LANDSCAPE_X", applySoftkeyX<R, SOFTKEY_RIGHT_LANDSCAPE>},
};

// Applies each line whose key is an option of the table; other lines are skipped. An option given
// twice keeps the later value.
template <class Record>
void applyConfigOptions(std::span<const ConfigOption<Record>> options, std::span<const ConfigLine> lines,
                        Record& record) {
    for (const ConfigLine& line : lines) {
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const ConfigOption<Record>& o) { return o.key == line.key; });
        if (option != options.end()) option->apply(record, line.value);
    }
}

template <class Record>
void parseDeviceConfig(std::span<const std::uint8_t> text, Record& record) {
    const std::vector<ConfigLine> lines = splitConfigLines(text);
    DeviceConfigSection section = readDeviceConfigSection(lines);
    if (section.keyMap) {
        std::vector<KeyMapEntry>& entries = *section.keyMap;
        record.m_keyMapCount = static_cast<std::int32_t>(entries.size());
        record.m_keyMap.reset();
        if (!entries.empty()) {
            record.m_keyMap = std::make_unique<KeyMapEntry[]>(entries.size());
            std::copy(entries.begin(), entries.end(), record.m_keyMap.get());
        }
    }
    applyConfigOptions<Record>(DEVICE_CONFIG_OPTIONS<Record>, section.options, record);
}

template <class Record>
void parseSoftkeyConfig(std::span<const std::uint8_t> text, Record& record) {
    applyConfigOptions<Record>(SOFTKEY_CONFIG_OPTIONS<Record>, splitConfigLines(text), record);
}
