#include "host/mobile_application.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/game_app.h"
#include "core/runtime/device.h"
#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "support/fake_platform.h"
#include "support/fake_window.h"

namespace {

using platform::ActivationState;
using platform::MessageKind;

std::vector<HostEvent> queued(const MobileApplication& app) {
    std::vector<HostEvent> events;
    for (std::int32_t i = 0; i < app.m_events.count(); ++i) events.push_back(app.m_events.get(i));
    return events;
}

using Events = std::vector<HostEvent>;

}  // namespace

void PrintTo(const HostEvent& event, std::ostream* out) {
    *out << std::hex << "{0x" << event.code << ", " << std::dec << event.a << ", " << event.b << "}";
}

namespace {

// The host between two ticks: messages in, queued host events out. The game object is only its
// record here, for the key map and the options the host reads.
class HostMessages : public testing::Test {
protected:
    void SetUp() override { m_app.m_hwnd = &m_window; }

    void send(const platform::WindowMessage& message) { m_app.handleMessage(message); }
    void press(std::uint32_t vk) { send(FakeWindow::key(MessageKind::KeyDown, vk)); }
    void release(std::uint32_t vk) { send(FakeWindow::key(MessageKind::KeyUp, vk)); }

    FakePlatform m_platform;
    FakeWindow m_window;
    MobileApplication m_app;
    std::unique_ptr<Device> m_device = createDevice();
    std::unique_ptr<GameApp> m_game = createGameApp();
};

struct KeyCase {
    std::uint32_t virtualKey;
    bool numpad;
    std::int32_t gameKey;
};

TEST_F(HostMessages, VirtualKeysMapToGameKeys) {
    const KeyCase cases[] = {
        {0x08, true, GAME_KEY_BACK},
        {0x1B, true, GAME_KEY_BACK},
        {0x0D, true, GAME_KEY_SELECT},
        {0x25, true, GAME_KEY_LEFT},
        {0x26, true, GAME_KEY_UP},
        {0x27, true, GAME_KEY_RIGHT},
        {0x28, true, GAME_KEY_DOWN},
        {0x30, true, GAME_KEY_0},
        {0x35, true, GAME_KEY_5},
        {0x39, true, GAME_KEY_9},
        {0x70, true, GAME_KEY_SOFTKEY_LEFT},
        {0x71, true, GAME_KEY_SOFTKEY_RIGHT},
        {0x72, true, GAME_KEY_TALK},
        {0x73, true, GAME_KEY_END},
        {0x75, true, GAME_KEY_VOLUME_UP},
        {0x76, true, GAME_KEY_VOLUME_DOWN},
        {0x77, true, GAME_KEY_STAR},
        {0x78, true, GAME_KEY_POUND},
        {0x81, true, GAME_KEY_POWER},
        // Keys without a game key of their own pass as their own number, or not at all.
        {0x41, true, 0x41},
        {0x5A, true, 0x5A},
        {0x09, true, 0x09},
        {0x0A, true, 0x0A},
        {0x13, true, 0x13},
        {0x20, true, 0x20},
        {0x74, true, 0x74},
        {0x79, true, 0x79},
        {0x7F, true, 0x7F},
        {0x0C, true, 0},
        {0x1F, true, 0},
        {0x80, true, 0},
        {0xA0, true, 0},
        // The numeric pad passes only while enabled.
        {0x64, true, 0x64},
        {0x64, false, 0},
        {0x60, false, 0},
        {0x69, false, 0},
        {0x6A, false, 0x6A},
    };
    for (const KeyCase& c : cases) {
        m_game->m_deviceOptions.m_numpadEnabled = c.numpad;
        EXPECT_EQ(m_app.mapKey(c.virtualKey), c.gameKey) << std::hex << "virtual key 0x" << c.virtualKey;
    }
}

TEST_F(HostMessages, TheDeviceKeyMapComesFirst) {
    m_game->m_deviceOptions.m_keyMap = std::make_unique<KeyMapEntry[]>(3);
    m_game->m_deviceOptions.m_keyMap[0] = {0x70, GAME_KEY_SELECT};
    // An entry without a game key swallows its key; only the first entry of a key counts.
    m_game->m_deviceOptions.m_keyMap[1] = {0x41, 0};
    m_game->m_deviceOptions.m_keyMap[2] = {0x70, GAME_KEY_BACK};
    m_game->m_deviceOptions.m_keyMapCount = 3;
    EXPECT_EQ(m_app.mapKey(0x70), GAME_KEY_SELECT);
    EXPECT_EQ(m_app.mapKey(0x41), 0);
    EXPECT_EQ(m_app.mapKey(0x71), GAME_KEY_SOFTKEY_RIGHT);
}

TEST_F(HostMessages, AHeldKeyIsPressedOnceAndBackOnlyAtItsRelease) {
    press(0x26);
    send(FakeWindow::key(MessageKind::KeyDown, 0x26, true));
    send(FakeWindow::key(MessageKind::KeyDown, 0x26, true));
    release(0x26);
    press(0x1B);
    EXPECT_EQ(m_app.m_events.count(), 2);
    release(0x1B);
    press(0x0C);
    release(0x0C);
    EXPECT_EQ(
        queued(m_app),
        (Events{HostEvent{EVENT_KEY_DOWN, GAME_KEY_UP, 0}, HostEvent{EVENT_KEY_UP, GAME_KEY_UP, 0},
                HostEvent{EVENT_KEY_DOWN, GAME_KEY_BACK, 0}, HostEvent{EVENT_KEY_UP, GAME_KEY_BACK, 0}}));
    EXPECT_EQ(m_window.m_quitsPosted, 0);

    // Releasing the End key quits, and its release is still queued for the last flush.
    press(0x73);
    release(0x73);
    EXPECT_EQ(m_window.m_quitsPosted, 1);
    EXPECT_EQ(queued(m_app).back(), (HostEvent{EVENT_KEY_UP, GAME_KEY_END, 0}));
}

TEST_F(HostMessages, PaintsWithinOneTickQueueOneRedraw) {
    send(FakeWindow::of(MessageKind::Paint));
    send(FakeWindow::of(MessageKind::Paint));
    EXPECT_EQ(queued(m_app), (Events{HostEvent{EVENT_REDRAW, 0, 0}}));
}

TEST_F(HostMessages, ASettingsResetReportsTheNewDisplay) {
    platform::WindowMessage reset = FakeWindow::of(MessageKind::SettingChange);
    reset.code = platform::kSettingsReset;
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
    EXPECT_EQ(queued(m_app).back(), (HostEvent{EVENT_POINTER_DOWN, 0, 300 | (10 << 16)}));

    struct RotateCase {
        std::int32_t orientation;
        std::int32_t x;
        std::int32_t y;
    };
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
    m_device->m_touchScale = {0x8000, 0x8000};
    send(FakeWindow::pointer(MessageKind::PointerUp, 101, -3, platform::Button::Right));
    EXPECT_EQ(queued(m_app).back(), (HostEvent{EVENT_POINTER_UP, 1, 50 | (-2 << 16)}));
    platform::WindowMessage move = FakeWindow::pointer(MessageKind::PointerMove, 40, 60);
    move.buttons = platform::kButtonMaskLeft | platform::kButtonMaskMiddle;
    send(move);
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
    send(FakeWindow::app(MSG_PHONE_STATUS, 0x1));
    EXPECT_TRUE(m_app.isForeground());
    send(FakeWindow::app(MSG_PHONE_STATUS, 0x10000));
    EXPECT_FALSE(m_app.isForeground());
    EXPECT_TRUE(m_app.m_isRunning);

    send(FakeWindow::app(MSG_EXTERNAL_EVENT));
    EXPECT_EQ(queued(m_app), (Events{HostEvent{EVENT_EXTERNAL, 0, 0}}));
}

}  // namespace
