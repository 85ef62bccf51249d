// Keys and pointer: virtual keys become game keys, window pixels become game pixels.
#include "core/config/device_options.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "host/mobile_application.h"
#include "platform/virtual_keys.h"

namespace {

using namespace platform;

// Keys without a game key of their own travel as their own number: tab, line feed, pause and the
// printable range (letters, punctuation, the numeric pad when it is enabled).
constexpr std::uint32_t kVkPassFirst = kVkSpace;
constexpr std::uint32_t kVkPassLast = kVkF16;
constexpr std::uint32_t kVkKeyMask = 0xFFFF;

struct BuiltInKey {
    std::uint32_t virtualKey;
    std::int32_t gameKey;
};

constexpr BuiltInKey kBuiltInKeys[] = {
    {kVkBack, GAME_KEY_BACK},
    {kVkEscape, GAME_KEY_BACK},
    {kVkReturn, GAME_KEY_SELECT},
    {kVkLeft, GAME_KEY_LEFT},
    {kVkUp, GAME_KEY_UP},
    {kVkRight, GAME_KEY_RIGHT},
    {kVkDown, GAME_KEY_DOWN},
    {kVkSoftKeyLeft, GAME_KEY_SOFTKEY_LEFT},
    {kVkSoftKeyRight, GAME_KEY_SOFTKEY_RIGHT},
    {kVkTalk, GAME_KEY_TALK},
    {kVkEnd, GAME_KEY_END},
    {kVkVolumeUp, GAME_KEY_VOLUME_UP},
    {kVkVolumeDown, GAME_KEY_VOLUME_DOWN},
    {kVkStar, GAME_KEY_STAR},
    {kVkPound, GAME_KEY_POUND},
    {kVkPower, GAME_KEY_POWER},
};

// A point as pointer events carry it: x in the low 16 bits, y in the high 16.
constexpr std::uint32_t kPointHalfMask = 0xffff;
constexpr int kPointYShift = 16;

std::int32_t packPoint(std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(x) & kPointHalfMask) |
                                     (static_cast<std::uint32_t>(y) << kPointYShift));
}

}  // namespace

std::int32_t MobileApplication::mapKey(std::uint32_t virtualKey) const {
    const DeviceOptions* options = getDeviceOptions();
    if (options != nullptr) {
        // The device's own key map comes first; an entry without a game key swallows its key.
        for (std::int32_t i = 0; i < options->m_keyMapCount; ++i) {
            const KeyMapEntry& entry = options->m_keyMap[i];
            if ((static_cast<std::uint32_t>(static_cast<std::uint16_t>(entry.virtualKey))) ==
                (virtualKey & kVkKeyMask)) {
                return entry.gameKey;
            }
        }
        if (virtualKey >= kVkNumpad0 && virtualKey <= kVkNumpad9 && !options->m_numpadEnabled) return 0;
    }
    for (const BuiltInKey& key : kBuiltInKeys) {
        if (key.virtualKey == virtualKey) return key.gameKey;
    }
    if (virtualKey >= kVkDigit0 && virtualKey <= kVkDigit9) {
        return GAME_KEY_0 + static_cast<std::int32_t>(virtualKey - kVkDigit0);
    }
    if (virtualKey == kVkTab || virtualKey == kVkLineFeed || virtualKey == kVkPause ||
        (virtualKey >= kVkPassFirst && virtualKey <= kVkPassLast)) {
        return static_cast<std::int32_t>(virtualKey);
    }
    return 0;
}

void MobileApplication::handleKeyDown(const platform::WindowMessage& message) {
    // A held key reports its press once.
    if (message.repeat) return;
    const std::int32_t key = mapKey(message.key & kVkKeyMask);
    // Back is reported at its release only, as a press and a release together.
    if (key != 0 && key != GAME_KEY_BACK) m_events.push(EVENT_KEY_DOWN, key, 0);
}

void MobileApplication::handleKeyUp(const platform::WindowMessage& message) {
    // Releasing the End key ends the program, after its own release has been queued.
    if (message.key == kVkEnd) quit();
    const std::int32_t key = mapKey(message.key & kVkKeyMask);
    if (key == GAME_KEY_BACK) {
        m_events.push(EVENT_KEY_DOWN, GAME_KEY_BACK, 0);
        m_events.push(EVENT_KEY_UP, GAME_KEY_BACK, 0);
    } else if (key != 0) {
        m_events.push(EVENT_KEY_UP, key, 0);
    }
}

void MobileApplication::handlePointer(const platform::WindowMessage& message) {
    const DeviceOptions* options = getDeviceOptions();
    if (options == nullptr || !options->m_touchscreenEnabled) return;
    std::int32_t x = message.x;
    std::int32_t y = message.y;
    rotatePoint(x, y);
    scalePoint(x, y);
    const std::int32_t point = packPoint(x, y);
    const auto button = static_cast<std::int32_t>(message.button);
    switch (message.kind) {
        case platform::MessageKind::PointerMove:
            m_events.push(EVENT_POINTER_MOVE, static_cast<std::int32_t>(message.buttons), point);
            return;
        case platform::MessageKind::PointerDown:
            m_events.push(EVENT_POINTER_DOWN, button, point);
            return;
        case platform::MessageKind::PointerUp:
            m_events.push(EVENT_POINTER_UP, button, point);
            return;
        case platform::MessageKind::PointerDoubleClick:
            m_events.push(EVENT_POINTER_DOUBLE_CLICK, button, point);
            return;
        default:
            return;
    }
}

void MobileApplication::rotatePoint(std::int32_t& x, std::int32_t& y) const {
    const Device* device = getDevice();
    if (device == nullptr || !device->m_rotationActive) return;
    const std::int32_t w = m_screenWidth;
    const std::int32_t h = m_screenHeight;
    const std::int32_t oldX = x;
    const std::int32_t oldY = y;
    switch (device->m_orientation) {
        case ORIENTATION_QUARTER:
            x = h - oldY;
            y = oldX;
            return;
        case ORIENTATION_HALF:
            x = w - oldX;
            y = h - oldY;
            return;
        case ORIENTATION_THREE_QUARTER:
            x = oldY;
            y = w - oldX;
            return;
        default:
            return;
    }
}

void MobileApplication::scalePoint(std::int32_t& x, std::int32_t& y) const {
    Device* device = getDevice();
    if (device == nullptr) return;
    const ScalePair* scale = device->getTouchScale();
    // 16.16 factors; the products need 64 bits, and the shift rounds toward minus infinity.
    constexpr int kFixedShift = 16;
    x = static_cast<std::int32_t>((static_cast<std::int64_t>(x) * scale->x) >> kFixedShift);
    y = static_cast<std::int32_t>((static_cast<std::int64_t>(y) * scale->y) >> kFixedShift);
}
