/*
 * Runs frames from host ticks: tick measures the gap since the last measured tick, and runFrame
 * runs the root group, the update and the render, in that order. The phase methods call tick while
 * the phase is something other than Running, so that call runs no frame.
 */
#include "core/runtime/frame_clock.h"

#include "core/runtime/device.h"
#include "core/runtime/engine.h"

namespace {

constexpr std::int32_t MS_PER_SECOND = 1000;
constexpr std::int32_t FIXED_ONE = 0x10000;

}  // namespace

FrameClock::FrameClock(Engine& engine) : m_engine(engine) {
    m_typeId = TYPE_FRAME_CLOCK;
}

FrameClock::~FrameClock() {
    if (m_rootGroup) shutdown();
}

bool FrameClock::init() {
    m_rootGroup = std::make_unique<TaskGroup>();
    createTaskGroups(*this);
    return true;
}

void FrameClock::shutdown() {
    if (!m_rootGroup) return;
    destroyTaskGroups(*this);
    m_rootGroup.reset();
}

void FrameClock::tick() {
    const bool measured = !m_renderPending;
    std::uint32_t now = 0;
    if (measured) {
        now = getTickCountMs();
        // Unsigned difference, read signed: the tick count may wrap. A gap that reads negative
        // (the counter stepped back) is no time at all rather than time running backwards.
        std::int32_t ms = static_cast<std::int32_t>(now - m_lastTickMs);
        if (ms > m_maxFrameMs) ms = m_maxFrameMs;
        if (ms < 0) ms = 0;
        m_frameMs = ms;
        // The cap also keeps the product within 32 bits, which holds up to 32767 ms. A 60 ms frame
        // gives 60 * 65536 / 1000 = 3932.
        m_frameTime = ms * FIXED_ONE / MS_PER_SECOND;
    }
    runFrame();
    // The count read before the frame is kept, so the frame's own running time falls into the next
    // gap.
    if (measured) m_lastTickMs = now;
}

void FrameClock::runFrame() {
    if (m_phase != ClockPhase::Running) return;
    if (!m_renderPending) {
        if (m_rootGroup) Task::tick(m_rootGroup.get());
        m_engine.update();
        m_renderPending = true;
    }
    m_engine.render();
    m_renderPending = false;
}

void FrameClock::start() {
    m_renderPending = false;
    m_phase = ClockPhase::Starting;
    m_lastTickMs = getTickCountMs();
    tick();
    m_phase = ClockPhase::Running;
}

void FrameClock::stop() {
    m_renderPending = false;
    m_phase = ClockPhase::Stopped;
    tick();
}

void FrameClock::pause() {
    m_renderPending = false;
    m_phase = ClockPhase::Paused;
    tick();
}

void FrameClock::resume() {
    // runFrame returns early while Resuming, so this flag outlives the tick below and makes the
    // next one render only.
    m_renderPending = true;
    m_phase = ClockPhase::Resuming;
    m_lastTickMs = getTickCountMs();
    tick();
    m_phase = ClockPhase::Running;
}

FrameClock* currentFrameClock() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_frameClock.get() : nullptr;
}

TaskGroup* currentRootGroup() {
    FrameClock* clock = currentFrameClock();
    return clock != nullptr ? clock->m_rootGroup.get() : nullptr;
}
