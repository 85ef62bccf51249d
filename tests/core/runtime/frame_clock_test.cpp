/*
 * Checks how the frame clock turns tick counts into frame lengths and decides whether a host tick
 * updates, renders or does nothing. Tests start the clock, move the fake tick count on with
 * tickAfter, and read the clock's fields and the engine's update and render counts. Exit, pause
 * and resume go in through the engine's handleEvent.
 */
#include <gtest/gtest.h>

#include "runtime_fixture.h"

using FrameClockTest = RuntimeTest;

TEST_F(FrameClockTest, MeasuresEachFrameCappedAtOneSecond) {
    const FrameClock& clock = *m_engine->m_frameClock;
    startClock();
    struct Step {
        std::uint32_t gapMs;
        std::int32_t frameMs;
        std::int32_t frameTime;
    };
    // frameTime is the capped length in 65536ths of a second, rounded down: 60 * 65536 / 1000 =
    // 3932.16 gives 3932. In the last step 40 ms counts from the stepped-back reading; measured
    // from the earlier one it would be 24.
    const Step steps[] = {{60, 60, 3932},
                          {5000, 1000, 65536},
                          {1, 1, 65},
                          {0, 0, 0},
                          {1000, 1000, 65536},
                          // A counter that steps back is no time, not negative time.
                          {0xfffffff0, 0, 0},
                          {40, 40, 2621}};
    for (const Step& step : steps) {
        tickAfter(step.gapMs);
        EXPECT_EQ(clock.m_frameMs, step.frameMs) << step.gapMs;
        EXPECT_EQ(clock.m_frameTime, step.frameTime) << step.gapMs;
    }
    // All seven steps ran a full frame, including those that measured zero.
    EXPECT_EQ(m_engine->m_updates, 7);
    EXPECT_EQ(m_engine->m_renders, 7);
}

TEST_F(FrameClockTest, MeasuresAcrossTheWrapOfTheTickCount) {
    // Adding 0x40 wraps the count to 0x20, and only an unsigned difference still yields 0x40.
    m_platform.clock.setTickCount(0xffffffe0);
    startClock();
    tickAfter(0x40);
    EXPECT_EQ(m_engine->m_frameClock->m_frameMs, 0x40);
}

TEST_F(FrameClockTest, RunsNoFrameBeforeStartOrAfterStop) {
    tickAfter(60);
    tickAfter(60);
    EXPECT_EQ(m_engine->m_renders, 0);

    startClock();
    tickAfter(60);
    EXPECT_EQ(m_engine->m_updates, 1);

    m_engine->handleEvent(EVENT_EXIT, 0, 0);
    tickAfter(60);
    tickAfter(60);
    EXPECT_EQ(m_engine->m_updates, 1);
    EXPECT_EQ(m_engine->m_renders, 1);
}

TEST_F(FrameClockTest, ResumeRendersFirstAndNeverCountsThePause) {
    startClock();
    tickAfter(60);
    m_engine->handleEvent(EVENT_PAUSE, 0, 0);
    tickAfter(60);
    tickAfter(60);
    EXPECT_EQ(m_engine->m_updates, 1);
    EXPECT_EQ(m_engine->m_renders, 1);

    m_platform.clock.advance(30000);  // half a minute away
    m_engine->handleEvent(EVENT_RESUME, 0, 0);
    // The first tick after a resume only renders, so the update count stays at 1.
    tickAfter(40);
    EXPECT_EQ(m_engine->m_updates, 1);
    EXPECT_EQ(m_engine->m_renders, 2);

    tickAfter(50);
    EXPECT_EQ(m_engine->m_updates, 2);
    EXPECT_EQ(m_engine->m_renders, 3);
    // From the moment of the resume: the render-only tick measured nothing.
    EXPECT_EQ(m_engine->m_frameClock->m_frameMs, 90);
}
