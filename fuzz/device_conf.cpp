// "device.conf" lies beside the program where anyone can edit it, so its reader must take any
// bytes: the key map stays within its limit, the frame period within its range, every text within
// its capacity, and the same file written with CR LF line ends reads exactly as it does with LF.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/config/device_config.h"
#include "line_ends.h"

namespace {

std::u16string textOf(const OwnedText& text, std::size_t capacity) {
    if (!text) return u"(none)";
    const std::u16string units(text.get());
    if (units.size() >= capacity) std::abort();
    return units;
}

// Everything the reader may set, as one text.
std::u16string stateOf(const DeviceOptions& options) {
    if (options.m_keyMapCount < 0 || options.m_keyMapCount > KEY_MAP_MAX_ENTRIES) std::abort();
    if ((options.m_keyMap == nullptr) != (options.m_keyMapCount == 0)) std::abort();
    if (options.m_tickDelay < MIN_TICK_DELAY_MS || options.m_tickDelay > MAX_TICK_DELAY_MS) std::abort();
    std::u16string state;
    for (std::int32_t i = 0; i < options.m_keyMapCount; ++i) {
        state += static_cast<char16_t>(options.m_keyMap[i].virtualKey);
        state += static_cast<char16_t>(options.m_keyMap[i].gameKey);
    }
    for (bool flag :
         {options.m_exitOnClamshell, options.m_cheatsEnabled, options.m_numpadEnabled,
          options.m_swapSoftkeyKeycodes, options.m_softkeysEnabled, options.m_mannerModeEnabled,
          options.m_touchscreenEnabled, options.m_report270Enabled, options.m_tripleBufferingEnabled,
          options.m_rotateDpad270Enabled, options.m_rotationEventsEnabled, options.m_screenRotationEnabled,
          options.m_forceLandscapeEnabled}) {
        state += flag ? u'1' : u'0';
    }
    for (std::int32_t value :
         {options.m_tickDelay, options.m_orientationSupported, options.m_actionButtonMultX}) {
        state += u'|';
        state += static_cast<char16_t>(value);
        state += static_cast<char16_t>(static_cast<std::uint32_t>(value) >> 16);
    }
    for (const OwnedText& text : options.m_controlTexts) state += u'|' + textOf(text, CONTROL_TEXT_CAPACITY);
    state += u'|' + textOf(options.m_versionNumberText, VERSION_TEXT_CAPACITY);
    state += u'|' + textOf(options.m_orientationMessage, ORIENTATION_MESSAGE_CAPACITY);
    return state;
}

std::u16string read(const std::vector<std::uint8_t>& text) {
    DeviceOptions options;
    parseDeviceConfig(text, options);
    return stateOf(options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> text(data, data + size);
    if (read(text) != read(withCrLf(text))) std::abort();
    return 0;
}
