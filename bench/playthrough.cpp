// The whole recorded game replayed in the release build (tests/playthrough/playthrough.keys, on
// the packed tessak.big beside the binary), against the game time it plays: its frames at 60 ms
// each. The replay must run at least fifty times faster than the game is played.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "playthrough/key_script.h"
#include "playthrough/replay.h"

namespace {

const std::optional<playthrough::KeyScript>& wholeGame() {
    static const std::optional<playthrough::KeyScript> script = [] {
        std::string error;
        return playthrough::readKeyScript(TESSAK_PLAYTHROUGH_DIR "/playthrough.keys", error);
    }();
    return script;
}

// The frames of one replay; 0 when it does not play to its end.
std::int64_t replayFrames() {
    if (!wholeGame()) return 0;
    playthrough::Replay replay;
    if (!replay.start() || !replay.play(*wholeGame())) return 0;
    return replay.frames();
}

// Played once, untimed: both sides measure the same game.
std::int64_t gameFrames() {
    static const std::int64_t frames = replayFrames();
    return frames;
}

void replayOurs(benchmark::State& state) {
    if (gameFrames() == 0) {
        state.SkipWithError("the recorded game does not play to its end");
        return;
    }
    for (auto _ : state) {
        if (replayFrames() != gameFrames()) {
            state.SkipWithError("a replay played another game");
            break;
        }
    }
}

void replayReference(benchmark::State& state) {
    if (gameFrames() == 0) {
        state.SkipWithError("the recorded game does not play to its end");
        return;
    }
    const double seconds = static_cast<double>(gameFrames() * playthrough::kFrameMs) / 1000.0;
    for (auto _ : state) state.SetIterationTime(seconds);
}

}  // namespace

BENCHMARK(replayOurs)->Name("playthrough_replay/ours")->Unit(benchmark::kMillisecond);
// Its time is the game time, given by hand (the benchmark's name gains "/manual_time").
BENCHMARK(replayReference)
    ->Name("playthrough_replay/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
