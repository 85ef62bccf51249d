// The span interpreter running the archive's six span programs over 240-pixel spans of a turned
// and scaled image, against Unicorn running the same programs on the same state, and against the
// same span loop written in C++. Before timing, the interpreter's span is checked against the
// other side's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/raster/span_fixture.h"
#include "graphics/raster/span_reference.h"

namespace {

using namespace span_fixture;
using span_reference::ProcessorDraw;

constexpr u32 SPAN_PIXELS = 240;
constexpr u32 SOURCE_SIZE = 128;
// u runs 10 to about 106 and v 20 to about 68 texels along the span: a turn of some 27 degrees at
// a scale of 2.2 (the whole span reads inside the source).
constexpr i32 U_AT_0 = 10 << 16;
constexpr i32 U_STEP = 0x6666;
constexpr i32 V_AT_0 = 20 << 16;
constexpr i32 V_STEP = 0x3333;
constexpr i32 HALF_ALPHA = 0x8000;
constexpr i32 SPAN_LEFT = 0;
constexpr i32 SPAN_RIGHT = static_cast<i32>(SPAN_PIXELS) << 16;

struct Subject {
    explicit Subject(const ProgramInfo& info)
        : info(info),
          program(loadProgram(info)),
          draw(info.source, SOURCE_SIZE, SOURCE_SIZE, SPAN_PIXELS, 3) {
        draw.setSpan(U_AT_0, U_STEP, V_AT_0, V_STEP, HALF_ALPHA);
        code = draw.mapProgram(*program);
        processor = std::make_unique<ProcessorDraw>(draw, *program);
        processor->load(draw);
    }
    ProgramInfo info;
    std::unique_ptr<SpanProgram> program;
    Draw draw;
    u32 code = 0;
    std::unique_ptr<ProcessorDraw> processor;
};

std::vector<std::unique_ptr<Subject>>& subjects() {
    static std::vector<std::unique_ptr<Subject>> all = [] {
        std::vector<std::unique_ptr<Subject>> made;
        for (const ProgramInfo& info : PROGRAMS) made.push_back(std::make_unique<Subject>(info));
        return made;
    }();
    return all;
}

// What each side draws of one program's span, each from the span's own state and target, which
// are put back after.
struct SpanOutputs {
    std::vector<std::uint8_t> interpreted, onUnicorn, compiled;
};

SpanOutputs outputsOf(Subject& s) {
    const std::vector<std::uint8_t> state = s.draw.state;
    const std::vector<std::uint8_t> target = s.draw.target;
    const auto putBack = [&] {
        s.draw.state = state;
        s.draw.target = target;
    };
    SpanOutputs out;
    runSpanProgram(s.draw.memory, s.draw.stateAddress, s.code, s.draw.stateAddress, SPAN_LEFT, SPAN_RIGHT);
    out.interpreted = s.draw.target;
    putBack();
    out.onUnicorn = s.processor->run(s.draw, SPAN_LEFT, SPAN_RIGHT);
    putBack();
    modelSpan(s.draw, s.info.mode, SPAN_LEFT, SPAN_RIGHT);
    out.compiled = s.draw.target;
    putBack();
    // The reference keeps running on what it was given.
    s.processor->load(s.draw);
    return out;
}

// Whether the interpreter draws every program's span as the other side of the figure does.
bool agreeWith(std::vector<std::uint8_t> SpanOutputs::*other) {
    for (const auto& s : subjects()) {
        const SpanOutputs out = outputsOf(*s);
        if (out.interpreted != out.*other) return false;
    }
    return true;
}

bool checked(benchmark::State& state, std::vector<std::uint8_t> SpanOutputs::*other) {
    const bool agree = agreeWith(other);
    if (!agree) state.SkipWithError("the two sides drew different spans");
    return agree;
}

void interpreted(benchmark::State& state, std::vector<std::uint8_t> SpanOutputs::*other) {
    if (!checked(state, other)) return;
    for (auto _ : state) {
        for (const auto& s : subjects()) {
            runSpanProgram(s->draw.memory, s->draw.stateAddress, s->code, s->draw.stateAddress, SPAN_LEFT,
                           SPAN_RIGHT);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * subjects().size() * SPAN_PIXELS));
}

void onUnicorn(benchmark::State& state) {
    if (!checked(state, &SpanOutputs::onUnicorn)) return;
    for (auto _ : state) {
        for (const auto& s : subjects()) {
            if (!s->processor->runSpan(s->draw, SPAN_LEFT, SPAN_RIGHT))
                state.SkipWithError("the reference failed");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * subjects().size() * SPAN_PIXELS));
}

void compiled(benchmark::State& state) {
    if (!checked(state, &SpanOutputs::compiled)) return;
    for (auto _ : state) {
        for (const auto& s : subjects()) modelSpan(s->draw, s->info.mode, SPAN_LEFT, SPAN_RIGHT);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * subjects().size() * SPAN_PIXELS));
}

BENCHMARK_CAPTURE(interpreted, unicorn, &SpanOutputs::onUnicorn)->Name("span_interpreter_vs_unicorn/ours");
BENCHMARK(onUnicorn)->Name("span_interpreter_vs_unicorn/reference");
BENCHMARK_CAPTURE(interpreted, native, &SpanOutputs::compiled)->Name("span_interpreter_vs_native/ours");
BENCHMARK(compiled)->Name("span_interpreter_vs_native/reference");

}  // namespace
