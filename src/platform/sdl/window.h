// The desktop's window: one SDL window whose events become window messages with the handset's
// virtual keys, one-shot frame timers fired on the window's thread between its looks for messages,
// and a per-user lock with a socket beside it for the single-instance rule.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/window.h"

struct SDL_Window;
struct SDL_WindowEvent;
union SDL_Event;

namespace platform::sdl {

class InstanceLock;

// The handset's virtual key for an SDL key code, or 0 for a key the handset does not have.
std::uint32_t virtualKeyFor(std::int32_t sdlKey);

class SdlWindow final : public Window {
public:
    SdlWindow();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    InstanceCheck raiseRunningInstance(const std::u16string& title) override;
    bool registerClass(const std::u16string& name) override;
    void unregisterClass() override;
    Size screenSize() override;
    bool create(const std::u16string& title, Size size) override;
    void invalidate() override;
    bool nextMessage(WindowMessage& message) override;
    void post(const WindowMessage& message) override;
    void postQuit() override;
    std::uint32_t armTimer(std::uint32_t ms, TimerCallback callback, void* user) override;
    void killTimer(std::uint32_t id) override;
    std::unique_ptr<PowerQueue> openPowerQueue(const std::u16string& name) override;
    void showError(const std::u16string& caption, const std::u16string& text) override;
    void reportUnreadableFile(const std::u16string& path) override;

    // The SDL window, for the screen that presents into it; null before create.
    SDL_Window* sdlWindow() const { return m_window; }

private:
    void translate(const SDL_Event& event);
    void translateWindowEvent(const SDL_WindowEvent& event);
    void queue(const WindowMessage& message) { m_pending.push_back(message); }
    void raise();
    void fireDueTimers();
    // Milliseconds to sleep before the next look for messages: until the earliest armed timer is
    // due (0 when one is due).
    std::uint32_t untilNextTimer() const;

    struct ArmedTimer {
        std::uint64_t due = 0;  // SDL's milliseconds
        TimerCallback callback = nullptr;
        void* user = nullptr;
    };

    SDL_Window* m_window = nullptr;
    bool m_registered = false;
    // The SDL event type of our own messages (App, quit, raise); 0 before registration.
    std::uint32_t m_userEvent = 0;
    // One SDL event can make several messages (focus loss deactivates and takes the keys away).
    std::deque<WindowMessage> m_pending;
    std::u16string m_className;
    std::unique_ptr<InstanceLock> m_instance;
    std::map<std::uint32_t, ArmedTimer> m_timers;
    std::uint32_t m_lastTimerId = 0;
};

}  // namespace platform::sdl
