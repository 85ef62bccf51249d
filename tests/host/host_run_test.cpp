// The whole host over the scripted window: start-up, ticks, activation and shut-down, with a
// listener beside GameApp's that notes every host event as it is dispatched.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/app_fixture.h"
#include "app/game_app.h"
#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "host/mobile_application.h"
#include "platform/virtual_keys.h"
#include "support/fake_platform.h"
#include "support/fake_window.h"

namespace {

using platform::ActivationState;
using platform::MessageKind;

// One noted event. The tests compare whole vectors of these, so a missing, extra or reordered
// event fails as surely as a wrong number.
struct Dispatched {
    std::uint32_t code;
    // Parameter 0 of the event: the game key for key events, 0 for the others the tests expect.
    std::int32_t a;
    // Timer firings before the dispatch: events of one flush share the number.
    int tick;

    bool operator==(const Dispatched&) const = default;
};

// The 0 ends the list, which is handed over without a length. An event that is not named here
// never reaches m_dispatched, so the expectations say nothing about it.
constexpr std::uint32_t kWatchedCodes[] = {EVENT_START,  EVENT_EXIT,     EVENT_PAUSE,  EVENT_RESUME,
                                           EVENT_REDRAW, EVENT_KEY_DOWN, EVENT_KEY_UP, 0};
constexpr std::uint32_t kWatcherId = 0x40000777;

// Each test writes a script into m_window first and then calls WinMain, which plays it to the end
// and returns the exit code. What the listeners noted on the way is compared afterwards.
class HostRun : public testing::Test {
protected:
    // The listener callbacks are static functions, so they find the running test through s_self.
    // The archive has to be in the fake files before WinMain looks for it.
    HostRun() {
        s_self = this;
        putArchive(m_platform);
    }
    ~HostRun() override { s_self = nullptr; }

    // The first step of every script: by then GameApp is built, START queued and the timer armed.
    void watch() {
        // Call this before the first thenTimer: START is dispatched at that firing, and a listener
        // subscribed later would miss it.
        m_window.then([this] {
            // The fixture owns the listener, as events go on being dispatched to it long after
            // this step has returned.
            m_watcher = std::make_unique<EventListener>(kWatcherId, nullptr, &HostRun::note);
            subscribeListenerToList(*m_watcher, kWatchedCodes, PRIORITY_DEFAULT);
        });
    }

    static std::int32_t note(Event& event, EventListener& /*listener*/) {
        // The firing count is read at dispatch, not when the event was queued: a key that arrives
        // after firing 1 and is flushed by firing 2 is noted with 2.
        s_self->m_dispatched.push_back({event.m_eventId, event.intParam(0), s_self->m_window.m_timersFired});
        return 0;
    }

    // The points of the pointer events GameApp dispatches, from the first step of the script.
    void watchPointer() {
        m_window.then([this] {
            m_pointerWatcher =
                std::make_unique<EventListener>(kPointerWatcherId, nullptr, &HostRun::notePoint);
            subscribeListenerToList(*m_pointerWatcher, kPointerCodes, PRIORITY_DEFAULT);
        });
    }

    static std::int32_t notePoint(Event& event, EventListener& /*listener*/) {
        // Parameter 1 packs the point, x in the low 16 bits and y in the high ones: 0x00FA0096 is
        // x 150, y 250. The casts to 16 signed bits below bring back negative coordinates.
        const auto point = static_cast<std::uint32_t>(event.intParam(1));
        s_self->m_points.push_back(
            {static_cast<std::int16_t>(point & 0xFFFF), static_cast<std::int16_t>(point >> 16)});
        return 0;
    }

    // Moves and double clicks are not in the list, so m_points holds presses and releases only.
    static constexpr std::uint32_t kPointerCodes[] = {EVENT_POINTER_DOWN, EVENT_POINTER_UP, 0};
    static constexpr std::uint32_t kPointerWatcherId = 0x40000778;

    FakePlatform m_platform;
    FakeWindow m_window;
    std::unique_ptr<EventListener> m_watcher;
    std::unique_ptr<EventListener> m_pointerWatcher;
    std::vector<Dispatched> m_dispatched;
    std::vector<std::pair<std::int16_t, std::int16_t>> m_points;
    static HostRun* s_self;
};

HostRun* HostRun::s_self = nullptr;

// Both answers end the run before any window work. A raised first instance counts as success and
// returns 0; a silent one returns 1 with a single error.
TEST_F(HostRun, ASecondStartOnlyRaisesTheFirstAndFailsWhenItDoesNotAnswer) {
    m_window.m_instanceCheck = platform::InstanceCheck::OtherRaised;
    EXPECT_EQ(WinMain(), 0);
    EXPECT_TRUE(m_window.m_errors.empty());

    m_window.m_instanceCheck = platform::InstanceCheck::OtherSilent;
    EXPECT_EQ(WinMain(), 1);
    EXPECT_EQ(m_window.m_errors,
              std::vector<std::u16string>{u"Tessak: Another instance is running but does not answer"});
    // m_created stays true after a full run, as RunsFromStartToExit shows, so false here means
    // that no window was made in either run.
    EXPECT_FALSE(m_window.m_registered);
    EXPECT_FALSE(m_window.m_created);
}

TEST_F(HostRun, AStartThatCannotMakeItsWindowEndsWithOne) {
    m_window.m_failRegister = true;
    EXPECT_EQ(WinMain(), 1);
    EXPECT_EQ(m_window.m_errors, std::vector<std::u16string>{u"Tessak: Error Registering wndClass"});

    m_window.m_failRegister = false;
    m_window.m_failCreate = true;
    EXPECT_EQ(WinMain(), 1);
    // This run did register the class before the window failed, so false here shows that the
    // registration was undone on the way out.
    EXPECT_FALSE(m_window.m_registered);
    EXPECT_EQ(getGameApp(), nullptr);
}

TEST_F(HostRun, AFailedStartEndsWithOneAndSaysWhichFile) {
    m_platform.files.remove(u"tessak.big");
    EXPECT_EQ(WinMain(), 1);
    // The message names the full path, although the fake file was removed under its bare name.
    EXPECT_EQ(m_window.m_unreadableFiles,
              std::vector<std::u16string>{u"\\Program Files\\Tessak\\tessak.big"});
    EXPECT_EQ(getGameApp(), nullptr);
    EXPECT_FALSE(m_window.m_registered);
}

// Firing 1 dispatches START. The two key messages wait in the queue until firing 2, and Close
// brings EXIT without another firing, so EXIT still carries 2.
TEST_F(HostRun, RunsFromStartToExit) {
    watch();
    m_window.thenTimer();
    m_window.thenMessage(FakeWindow::key(MessageKind::KeyDown, platform::kVkUp));
    m_window.thenMessage(FakeWindow::key(MessageKind::KeyUp, platform::kVkUp));
    m_window.thenTimer();
    m_window.thenMessage(FakeWindow::of(MessageKind::Close));
    EXPECT_EQ(WinMain(), 0);

    EXPECT_TRUE(m_window.m_created);
    EXPECT_EQ(m_window.m_title, u"Tessak");
    EXPECT_EQ(m_window.m_size.width, 480);
    EXPECT_EQ(m_window.m_size.height, 640);
    // The start event sets the frame period from the device options before the timer is re-armed.
    EXPECT_EQ(m_window.m_armedMs, static_cast<std::uint32_t>(DEFAULT_TICK_DELAY_MS));
    EXPECT_EQ(m_dispatched, (std::vector<Dispatched>{{EVENT_START, 0, 1},
                                                     {EVENT_KEY_DOWN, GAME_KEY_UP, 2},
                                                     {EVENT_KEY_UP, GAME_KEY_UP, 2},
                                                     {EVENT_EXIT, 0, 2}}));
    EXPECT_EQ(m_window.m_armedId, 0u) << "the timer outlived the run";
    EXPECT_EQ(getGameApp(), nullptr);
    EXPECT_FALSE(m_window.m_registered);
}

TEST_F(HostRun, TheWindowsMouseReachesTheGameAsThePointerInViewPixels) {
    // The 480 x 640 window shows the 240 x 320 view doubled; the touch screen is on unless
    // "device.conf" turns it off.
    watchPointer();
    m_window.thenTimer();
    // Halving gives 150 and 250 here, the odd 501 rounding down. The release at 479, 639 is the
    // window's last pixel and lands on the view's last, 239, 319. Both wait for the second timer
    // to be dispatched.
    m_window.thenMessage(FakeWindow::pointer(MessageKind::PointerDown, 300, 501));
    m_window.thenMessage(FakeWindow::pointer(MessageKind::PointerUp, 479, 639));
    m_window.thenTimer();
    m_window.thenMessage(FakeWindow::of(MessageKind::Close));
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(m_points, (std::vector<std::pair<std::int16_t, std::int16_t>>{{150, 250}, {239, 319}}));
}

// PAUSE carries 1, the firing before it, because it does not wait for a tick. The refused
// fireTimer does not count, so RESUME comes with firing 2, and the redraw of the second activation
// with firing 3.
TEST_F(HostRun, DeactivationPausesAtOnceAndActivationResumesAtTheNextTick) {
    watch();
    m_window.thenTimer();
    m_window.thenMessage(FakeWindow::activate(ActivationState::Inactive));
    // No timer while inactive: a tick already on its way finds it disarmed and runs nothing.
    m_window.then([this] { EXPECT_FALSE(m_window.fireTimer()); });
    // The tick message is sent by hand, as one that was already in the message queue when the
    // timer was disarmed.
    m_window.thenMessage(FakeWindow::app(MSG_TICK));
    m_window.then([this] { EXPECT_EQ(m_window.m_armedId, 0u) << "a stale tick re-armed the timer"; });
    m_window.thenMessage(FakeWindow::activate(ActivationState::Active));
    m_window.thenTimer();
    // Activation while running only redraws.
    m_window.thenMessage(FakeWindow::activate(ActivationState::ClickActive));
    m_window.thenTimer();
    m_window.thenMessage(FakeWindow::of(MessageKind::Close));
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(m_dispatched, (std::vector<Dispatched>{{EVENT_START, 0, 1},
                                                     {EVENT_PAUSE, 0, 1},
                                                     {EVENT_RESUME, 0, 2},
                                                     {EVENT_REDRAW, 0, 3},
                                                     {EVENT_EXIT, 0, 3}}));
}

TEST_F(HostRun, AnIdlePowerBroadcastPausesAndResumesInOneFlush) {
    m_window.m_hasPowerQueue = true;
    watch();
    m_window.thenTimer();
    m_window.then([this] {
        // The broadcasts are in place before the firing that reads them. The three of them give
        // two pairs of PAUSE and RESUME, all noted with 2, so none was left for a later tick.
        m_window.m_powerBroadcasts = {0x00000002, 0x01000000, 0x00400000};
        m_window.fireTimer();
    });
    m_window.thenMessage(FakeWindow::of(MessageKind::Close));
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(m_dispatched, (std::vector<Dispatched>{{EVENT_START, 0, 1},
                                                     {EVENT_PAUSE, 0, 2},
                                                     {EVENT_RESUME, 0, 2},
                                                     {EVENT_PAUSE, 0, 2},
                                                     {EVENT_RESUME, 0, 2},
                                                     {EVENT_EXIT, 0, 2}}));
}

}  // namespace
