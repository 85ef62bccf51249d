// The host application: it owns the process's window, paces frames with a one-shot timer, turns
// window messages into host events and hands them to GameApp once per tick. It creates the Device
// and GameApp at start-up and deletes them at the end.
#pragma once

#include <cstdint>
#include <memory>

#include "core/runtime/application.h"
#include "host/event_queue.h"
#include "platform/platform.h"
#include "platform/window.h"

class Device;
class GameApp;

// The program's own window messages.
inline constexpr std::uint32_t MSG_EXTERNAL_EVENT = 0x3FF;
inline constexpr std::uint32_t MSG_TICK = 0x401;
inline constexpr std::uint32_t MSG_PHONE_STATUS = 0x402;

// Window class and title; a second start looks for them.
inline constexpr char16_t kWindowName[] = u"Tessak";

class MobileApplication final : public Application {
public:
    MobileApplication();
    ~MobileApplication() override;

    // 0 after a normal end, 1 when start-up failed.
    int run() override;
    // Posts the quit message: the message loop ends once the messages before it are handled.
    void quit() override;
    void setTickPeriod(std::int32_t ms) override { m_tickPeriodMs = ms; }
    bool isForeground() const override { return m_isForeground; }
    EventQueue& events() override { return m_events; }

    // Non-zero when the message was handled.
    int handleMessage(const platform::WindowMessage& message);
    // The application's spare entry: it answers 0 and nothing in the program asks it.
    int reserved() const { return 0; }
    bool createMainWindow();
    void startTickTimer();
    // Once per tick: power broadcasts, every queued event to GameApp, then one frame.
    void flushEvents();
    // The game key of a virtual key, or 0 when the key is dropped.
    std::int32_t mapKey(std::uint32_t virtualKey) const;
    // Window pixels into the orientation the game draws in, then into game pixels.
    void rotatePoint(std::int32_t& x, std::int32_t& y) const;
    void scalePoint(std::int32_t& x, std::int32_t& y) const;

    platform::Window* m_hwnd = nullptr;
    bool m_isForeground = true;
    std::unique_ptr<platform::PowerQueue> m_powerMsgQueue;
    HostEventQueue m_events;
    platform::System::Version m_osVersion;
    std::int32_t m_screenWidth = 0;
    std::int32_t m_screenHeight = 0;
    std::uint32_t m_timerId = 0;
    std::int32_t m_tickPeriodMs = kDefaultTickPeriodMs;
    bool m_isRunning = true;
    bool m_timerArmed = false;
    bool m_paintPending = false;

private:
    static constexpr std::int32_t kDefaultTickPeriodMs = 60;

    void killTickTimer();
    void handleActivate(platform::ActivationState state);
    void handleKeyDown(const platform::WindowMessage& message);
    void handleKeyUp(const platform::WindowMessage& message);
    void handlePointer(const platform::WindowMessage& message);
    int handleAppMessage(const platform::WindowMessage& message);
    void reportStartFailure();

    std::unique_ptr<Device> m_device;
    std::unique_ptr<GameApp> m_gameApp;
};

// Called when the window's frame timer is due (on the desktop, on the window's thread between its
// looks for messages): posts the tick message, nothing else.
void tickTimerCallback(void* application);

// Hands one message to the application; 0 when it handled the message.
int windowProc(const platform::WindowMessage& message);

std::unique_ptr<MobileApplication> createApplication();

// The program: the single-instance check, the window class, the application's run.
int WinMain();
