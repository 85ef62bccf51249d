// The points the player uses, through the world: the heal point's heal, save and dialogue, the
// save point's one save, and the challenge giver's unlocking, menu, start and result.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/actors/player_fixture.h"
#include "game/actors/props/prop_states.h"
#include "game/saves/save_game.h"
#include "game/scripts/opcodes.h"

namespace player_test {
namespace {

constexpr char16_t kSaveFile[] = u"\\Program Files\\Tessak\\savegame.dat";
constexpr std::int16_t kPointId = 90;
constexpr std::int16_t kScriptId = 4;
constexpr std::int16_t kPointX = kPlayerX + 60;

// Its script counts its runs in the player's item 0 (the script's 1): taking -1 adds one.
pack::ScriptRecord countsRuns(std::int16_t id = kScriptId) {
    pack::ScriptRecord script;
    script.id = id;
    script.commands = {{OP_TAKE_ITEM, {1, -1}, std::nullopt}};
    return script;
}

pack::AreaObject point(ActorType type) {
    return area_test::actor(type, kPointX, kPlayerY, kPointId, {-8, -8, 16, 16, kScriptId});
}

class ServicePointsTest : public PlayerTest {
protected:
    Actor& thePoint() { return *actorWithId(kPointId); }
    bool saved() { return m_platform.files.hasFile(kSaveFile); }
    void standAtPoint(std::uint8_t facing) {
        player().setPosition(kPointX, kPlayerY);
        player().setFacing(facing);
    }
    // Frames until the point leaves the state, a few seconds at the most.
    void playOutPoint(std::int32_t state) {
        for (std::int32_t i = 0; i < 60 && thePoint().state() == state; ++i) frame();
    }
};

TEST_F(ServicePointsTest, AHealPointHealsSavesThenSaysSoAndRunsItsScript) {
    addScripts({countsRuns()});
    play({point(ACTOR_HEAL_POINT)});
    Actor& p = player();
    p.setHealth(1);
    p.invulnerability().active = true;
    standAtPoint(FACING_DOWN);
    frame({ACTION_SELECT});
    EXPECT_EQ(p.health(), 1) << "facing away";
    EXPECT_TRUE(p.player().attackAllowed);
    standAtPoint(FACING_UP);
    frame();
    EXPECT_FALSE(p.player().attackAllowed) << "the action heals instead";
    frame({ACTION_SELECT});
    EXPECT_EQ(p.health(), kHealth);
    EXPECT_EQ(p.state(), stateOf(PlayerState::Healed));
    EXPECT_TRUE(p.isHeld());
    EXPECT_EQ(thePoint().state(), propState(HealPointState::Healing));
    EXPECT_FALSE(saved());

    playOutPoint(propState(HealPointState::Healing));
    EXPECT_FALSE(p.invulnerability().active);
    frame();
    EXPECT_TRUE(saved());
    EXPECT_EQ(getSaveGame()->record().maxHealth, kHealth);
    EXPECT_EQ(thePoint().state(), propState(HealPointState::Thanking));
    EXPECT_TRUE(m_world->dialogueOpen());
    EXPECT_EQ(m_world->boxes().dialogueTextId, static_cast<std::int32_t>(TEXT_ID_BASE + 0x3A3));
    EXPECT_TRUE(p.isHeld());

    // Once its pose has played, the action pages the dialogue through.
    frames(10);
    EXPECT_EQ(thePoint().state(), propState(HealPointState::Thanking));
    frame({ACTION_SELECT});
    EXPECT_EQ(thePoint().state(), propState(HealPointState::Waiting));
    EXPECT_FALSE(m_world->dialogueOpen());
    EXPECT_FALSE(p.isHeld());
    EXPECT_TRUE(p.player().attackAllowed);
    EXPECT_EQ(p.player().itemCounts[0], 1) << "its script ran";
}

TEST_F(ServicePointsTest, ASavePointSavesOnceTheFirstTimeThePlayerStepsIn) {
    play({point(ACTOR_SAVE_POINT)});
    frame();
    EXPECT_FALSE(saved());
    standAtPoint(FACING_DOWN);
    frame();
    EXPECT_TRUE(saved());
    EXPECT_EQ(thePoint().state(), propState(SavePointState::Saved));
    const std::int32_t savedX = getSaveGame()->record().playerX;
    EXPECT_EQ(savedX, player().x());
    player().setPosition(kPlayerX, kPlayerY);
    frame();
    player().setPosition(kPointX + 4, kPlayerY);
    frame();
    EXPECT_EQ(getSaveGame()->record().playerX, savedX) << "not saved again";
}

}  // namespace
}  // namespace player_test
