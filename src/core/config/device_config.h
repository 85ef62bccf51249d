// Readers of the two text files that describe the handset: "device.conf" (a key map and the
// handset's options) and "softkey.conf" (where the two soft-key labels stand). Both are lines of
// KEY=VALUE; every value lands in a field of DeviceOptions, so a missing file or line leaves the
// field's default.
//
// "device.conf" may hold sections, each opened by a line PID=<number>: the section of PID=0 is the
// one used, the others are skipped. Without a PID line first, the whole file is the section. The
// section's first line is the count line (its key is ignored, its value the number N of key-map
// lines), then N key-map lines NAME=0xHEX, then option lines up to the end or the next PID line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/config/device_options.h"

// Both files lie in the document folder, beside the program.
inline constexpr char16_t DEVICE_CONFIG_FILE_NAME[] = u"device.conf";
inline constexpr char16_t SOFTKEY_CONFIG_FILE_NAME[] = u"softkey.conf";

// DeviceOptions::m_orientationSupported.
inline constexpr std::int32_t ORIENTATION_SUPPORTED_ANY = 0;
inline constexpr std::int32_t ORIENTATION_SUPPORTED_PORTRAIT_ONLY = 1;
inline constexpr std::int32_t ORIENTATION_SUPPORTED_LANDSCAPE_ONLY = 2;

// The texts of DeviceOptions::m_controlTexts, which name the controls in the help and the dialogues.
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

// The game key that a key-map line's name stands for, by its last character and the one before
// it (so "KEY_SOFT1" is the left soft key and "KEY_NUM1" the digit 1); 0 when none.
std::int16_t gameKeyForName(std::string_view name);

// Read the text of "device.conf" or "softkey.conf" into the options.
void parseDeviceConfig(std::span<const std::uint8_t> text, DeviceOptions& options);
void parseSoftkeyConfig(std::span<const std::uint8_t> text, DeviceOptions& options);

// Read "device.conf" or "softkey.conf" from the document folder into the options; an absent file
// changes nothing.
void readDeviceConfigFile(DeviceOptions& options);
void readSoftkeyConfigFile(DeviceOptions& options);
