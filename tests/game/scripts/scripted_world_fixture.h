// The world on the packed archive, driven a fixed frame at a time with the action key, for the
// tests of the game's own scripts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/runtime/event_codes.h"
#include "game/world/world_app_fixture.h"

namespace world_test {

class ScriptedWorldTest : public WorldAppTest {
protected:
    static constexpr std::int32_t kFrameMs = 60;

    void frame() { m_world->update(kFrameMs); }
    void press() { m_world->handleEvent(ACTION_SELECT, 0, 0); }
    // Frames until the condition holds, at most limit of them.
    template <typename Condition>
    bool framesUntil(Condition condition, int limit = 200) {
        for (int k = 0; k < limit && !condition(); ++k) frame();
        return condition();
    }
    // Presses the action a frame at a time until the dialogue closes; how many presses it took.
    int pageThroughDialogue() {
        int pages = 0;
        while (m_world->dialogueOpen() && pages < 10) {
            press();
            frame();
            ++pages;
        }
        return pages;
    }
};

}  // namespace world_test
