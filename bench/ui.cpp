// A menu page's frame: a list menu of a title and ten entries laid out anew and drawn into the
// whole 240 x 320 frame through the render context, as the program does after the screen changed
// (every widget hears the change, forgets its focus and lays itself out again), against the fill
// blitter filling the same frame once. The page and the fill draw different pixels, so the two
// sides have no output to compare: the fill only gives the page's frame a scale.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/resources/resource_id.h"
#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "frame_fill.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "support/running_program.h"
#include "ui/pages/dialog_page.h"

namespace {

constexpr int kScreenW = 480;
constexpr int kScreenH = 640;

// The program with its frames going nowhere.
class Program : public fake::RunningProgram {
public:
    Program() : RunningProgram(kScreenW, kScreenH) {}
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
    fillFrameReference(state, kScreenW, kScreenH, 0xff42aef7);
}

}  // namespace

BENCHMARK(listMenuOurs)->Name("list_menu_page_frame/ours");
BENCHMARK(listMenuReference)->Name("list_menu_page_frame/reference");
