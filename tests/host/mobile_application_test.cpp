/*
 * Feeds window messages straight to MobileApplication's handler and compares the host events it
 * leaves in its queue, with no WinMain, timer or dispatch involved. A message goes in through
 * send, the handler translates it using the game's device options and the device's rotation and
 * scale, and queued copies out the result. The tests change those options in place between
 * messages, and the next message sees the change. Nothing empties the queue during a test, so an
 * expectation either lists everything since the start or looks at the last event alone.
 */
#include "host/mobile_application.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/game_app.h"
#include "core/runtime/device.h"
#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "platform/virtual_keys.h"
#include "support/fake_platform.h"
#include "support/fake_window.h"

namespace {

using platform::ActivationState;
using platform::MessageKind;
using namespace platform;

// Copies the events oldest first and leaves them in the queue. The result is empty when nothing
// was queued, so call back() on it only after a message that must have queued something.
std::vector<HostEvent> queued(const MobileApplication& app) {
    std::vector<HostEvent> events;
    for (std::int32_t i = 0; i < app.m_events.count(); ++i) events.push_back(app.m_events.get(i));
    return events;
}

using Events = std::vector<HostEvent>;

}  // namespace

// GoogleTest finds this by argument-dependent lookup, which searches the namespace of HostEvent,
// the global one. That is why the unnamed namespace is closed around it; inside, failures would
// not print through it.
void PrintTo(const HostEvent& event, std::ostream* out) {
    *out << std::hex << "{0x" << event.code << ", " << std::dec << event.a << ", " << event.b << "}";
}

namespace {

// The host between two ticks: messages in, queued host events out. The game object is only its
// record here, for the key map and the options the host reads.
class HostMessages : public testing::Test {
protected:
    // No window is created here, so the handler is given the fake one by hand. It reads the screen
    // size from it and posts its quits to it.
    void SetUp() override { m_app.m_hwnd = &m_window; }

    // The handler runs before this returns, so the queue can be checked on the next line.
    void send(const platform::WindowMessage& message) { m_app.handleMessage(message); }
    // A first press. An auto-repeat is sent with a third argument of true instead.
    void press(std::uint32_t vk) { send(FakeWindow::key(MessageKind::KeyDown, vk)); }
    void release(std::uint32_t vk) { send(FakeWindow::key(MessageKind::KeyUp, vk)); }

    FakePlatform m_platform;
    FakeWindow m_window;
    MobileApplication m_app;
    // Holds the rotation and touch scale that pointer positions go through.
    std::unique_ptr<Device> m_device = createDevice();
    std::unique_ptr<GameApp> m_game = createGameApp();
};

struct KeyCase {
    std::uint32_t virtualKey;
    // Whether the numeric pad option is on while this key is mapped.
    bool numpad;
    // The game key expected, or 0 for a key that is not passed on.
    std::int32_t gameKey;
};

TEST_F(HostMessages, VirtualKeysMapToGameKeys) {
    const KeyCase cases[] = {
        {kVkBack, true, GAME_KEY_BACK},
        {kVkEscape, true, GAME_KEY_BACK},
        {kVkReturn, true, GAME_KEY_SELECT},
        {kVkLeft, true, GAME_KEY_LEFT},
        {kVkUp, true, GAME_KEY_UP},
        {kVkRight, true, GAME_KEY_RIGHT},
        {kVkDown, true, GAME_KEY_DOWN},
        {kVkDigit0, true, GAME_KEY_0},
        {kVkDigit0 + 5, true, GAME_KEY_5},
        {kVkDigit9, true, GAME_KEY_9},
        {kVkSoftKeyLeft, true, GAME_KEY_SOFTKEY_LEFT},
        {kVkSoftKeyRight, true, GAME_KEY_SOFTKEY_RIGHT},
        {kVkTalk, true, GAME_KEY_TALK},
        {kVkEnd, true, GAME_KEY_END},
        {kVkVolumeUp, true, GAME_KEY_VOLUME_UP},
        {kVkVolumeDown, true, GAME_KEY_VOLUME_DOWN},
        {kVkStar, true, GAME_KEY_STAR},
        {kVkPound, true, GAME_KEY_POUND},
        {kVkPower, true, GAME_KEY_POWER},
        // Keys without a game key of their own pass as their own number, or not at all.
        {kVkLetterA, true, kVkLetterA},
        {0x5A, true, 0x5A},
        {kVkTab, true, kVkTab},
        {kVkLineFeed, true, kVkLineFeed},
        {kVkPause, true, kVkPause},
        {kVkSpace, true, kVkSpace},
        {0x74, true, 0x74},
        {0x79, true, 0x79},
        {kVkF16, true, kVkF16},
        {0x0C, true, 0},
        {0x1F, true, 0},
        {0x80, true, 0},
        {0xA0, true, 0},
        // The numeric pad passes only while enabled.
        {0x64, true, 0x64},
        {0x64, false, 0},
        {kVkNumpad0, false, 0},
        {kVkNumpad9, false, 0},
        {0x6A, false, 0x6A},
    };
    // No device key map is set in this test, so the built-in mapping answers alone. The option is
    // written before each call because mapKey reads it then: 0x64 maps to itself with the pad on
    // and to 0 with it off, while 0x6A, just past the pad's digits, passes either way.
    for (const KeyCase& c : cases) {
        m_game->m_deviceOptions.m_numpadEnabled = c.numpad;
        EXPECT_EQ(m_app.mapKey(c.virtualKey), c.gameKey) << std::hex << "virtual key 0x" << c.virtualKey;
    }
}

TEST_F(HostMessages, TheDeviceKeyMapComesFirst) {
    m_game->m_deviceOptions.m_keyMap = std::make_unique<KeyMapEntry[]>(3);
    m_game->m_deviceOptions.m_keyMap[0] = {kVkSoftKeyLeft, GAME_KEY_SELECT};
    // An entry without a game key swallows its key; only the first entry of a key counts.
    m_game->m_deviceOptions.m_keyMap[1] = {kVkLetterA, 0};
    m_game->m_deviceOptions.m_keyMap[2] = {kVkSoftKeyLeft, GAME_KEY_BACK};
    // The array does not carry its length, so the count must be set along with it.
    m_game->m_deviceOptions.m_keyMapCount = 3;
    EXPECT_EQ(m_app.mapKey(kVkSoftKeyLeft), GAME_KEY_SELECT);
    // Without its entry this key would pass as its own number, so 0 can only come from the map.
    // The right soft key below has no entry and falls through to the built-in mapping.
    EXPECT_EQ(m_app.mapKey(kVkLetterA), 0);
    EXPECT_EQ(m_app.mapKey(kVkSoftKeyRight), GAME_KEY_SOFTKEY_RIGHT);
}

TEST_F(HostMessages, AHeldKeyIsPressedOnceAndBackOnlyAtItsRelease) {
    press(kVkUp);
    send(FakeWindow::key(MessageKind::KeyDown, kVkUp, true));
    send(FakeWindow::key(MessageKind::KeyDown, kVkUp, true));
    release(kVkUp);
    press(kVkEscape);
    // Two events, both from the Up key: its repeats added nothing, and neither has the Escape
    // press so far. The release of Escape then queues the down and the up together.
    EXPECT_EQ(m_app.m_events.count(), 2);
    release(kVkEscape);
    // This key maps to 0, so neither its press nor its release is queued.
    press(0x0C);
    release(0x0C);
    EXPECT_EQ(
        queued(m_app),
        (Events{HostEvent{EVENT_KEY_DOWN, GAME_KEY_UP, 0}, HostEvent{EVENT_KEY_UP, GAME_KEY_UP, 0},
                HostEvent{EVENT_KEY_DOWN, GAME_KEY_BACK, 0}, HostEvent{EVENT_KEY_UP, GAME_KEY_BACK, 0}}));
    EXPECT_EQ(m_window.m_quitsPosted, 0);

    // Releasing the End key quits, and its release is still queued for the last flush.
    press(kVkEnd);
    release(kVkEnd);
    EXPECT_EQ(m_window.m_quitsPosted, 1);
    EXPECT_EQ(queued(m_app).back(), (HostEvent{EVENT_KEY_UP, GAME_KEY_END, 0}));
}

// No flush comes between the two paints, so the redraw of the first is still waiting when the
// second arrives, and one is enough for both.
TEST_F(HostMessages, PaintsWithinOneTickQueueOneRedraw) {
    send(FakeWindow::of(MessageKind::Paint));
    send(FakeWindow::of(MessageKind::Paint));
    EXPECT_EQ(queued(m_app), (Events{HostEvent{EVENT_REDRAW, 0, 0}}));
}

TEST_F(HostMessages, ASettingsResetReportsTheNewDisplay) {
    platform::WindowMessage reset = FakeWindow::of(MessageKind::SettingChange);
    reset.code = platform::kSettingsReset;
    // The new size is set before the message because the handler asks the window for it then. The
    // events carry only zeros; the size itself is found in the app's screen fields.
    m_window.m_screen = {640, 480};
    send(reset);
    EXPECT_EQ(m_app.m_screenWidth, 640);
    EXPECT_EQ(m_app.m_screenHeight, 480);
    EXPECT_EQ(queued(m_app), (Events{HostEvent{EVENT_DISPLAY_CHANGED, 0, 0},
                                     HostEvent{EVENT_SCREEN_RESIZED, 0, 0}, HostEvent{EVENT_REDRAW, 0, 0}}));
}

TEST_F(HostMessages, PointerPositionsAreRotatedThenScaled) {
    m_app.m_screenWidth = 240;
    m_app.m_screenHeight = 320;
    m_device->m_rotationActive = true;
    m_device->m_orientation = ORIENTATION_QUARTER;
    send(FakeWindow::pointer(MessageKind::PointerDown, 10, 20));
    // On a 240 x 320 screen a quarter turn takes (10, 20) to (320 - 20, 10), which is (300, 10).
    // The event packs x in the low 16 bits and y in the high ones.
    EXPECT_EQ(queued(m_app).back(), (HostEvent{EVENT_POINTER_DOWN, 0, 300 | (10 << 16)}));

    struct RotateCase {
        std::int32_t orientation;
        std::int32_t x;
        std::int32_t y;
    };
    // A half turn gives (240 - 10, 320 - 20) and three quarters give (20, 240 - 10). rotatePoint
    // changes its arguments in place, so x and y start afresh for each case.
    for (const RotateCase& c :
         {RotateCase{ORIENTATION_NORMAL, 10, 20}, RotateCase{ORIENTATION_HALF, 230, 300},
          RotateCase{ORIENTATION_THREE_QUARTER, 20, 230}}) {
        m_device->m_orientation = c.orientation;
        std::int32_t x = 10;
        std::int32_t y = 20;
        m_app.rotatePoint(x, y);
        EXPECT_EQ(x, c.x) << c.orientation;
        EXPECT_EQ(y, c.y) << c.orientation;
    }

    // The display's scale of 2 makes window pixels half as many game pixels; negative positions
    // (a drag past the window's edge) round down.
    m_device->m_rotationActive = false;
    // The scale is a 16.16 fraction, and 0x8000 is one half. So 101 becomes 50.5 and then 50, and
    // -3 becomes -1.5 and then -2.
    m_device->m_touchScale = {0x8000, 0x8000};
    send(FakeWindow::pointer(MessageKind::PointerUp, 101, -3, platform::Button::Right));
    EXPECT_EQ(queued(m_app).back(), (HostEvent{EVENT_POINTER_UP, 1, 50 | (-2 << 16)}));
    platform::WindowMessage move = FakeWindow::pointer(MessageKind::PointerMove, 40, 60);
    move.buttons = platform::kButtonMaskLeft | platform::kButtonMaskMiddle;
    send(move);
    // For a move the first parameter is the mask of the buttons held, here 5 for left and middle.
    // For the other pointer events it is the number of one button: 0 left, 1 right, 2 middle.
    EXPECT_EQ(queued(m_app).back(), (HostEvent{EVENT_POINTER_MOVE, 5, 20 | (30 << 16)}));
    send(FakeWindow::pointer(MessageKind::PointerDoubleClick, 40, 60, platform::Button::Middle));
    EXPECT_EQ(queued(m_app).back(), (HostEvent{EVENT_POINTER_DOUBLE_CLICK, 2, 20 | (30 << 16)}));

    // Without the touch screen option the pointer is not reported at all.
    const std::int32_t before = m_app.m_events.count();
    m_game->m_deviceOptions.m_touchscreenEnabled = false;
    send(FakeWindow::pointer(MessageKind::PointerDown, 1, 1));
    EXPECT_EQ(m_app.m_events.count(), before);
}

TEST_F(HostMessages, FocusAndAnIncomingCallStopTheDrawingOnly) {
    send(FakeWindow::of(MessageKind::FocusLost));
    EXPECT_FALSE(m_app.isForeground());
    EXPECT_TRUE(m_app.m_isRunning);
    send(FakeWindow::of(MessageKind::FocusGained));
    EXPECT_TRUE(m_app.isForeground());
    // Focus is back by now, so the status message alone decides: 0x1 leaves the app in the
    // foreground, 0x10000 takes it out.
    send(FakeWindow::app(MSG_PHONE_STATUS, 0x1));
    EXPECT_TRUE(m_app.isForeground());
    send(FakeWindow::app(MSG_PHONE_STATUS, 0x10000));
    EXPECT_FALSE(m_app.isForeground());
    EXPECT_TRUE(m_app.m_isRunning);

    send(FakeWindow::app(MSG_EXTERNAL_EVENT));
    // The external event is the only one in the queue, so the focus and phone messages before it
    // changed state without queueing anything.
    EXPECT_EQ(queued(m_app), (Events{HostEvent{EVENT_EXTERNAL, 0, 0}}));
}

}  // namespace
