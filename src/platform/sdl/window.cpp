#include "platform/sdl/window.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/host_path.h"
#include "platform/sdl/window_instance.h"

namespace platform::sdl {
namespace {

// The handset's screen; the game draws half of it in each direction and the display doubles it.
constexpr Window::Size kHandsetScreen = {480, 640};

// SDL's drivers that draw nowhere, and the variable through which a user picks a driver.
constexpr const char* kHeadlessDrivers[] = {"offscreen", "dummy"};
constexpr char kVideoDriverVariable[] = "SDL_VIDEODRIVER";
// How long the window sleeps between looks for messages: until the next timer, but at most a
// second; with no timer armed (the program is in the background), a fiftieth of a second.
constexpr Uint64 kLongestWaitMs = 1000;
constexpr Uint32 kIdleWaitMs = 20;

bool isHeadless(const char* driver) {
    if (driver == nullptr) return true;
    for (const char* headless : kHeadlessDrivers) {
        if (std::strcmp(driver, headless) == 0) return true;
    }
    return false;
}

// What our own SDL events carry in their code.
enum class UserEvent : Sint32 { App, Quit, Raise, Paint };

// The event type of our own messages, shared with the instance lock's thread.
std::atomic<Uint32> g_userEventType{0};

void pushUserEvent(UserEvent what, std::uint32_t code = 0, std::uint32_t param = 0) {
    const Uint32 type = g_userEventType.load();
    if (type == 0) return;
    SDL_Event event{};
    event.type = type;
    event.user.code = static_cast<Sint32>(what);
    event.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(code));
    event.user.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(param));
    SDL_PushEvent(&event);
}

Button buttonFor(Uint8 sdlButton, bool& known) {
    known = true;
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return Button::Left;
        case SDL_BUTTON_RIGHT:
            return Button::Right;
        case SDL_BUTTON_MIDDLE:
            return Button::Middle;
        default:
            known = false;
            return Button::Left;
    }
}

std::uint32_t buttonMask(Uint32 state) {
    std::uint32_t mask = 0;
    if ((state & SDL_BUTTON_LMASK) != 0) mask |= kButtonMaskLeft;
    if ((state & SDL_BUTTON_RMASK) != 0) mask |= kButtonMaskRight;
    if ((state & SDL_BUTTON_MMASK) != 0) mask |= kButtonMaskMiddle;
    return mask;
}

}  // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
    m_timers.clear();
    m_instance.reset();
    unregisterClass();
}

InstanceCheck SdlWindow::raiseRunningInstance(const std::u16string& title) {
    InstanceCheck check = InstanceCheck::Alone;
    m_instance = InstanceLock::acquire(
        toUtf8(title), [] { pushUserEvent(UserEvent::Raise); }, check);
    return check;
}

bool SdlWindow::registerClass(const std::u16string& name) {
    m_className = name;
    // X11 takes the window's class from here; a user's own setting wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", toUtf8(name).c_str(), 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return false;
    m_registered = true;
    // Without a display SDL falls back on a driver that shows nothing, where the game would run
    // unseen and could not be quit; unless the user chose such a driver, that is a failed start.
    if (SDL_getenv(kVideoDriverVariable) == nullptr && isHeadless(SDL_GetCurrentVideoDriver())) {
        SDL_SetError("no display to open the window on");
        return false;
    }
    if (g_userEventType.load() == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1)) return false;
        g_userEventType.store(type);
    }
    m_userEvent = g_userEventType.load();
    return true;
}

void SdlWindow::unregisterClass() {
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_registered) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
        m_registered = false;
    }
}

Window::Size SdlWindow::screenSize() {
    return kHandsetScreen;
}

bool SdlWindow::create(const std::u16string& title, Size size) {
    if (!m_registered || m_window != nullptr) return false;
    m_window = SDL_CreateWindow(toUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                size.width, size.height, SDL_WINDOW_SHOWN);
    if (m_window == nullptr) return false;
    SDL_RaiseWindow(m_window);
    return true;
}

void SdlWindow::invalidate() {
    pushUserEvent(UserEvent::Paint);
}

void SdlWindow::raise() {
    if (m_window == nullptr) return;
    if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
}

bool SdlWindow::nextMessage(WindowMessage& message) {
    while (m_pending.empty()) {
        // What arrived during the sleep goes into SDL's queue ahead of the messages the timers
        // post, so that input reaches the tick that ends the sleep.
        SDL_PumpEvents();
        fireDueTimers();
        SDL_Event event;
        bool polled = false;
        while (SDL_PollEvent(&event) != 0) {
            translate(event);
            polled = true;
        }
        if (!m_pending.empty() || polled) continue;
        SDL_Delay(untilNextTimer());
    }
    message = m_pending.front();
    m_pending.pop_front();
    return message.kind != MessageKind::Quit;
}

void SdlWindow::post(const WindowMessage& message) {
    pushUserEvent(UserEvent::App, message.code, message.param);
}

void SdlWindow::postQuit() {
    pushUserEvent(UserEvent::Quit);
}

void SdlWindow::translate(const SDL_Event& event) {
    WindowMessage message;
    switch (event.type) {
        case SDL_QUIT:
            message.kind = MessageKind::Close;
            queue(message);
            return;
        case SDL_WINDOWEVENT:
            translateWindowEvent(event.window);
            return;
        case SDL_DISPLAYEVENT:
            if (event.display.event != SDL_DISPLAYEVENT_ORIENTATION) return;
            message.kind = MessageKind::SettingChange;
            message.code = kSettingsReset;
            queue(message);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            message.key = virtualKeyFor(event.key.keysym.sym);
            if (message.key == 0) return;
            message.kind = event.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp;
            message.repeat = event.key.repeat != 0;
            queue(message);
            return;
        case SDL_MOUSEMOTION:
            message.kind = MessageKind::PointerMove;
            message.buttons = buttonMask(event.motion.state);
            message.x = event.motion.x;
            message.y = event.motion.y;
            queue(message);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool known = false;
            message.button = buttonFor(event.button.button, known);
            if (!known) return;
            message.x = event.button.x;
            message.y = event.button.y;
            // The handset's window asks for no double clicks: however quickly presses follow one
            // another (SDL counts them), each is a press, so that no fast tap is lost.
            message.kind =
                event.type == SDL_MOUSEBUTTONUP ? MessageKind::PointerUp : MessageKind::PointerDown;
            queue(message);
            return;
        }
        default:
            break;
    }
    if (m_userEvent == 0 || event.type != m_userEvent) return;
    switch (static_cast<UserEvent>(event.user.code)) {
        case UserEvent::App:
            message.kind = MessageKind::App;
            message.code = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(event.user.data1));
            message.param = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(event.user.data2));
            queue(message);
            return;
        case UserEvent::Quit:
            message.kind = MessageKind::Quit;
            queue(message);
            return;
        case UserEvent::Raise:
            raise();
            return;
        case UserEvent::Paint:
            message.kind = MessageKind::Paint;
            queue(message);
            return;
    }
}

void SdlWindow::translateWindowEvent(const SDL_WindowEvent& event) {
    if (m_window == nullptr || event.windowID != SDL_GetWindowID(m_window)) return;
    WindowMessage message;
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            message.kind = MessageKind::Close;
            queue(message);
            return;
        case SDL_WINDOWEVENT_EXPOSED:
            message.kind = MessageKind::Paint;
            queue(message);
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            message.kind = MessageKind::Resized;
            message.width = event.data1;
            message.height = event.data2;
            queue(message);
            return;
        // Losing the keyboard or going to the task bar deactivates the program; getting the keyboard
        // back, or the window back on the screen, activates it again.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            message.kind = MessageKind::Activate;
            message.state = ActivationState::Inactive;
            queue(message);
            message.kind = MessageKind::FocusLost;
            queue(message);
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
            message.kind = MessageKind::Activate;
            message.state = ActivationState::Inactive;
            queue(message);
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            message.kind = MessageKind::Activate;
            message.state = ActivationState::Active;
            queue(message);
            message.kind = MessageKind::FocusGained;
            queue(message);
            return;
        case SDL_WINDOWEVENT_RESTORED:
            message.kind = MessageKind::Activate;
            message.state = ActivationState::Active;
            queue(message);
            return;
        default:
            return;
    }
}

// The window never blocks in SDL's wait for events: there, an event that arrives during the wait
// (the End key, say) makes SDL send the waiting thread a wake-up through a second display
// connection, and when the key destroys the window before the display has taken that wake-up,
// the display reports an error that ends the process with 1. So the window polls, and sleeps
// until its next timer is due; the frame timers are kept and fired here, on the window's thread,
// and their messages are polled like any other. Input waits at most until the next frame's timer,
// which is when the host hands it to the game in any case. (SDL sends that wake-up only to a
// thread blocked in its wait, which is why no call here waits for events.)
std::uint32_t SdlWindow::armTimer(std::uint32_t ms, TimerCallback callback, void* user) {
    if (!m_registered || callback == nullptr) return 0;
    // Ids are never 0 and, in 32 bits, not reused while a timer of that id is still armed.
    do {
        ++m_lastTimerId;
    } while (m_lastTimerId == 0 || m_timers.count(m_lastTimerId) != 0);
    m_timers[m_lastTimerId] = ArmedTimer{SDL_GetTicks64() + ms, callback, user};
    return m_lastTimerId;
}

void SdlWindow::killTimer(std::uint32_t id) {
    m_timers.erase(id);
}

void SdlWindow::fireDueTimers() {
    const Uint64 now = SDL_GetTicks64();
    std::vector<ArmedTimer> due;
    for (auto timer = m_timers.begin(); timer != m_timers.end();) {
        if (timer->second.due > now) {
            ++timer;
            continue;
        }
        due.push_back(timer->second);
        timer = m_timers.erase(timer);
    }
    // Called once the table is settled, so a callback may arm or kill timers.
    for (const ArmedTimer& fired : due) fired.callback(fired.user);
}

std::uint32_t SdlWindow::untilNextTimer() const {
    if (m_timers.empty()) return kIdleWaitMs;
    Uint64 next = m_timers.begin()->second.due;
    for (const auto& [id, timer] : m_timers) next = std::min(next, timer.due);
    const Uint64 now = SDL_GetTicks64();
    return next <= now ? 0 : static_cast<Uint32>(std::min<Uint64>(next - now, kLongestWaitMs));
}

// A desktop sends no power broadcasts.
std::unique_ptr<PowerQueue> SdlWindow::openPowerQueue(const std::u16string& /*name*/) {
    return nullptr;
}

void SdlWindow::showError(const std::u16string& caption, const std::u16string& text) {
    const char* detail = SDL_GetError();
    if (detail != nullptr && detail[0] != '\0') {
        std::fprintf(stderr, "%s: %s (%s)\n", toUtf8(caption).c_str(), toUtf8(text).c_str(), detail);
    } else {
        std::fprintf(stderr, "%s: %s\n", toUtf8(caption).c_str(), toUtf8(text).c_str());
    }
}

void SdlWindow::reportUnreadableFile(const std::u16string& path) {
    const std::string native = toHostPath(path);
    const std::size_t slash = native.rfind('/');
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    // A file at the root keeps "/" as its folder.
    const std::string folder =
        slash == std::string::npos ? std::string(".") : native.substr(0, slash == 0 ? 1 : slash);
    const std::string program = toUtf8(m_className.empty() ? u"Tessak" : m_className);
    struct stat info {};
    if (stat(native.c_str(), &info) != 0) {
        std::fprintf(stderr, "%s: cannot start: \"%s\" was not found in %s (%s)\n", program.c_str(),
                     name.c_str(), folder.c_str(), std::strerror(errno));
    } else if (access(native.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "%s: cannot start: \"%s\" in %s cannot be read (%s)\n", program.c_str(),
                     name.c_str(), folder.c_str(), std::strerror(errno));
    } else {
        std::fprintf(stderr, "%s: cannot start: \"%s\" in %s is not a readable game archive\n",
                     program.c_str(), name.c_str(), folder.c_str());
    }
}

}  // namespace platform::sdl
