// The replay of recorded play: the real program's GameApp over the fake platform, on the packed
// tessak.big beside the binary, fed a key script a frame at a time with fixed 60 ms frames. The
// random service is reseeded with one fixed seed whenever an area is entered, so that an area's
// segment plays the same whatever came before it. The saved game and settings live in the fake
// file system, and outlive a restart of the program within one replay.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "playthrough/key_script.h"
#include "ui/widgets/frame_check.h"

class Device;
class GameApp;
class GameWorld;
namespace fake {
class FakePlatform;
}

namespace playthrough {

inline constexpr std::int32_t kFrameMs = 60;
inline constexpr std::uint32_t kSeed = 20261230;

enum class TraceMode : std::uint8_t { Off, Lines, Frames };

struct ReplayOptions {
    TraceMode trace = TraceMode::Off;
    // Where `shot` lines write their PNGs; empty: nowhere.
    std::string shotsDir;
    // A new game begins in this area, through the level-select cheat, instead of the first.
    std::optional<std::int32_t> startArea;
};

// The options the environment asks for: PLAYTHROUGH_TRACE (lines or frames), PLAYTHROUGH_SHOTS
// (a folder) and PLAYTHROUGH_AREA (an area number).
ReplayOptions optionsFromEnvironment();

class Replay {
public:
    explicit Replay(ReplayOptions options = {});
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Starts the program; false with failure() set when it does not start.
    bool start();
    // Plays the lines in turn; false with failure() set at the first that fails.
    bool play(const KeyScript& script);
    const std::string& failure() const { return m_failure; }

    // Frames played since the start, and the game time they make.
    std::int64_t frames() const { return m_frames; }
    std::int64_t gameTimeMs() const { return m_frames * kFrameMs; }
    // The areas entered and the world states reached, in order, each once per change.
    const std::vector<std::int32_t>& areasEntered() const { return m_areasEntered; }
    const std::vector<std::int32_t>& statesReached() const { return m_statesReached; }
    // The areas the saved games named, one per write.
    const std::vector<std::int32_t>& savesWritten() const { return m_savesWritten; }
    // Times the program was started (a restart starts it again).
    int runs() const { return m_runs; }
    // Where each run after the first came back, against the saved game it started on: empty when
    // every such run entered the saved area with Mira at the saved position.
    const std::string& continueFault() const { return m_continueFault; }
    // The frame as the player sees it, 240 x 320.
    ui_test::RgbImage frame() const;

private:
    bool run(const Line& line);
    bool until(const Line& line);
    bool go(const Line& line);
    bool check(const Line& line);
    bool shot(const Line& line);
    bool restart();
    void stop();

    // One frame: the keys queued for it, then the tick with the clock moved on by a frame.
    void step();
    void keyDown(std::int32_t key);
    void keyUp(std::int32_t key);
    void noteWorld();
    void noteSave();
    void noteContinue(GameWorld& game);
    bool fail(const Line& line, const std::string& why);
    void trace(const Line& line) const;
    std::string status() const;
    GameWorld* world() const;
    std::int32_t appPage() const;

    ReplayOptions m_options;
    std::unique_ptr<fake::FakePlatform> m_platform;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<GameApp> m_app;
    std::vector<std::pair<std::uint32_t, std::int32_t>> m_pending;
    const Line* m_line = nullptr;
    std::string m_failure;
    std::int64_t m_frames = 0;
    int m_runs = 0;

    std::vector<std::int32_t> m_areasEntered;
    std::vector<std::int32_t> m_statesReached;
    std::vector<std::int32_t> m_savesWritten;
    // The world's state at the last frame, to see it change.
    std::int32_t m_lastState = -1;
    bool m_reseeded = false;
    // The saved game's bytes when last checked, and whether they changed since.
    std::vector<std::uint8_t> m_savedBytes;
    bool m_saveChanged = false;
    std::int32_t m_savedArea = -1;
    // Area and Mira's whole-pixel position in the saved game, as written.
    std::int32_t m_savedX = 0;
    std::int32_t m_savedY = 0;
    // A restarted run has not yet entered an area; what it must enter, and the fault when not.
    bool m_continuing = false;
    std::int32_t m_continueArea = -1;
    std::int32_t m_continueX = 0;
    std::int32_t m_continueY = 0;
    std::string m_continueFault;
};

}  // namespace playthrough
