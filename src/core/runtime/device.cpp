/*
 * Answers questions about the handset from the platform layer and the Device's own fields, and
 * passes requests on to the current Application. Both of those may be absent, in which case calls
 * fall back to a default, report failure or do nothing. Orientation is held here: the rotate calls
 * work out a target, setOrientation checks it against m_orientationSupport, and an accepted change
 * is stored and then announced through the host's event queue.
 */
#include "core/runtime/device.h"

#include <cstdio>
#include <string>

#include "core/base/code_page.h"
#include "core/base/string.h"
#include "core/runtime/application.h"
#include "core/runtime/event_codes.h"
#include "platform/platform.h"

namespace {

Device* g_device = nullptr;

// The platform type is read into a buffer of this many units, terminator included.
constexpr std::size_t PLATFORM_TYPE_UNITS = 30;
// The locale's abbreviated language name is read up to this length; two letters of it are used.
constexpr std::size_t LANGUAGE_NAME_UNITS = 10;
constexpr std::size_t LANGUAGE_CODE_LETTERS = 2;
// "major.minor.build": three numbers of up to ten digits, two dots and the terminator.
constexpr std::size_t OS_VERSION_TEXT_SIZE = 33;
constexpr std::int32_t ORIENTATION_COUNT = 4;

// 1..4 for the four orientations, 0 for everything else.
std::int32_t orientationSlot(std::int32_t orientation) {
    // The result also serves as an index into the five entries of m_orientationSupport, so
    // ORIENTATION_DEFAULT (5) becomes 0 instead of running past the end.
    return orientation >= ORIENTATION_NORMAL && orientation <= ORIENTATION_THREE_QUARTER ? orientation : 0;
}

// The orientation this many quarter turns on, in the cycle 1, 2, 3, 4, 1; 0 from outside it.
std::int32_t turned(std::int32_t orientation, std::int32_t quarterTurns) {
    if (orientationSlot(orientation) == 0) return 0;
    // The cycle is counted from 0 for the remainder and shifted back after it: one turn on from 4
    // is (4 - 1 + 1) % 4 + 1 = 1.
    return (orientation - ORIENTATION_NORMAL + quarterTurns) % ORIENTATION_COUNT + ORIENTATION_NORMAL;
}

constexpr std::int32_t FORWARD = 1;
constexpr std::int32_t HALF_TURN = 2;
// Three turns forward equal one back, and keep the remainder from going negative: from 1, (1 - 1 +
// 3) % 4 + 1 = 4.
constexpr std::int32_t BACKWARD = 3;

}  // namespace

Device::Device() {
    m_typeId = TYPE_DEVICE;
    std::u16string type;
    if (platform::System* system = platform::current().system) type = system->platformType();
    // Keeps at most 29 units, leaving the place of the terminator, before the comparison below.
    if (type.size() >= PLATFORM_TYPE_UNITS) type.resize(PLATFORM_TYPE_UNITS - 1);
    // Units compare as unsigned numbers, like a wide string comparison.
    m_isSmartphone = type.compare(u"SmartPhone") >= 0;
    g_device = this;
}

Device::~Device() {
    // Only the device that is still current clears the pointer, so destroying an older one leaves
    // a newer one in place.
    if (g_device == this) g_device = nullptr;
}

void Device::setTickPeriod(std::int32_t ms) {
    if (Application* application = Application::current()) application->setTickPeriod(ms);
}

void Device::quit() {
    if (Application* application = Application::current()) application->quit();
}

bool Device::openUrl(const char16_t* target) {
    if (target == nullptr || target[0] == 0) return false;
    platform::System* system = platform::current().system;
    const bool opened = system != nullptr && system->openUrl(target);
    if (opened) quit();
    return opened;
}

bool Device::getSystemLanguage(NarrowString& out) {
    out.clear();
    std::u16string name;
    platform::System* system = platform::current().system;
    if (system == nullptr || !system->languageName(name)) return false;
    if (name.size() > LANGUAGE_NAME_UNITS) name.resize(LANGUAGE_NAME_UNITS);
    char code[LANGUAGE_CODE_LETTERS + 1] = {};
    // A name of one letter ends the loop early; the array starts zeroed, so the code is terminated
    // at any length.
    for (std::size_t i = 0; i < LANGUAGE_CODE_LETTERS && i < name.size(); ++i) {
        code[i] = static_cast<char>(codepage::toNarrow(codepage::toLower(name[i])));
    }
    out.append(code);
    return true;
}

std::int32_t Device::getOrientation() {
    // Until setOrientation has accepted something, the stored m_orientation is not consulted.
    if (!m_rotationActive) return ORIENTATION_NORMAL;
    return orientationSlot(m_orientation);
}

bool Device::isOrientationSupported(std::int32_t orientation) {
    // With the initial table only ORIENTATION_NORMAL passes. Entry 0 is false there, so
    // out-of-range values and ORIENTATION_DEFAULT are refused.
    return m_orientationSupport[static_cast<std::size_t>(orientationSlot(orientation))];
}

void Device::setOrientation(std::int32_t orientation) {
    if (!isOrientationSupported(orientation)) return;
    m_rotationActive = true;
    // If entry 0 has been enabled, ORIENTATION_DEFAULT is stored as 0. getOrientation then reports
    // 0, and the rotate calls keep asking for 0, because turned() does not leave it.
    m_orientation = orientationSlot(orientation);
    // The new orientation is stored before the events are queued, so their listeners already read
    // it. Without an application the change still holds, but nothing announces it.
    if (Application* application = Application::current()) {
        EventQueue& events = application->events();
        events.push(EVENT_DISPLAY_CHANGED, 0, 0);
        events.push(EVENT_SCREEN_RESIZED, 0, 0);
        // Redraw is queued last, behind the news of the changed display and size.
        events.push(EVENT_REDRAW, 0, 0);
    }
}

bool Device::canRotateForward() {
    return isOrientationSupported(turned(getOrientation(), FORWARD));
}

bool Device::canRotateBackward() {
    return isOrientationSupported(turned(getOrientation(), BACKWARD));
}

bool Device::canRotateHalfTurn() {
    return isOrientationSupported(turned(getOrientation(), HALF_TURN));
}

bool Device::canUseDefaultOrientation() {
    return isOrientationSupported(ORIENTATION_DEFAULT);
}

void Device::rotateForward() {
    setOrientation(turned(getOrientation(), FORWARD));
}

void Device::rotateBackward() {
    setOrientation(turned(getOrientation(), BACKWARD));
}

void Device::rotateHalfTurn() {
    setOrientation(turned(getOrientation(), HALF_TURN));
}

void Device::useDefaultOrientation() {
    setOrientation(ORIENTATION_DEFAULT);
}

std::int32_t Device::getSoftkeyPlacement(std::int32_t gameKey) {
    // Every key other than the left soft key gets the right placement.
    return gameKey == GAME_KEY_SOFTKEY_LEFT ? SOFTKEY_PLACEMENT_LEFT : SOFTKEY_PLACEMENT_RIGHT;
}

String Device::getDeviceName() {
    return String();
}

String Device::getPlatformName() {
    return String("winm");
}

String Device::getOsVersion() {
    platform::System::Version version;
    if (platform::System* system = platform::current().system) version = system->osVersion();
    char text[OS_VERSION_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%u.%u.%u", version.major, version.minor, version.build);
    return String(text);
}

String Device::getPlatformId() {
    return String("winm");
}

std::unique_ptr<Device> createDevice() {
    return std::make_unique<Device>();
}

Device* getDevice() {
    return g_device;
}
