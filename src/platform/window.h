// The handset's window system as the host sees it: one window with its message queue, a one-shot
// timer that posts into it, the single-instance check, and the power queue. The host reads
// messages one by one and keeps all of its own logic; the platform only turns what the system
// delivers into these messages and virtual keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// What one window message says. Keys are the handset's virtual-key numbers; points are in window
// pixels, before the host rotates and scales them.
enum class MessageKind : std::uint8_t {
    None,
    Quit,                // the message loop ends
    Close,               // the user closed the window
    Activate,            // activation changed: `state` is one of the ActivationState values
    FocusGained,         // the window now receives the keys
    FocusLost,           // another window has the keys
    Paint,               // part of the window must be drawn again
    SettingChange,       // a system setting changed: `code` says which
    Resized,             // the window's client area is now `width` x `height`
    KeyDown,             // `key` went down; `repeat` marks the automatic repeats of a held key
    KeyUp,               // `key` went up (it was down before)
    PointerMove,         // `buttons` held (ButtonMask), at (x, y)
    PointerDown,         // `button` (Button) went down at (x, y)
    PointerUp,           // `button` went up at (x, y)
    PointerDoubleClick,  // the second press of `button` within the double-click time
    App,                 // the program's own message `code` with `param`, posted by itself
};

enum class ActivationState : std::uint8_t { Inactive = 0, Active = 1, ClickActive = 2 };

// The three buttons, as pointer-down, -up and double-click messages carry them.
enum class Button : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

// Held buttons, as pointer-move messages carry them.
inline constexpr std::uint32_t kButtonMaskLeft = 1;
inline constexpr std::uint32_t kButtonMaskRight = 2;
inline constexpr std::uint32_t kButtonMaskMiddle = 4;

// The setting-change code that says the display settings were reset (size or orientation).
inline constexpr std::uint32_t kSettingsReset = 0x3002;

struct WindowMessage {
    MessageKind kind = MessageKind::None;
    ActivationState state = ActivationState::Inactive;
    bool repeat = false;
    std::uint32_t key = 0;
    Button button = Button::Left;
    std::uint32_t buttons = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t code = 0;
    std::uint32_t param = 0;
};

// Power broadcasts read from the power queue; only their flags matter to the host.
class PowerQueue {
public:
    virtual ~PowerQueue() = default;
    // Takes the next waiting broadcast without waiting; false when none waits.
    virtual bool read(std::uint32_t& flags) = 0;
};

// What the single-instance check found.
enum class InstanceCheck : std::uint8_t {
    Alone,        // no other instance runs: this one goes on, and holds the rule while it runs
    OtherRaised,  // another instance answered and has been brought to the front
    OtherSilent,  // another instance holds the rule but neither answered nor let go in time
};

class Window {
public:
    // Runs where the window fires its timers (a timer's own thread, or the window's own between its
    // looks for messages): it may only post a message.
    using TimerCallback = void (*)(void* user);

    struct Size {
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    virtual ~Window() = default;

    // Looks for another instance of the program with a window of this class and title, and asks it
    // to come to the front. An instance that does not answer (one that is still going away) is
    // waited for, for a bounded time, and this one takes over once it has gone.
    virtual InstanceCheck raiseRunningInstance(const std::u16string& title) = 0;
    // Prepares the window system for windows of the class; false when it cannot.
    virtual bool registerClass(const std::u16string& name) = 0;
    virtual void unregisterClass() = 0;
    // The screen's size in pixels.
    virtual Size screenSize() = 0;
    // Creates the window and shows it in front; false when it cannot be created.
    virtual bool create(const std::u16string& title, Size size) = 0;
    // Asks for a paint message soon.
    virtual void invalidate() = 0;

    // Waits for the next message. False after the quit message, which ends the loop.
    virtual bool nextMessage(WindowMessage& message) = 0;
    // Queues a message of kind App; callable from any thread.
    virtual void post(const WindowMessage& message) = 0;
    // Queues the quit message behind those already waiting.
    virtual void postQuit() = 0;

    // Calls `callback` once, after `ms` milliseconds. Answers the timer's id, never 0, or 0 when no
    // timer could be armed.
    virtual std::uint32_t armTimer(std::uint32_t ms, TimerCallback callback, void* user) = 0;
    // Disarms a timer that has not fired yet; an id of 0 or of a timer that fired is ignored.
    virtual void killTimer(std::uint32_t id) = 0;

    // Opens the queue of power broadcasts; null when the system has none to give.
    virtual std::unique_ptr<PowerQueue> openPowerQueue(const std::u16string& name) = 0;

    // Tells the user, in the platform's way, why the program cannot go on.
    virtual void showError(const std::u16string& caption, const std::u16string& text) = 0;
    // Tells the user that the program cannot start because the file at `path` (an engine path)
    // could not be opened or read; the platform says which, and where it looked.
    virtual void reportUnreadableFile(const std::u16string& path) = 0;
};

}  // namespace platform
