// A scripted window for the host's tests: the messages it delivers come from a script of steps
// that the test writes (messages, timer firings, clock moves), its one-shot timers fire only when
// a step fires them, and it records what the host asked of it. Installed into the current
// platform for its lifetime.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/window.h"

namespace fake {

class FakeWindow final : public platform::Window {
public:
    FakeWindow();
    ~FakeWindow() override;
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;

    platform::InstanceCheck raiseRunningInstance(const std::u16string& title) override;
    bool registerClass(const std::u16string& name) override;
    void unregisterClass() override { m_registered = false; }
    Size screenSize() override { return m_screen; }
    bool create(const std::u16string& title, Size size) override;
    void invalidate() override { ++m_invalidations; }
    // The next message: those posted first, then whatever the next steps of the script give; the
    // quit message once the script is used up.
    bool nextMessage(platform::WindowMessage& message) override;
    void post(const platform::WindowMessage& message) override { m_queue.push_back(message); }
    void postQuit() override;
    std::uint32_t armTimer(std::uint32_t ms, TimerCallback callback, void* user) override;
    void killTimer(std::uint32_t id) override;
    std::unique_ptr<platform::PowerQueue> openPowerQueue(const std::u16string& name) override;
    void showError(const std::u16string& caption, const std::u16string& text) override;
    void reportUnreadableFile(const std::u16string& path) override { m_unreadableFiles.push_back(path); }

    // Script. Each step runs when the window needs its next message and none is waiting.
    void then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    void thenMessage(const platform::WindowMessage& message);
    // The armed timer fires (its callback posts the tick); nothing happens when none is armed.
    void thenTimer();
    // Fires the armed timer now.
    bool fireTimer();

    // Messages of the common kinds.
    static platform::WindowMessage key(platform::MessageKind kind, std::uint32_t virtualKey,
                                       bool repeat = false);
    static platform::WindowMessage activate(platform::ActivationState state);
    static platform::WindowMessage of(platform::MessageKind kind);
    static platform::WindowMessage pointer(platform::MessageKind kind, std::int32_t x, std::int32_t y,
                                           platform::Button button = platform::Button::Left);
    static platform::WindowMessage app(std::uint32_t code, std::uint32_t param = 0);

    // Failures on demand, and what another running instance would answer.
    platform::InstanceCheck m_instanceCheck = platform::InstanceCheck::Alone;
    bool m_failRegister = false;
    bool m_failCreate = false;
    Size m_screen{480, 640};
    // Flags of power broadcasts waiting in the power queue; null queue when not set.
    bool m_hasPowerQueue = false;
    std::deque<std::uint32_t> m_powerBroadcasts;

    // What the host did.
    bool m_registered = false;
    bool m_created = false;
    std::u16string m_title;
    Size m_size{};
    int m_invalidations = 0;
    int m_quitsPosted = 0;
    std::uint32_t m_armedId = 0;
    std::uint32_t m_armedMs = 0;
    int m_timersArmed = 0;
    int m_timersKilled = 0;
    int m_timersFired = 0;
    std::vector<std::u16string> m_errors;
    std::vector<std::u16string> m_unreadableFiles;

private:
    std::deque<platform::WindowMessage> m_queue;
    std::deque<std::function<void()>> m_steps;
    TimerCallback m_callback = nullptr;
    void* m_user = nullptr;
    std::uint32_t m_lastId = 0;
    platform::Window* m_previous = nullptr;
};

}  // namespace fake

using fake::FakeWindow;
