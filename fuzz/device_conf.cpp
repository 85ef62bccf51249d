// "device.conf" lies beside the program where anyone can edit it, so its reader must take any
// bytes: the key map stays within its limit, every text within its capacity, and the same file
// written with CR LF line ends reads exactly as it does with LF.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/config/device_config.h"
#include "core/runtime/game_app.h"
#include "line_ends.h"

namespace {

std::u16string textOf(const OwnedText& text, std::size_t capacity) {
    if (!text) return u"(none)";
    const std::u16string units(text.get());
    if (units.size() >= capacity) std::abort();
    return units;
}

// Everything the reader may set, as one text.
std::u16string stateOf(const GameApp& app) {
    if (app.m_keyMapCount < 0 || app.m_keyMapCount > KEY_MAP_MAX_ENTRIES) std::abort();
    if ((app.m_keyMap == nullptr) != (app.m_keyMapCount == 0)) std::abort();
    std::u16string state;
    for (std::int32_t i = 0; i < app.m_keyMapCount; ++i) {
        state += static_cast<char16_t>(app.m_keyMap[i].virtualKey);
        state += static_cast<char16_t>(app.m_keyMap[i].gameKey);
    }
    for (bool flag :
         {app.m_exitOnClamshell, app.m_cheatsEnabled, app.m_numpadEnabled, app.m_swapSoftkeyKeycodes,
          app.m_softkeysEnabled, app.m_mannerModeEnabled, app.m_touchscreenEnabled, app.m_report270Enabled,
          app.m_tripleBufferingEnabled, app.m_rotateDpad270Enabled, app.m_rotationEventsEnabled,
          app.m_screenRotationEnabled, app.m_forceLandscapeEnabled}) {
        state += flag ? u'1' : u'0';
    }
    for (std::int32_t value : {app.m_tickDelay, app.m_orientationSupported, app.m_actionButtonMultX}) {
        state += u'|';
        state += static_cast<char16_t>(value);
        state += static_cast<char16_t>(static_cast<std::uint32_t>(value) >> 16);
    }
    for (const OwnedText& text : app.m_controlTexts) state += u'|' + textOf(text, CONTROL_TEXT_CAPACITY);
    state += u'|' + textOf(app.m_versionNumberText, VERSION_TEXT_CAPACITY);
    state += u'|' + textOf(app.m_orientationMessage, ORIENTATION_MESSAGE_CAPACITY);
    return state;
}

std::u16string read(const std::vector<std::uint8_t>& text) {
    const std::unique_ptr<GameApp> app = createGameApp();
    parseDeviceConfig(text, *app);
    return stateOf(*app);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> text(data, data + size);
    if (read(text) != read(withCrLf(text))) std::abort();
    return 0;
}
