#include "core/runtime/key_binding.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime_fixture.h"

class KeyBindingTest : public RuntimeTest {
protected:
    static constexpr std::uint32_t HEARD = 1;

    void SetUp() override {
        RuntimeTest::SetUp();
        listen(HEARD, ACTION_SELECT, PRIORITY_DEFAULT);
        listen(HEARD, ACTION_BACK, PRIORITY_DEFAULT);
        startClock();
    }

    void bind(std::uint8_t triggers, std::int32_t delay, std::int32_t period, bool repeat,
              std::uint32_t action = ACTION_SELECT, std::int32_t key = GAME_KEY_SELECT) {
        ASSERT_TRUE(bindKey(GROUP_MENU_BINDINGS, action, key, triggers, delay, period, repeat));
    }

    // One host tick: the queued key events are sent, then the frame runs.
    void hostTick(std::uint32_t ms, std::vector<std::uint32_t> keyEvents = {},
                  std::int32_t key = GAME_KEY_SELECT) {
        m_platform.clock.advance(ms);
        for (std::uint32_t code : keyEvents) m_engine->handleEvent(code, key, 0);
        m_engine->tick();
    }

    // Actions delivered so far, by the frame (the update count) they arrived before.
    std::vector<std::int32_t> framesOfDelivery() const {
        std::vector<std::int32_t> frames;
        for (const Delivery& d : deliveries()) frames.push_back(d.updatesBefore);
        return frames;
    }
};

TEST_F(KeyBindingTest, PressFiresOnceOnTheSameTicksFrame) {
    bind(TRIGGER_ON_PRESS, 0, 0, true);
    hostTick(60, {EVENT_KEY_DOWN});
    for (int i = 0; i < 20; ++i) hostTick(60);
    hostTick(60, {EVENT_KEY_UP});

    ASSERT_EQ(deliveries().size(), 1u);
    const Delivery& d = deliveries()[0];
    EXPECT_EQ(d.code, ACTION_SELECT);
    EXPECT_EQ(d.a, GAME_KEY_SELECT);
    EXPECT_EQ(static_cast<std::uint32_t>(d.b),
              m_platform.clock.tickCountMs() - 21 * 60);  // the tick count at the press
    EXPECT_EQ(d.updatesBefore, 0);                        // before that frame's update
}

TEST_F(KeyBindingTest, OtherKeysLeaveTheBindingAlone) {
    bind(TRIGGER_ON_PRESS | TRIGGER_ON_RELEASE | TRIGGER_WHILE_HELD, 0, 0, true);
    hostTick(60, {EVENT_KEY_DOWN}, GAME_KEY_UP);
    hostTick(60);
    hostTick(60, {EVENT_KEY_UP}, GAME_KEY_UP);
    EXPECT_TRUE(deliveries().empty());
}

TEST_F(KeyBindingTest, HoldTiming) {
    struct Case {
        const char* name;
        std::int32_t delay;
        std::int32_t period;
        bool repeat;
        std::uint32_t frameMs;
        int frames;                       // held for this many frames after the press's own
        std::vector<std::int32_t> fires;  // frames (counted from the press's frame, 0) that fire
    };
    auto repeatFrames = [](int first, int count) {
        std::vector<std::int32_t> frames;
        for (int i = 0; i < count; ++i) frames.push_back(first);
        return frames;
    };
    std::vector<std::int32_t> catchUp = repeatFrames(1, 20);
    for (std::int32_t f : repeatFrames(2, 10)) catchUp.push_back(f);
    const Case cases[] = {
        {"once, no delay, no period", 0, 0, false, 60, 5, {1}},
        {"every frame after the delay", 100, 0, true, 60, 4, {1, 2, 3, 4}},
        {"every frame once past 150 ms", 150, 0, true, 60, 4, {2, 3, 4}},
        // Held 540, 1080, 1560 and 2040 ms: the first past the delay, then each whole period.
        {"delay and period of 500 ms", 500, 500, true, 60, 34, {8, 17, 25, 33}},
        {"one hold fire without repeat", 500, 500, false, 60, 34, {8}},
        {"catching up with long frames", 0, 100, true, 1000, 2, catchUp},
        // Held exactly the delay (120 ms, frame 1) is not past it; the next frame is.
        {"held exactly the delay", 120, 0, true, 60, 4, {2, 3, 4}},
        // Past the delay by exactly a period more than the last fire: that frame fires too.
        {"held the delay and whole periods", 120, 60, true, 60, 4, {2, 3, 4}},
        // Held 400 ms, 300 past the delay: three whole periods, the last reached exactly.
        {"catching up onto a period's end", 100, 100, true, 200, 2, {1, 1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deliveries().clear();
        unbindAllKeys(GROUP_MENU_BINDINGS);
        bind(TRIGGER_WHILE_HELD, c.delay, c.period, c.repeat);
        const std::int32_t pressFrame = m_engine->m_updates;
        hostTick(c.frameMs, {EVENT_KEY_DOWN});
        for (int i = 0; i < c.frames; ++i) hostTick(c.frameMs);
        hostTick(c.frameMs, {EVENT_KEY_UP});
        // A hold fire is posted while the bindings run in a frame and arrives at the next one.
        std::vector<std::int32_t> fired;
        for (std::int32_t frame : framesOfDelivery()) fired.push_back(frame - pressFrame - 1);
        EXPECT_EQ(fired, c.fires);
    }
}

TEST_F(KeyBindingTest, ResumeForgetsAHeldKey) {
    bind(TRIGGER_WHILE_HELD, 0, 0, true);
    hostTick(60, {EVENT_KEY_DOWN});
    hostTick(60);
    hostTick(60);
    const std::size_t before = deliveries().size();
    EXPECT_GT(before, 0u);

    m_engine->handleEvent(EVENT_PAUSE, 0, 0);
    m_engine->handleEvent(EVENT_RESUME, 0, 0);
    for (int i = 0; i < 5; ++i) hostTick(60);
    EXPECT_EQ(deliveries().size(), before + 1);  // the one posted in the last frame before the pause
}

TEST_F(KeyBindingTest, InterruptionEndAndClamshellOpeningForgetAHeldKey) {
    for (const std::uint32_t reset : {EVENT_INTERRUPT_END, EVENT_CLAMSHELL_OPENED}) {
        SCOPED_TRACE(reset);
        deliveries().clear();
        unbindAllKeys(GROUP_MENU_BINDINGS);
        bind(TRIGGER_WHILE_HELD, 0, 0, true);
        hostTick(60, {EVENT_KEY_DOWN});
        hostTick(60);

        // Whatever key the event names, the press is forgotten without a fire of its own.
        hostTick(60, {reset}, GAME_KEY_UP);
        for (int i = 0; i < 5; ++i) hostTick(60);
        EXPECT_EQ(deliveries().size(), 1u) << "only the fire posted in the frame before the event";

        // A new press times from its own start: its frame does not fire, the next one does.
        hostTick(60, {EVENT_KEY_DOWN});
        hostTick(60);
        EXPECT_EQ(deliveries().size(), 1u);
        hostTick(60, {EVENT_KEY_UP});
        EXPECT_EQ(deliveries().size(), 2u);
    }
}

TEST_F(KeyBindingTest, BackReportedAtReleaseFiresPressAndReleaseInOneTick) {
    bind(TRIGGER_ON_PRESS, 0, 0, true, ACTION_SELECT, GAME_KEY_BACK);
    bind(TRIGGER_ON_RELEASE, 0, 0, true, ACTION_BACK, GAME_KEY_BACK);
    hostTick(60, {EVENT_KEY_DOWN, EVENT_KEY_UP}, GAME_KEY_BACK);
    ASSERT_EQ(deliveries().size(), 2u);
    EXPECT_EQ(deliveries()[0].code, ACTION_SELECT);
    EXPECT_EQ(deliveries()[1].code, ACTION_BACK);
    EXPECT_EQ(deliveries()[0].updatesBefore, deliveries()[1].updatesBefore);
}

TEST_F(KeyBindingTest, UnbindingFiltersByActionAndKey) {
    const PriorityList& group = *static_cast<PriorityList*>(
        m_engine->m_frameClock->m_rootGroup->find(0, GROUP_MENU_BINDINGS)->m_payload);
    auto count = [&] {
        int n = 0;
        for (const PriorityListNode* node = group.head(); node != group.end(); node = node->m_next) ++n;
        return n;
    };
    bind(TRIGGER_ON_PRESS, 0, 0, true, ACTION_SELECT, GAME_KEY_SELECT);
    bind(TRIGGER_ON_PRESS, 0, 0, true, ACTION_BACK, GAME_KEY_SELECT);
    bind(TRIGGER_ON_PRESS, 0, 0, true, ACTION_BACK, GAME_KEY_BACK);
    bind(TRIGGER_ON_PRESS, 0, 0, true, ACTION_SELECT, GAME_KEY_5);

    unbindKeys(GROUP_MENU_BINDINGS, ACTION_BACK, GAME_KEY_BACK);
    EXPECT_EQ(count(), 3);
    unbindKeys(GROUP_MENU_BINDINGS, 0, GAME_KEY_SELECT);
    EXPECT_EQ(count(), 1);
    hostTick(60, {EVENT_KEY_DOWN}, GAME_KEY_SELECT);
    EXPECT_TRUE(deliveries().empty());  // the removed bindings no longer listen
    unbindAllKeys(GROUP_MENU_BINDINGS);
    EXPECT_EQ(count(), 0);

    EXPECT_FALSE(bindKey(0x12345678, ACTION_SELECT, GAME_KEY_SELECT, TRIGGER_ON_PRESS, 0, 0, true));
    unbindAllKeys(0x12345678);
}
