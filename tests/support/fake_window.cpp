/*
 * Runs a host's message loop from a script, on the caller's thread. nextMessage serves queued
 * messages first and runs script steps only when the queue is empty; a step may queue messages,
 * fire the timer or do anything else the test needs. At most one timer is armed at a time, and it
 * fires only through fireTimer.
 */
#include "support/fake_window.h"

namespace fake {
namespace {

// Reads take flags out of the window's own deque, so broadcasts the test adds after opening are
// seen too, and the window must outlive the queue.
class FakePowerQueue final : public platform::PowerQueue {
public:
    explicit FakePowerQueue(std::deque<std::uint32_t>& broadcasts) : m_broadcasts(broadcasts) {}
    bool read(std::uint32_t& flags) override {
        if (m_broadcasts.empty()) return false;
        flags = m_broadcasts.front();
        m_broadcasts.pop_front();
        return true;
    }

private:
    std::deque<std::uint32_t>& m_broadcasts;
};

}  // namespace

FakeWindow::FakeWindow() {
    m_previous = platform::current().window;
    platform::current().window = this;
}

FakeWindow::~FakeWindow() {
    // Restores the earlier window only if this one is still installed, so that a window installed
    // later is not displaced.
    if (platform::current().window == this) platform::current().window = m_previous;
}

platform::InstanceCheck FakeWindow::raiseRunningInstance(const std::u16string& /*title*/) {
    return m_instanceCheck;
}

bool FakeWindow::registerClass(const std::u16string& /*name*/) {
    m_registered = !m_failRegister;
    return m_registered;
}

bool FakeWindow::create(const std::u16string& title, Size size) {
    if (m_failCreate) return false;
    m_created = true;
    m_title = title;
    m_size = size;
    return true;
}

bool FakeWindow::nextMessage(platform::WindowMessage& message) {
    // A step need not produce a message, so steps run until one does or the script ends. At the
    // end the result is false and `message` is left unwritten.
    while (m_queue.empty()) {
        if (m_steps.empty()) return false;
        // Taken off the script before it runs, so a step can safely add further steps.
        std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
    }
    message = m_queue.front();
    m_queue.pop_front();
    return message.kind != platform::MessageKind::Quit;
}

void FakeWindow::postQuit() {
    ++m_quitsPosted;
    // Quit goes behind the messages already waiting, which are delivered first.
    m_queue.push_back(of(platform::MessageKind::Quit));
}

// Arming replaces a timer still pending, without counting it as killed. Ids start at 1, leaving 0
// to mean that none is armed.
std::uint32_t FakeWindow::armTimer(std::uint32_t ms, TimerCallback callback, void* user) {
    m_callback = callback;
    m_user = user;
    m_armedMs = ms;
    m_armedId = ++m_lastId;
    ++m_timersArmed;
    return m_armedId;
}

void FakeWindow::killTimer(std::uint32_t id) {
    // An old id is ignored: once timer 2 has replaced timer 1, killing 1 leaves 2 armed.
    if (id == 0 || id != m_armedId) return;
    ++m_timersKilled;
    m_armedId = 0;
    m_callback = nullptr;
}

bool FakeWindow::fireTimer() {
    if (m_armedId == 0 || m_callback == nullptr) return false;
    TimerCallback callback = m_callback;
    // Disarmed before the callback, which may arm the next timer; clearing afterwards would wipe
    // that one out.
    m_armedId = 0;
    m_callback = nullptr;
    ++m_timersFired;
    callback(m_user);
    return true;
}

std::unique_ptr<platform::PowerQueue> FakeWindow::openPowerQueue(const std::u16string& /*name*/) {
    if (!m_hasPowerQueue) return nullptr;
    return std::make_unique<FakePowerQueue>(m_powerBroadcasts);
}

void FakeWindow::showError(const std::u16string& caption, const std::u16string& text) {
    m_errors.push_back(caption + u": " + text);
}

void FakeWindow::thenMessage(const platform::WindowMessage& message) {
    // The message is captured by value because the step runs later, when the caller's object may
    // be gone.
    then([this, message] { m_queue.push_back(message); });
}

void FakeWindow::thenTimer() {
    then([this] { fireTimer(); });
}

platform::WindowMessage FakeWindow::key(platform::MessageKind kind, std::uint32_t virtualKey, bool repeat) {
    platform::WindowMessage message = of(kind);
    message.key = virtualKey;
    message.repeat = repeat;
    return message;
}

platform::WindowMessage FakeWindow::activate(platform::ActivationState state) {
    platform::WindowMessage message = of(platform::MessageKind::Activate);
    message.state = state;
    return message;
}

// Sets only the kind; the other builders start from this and fill in the fields their kind needs.
platform::WindowMessage FakeWindow::of(platform::MessageKind kind) {
    platform::WindowMessage message;
    message.kind = kind;
    return message;
}

platform::WindowMessage FakeWindow::pointer(platform::MessageKind kind, std::int32_t x, std::int32_t y,
                                            platform::Button button) {
    platform::WindowMessage message = of(kind);
    message.x = x;
    message.y = y;
    message.button = button;
    return message;
}

platform::WindowMessage FakeWindow::app(std::uint32_t code, std::uint32_t param) {
    platform::WindowMessage message = of(platform::MessageKind::App);
    message.code = code;
    message.param = param;
    return message;
}

}  // namespace fake
