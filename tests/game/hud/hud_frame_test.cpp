// The HUD and its screens from the packed archive's own images, sprites, font and texts, each
// against a checked-in frame: the status HUD over the village, the challenge menu, the ending
// ticker and the loading screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/world/area_fixture.h"
#include "graphics/display/graphics_service.h"
#include "ui/widgets/frame_check.h"

namespace {

using namespace area_test;

class HudFrameTest : public AreaWorldTest {
protected:
    // The village as a game starts in it: Mira where its own object puts her, the game running.
    void playVillage() {
        changeTo(0, 232, 320);
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
        m_world->setState(WORLD_STATE_PLAYING);
        m_world->update(kFrameMs);
        ASSERT_NE(m_world->player(), nullptr);
    }
    void expectFrame(const std::string& name) {
        ASSERT_EQ(m_world->paint(), 1);
        Surface* frame = getGraphicsService()->getCurrentSurface();
        ASSERT_NE(frame, nullptr);
        ui_test::expectFrame(*frame, Rect16{0, 0, 240, 320}, name,
                             std::filesystem::path(__FILE__).parent_path() / "frames");
    }
};

TEST_F(HudFrameTest, TheStatusHudOverTheVillage) {
    playVillage();
    // Seven points of health, two weapons with the second in hand, and three items, one counted
    // past the nine count pictures.
    Actor& mira = *m_world->player();
    mira.setHealth(7);
    PlayerValues& values = mira.player();
    values.abilities = {1, 1, 0, 0};
    mira.setKind(1);
    values.itemList.fill(ITEM_LIST_EMPTY);
    values.itemList[0] = 5;
    values.itemList[2] = 6;
    values.itemList[3] = 2;
    values.itemCounts[5] = 1;
    values.itemCounts[6] = 3;
    values.itemCounts[2] = 14;
    expectFrame("village_hud");
}

TEST_F(HudFrameTest, TheChallengeMenuOverTheVillage) {
    playVillage();
    m_world->openChallengeMenu();
    expectFrame("challenge_menu");
}

TEST_F(HudFrameTest, TheEndingTickerHalfWayIn) {
    playVillage();
    m_world->setState(WORLD_STATE_TICKER);
    for (std::int32_t i = 0; i < 80; ++i) m_world->update(kFrameMs);
    expectFrame("ticker");
}

TEST_F(HudFrameTest, TheLoadingScreenHalfWayThroughTheLoad) {
    m_world->changeArea(kTileset, 0, 232, 320, -1, -1);
    for (std::int32_t i = 0; i < 8; ++i) m_world->update(kFrameMs);
    ASSERT_EQ(m_world->state(), WORLD_STATE_LOADING);
    expectFrame("loading_screen");
}

}  // namespace
