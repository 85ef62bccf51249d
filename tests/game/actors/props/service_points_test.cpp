// The points the player uses, through the world: the heal point's heal, save and dialogue, the
// save point's one save, and the challenge giver's unlocking, menu, start and result.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "game/actors/player_fixture.h"
#include "game/actors/props/prop_states.h"
#include "game/saves/save_game.h"
#include "game/scripts/opcodes.h"

namespace player_test {
namespace {

// saved() looks for exactly this path, so it has to match the one the game writes to. If the two
// drift apart, the checks that nothing was saved still pass and only the positive ones fail.
constexpr char16_t kSaveFile[] = u"\\Program Files\\Tessak\\savegame.dat";
constexpr std::int16_t kPointId = 90;
constexpr std::int16_t kScriptId = 4;
// Sixty pixels from where the player is placed, so the update that runs as play starts does not
// find the player at the point.
constexpr std::int16_t kPointX = kPlayerX + 60;

// Its script counts its runs in the player's item 0 (the script's 1): taking -1 adds one.
pack::ScriptRecord countsRuns(std::int16_t id = kScriptId) {
    pack::ScriptRecord script;
    script.id = id;
    script.commands = {{OP_TAKE_ITEM, {1, -1}, std::nullopt}};
    return script;
}

// The values are a 16 by 16 zone starting 8 pixels left of and 8 above the point, then the
// script's id. A test that checks the script has to add it before play().
pack::AreaObject point(ActorType type) {
    return area_test::actor(type, kPointX, kPlayerY, kPointId, {-8, -8, 16, 16, kScriptId});
}

class ServicePointsTest : public PlayerTest {
protected:
    Actor& thePoint() { return *actorWithId(kPointId); }
    // Tells only whether the file exists. Once it has been written this stays true, so a second
    // save has to be detected from the record's contents instead.
    bool saved() { return m_platform.files.hasFile(kSaveFile); }
    // Only places and turns the player; the point reacts in the next frame(). Call it after
    // play(), which puts the player back at its starting place.
    void standAtPoint(std::uint8_t facing) {
        player().setPosition(kPointX, kPlayerY);
        player().setFacing(facing);
    }
    // Frames until the point leaves the state, a few seconds at the most.
    void playOutPoint(std::int32_t state) {
        // The cap keeps a point that never changes state from hanging the test. Running into it is
        // not reported here, so the caller's next expectations have to show it.
        for (std::int32_t i = 0; i < 60 && thePoint().state() == state; ++i) frame();
    }
};

TEST_F(ServicePointsTest, AHealPointHealsSavesThenSaysSoAndRunsItsScript) {
    addScripts({countsRuns()});
    play({point(ACTOR_HEAL_POINT)});
    Actor& p = player();
    p.setHealth(1);
    // Set by hand so that its being cleared by the end of the healing can be seen.
    p.invulnerability().active = true;
    standAtPoint(FACING_UP);
    frame();
    EXPECT_FALSE(p.player().attackAllowed) << "facing it, the action only heals";
    standAtPoint(FACING_DOWN);
    frame();
    // Turning away gives the attack back while the player still stands in the zone, so facing
    // decides this and position alone does not.
    EXPECT_TRUE(p.player().attackAllowed);
    EXPECT_EQ(p.health(), 1);
    // Facing away, the action heals all the same.
    frame({ACTION_SELECT});
    EXPECT_EQ(p.health(), kHealth);
    EXPECT_EQ(p.state(), stateOf(PlayerState::Healed));
    EXPECT_TRUE(p.isHeld());
    EXPECT_EQ(thePoint().state(), propState(HealPointState::Healing));
    // The save belongs after the healing pose, not to the key press that starts it.
    EXPECT_FALSE(saved());

    playOutPoint(propState(HealPointState::Healing));
    EXPECT_FALSE(p.invulnerability().active);
    // The loop stops as soon as Healing is left; one more frame brings the point to Thanking, with
    // the file written and the dialogue open.
    frame();
    EXPECT_TRUE(saved());
    EXPECT_EQ(getSaveGame()->record().progress.maxHealth, kHealth);
    EXPECT_EQ(thePoint().state(), propState(HealPointState::Thanking));
    EXPECT_TRUE(m_world->dialogueOpen());
    EXPECT_EQ(m_world->boxes().dialogueTextId, static_cast<std::int32_t>(TEXT_ID_BASE + 0x3A3));
    EXPECT_TRUE(p.isHeld());

    // Once its pose has played, the action pages the dialogue through.
    frames(10);
    // Ten frames without a key change nothing: the dialogue waits for the action and does not time
    // out.
    EXPECT_EQ(thePoint().state(), propState(HealPointState::Thanking));
    frame({ACTION_SELECT});
    EXPECT_EQ(thePoint().state(), propState(HealPointState::Waiting));
    EXPECT_FALSE(m_world->dialogueOpen());
    EXPECT_FALSE(p.isHeld());
    EXPECT_TRUE(p.player().attackAllowed);
    // Exactly 1 also shows that the script did not run again during the frames spent in Healing
    // and Thanking.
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
    const std::int32_t savedX = getSaveGame()->record().progress.playerX;
    EXPECT_EQ(savedX, player().x());
    player().setPosition(kPlayerX, kPlayerY);
    frame();
    // Inside the zone again but 4 pixels off the first spot, so a second save would record a
    // different x. On the same spot it would go unnoticed.
    player().setPosition(kPointX + 4, kPlayerY);
    frame();
    EXPECT_EQ(getSaveGame()->record().progress.playerX, savedX) << "not saved again";
}

// The challenge giver: its reward script and the three challenges' scripts, which count their
// runs in items 1, 2 and 3.
constexpr std::int16_t kRewardScript = 4;
// Indexed by challenge: entry 0 is script 5, counting in item 1, and entry 2 is script 7, counting
// in item 3. Item 0 is left to the reward script.
constexpr std::array<std::int16_t, CHALLENGE_COUNT> kChallengeScripts = {5, 6, 7};

pack::ScriptRecord countsInItem(std::int16_t id, std::int16_t item) {
    pack::ScriptRecord script;
    script.id = id;
    // Script item numbers start at 1 and the player's at 0, so item 2 is passed as 3.
    script.commands = {{OP_TAKE_ITEM, {static_cast<std::int16_t>(item + 1), -1}, std::nullopt}};
    return script;
}

class ChallengeGiverTest : public ServicePointsTest {
protected:
    void SetUp() override {
        ServicePointsTest::SetUp();
        addScripts({countsInItem(kRewardScript, 0), countsInItem(kChallengeScripts[0], 1),
                    countsInItem(kChallengeScripts[1], 2), countsInItem(kChallengeScripts[2], 3)});
        // Two zone values, the challenges' scripts, the reward script, the hit box.
        play({area_test::actor(ACTOR_CHALLENGE_GIVER, kPointX, kPlayerY, kPointId,
                               {0, 0, kChallengeScripts[0], kChallengeScripts[1], kChallengeScripts[2],
                                kRewardScript, -8, -8, 16, 16})});
        // Each test starts in the zone and facing the giver, but no frame has run since the move,
        // so the giver is still waiting.
        standAtPoint(FACING_RIGHT);
    }
    Challenge& challenge() { return m_world->challenge(); }
    HudState& hud() { return m_world->hud(); }
    std::int32_t giverState() { return thePoint().state(); }
    // Reads a plain item count, so it serves both for script runs (items 0 to 3) and for how many
    // of the unlocking items 5 to 7 are still held.
    std::int32_t runsOf(std::int16_t item) {
        return player().player().itemCounts[static_cast<std::size_t>(item)];
    }
    // The count is set directly and addItem follows. The tests then expect exactly 1 held, so
    // addItem must not raise the count itself.
    void give(std::int32_t item) {
        player().player().itemCounts[static_cast<std::size_t>(item)] = 1;
        player().addItem(item);
    }
};

TEST_F(ChallengeGiverTest, WithNothingToOfferItSaysSoUntilTheMessageIsPaged) {
    player().setFacing(FACING_UP);
    frame({ACTION_SELECT});
    EXPECT_EQ(giverState(), propState(ChallengeGiverState::Waiting)) << "not faced";
    EXPECT_TRUE(player().player().attackAllowed);
    player().setFacing(FACING_RIGHT);
    frame({ACTION_SELECT});
    EXPECT_EQ(giverState(), propState(ChallengeGiverState::NothingToOffer));
    EXPECT_FALSE(player().player().attackAllowed);
    EXPECT_TRUE(player().isHeld());
    EXPECT_TRUE(m_world->messageBoxOpen(0));
    frame();
    EXPECT_EQ(giverState(), propState(ChallengeGiverState::NothingToOffer));
    frame({ACTION_SELECT});
    EXPECT_EQ(giverState(), propState(ChallengeGiverState::Waiting));
    EXPECT_FALSE(m_world->messageBoxOpen(0));
    EXPECT_FALSE(player().isHeld());
}

TEST_F(ChallengeGiverTest, EachItemUnlocksTheNextChallengeAndTheMenuStartsTheChosenOne) {
    // Given in the reverse of the order they are used in, so the check below shows that the giver
    // goes by item number and not by which came first.
    give(6);
    give(5);
    frame({ACTION_SELECT});
    // Item 5 first.
    EXPECT_EQ(giverState(), propState(ChallengeGiverState::Unlocking));
    EXPECT_EQ(runsOf(5), 0);
    EXPECT_EQ(runsOf(6), 1);
    // One talk takes one item and unlocks one challenge, even with two items held.
    EXPECT_EQ(challenge().unlockedCount, 1);
    EXPECT_TRUE(challenge().unlocked[0]);
    EXPECT_TRUE(m_world->messageBoxOpen(0));
    frame({ACTION_SELECT});
    EXPECT_EQ(giverState(), propState(ChallengeGiverState::Menu));
    EXPECT_TRUE(hud().challengeMenuShown);
    EXPECT_FALSE(m_world->messageBoxOpen(0));
    // The second option leaves the menu.
    hud().challengeMenuOption = 0;
    frame({ACTION_SELECT});
    EXPECT_EQ(giverState(), propState(ChallengeGiverState::Waiting));
    EXPECT_FALSE(hud().challengeMenuShown);
    EXPECT_FALSE(player().isHeld());

    frame({ACTION_SELECT});
    EXPECT_EQ(challenge().unlockedCount, 2);
    EXPECT_EQ(runsOf(6), 0);
    frame({ACTION_SELECT});
    ASSERT_EQ(giverState(), propState(ChallengeGiverState::Menu));
    // Left from the first goes round to the last unlocked, right comes back; both light the
    // arrows.
    frame({ACTION_PRESS_LEFT});
    // With two unlocked, left from 0 wraps to 1 and not to 2: the choice goes round the unlocked
    // challenges, not all three.
    EXPECT_EQ(hud().challengeChosen, 1);
    EXPECT_EQ(hud().timersMs[0], 200 - kFrameMs) << "counted down in the same frame";
    frame({ACTION_PRESS_RIGHT});
    EXPECT_EQ(hud().challengeChosen, 0);
    frame({ACTION_PRESS_RIGHT});
    EXPECT_EQ(hud().challengeChosen, 1);
    // The option was set to 0 to leave the menu earlier; opening it again has put it back to 1,
    // which starts the challenge.
    ASSERT_EQ(hud().challengeMenuOption, 1);
    frame({ACTION_SELECT});
    EXPECT_EQ(giverState(), propState(ChallengeGiverState::Running));
    // Choice 1 picks script 6, the one that counts in item 2.
    EXPECT_EQ(runsOf(2), 1) << "the second challenge's script";
    // The player stood facing right, so starting the challenge is what turned it.
    EXPECT_EQ(player().facing(), FACING_UP);
    EXPECT_FALSE(hud().challengeMenuShown);
}

TEST_F(ChallengeGiverTest, OnceAllThreeAreUnlockedAnItemOpensTheMenuAndIsKept) {
    // The count and the flags are separate fields and have to be set together to agree.
    challenge().unlockedCount = CHALLENGE_COUNT;
    challenge().unlocked.fill(true);
    give(7);
    frame({ACTION_SELECT});
    EXPECT_EQ(giverState(), propState(ChallengeGiverState::Menu));
    EXPECT_EQ(challenge().unlockedCount, CHALLENGE_COUNT);
    EXPECT_EQ(runsOf(7), 1);
}

TEST_F(ChallengeGiverTest, AMenuStateWithNothingUnlockedHasNothingToChooseBetween) {
    // As a script or a restored area could leave it: the choice would be taken modulo 0.
    thePoint().setStateValue(propState(ChallengeGiverState::Menu));
    frame({ACTION_PRESS_RIGHT});
    EXPECT_EQ(hud().challengeChosen, 0);
    EXPECT_EQ(giverState(), propState(ChallengeGiverState::Menu));
}

// The best kept is the larger of score and bestBefore. The reward needs a score at the target and
// an earlier best below it: 10 after 7 is rewarded, while 12 after 10 only raises the best.
struct ResultCase {
    std::int32_t score;
    std::int32_t bestBefore;
    bool rewarded;
    std::int32_t bestAfter;
};

TEST_F(ChallengeGiverTest, TheEndOfAChallengeShowsItsResultRewardsTheFirstWinAndKeepsTheBest) {
    // The first challenge's target is 10.
    constexpr ResultCase cases[] = {
        {4, 2, false, 4}, {4, 7, false, 7}, {10, 7, true, 10}, {12, 10, false, 12}};
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << ", best " << c.bestBefore);
        // The cases share one world, so a reward counted in the third would otherwise still show
        // in the fourth.
        player().player().itemCounts[0] = 0;
        hud().challengeChosen = 0;
        challenge().bestScores[0] = c.bestBefore;
        challenge().count = c.score;
        // What the challenge's script does at its end.
        thePoint().setState(propState(ChallengeGiverState::Ended));
        EXPECT_TRUE(player().isHeld());
        EXPECT_TRUE(m_world->messageBoxOpen(0));
        // The best is already updated on entering the state, while the reward script's effect is
        // looked for after the next frame.
        EXPECT_EQ(challenge().bestScores[0], c.bestAfter);
        frame();
        EXPECT_EQ(runsOf(0), c.rewarded ? 1 : 0);
        frame({ACTION_SELECT});
        EXPECT_EQ(giverState(), propState(ChallengeGiverState::Waiting));
        EXPECT_FALSE(player().isHeld());
        EXPECT_FALSE(m_world->messageBoxOpen(0));
    }
}

}  // namespace
}  // namespace player_test
