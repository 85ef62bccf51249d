// The frame clock turns the host's timer ticks into frames: it measures the time since the previous
// frame (at most a second), runs the root task group (posted events, then the key bindings), then
// the engine's update and render. Its phases start, stop, pause and resume the frame sequence, and
// every timed part of the engine reads its frame time.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/object.h"
#include "core/runtime/task.h"

inline constexpr std::uint32_t TYPE_FRAME_CLOCK = 0x2e3c54f6;

// A stall, a debugger or a slow load reaches the game as one second at most.
inline constexpr std::int32_t FRAME_CLOCK_MAX_FRAME_MS = 1000;

// Frames run only while Running.
enum class ClockPhase : std::int32_t { Running, Starting, Stopped, Paused, Resuming };

class Engine;

class FrameClock final : public Object {
public:
    explicit FrameClock(Engine& engine);
    ~FrameClock() override;
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Builds the root group and its three groups.
    bool init();
    // Discards the posted events still waiting and deletes the groups.
    void shutdown();
    // One host tick: measures the frame (unless it only renders) and runs it.
    void tick();
    // The phase operations, called after the host's start, exit, pause and resume events.
    void start();
    void stop();
    void pause();
    // The next tick only renders; the one after it runs a full frame timed from now, so the time
    // spent paused never reaches the game.
    void resume();
    void runFrame();
    void setRenderPending(bool value) { m_renderPending = value; }
    void setPhase(ClockPhase phase) { m_phase = phase; }

    // Set: the next frame only renders and its tick measures no time. Also set while the engine
    // renders, and tasks then run without timing.
    bool m_renderPending = false;
    ClockPhase m_phase = ClockPhase::Starting;
    std::unique_ptr<TaskGroup> m_rootGroup;
    std::int32_t m_maxFrameMs = FRAME_CLOCK_MAX_FRAME_MS;
    // The current frame's time, capped, in milliseconds and in 16.16 seconds.
    std::int32_t m_frameMs = 0;
    std::int32_t m_frameTime = 0;
    // The tick count at the previous measured tick.
    std::uint32_t m_lastTickMs = 0;

private:
    Engine& m_engine;
};

// The current engine's frame clock and its root group, or null.
FrameClock* currentFrameClock();
TaskGroup* currentRootGroup();
