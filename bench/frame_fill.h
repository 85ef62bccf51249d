// The scale that frame benchmarks without an outside reference are measured against: the
// program's frame filled once with one colour by the fill blitter.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "graphics/blit/blitters.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "support/running_program.h"

// The reference side: a program of the given screen size, its frame filled once an iteration.
inline void fillFrameReference(benchmark::State& state, std::int32_t screenWidth, std::int32_t screenHeight,
                               std::uint32_t argb) {
    fake::RunningProgram program(screenWidth, screenHeight);
    Surface* frame = program.started() ? getGraphicsService()->getCurrentSurface() : nullptr;
    if (frame == nullptr) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        const SurfaceLock lock(*frame);
        BlitFillArgs fill;
        fill.pitch = static_cast<std::int16_t>(lock.pitch());
        fill.pixels = lock.pixels();
        fill.colorFormat = pf::a8r8g8b8;
        fill.color = &argb;
        fill.width = screenWidth / 2;
        fill.height = screenHeight / 2;
        blitFillR5G6B5(fill);
        benchmark::ClobberMemory();
    }
}
