// The handset's options for one run: what "device.conf" and "softkey.conf" set, each field at the
// default that stands when its file or line is missing. The readers fill it, the game object
// holds it, and the layers that read an option find it through the current engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// One line of the "device.conf" key map: the host's virtual key and the game key it stands for
// (0 = the key is caught and yields nothing).
struct KeyMapEntry {
    std::int16_t virtualKey = 0;
    std::int16_t gameKey = 0;
};

// Texts from "device.conf" that name the controls, in their order there.
inline constexpr std::size_t CONTROL_TEXT_COUNT = 11;
inline constexpr std::int32_t DEFAULT_TICK_DELAY_MS = 60;
// The frame periods a file may set: below 1 ms the timer would spin a core, above a second the game
// would hardly tick. Any other value gives the default.
inline constexpr std::int32_t MIN_TICK_DELAY_MS = 1;
inline constexpr std::int32_t MAX_TICK_DELAY_MS = 1000;
inline constexpr std::int32_t DEFAULT_ACTION_BUTTON_MULT_X = 14;
// A soft-key label position of -1 leaves the label where the bar would put it.
inline constexpr std::int32_t SOFTKEY_X_BUILT_IN = -1;

// The four soft-key label positions of "softkey.conf", in its order.
enum SoftkeyPosition : std::uint8_t {
    SOFTKEY_LEFT_PORTRAIT,
    SOFTKEY_RIGHT_PORTRAIT,
    SOFTKEY_LEFT_LANDSCAPE,
    SOFTKEY_RIGHT_LANDSCAPE,
    SOFTKEY_POSITION_COUNT,
};

// An owned UTF-16 text, 0-terminated; null = not set, so the reader's built-in text is used.
using OwnedText = std::unique_ptr<char16_t[]>;

struct DeviceOptions {
    std::unique_ptr<KeyMapEntry[]> m_keyMap;
    std::int32_t m_keyMapCount = 0;

    // "device.conf" options.
    bool m_exitOnClamshell = true;
    bool m_cheatsEnabled = false;
    bool m_numpadEnabled = true;
    bool m_swapSoftkeyKeycodes = false;
    bool m_softkeysEnabled = true;
    bool m_mannerModeEnabled = true;
    bool m_touchscreenEnabled = true;
    bool m_report270Enabled = false;
    bool m_screenRotationEnabled = true;
    bool m_rotationEventsEnabled = true;
    bool m_rotateDpad270Enabled = false;
    bool m_forceLandscapeEnabled = false;
    // 0 = any orientation, 1 = portrait only, 2 = landscape only.
    std::int32_t m_orientationSupported = 0;
    OwnedText m_orientationMessage;
    std::array<OwnedText, CONTROL_TEXT_COUNT> m_controlTexts;
    // Milliseconds between the end of one frame and the start of the next.
    std::int32_t m_tickDelay = DEFAULT_TICK_DELAY_MS;
    bool m_tripleBufferingEnabled = false;
    std::int32_t m_actionButtonMultX = DEFAULT_ACTION_BUTTON_MULT_X;
    OwnedText m_versionNumberText;

    // "softkey.conf": x positions in pixels.
    std::array<std::int32_t, SOFTKEY_POSITION_COUNT> m_softkeyX{SOFTKEY_X_BUILT_IN, SOFTKEY_X_BUILT_IN,
                                                                SOFTKEY_X_BUILT_IN, SOFTKEY_X_BUILT_IN};
};

// The options the current engine holds, or null when no engine runs or it holds none.
DeviceOptions* getDeviceOptions();
