#include "host/mobile_application.h"

#include "app/game_app.h"
#include "app/game_app_files.h"
#include "core/base/string.h"
#include "core/io/file_system.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"

namespace {

// The application whose window procedure runs; there is one per run.
MobileApplication* g_mobileApplication = nullptr;

// Power broadcasts that mean the handset is idle or unattended: the game pauses and resumes, so
// whatever it was timing starts afresh.
constexpr std::uint32_t kPowerUserIdle = 0x01000000;
constexpr std::uint32_t kPowerUnattended = 0x00400000;
// The phone-status bit of an incoming call.
constexpr std::uint32_t kPhoneIncomingCall = 0x10000;

}  // namespace

MobileApplication::MobileApplication() {
    g_mobileApplication = this;
}

MobileApplication::~MobileApplication() {
    if (g_mobileApplication == this) g_mobileApplication = nullptr;
}

std::unique_ptr<MobileApplication> createApplication() {
    return std::make_unique<MobileApplication>();
}

int MobileApplication::run() {
    int result = 1;
    m_hwnd = platform::current().window;
    platform::System* system = platform::current().system;
    if (m_hwnd != nullptr && system != nullptr) {
        m_osVersion = system->osVersion();
        if (createMainWindow()) {
            m_powerMsgQueue = m_hwnd->openPowerQueue(u"m_powerMsgQueue");
            // The phone's status reaches the window as MSG_PHONE_STATUS where the handset has one.
            m_device = createDevice();
            m_gameApp = createGameApp();
            if (m_device && m_gameApp) {
                if (m_gameApp->init()) {
                    m_events.push(EVENT_START, 0, 0);
                    startTickTimer();
                    platform::WindowMessage message;
                    while (m_hwnd->nextMessage(message)) windowProc(message);
                    killTickTimer();
                    m_events.push(EVENT_EXIT, 0, 0);
                    flushEvents();
                    result = 0;
                } else {
                    reportStartFailure();
                }
            }
            if (m_gameApp) {
                m_gameApp->shutdown();
                m_gameApp.reset();
            }
            m_device.reset();
            m_powerMsgQueue.reset();
        }
    }
    return result;
}

void MobileApplication::reportStartFailure() {
    // GameApp's start-up fails only when the archive cannot be opened or its index read. The
    // handset shows nothing; a desktop program that ends silently leaves its user nothing to go on.
    String path;
    resourcePath(path, ARCHIVE_FILE_NAME);
    m_hwnd->reportUnreadableFile(path.isEmpty() ? std::u16string(ARCHIVE_FILE_NAME)
                                                : std::u16string(path.chars()));
}

void MobileApplication::quit() {
    if (m_hwnd != nullptr) m_hwnd->postQuit();
}

bool MobileApplication::createMainWindow() {
    const platform::Window::Size screen = m_hwnd->screenSize();
    m_screenWidth = screen.width;
    m_screenHeight = screen.height;
    return m_hwnd->create(kWindowName, screen);
}

void MobileApplication::startTickTimer() {
    m_timerId = m_hwnd->armTimer(static_cast<std::uint32_t>(m_tickPeriodMs), tickTimerCallback, this);
    m_timerArmed = true;
}

void MobileApplication::killTickTimer() {
    m_hwnd->killTimer(m_timerId);
    m_timerId = 0;
    m_timerArmed = false;
}

void tickTimerCallback(void* application) {
    platform::WindowMessage tick;
    tick.kind = platform::MessageKind::App;
    tick.code = MSG_TICK;
    static_cast<MobileApplication*>(application)->m_hwnd->post(tick);
}

void MobileApplication::flushEvents() {
    std::uint32_t flags = 0;
    while (m_powerMsgQueue && m_powerMsgQueue->read(flags)) {
        if ((flags & (kPowerUserIdle | kPowerUnattended)) != 0) {
            m_events.push(EVENT_PAUSE, 0, 0);
            m_events.push(EVENT_RESUME, 0, 0);
        }
    }
    // The count is read again after every event: what handling one event queues (the orientation's
    // display events) is handled in this same flush.
    for (std::int32_t i = 0; i < m_events.count(); ++i) {
        const HostEvent event = m_events.get(i);
        m_gameApp->handleEvent(event.code, event.a, event.b);
    }
    m_events.reset();
    m_gameApp->tick();
    m_paintPending = false;
}

int windowProc(const platform::WindowMessage& message) {
    // The desktop's window system does its own default handling; nothing is left to do here for a
    // message the application leaves alone.
    if (g_mobileApplication != nullptr && g_mobileApplication->handleMessage(message) != 0) return 0;
    return 1;
}

int MobileApplication::handleMessage(const platform::WindowMessage& message) {
    using platform::MessageKind;
    switch (message.kind) {
        case MessageKind::Close:
            quit();
            return 1;
        case MessageKind::Activate:
            handleActivate(message.state);
            return 0;
        case MessageKind::FocusGained:
            m_isForeground = true;
            return 0;
        case MessageKind::FocusLost:
            m_isForeground = false;
            return 0;
        case MessageKind::Paint:
            // One redraw per tick, however often the window is exposed.
            if (!m_paintPending) {
                m_events.push(EVENT_REDRAW, 0, 0);
                m_paintPending = true;
            }
            return 1;
        case MessageKind::SettingChange:
            if (message.code == platform::kSettingsReset) {
                const platform::Window::Size screen = m_hwnd->screenSize();
                m_screenWidth = screen.width;
                m_screenHeight = screen.height;
                m_events.push(EVENT_DISPLAY_CHANGED, 0, 0);
                m_events.push(EVENT_SCREEN_RESIZED, 0, 0);
                m_events.push(EVENT_REDRAW, 0, 0);
            }
            return 0;
        case MessageKind::Resized:
            m_screenWidth = message.width;
            m_screenHeight = message.height;
            m_hwnd->invalidate();
            return 1;
        case MessageKind::KeyDown:
            handleKeyDown(message);
            return 0;
        case MessageKind::KeyUp:
            handleKeyUp(message);
            return 0;
        case MessageKind::PointerMove:
        case MessageKind::PointerDown:
        case MessageKind::PointerUp:
        case MessageKind::PointerDoubleClick:
            handlePointer(message);
            return 0;
        case MessageKind::App:
            return handleAppMessage(message);
        case MessageKind::None:
        case MessageKind::Quit:
            return 0;
    }
    return 0;
}

void MobileApplication::handleActivate(platform::ActivationState state) {
    if (state == platform::ActivationState::Inactive) {
        // The pause is handled at once, not at a next tick: the timer is gone until activation.
        if (m_isRunning) {
            killTickTimer();
            m_events.push(EVENT_PAUSE, 0, 0);
            flushEvents();
        }
        m_isForeground = false;
        m_isRunning = false;
    } else {
        if (m_isRunning) {
            m_events.push(EVENT_REDRAW, 0, 0);
        } else {
            m_events.push(EVENT_RESUME, 0, 0);
            startTickTimer();
        }
        m_isForeground = true;
        m_isRunning = true;
    }
}

int MobileApplication::handleAppMessage(const platform::WindowMessage& message) {
    switch (message.code) {
        case MSG_TICK:
            // A tick that was already under way when the timer was killed finds it disarmed.
            if (m_timerArmed) {
                flushEvents();
                startTickTimer();
            }
            return 1;
        case MSG_EXTERNAL_EVENT:
            m_events.push(EVENT_EXTERNAL, 0, 0);
            return 1;
        case MSG_PHONE_STATUS:
            // A call coming in takes the screen: frames go on undrawn until the window is back.
            if ((message.param & kPhoneIncomingCall) != 0) m_isForeground = false;
            return 0;
        default:
            return 0;
    }
}
