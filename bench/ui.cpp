// A menu page's frame: a list menu of a title and ten entries laid out anew and drawn into the
// whole 240 x 320 frame through the render context, as the program does after the screen changed
// (every widget hears the change, forgets its focus and lays itself out again), against the fill
// blitter filling the same frame once. The page and the fill draw different pixels, so the two
// sides have no output to compare: the fill only gives the page's frame a scale.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/game_app.h"
#include "core/resources/resource_id.h"
#include "core/runtime/device.h"
#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "graphics/blit/blitters.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/sdl/posix_files.h"
#include "platform/sdl/sdl_platform.h"
#include "support/memory_screen.h"
#include "ui/pages/dialog_page.h"

namespace {

constexpr int kScreenW = 480;
constexpr int kScreenH = 640;
constexpr int kFrameW = kScreenW / 2;
constexpr int kFrameH = kScreenH / 2;

// The program started beside the benchmark's own copy of "tessak.big", its frames going nowhere.
class Program {
public:
    Program() {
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
    ~Program() {
        m_app->shutdown();
        m_app.reset();
        m_device.reset();
        platform::install(m_previous);
    }
    bool started() const { return m_started; }

private:
    platform::sdl::SdlClock m_clock;
    platform::sdl::PosixFiles m_files;
    platform::sdl::SdlSystem m_system;
    fake::MemoryScreen m_screen{kScreenW, kScreenH};
    platform::Platform m_platform;
    platform::Platform* m_previous = nullptr;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<GameApp> m_app;
    bool m_started = false;
};

// The title and the entries: texts of the archive.
constexpr std::uint32_t kTitle = TEXT_ID_BASE + 0x3DB;
constexpr std::uint32_t kEntries[LIST_MENU_MAX_ENTRIES] = {
    TEXT_ID_BASE + 0x39F, TEXT_ID_BASE + 0x415, TEXT_ID_BASE + 0x400, TEXT_ID_BASE + 0x378,
    TEXT_ID_BASE + 0x3C3, TEXT_ID_BASE + 0x3F9, TEXT_ID_BASE + 0x404, TEXT_ID_BASE + 0x3CE,
    TEXT_ID_BASE + 0x3D2, TEXT_ID_BASE + 0x3E2,
};

void listMenuOurs(benchmark::State& state) {
    Program program;
    if (!program.started()) {
        state.SkipWithError("the program did not start");
        return;
    }
    ListMenuPage page;
    page.setSoftkeys(TEXT_ID_BASE + 0x3CE, TEXT_ID_BASE + 0x3D2, false, false);
    page.setTitle(kTitle);
    page.setEntries(kEntries, LIST_MENU_MAX_ENTRIES);
    page.enter(0, 0);
    page.paint();
    for (auto _ : state) {
        // The widgets hear of the change through their listeners, the page through its flow.
        sendEvent(nullptr, EVENT_SCREEN_RESIZED, 0, 0);
        page.handleEvent(EVENT_SCREEN_RESIZED, 0, 0);
        page.paint();
        benchmark::ClobberMemory();
    }
    page.leave(0, 0);
}

void listMenuReference(benchmark::State& state) {
    Program program;
    Surface* frame = program.started() ? getGraphicsService()->getCurrentSurface() : nullptr;
    if (frame == nullptr) {
        state.SkipWithError("the program did not start");
        return;
    }
    const std::uint32_t argb = 0xff42aef7;
    for (auto _ : state) {
        const SurfaceLock lock(*frame);
        BlitFillArgs fill;
        fill.pitch = static_cast<std::int16_t>(lock.pitch());
        fill.pixels = lock.pixels();
        fill.colorFormat = pf::a8r8g8b8;
        fill.color = &argb;
        fill.width = kFrameW;
        fill.height = kFrameH;
        blitFillR5G6B5(fill);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(listMenuOurs)->Name("list_menu_page_frame/ours");
BENCHMARK(listMenuReference)->Name("list_menu_page_frame/reference");
