// The engine's view of the handset: the platform questions the rest of the program asks (platform
// name and type, language, orientation, touch and display scale, soft-key placement, a few start-up
// choices and defaults) and the requests that go back to it (quit, frame period, opening an
// address). Also the two time functions: the millisecond tick count all frame timing uses, and
// the wall-clock seconds that seed the random generator.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/base/object.h"

class String;
class NarrowString;

inline constexpr std::uint32_t TYPE_DEVICE = 0x02d75845;

inline constexpr std::int32_t ORIENTATION_NORMAL = 1;
inline constexpr std::int32_t ORIENTATION_QUARTER = 2;
inline constexpr std::int32_t ORIENTATION_HALF = 3;
inline constexpr std::int32_t ORIENTATION_THREE_QUARTER = 4;
// The settings' initial value: whatever the handset calls its default.
inline constexpr std::int32_t ORIENTATION_DEFAULT = 5;

// Where a soft key's label is placed, as the soft-key bar reads it.
inline constexpr std::int32_t SOFTKEY_PLACEMENT_LEFT = 3;
inline constexpr std::int32_t SOFTKEY_PLACEMENT_RIGHT = 4;

// 1.0 as a 16.16 factor.
inline constexpr std::int32_t SCALE_FACTOR_ONE = 0x10000;

// A pair of 16.16 factors.
struct ScalePair {
    std::int32_t x;
    std::int32_t y;
};

class Device : public Object {
public:
    // Reads the platform type. The new device becomes the one device of the run.
    Device();
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The host's frame period, used from the next arming of its timer.
    virtual void setTickPeriod(std::int32_t ms);
    // Ends the host's message loop.
    virtual void quit();
    // Asks the shell to open a document or address and, when it did, ends the program so the
    // opened one has the handset. False for a null or empty text or when the shell refused.
    virtual bool openUrl(const char16_t* target);
    virtual bool hasSystemLanguage() { return true; }
    // The user's language as two lower-case letters ("en" for ENU); false (out empty) when unknown.
    virtual bool getSystemLanguage(NarrowString& out);
    virtual std::uint8_t getOrientationOption() { return 0; }
    // 1 until a rotation has been accepted; then the current orientation (0 when out of range).
    virtual std::int32_t getOrientation();
    virtual bool isOrientationSupported(std::int32_t orientation);
    // Switches to a supported orientation and queues display-changed, screen-resized and redraw
    // for the next flush; anything else is refused without events.
    virtual void setOrientation(std::int32_t orientation);
    virtual bool canRotateForward();
    virtual bool canRotateBackward();
    virtual bool canRotateHalfTurn();
    virtual bool canUseDefaultOrientation();
    virtual void rotateForward();
    virtual void rotateBackward();
    virtual void rotateHalfTurn();
    virtual void useDefaultOrientation();
    virtual ScalePair* getTouchScale() { return &m_touchScale; }
    virtual ScalePair* getDisplayScale() { return &m_displayScale; }
    virtual std::int32_t getSoftkeyPlacement(std::int32_t gameKey);
    virtual String getDeviceName();
    virtual String getPlatformName();
    // "major.minor.build" of the operating system.
    virtual String getOsVersion();
    virtual String getPlatformId();

    // Set: the start-up flow asks whether to play sound, and the menus' sound entries switch the
    // effects; clear: a notice page turns them off and those entries do nothing.
    bool m_offerSoundChoice = true;
    bool m_defaultVibrationEnabled = true;
    // Pixels of progress and scroll bars.
    std::int32_t m_barThickness = 6;
    bool m_showSoftkeyBar = true;
    // Clear: the start-up flow skips the sound pages.
    bool m_startupSoundPrompt = true;
    // The platform type text sorts at or after "SmartPhone".
    bool m_isSmartphone = false;
    // Of the 0..10 volume in the settings.
    std::uint8_t m_defaultVolume = 7;
    // Index 0 answers for ORIENTATION_DEFAULT and every value outside 1..4.
    std::array<bool, 5> m_orientationSupport{false, true, false, false, false};
    bool m_rotationActive = false;
    std::int32_t m_orientation = ORIENTATION_NORMAL;
    // Written by the graphics service when it sets its scale; the host scales pointer positions by
    // the touch factors.
    ScalePair m_displayScale{SCALE_FACTOR_ONE, SCALE_FACTOR_ONE};
    ScalePair m_touchScale{SCALE_FACTOR_ONE, SCALE_FACTOR_ONE};
};

// A new Device, which the host keeps for the whole run.
std::unique_ptr<Device> createDevice();
// The one device, or null outside its lifetime.
Device* getDevice();

// The platform's millisecond tick count (0 without a platform clock).
std::uint32_t getTickCountMs();
// Whole seconds since 1970-01-01 00:00:00 UTC (0 without a platform clock).
std::uint32_t getCurrentTimeSeconds();
