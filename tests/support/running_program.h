// The program itself, started beside the binary's own copy of "tessak.big" on the desktop's clock
// and files, its frames drawn into plain memory that nothing shows: for the benchmarks and fuzz
// targets that draw through the program's own graphics service and render context. Header-only.
#pragma once

#include <cstdint>
#include <memory>

#include "app/game_app.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "platform/platform.h"
#include "platform/sdl/posix_files.h"
#include "platform/sdl/sdl_platform.h"
#include "support/memory_screen.h"

namespace fake {

class RunningProgram {
public:
    // The screen is twice the frame's size in each direction.
    RunningProgram(std::int32_t screenWidth, std::int32_t screenHeight)
        : m_screen{screenWidth, screenHeight} {
        m_platform.clock = &m_clock;
        m_platform.files = &m_files;
        m_platform.system = &m_system;
        m_platform.screen = &m_screen;
        m_previous = platform::installed() ? &platform::current() : nullptr;
        platform::install(&m_platform);
        m_device = createDevice();
        m_app = createGameApp();
        m_started = m_app->init();
        if (m_started) m_app->handleEvent(EVENT_START, 0, 0);
    }
    ~RunningProgram() {
        m_app->shutdown();
        m_app.reset();
        m_device.reset();
        platform::install(m_previous);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return m_started; }

private:
    platform::sdl::SdlClock m_clock;
    platform::sdl::PosixFiles m_files;
    platform::sdl::SdlSystem m_system;
    MemoryScreen m_screen;
    platform::Platform m_platform;
    platform::Platform* m_previous = nullptr;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<GameApp> m_app;
    bool m_started = false;
};

}  // namespace fake
