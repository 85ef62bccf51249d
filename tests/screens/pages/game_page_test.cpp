// The game page on the program itself: the world it owns from enter to leave, the results its
// states give, and the right soft key acting once a press.
#include "screens/pages/game_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "audio/sound_resource.h"
#include "audio/sound_service.h"
#include "game/world/game_world.h"
#include "screens/pages/splash_page.h"
#include "ui/held_resources.h"
#include "ui/screen_fixture.h"

namespace {

using ui_test::ScreenTest;

class GamePageTest : public ScreenTest {
protected:
    GamePage& start() { return push(std::make_unique<GamePage>()); }

    // Ticks until the first area has loaded and waits; false when it never does.
    bool loadFirstArea(GamePage& page) {
        for (int i = 0; i < 400 && page.world()->state() != WORLD_STATE_READY; ++i) hostTick();
        if (page.world()->state() != WORLD_STATE_READY) return false;
        // The page reads the state at its next update.
        hostTick();
        return true;
    }
};

TEST_F(GamePageTest, OwnsTheWorldFromEnterToLeaveAndLendsItToTheApp) {
    GamePage& page = start();
    ASSERT_NE(page.world(), nullptr);
    EXPECT_EQ(m_app->getWorld(), page.world());
    m_flow.popPage();
    EXPECT_EQ(m_app->getWorld(), nullptr) << "cleared with the world";
}

TEST_F(GamePageTest, LeavingStopsEverySoundAndVibration) {
    start();
    SoundService* sound = getSoundService();
    ASSERT_NE(sound, nullptr);
    sound->setEffectsEnabled(true);
    sound->setVibrationEnabled(true);
    HeldPayload<SoundResource> loop;
    loop.acquire(SOUND_SPLASH_LOGO);
    ASSERT_NE(loop.payload, nullptr);
    const std::int32_t effect = sound->playEffect(loop.payload, true, 0);
    const std::int32_t vibration = sound->vibrate(60000, 0);
    ASSERT_TRUE(sound->isEffectPlaying(effect));
    ASSERT_TRUE(sound->isVibrating(vibration));
    m_flow.popPage();
    EXPECT_FALSE(sound->isEffectPlaying(effect));
    EXPECT_FALSE(sound->isVibrating(vibration));
    loop.release();
}

TEST_F(GamePageTest, EachWorldStateGivesItsResult) {
    struct Case {
        std::int32_t state;
        std::int32_t result;
    };
    const Case cases[] = {
        {WORLD_STATE_PLAYING, PAGE_RESULT_NONE},        {WORLD_STATE_LOADING, PAGE_RESULT_NONE},
        {WORLD_STATE_TICKER, PAGE_RESULT_NONE},         {WORLD_STATE_PAUSED, PAGE_RESULT_BACK},
        {WORLD_STATE_GAME_OVER, PAGE_RESULT_GAME_OVER}, {WORLD_STATE_FINISHED, PAGE_RESULT_GAME_FINISHED},
    };
    GamePage& page = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        page.clearResult();
        page.world()->setState(c.state);
        EXPECT_EQ(page.update(16), 1);
        EXPECT_EQ(page.result(), c.result);
    }
}

TEST_F(GamePageTest, ALoadedAreaEndsThePageWithFiveWhileTheWorldStillUpdates) {
    GamePage& page = start();
    ASSERT_TRUE(loadFirstArea(page));
    ASSERT_FALSE(m_flow.m_finished.empty());
    EXPECT_EQ(m_flow.m_finished.back().second, PAGE_RESULT_AREA_READY);
    // The flow would cover the page with the area's prompt; playing on, the world moves.
    page.clearResult();
    page.world()->setState(WORLD_STATE_PLAYING);
    page.world()->setState(WORLD_STATE_READY);
    page.update(16);
    EXPECT_EQ(page.result(), PAGE_RESULT_AREA_READY);
}

TEST_F(GamePageTest, TheRightSoftKeyPausesOnceAPressHeldLongOrShort) {
    GamePage& page = start();
    ASSERT_TRUE(loadFirstArea(page));
    struct Case {
        const char* name;
        std::int32_t heldTicks;
    };
    for (const Case& c : {Case{"short", 0}, Case{"long", 5}}) {
        SCOPED_TRACE(c.name);
        page.world()->setState(WORLD_STATE_PLAYING);
        page.clearResult();
        m_flow.m_finished.clear();
        if (c.heldTicks == 0) {
            hostTick({EVENT_KEY_DOWN, EVENT_KEY_UP}, GAME_KEY_SOFTKEY_RIGHT);
        } else {
            hostTick({EVENT_KEY_DOWN}, GAME_KEY_SOFTKEY_RIGHT);
        }
        hostTick();
        EXPECT_EQ(page.world()->state(), WORLD_STATE_PAUSED);
        ASSERT_FALSE(m_flow.m_finished.empty());
        EXPECT_EQ(m_flow.m_finished.back().second, PAGE_RESULT_BACK);

        // The pause menu resumes the game while the key is still down; its release is no press.
        page.world()->setState(WORLD_STATE_PLAYING);
        page.clearResult();
        m_flow.m_finished.clear();
        for (std::int32_t i = 0; i < c.heldTicks; ++i) hostTick();
        hostTick({EVENT_KEY_UP}, GAME_KEY_SOFTKEY_RIGHT);
        hostTick();
        hostTick();
        EXPECT_EQ(page.world()->state(), WORLD_STATE_PLAYING);
        EXPECT_TRUE(m_flow.m_finished.empty());
    }
}

}  // namespace
