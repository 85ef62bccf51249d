// The runner: the waits and their polls frame by frame, the follow-on chains, the trigger's search
// from the last script, the autostart at the start of a game, and the follow-on cycles that once
// froze a script or recursed without end.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "core/config/device_options.h"
#include "core/runtime/session_state.h"
#include "game/actors/fixed_point.h"
#include "game/scripts/script_fixture.h"
#include "game/sprites/anim_player.h"
#include "game/world/area_records.h"
#include "game/world/challenge_table.h"
#include "ui/app_shell.h"

namespace script_test {
namespace {

using fixed_point::wholePixels;

class ScriptRunnerTest : public ScriptWorldTest {};

// A lift and a pickup set their boxes once, at their first refresh: moved by a script, at once, over
// time or into another's place, they used to be hit, ridden and collected where they had been.
TEST_F(ScriptRunnerTest, ActorsAScriptMovesTakeTheirBoxesAlong) {
    constexpr std::int16_t kLift = 20;
    constexpr std::int16_t kPickup = 21;
    addArea(kArea, area_test::area({area_test::player(kPlayerX, kPlayerY),
                                    area_test::actor(ACTOR_LIFT, 160, 200, kLift, {200, 2}),
                                    area_test::actor(ACTOR_PICKUP, 60, 220, kPickup, {1, 0}),
                                    area_test::actor(ACTOR_INERT, kFirstX, kFirstY, kFirst, {})}));
    addScripts(kArea, {script(1, {cmd(OP_MOVE_OBJECT, {kLift, 100, 150, 0})}),
                       script(2, {cmd(OP_MOVE_OBJECT, {kLift, 140, 170, 120})}),
                       script(3, {cmd(OP_WAIT_REPLACE, {kPickup, kFirst})})});
    changeTo(kArea, kPlayerX, kPlayerY);
    ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
    m_world->setState(WORLD_STATE_PLAYING);
    frame();
    // Where each box lies from its actor's position.
    const auto offset = [](const Actor& a) {
        return std::pair{a.boxes().hurt.x - wholePixels(a.x()), a.boxes().hurt.y - wholePixels(a.y())};
    };
    Actor& lift = actor(kLift);
    Actor& pickup = actor(kPickup);
    ASSERT_TRUE(lift.boxes().hurt.present());
    const auto liftBox = offset(lift);
    const auto pickupBox = offset(pickup);

    world().triggerScript(1);
    EXPECT_EQ(wholePixels(lift.x()), 100);
    EXPECT_EQ(offset(lift), liftBox);
    world().triggerScript(2);
    frames(3);
    EXPECT_NEAR(wholePixels(lift.y()), 170, 1);
    EXPECT_EQ(offset(lift), liftBox);
    world().triggerScript(3);
    first().setEnabled(false);
    frame();
    ASSERT_TRUE(pickup.isEnabled());
    EXPECT_EQ(wholePixels(pickup.x()), kFirstX);
    EXPECT_EQ(offset(pickup), pickupBox);
}

// A wait, then the command after it: the wait ends at a poll, and the next command runs at the
// next frame.
TEST_F(ScriptRunnerTest, TimedWaitsEndAtTheirPollAndTheNextCommandRunsAtTheNextFrame) {
    play({script(1, {cmd(OP_WAIT, {100}), cmd(OP_SET_VAR_A, {1}), cmd(OP_MOVE_OBJECT, {kFirst, 120, 80, 120}),
                     cmd(OP_SET_VAR_A, {2})})});
    world().triggerScript(1);
    frame();  // 60 ms
    EXPECT_EQ(stateOf(0).status, OP_WAIT);
    frame();  // 120 ms: over
    EXPECT_EQ(varA(), 0);
    frame();
    EXPECT_EQ(varA(), 1);
    // The move starts in that frame, and is polled in it: 120 ms at (120 - 60) / 120 pixels a ms.
    EXPECT_EQ(stateOf(0).status, OP_MOVE_OBJECT);
    EXPECT_EQ(wholePixels(first().x()), 90);
    frame();
    EXPECT_EQ(wholePixels(first().x()), 120);
    EXPECT_EQ(stateOf(0).status, SCRIPT_READY);
    frame();
    EXPECT_EQ(varA(), 2);
    EXPECT_FALSE(active(0));
}

TEST_F(ScriptRunnerTest, ARunningChallengeFreezesEveryScriptEvenAWait) {
    play({script(1, {cmd(OP_WAIT, {100}), cmd(OP_SET_VAR_A, {1})})});
    world().triggerScript(1);
    world().setChallengeRunning(1);
    world().setChallengeCountdown(200);
    frames(3);
    EXPECT_EQ(stateOf(0).timerMs, 0);
    frames(5);  // the countdown runs out; the wait goes on from 0
    EXPECT_EQ(world().challengeRunning(), 0);
    EXPECT_EQ(varA(), 1);
}

TEST_F(ScriptRunnerTest, ActorWaitsPollTheirActors) {
    play({script(1, {cmd(OP_WAIT_OBJECT_STATE, {kFirst, 4}), cmd(OP_SET_VAR_A, {1})}),
          script(2, {cmd(OP_WAIT_DISABLED, {kSecond}), cmd(OP_SET_VAR_B, {1})}),
          script(3, {cmd(OP_WAIT_OBJECT_STATE, {kNobody, 4}), cmd(OP_WAIT_REPLACE, {kThird, kFirst}),
                     cmd(OP_WAIT_ITEM_COUNT, {2, 3}), cmd(OP_SET_VAR_A, {3})})});
    actor(kThird).setEnabled(false);
    for (std::int16_t id = 1; id <= 3; ++id) world().triggerScript(id);
    frames(2);
    EXPECT_EQ(varA(), 0);
    EXPECT_EQ(varB(), 0);
    // A missing actor is in every state.
    EXPECT_EQ(stateOf(2).status, OP_WAIT_REPLACE);

    first().setStateValue(4);
    second().setEnabled(false);
    frames(2);
    EXPECT_EQ(varA(), 1);
    EXPECT_EQ(varB(), 1);

    // The third takes the place of the first once that is gone.
    first().setFixedPosition(fixed_point::fromPixels(33), fixed_point::fromPixels(44));
    first().setEnabled(false);
    frames(2);
    EXPECT_TRUE(actor(kThird).isEnabled());
    EXPECT_EQ(wholePixels(actor(kThird).x()), 33);
    EXPECT_EQ(wholePixels(actor(kThird).y()), 44);
    EXPECT_EQ(stateOf(2).status, OP_WAIT_ITEM_COUNT);
    player().player().itemCounts[1] = 3;
    frames(2);
    EXPECT_EQ(varA(), 3);
}

TEST_F(ScriptRunnerTest, WaitingForDefeatsEnablesTheRewardWhereTheLastSurvivorWas) {
    play({script(1,
                 {cmd(OP_WAIT_ALL_DEFEATED, {kThird, kFirst, kSecond, -1, 0, 0}), cmd(OP_SET_VAR_A, {1})})});
    actor(kThird).setEnabled(false);
    world().triggerScript(1);
    first().setStateValue(ACTOR_STATE_DYING);
    frame();
    EXPECT_EQ(world().scripts().lastSurvivor, kSecond);
    second().setStateValue(ACTOR_STATE_DYING);
    frame();
    EXPECT_FALSE(actor(kThird).isEnabled()) << "the last survivor is still there";
    second().setEnabled(false);
    frames(2);
    EXPECT_TRUE(actor(kThird).isEnabled());
    EXPECT_EQ(wholePixels(actor(kThird).x()), kSecondX);
    EXPECT_EQ(varA(), 1);
}

TEST_F(ScriptRunnerTest, CameraWaitsEndWhenTheCameraArrives) {
    play({script(1, {cmd(OP_CAMERA_SPEED, {10}), cmd(OP_CAMERA_TO, {200, 260, 0}), cmd(OP_SET_VAR_A, {1})}),
          script(2, {cmd(OP_CAMERA_TO, {kFirstX, kFirstY, 1}), cmd(OP_SET_VAR_B, {1})}),
          script(3, {cmd(OP_CAMERA_FOLLOW, {kSecond, 0}), cmd(OP_SET_VAR_A, {3})})});
    const std::int32_t x = world().cameraX();
    world().triggerScript(1);
    frame();
    EXPECT_EQ(world().cameraX(), x + 10) << "at the script's speed";
    EXPECT_EQ(world().camera().targetX(), 200 - world().halfViewWidth());
    frames(40);
    EXPECT_EQ(varA(), 1);
    world().triggerScript(2);
    frame();
    EXPECT_EQ(world().camera().followed(), nullptr);
    EXPECT_EQ(world().cameraX(), world().camera().targetX()) << "snapped";
    frames(2);
    EXPECT_EQ(varB(), 1);
    // Following without a snap waits until the camera has come to the actor.
    world().triggerScript(3);
    EXPECT_EQ(world().camera().followed(), &second());
    frame();
    EXPECT_EQ(stateOf(2).status, OP_CAMERA_FOLLOW);
    for (std::int32_t i = 0; i < 100 && varA() != 3; ++i) frame();
    EXPECT_EQ(varA(), 3);
    EXPECT_TRUE(world().cameraArrived());
}

TEST_F(ScriptRunnerTest, DialogueAndMessageBoxesHoldThePlayerUntilPagedThrough) {
    play({script(1, {cmd(OP_DIALOGUE, {5}), cmd(OP_MESSAGE_BOX, {6, 1, 0}), cmd(OP_SET_VAR_A, {1}),
                     cmd(OP_CLOSE_BOX, {0})})});
    player().invulnerability() = {500, true, 100};
    world().triggerScript(1);
    EXPECT_TRUE(world().dialogueOpen());
    EXPECT_EQ(world().boxes().dialogueTextId, static_cast<std::int32_t>(TEXT_ID_BASE + 0x105));
    EXPECT_TRUE(player().isHeld());
    EXPECT_FALSE(player().invulnerability().active);
    frames(3);
    EXPECT_TRUE(world().dialogueOpen());
    for (std::int32_t i = 0; i < 20 && world().dialogueOpen(); ++i) {
        press();
        frame();
    }
    EXPECT_FALSE(world().dialogueOpen());
    frame();
    EXPECT_TRUE(world().messageBoxOpen(0));
    EXPECT_EQ(stateOf(0).status, OP_MESSAGE_BOX);
    for (std::int32_t i = 0; i < 20 && stateOf(0).status == OP_MESSAGE_BOX; ++i) {
        press();
        frame();
    }
    frame();
    EXPECT_EQ(varA(), 1);
    EXPECT_FALSE(world().messageBoxOpen(0)) << "closed by the script";
}

TEST_F(ScriptRunnerTest, WalksEndWhenTheWalkerIsBackAtRest) {
    play({script(1, {cmd(OP_WALK_TO, {kPlayer, kPlayerX + 8, kPlayerY}), cmd(OP_SET_VAR_A, {1})}),
          script(2, {cmd(OP_WALK, {kPlayer, FACING_UP, 6}), cmd(OP_SET_VAR_B, {1})})});
    world().triggerScript(1);
    EXPECT_TRUE(player().isHeld());
    EXPECT_EQ(player().state(), ACTOR_STATE_WALKING);
    EXPECT_EQ(player().facing(), FACING_RIGHT);
    for (std::int32_t i = 0; i < 200 && varA() == 0; ++i) frame();
    EXPECT_EQ(varA(), 1);
    EXPECT_EQ(wholePixels(player().x()), kPlayerX + 8);
    EXPECT_FALSE(player().isHeld()) << "the held flag it had";

    world().triggerScript(2);
    EXPECT_EQ(player().facing(), FACING_UP);
    for (std::int32_t i = 0; i < 200 && varB() == 0; ++i) frame();
    EXPECT_EQ(varB(), 1);
    EXPECT_EQ(wholePixels(player().y()), kPlayerY - 6);
}

TEST_F(ScriptRunnerTest, ActivationChecksLookBackThroughTheHistory) {
    // Two checks in a row look at the last two activations.
    play({script(1, {cmd(OP_CHECK_ACTIVATION, {kSecond}), cmd(OP_CHECK_ACTIVATION, {kFirst}),
                     cmd(OP_END_IF_FALSE), cmd(OP_SET_VAR_A, {1})}),
          script(2, {cmd(OP_CHECK_ACTIVATION, {kFirst}), cmd(OP_END_IF_FALSE), cmd(OP_SET_VAR_B, {1})})});
    // Fifteen entries, wrapping: the oldest go.
    for (std::int32_t i = 0; i < 14; ++i) world().recordActivation(actor(kThird));
    world().recordActivation(first());
    world().recordActivation(second());
    EXPECT_EQ(world().scripts().historyIndex, 1);
    world().triggerScript(1);
    frame();
    EXPECT_EQ(varA(), 1);
    EXPECT_EQ(world().scripts().historyIndex, 14);
    // Now the entry before is the third's.
    world().triggerScript(2);
    frame();
    EXPECT_EQ(varB(), 0);
    EXPECT_FALSE(world().scripts().condition);
}

TEST_F(ScriptRunnerTest, AUsablePropRecordsItsActivationAndStartsItsScript) {
    play({script(40, {cmd(OP_SET_VAR_A, {4})})});
    Actor& prop = first();
    prop.setType(ACTOR_USABLE);
    prop.setScriptId(40);
    prop.setState(ACTOR_STATE_ACTIVE);
    EXPECT_EQ(varA(), 4);
    EXPECT_EQ(world().scripts().history[0], kFirst);
    EXPECT_TRUE(prop.isHeld()) << "used up";
}

TEST_F(ScriptRunnerTest, TriggersSearchFromTheLastScriptAndFollowOnsFromTheFirst) {
    play({script(5, {cmd(OP_SET_VAR_A, {1})}), script(5, {cmd(OP_SET_VAR_A, {2})}, {8}),
          script(6, {cmd(OP_SET_VAR_B, {1}), cmd(OP_WAIT, {100})}, {}, 8),
          script(7, {cmd(OP_SET_VAR_B, {2})}, {}, 8)});
    world().triggerScript(kNobody);
    EXPECT_EQ(varA(), 0);
    world().triggerScript(5);
    EXPECT_EQ(varA(), 2);
    // Its last command was immediate: it ended at once and the first script keyed 8 ran its first
    // command at once; the ending script is current again.
    EXPECT_FALSE(active(1));
    EXPECT_EQ(stateOf(1).status, SCRIPT_ENDED);
    EXPECT_EQ(varB(), 1);
    EXPECT_TRUE(active(2));
    EXPECT_FALSE(active(3));
    EXPECT_EQ(world().scripts().current, 1);
    // It runs on from its second command in the next frames.
    frame();
    EXPECT_EQ(stateOf(2).status, OP_WAIT);
}

TEST_F(ScriptRunnerTest, AScriptThatFollowsItselfStartsAgain) {
    // Ended before its follow-ons start, it is not left active with the ended status.
    play({script(1, {cmd(OP_WAIT, {50})}, {3}, 3), script(2, {cmd(OP_SET_VAR_A, {1})}, {4}, 4)});
    world().triggerScript(1);
    for (std::int32_t i = 0; i < 3; ++i) {
        frame();  // the wait ends, and the script starts its wait again
        EXPECT_TRUE(active(0));
        EXPECT_EQ(stateOf(0).status, OP_WAIT);
        EXPECT_EQ(stateOf(0).timerMs, 0);
    }
    // Immediate commands alone: started again within the frame, it waits for the next one.
    world().triggerScript(2);
    EXPECT_EQ(varA(), 1);
    EXPECT_TRUE(active(1));
    EXPECT_TRUE(stateOf(1).deferred);
    EXPECT_EQ(stateOf(1).status, SCRIPT_READY);
    frame();
    EXPECT_TRUE(active(1));
    EXPECT_EQ(stateOf(1).commandIndex, 0);
}

TEST_F(ScriptRunnerTest, ACycleOfImmediateScriptsGoesRoundOnceAFrame) {
    // 1 -> 2 -> 1 -> ...: each starts the other when it ends, and both only count.
    play({script(1, {cmd(OP_SET_VAR_A, {1})}, {2}, 1), script(2, {cmd(OP_SET_VAR_B, {1})}, {1}, 2)});
    world().triggerScript(1);
    EXPECT_EQ(varA(), 1);
    EXPECT_EQ(varB(), 1);
    // The first was started again within the frame: it waits, active, for the next one.
    EXPECT_TRUE(active(0));
    EXPECT_EQ(stateOf(0).commandIndex, 0);
    EXPECT_TRUE(stateOf(0).deferred);
    for (std::int32_t i = 0; i < 3; ++i) {
        frame();
        EXPECT_TRUE(active(0) || active(1));
    }
}

TEST_F(ScriptRunnerTest, AScriptThatAnActorStartsAgainFromItsOwnCommandStartsOverAtTheNextFrame) {
    // The prop the script sets going starts the script: once a frame, not without end.
    play({script(1, {cmd(OP_SET_OBJECT_STATE, {kFirst, ACTOR_STATE_ACTIVE}), cmd(OP_SET_VAR_A, {1})})});
    first().setType(ACTOR_ANIMATED_PROP);
    first().setScriptId(1);
    world().triggerScript(1);
    EXPECT_TRUE(active(0));
    EXPECT_TRUE(stateOf(0).deferred);
    EXPECT_EQ(stateOf(0).commandIndex, 0) << "the first run does not advance the new one";
    frame();
    EXPECT_TRUE(stateOf(0).deferred);
    EXPECT_EQ(varA(), 0);
    EXPECT_EQ(world().scripts().history[1], kFirst) << "activated once more";
}

class ScriptAutostartTest : public ScriptWorldTest {
protected:
    // Area n's scripts: the autostart asks for area n.
    void addAutostart(std::int16_t area) {
        pack::ScriptRecord start = script(static_cast<std::int16_t>(50 + area),
                                          {cmd(OP_CHANGE_AREA, {0, area, kPlayerX, kPlayerY, -1, -1})});
        start.autostart = true;
        addScripts(area, {script(1, {cmd(OP_SET_VAR_A, {1})}), start});
        addArea(area, scriptArea());
    }
    std::int16_t startedArea() {
        m_world = std::make_unique<GameWorld>();
        if (m_world->state() != WORLD_STATE_LOADING) return -1;
        for (std::int32_t i = 0; i < area_test::kLoadingUpdates && m_world->state() == WORLD_STATE_LOADING;
             ++i)
            frame();
        return m_world->currentArea();
    }
};

TEST_F(ScriptAutostartTest, AGameStartsWithAreaZerosAutostartUnlessTheLevelSelectCheatPicksAnother) {
    addAutostart(0);
    addAutostart(3);
    EXPECT_EQ(startedArea(), 0);
    EXPECT_EQ(varA(), 0) << "only the autostart ran";

    // The cheat counts only with cheats on.
    m_app->m_levelSelectCheat = true;
    m_app->m_selectedLevel = 3;
    EXPECT_EQ(startedArea(), 0);
    getDeviceOptions()->m_cheatsEnabled = true;
    getSessionState()->m_continueSavedGame = true;
    EXPECT_EQ(startedArea(), 3);
    EXPECT_FALSE(getSessionState()->m_continueSavedGame);
    // A level past the areas has no scripts.
    m_app->m_selectedLevel = MAX_AREAS;
    EXPECT_EQ(startedArea(), -1);
    EXPECT_FALSE(m_world->scripts().loaded);
}

TEST_F(ScriptAutostartTest, TheVillagesAutostartLoadsIt) {
    // The fixture's world started on the packed archive.
    for (std::int32_t i = 0; i < area_test::kLoadingUpdates && m_world->state() == WORLD_STATE_LOADING; ++i)
        frame();
    EXPECT_EQ(m_world->state(), WORLD_STATE_READY);
    EXPECT_EQ(m_world->currentArea(), 0);
    ASSERT_NE(m_world->player(), nullptr);
    EXPECT_EQ(wholePixels(player().x()), 232);
    EXPECT_EQ(wholePixels(player().y()), 320);
}

TEST_F(ScriptAutostartTest, WithoutAnAutostartScriptTheWorldWaits) {
    addScripts(0, {script(1, {cmd(OP_CHANGE_AREA, {0, 0, kPlayerX, kPlayerY, -1, -1})})});
    EXPECT_EQ(startedArea(), -1);
    EXPECT_EQ(m_world->state(), WORLD_STATE_NONE);
    EXPECT_TRUE(m_world->scripts().loaded);
}

}  // namespace
}  // namespace script_test

namespace script_test {
namespace {

TEST_F(ScriptRunnerTest, Area2RemembersTheAnimationsItsScriptsGiveItsTwoActorsAndReplaysThem) {
    constexpr std::int16_t kRemembered = REMEMBERED_ANIMATION_IDS[0];
    addArea(REMEMBERED_ANIMATION_AREA,
            area_test::area({area_test::player(kPlayerX, kPlayerY),
                             area_test::actor(ACTOR_INERT, kFirstX, kFirstY, kRemembered, {}),
                             area_test::actor(ACTOR_INERT, kSecondX, kSecondY, kFirst, {})}));
    addScripts(REMEMBERED_ANIMATION_AREA, {script(1, {cmd(OP_SET_ANIMATION, {kRemembered, 3, 1, 0}),
                                                      cmd(OP_SET_ANIMATION, {kFirst, 2, 1, 0})})});
    changeTo(REMEMBERED_ANIMATION_AREA);
    world().setState(WORLD_STATE_PLAYING);
    world().triggerScript(1);
    frame();
    EXPECT_EQ(world().areaRecords().rememberedAnimations[0], 3);
    EXPECT_EQ(world().areaRecords().rememberedAnimations[1], NO_REMEMBERED_ANIMATION);

    addArea(kArea, scriptArea());
    changeTo(kArea);
    changeTo(REMEMBERED_ANIMATION_AREA);
    EXPECT_EQ(actor(kRemembered).animation()->animation(), 3);
    EXPECT_NE(actor(kFirst).animation()->animation(), 2);
}

TEST_F(ScriptRunnerTest, TheVillagePlaysTheLastTrackOnceVariableAIsOne) {
    play({script(1, {cmd(OP_SET_VAR_A, {1})})});
    changeTo(0);
    EXPECT_EQ(getAppShell()->loopSoundId(), static_cast<std::uint32_t>(MUSIC_TRACKS[0]));
    // The village's own scripts came with it.
    EXPECT_TRUE(world().scripts().loaded);
    EXPECT_FALSE(world().scripts().set.scripts.empty());

    changeTo(kArea);
    world().triggerScript(1);
    ASSERT_EQ(varA(), 1);
    changeTo(0);
    EXPECT_EQ(getAppShell()->loopSoundId(), static_cast<std::uint32_t>(MUSIC_TRACKS[MUSIC_TRACK_COUNT - 1]));
}

}  // namespace
}  // namespace script_test

namespace script_test {
namespace {

TEST_F(ScriptRunnerTest, APictureHoldsThePlayerUntilTheActionInTileSet3sAreas) {
    constexpr std::int32_t kPictureTileset = 3;
    addArea(kArea, scriptArea());
    addScripts(kArea, {script(1, {cmd(OP_SHOW_PICTURE, {2}), cmd(OP_SET_VAR_A, {1})})});
    changeTo(kArea, kPlayerX, kPlayerY, -1, -1, kPictureTileset);
    ASSERT_EQ(world().state(), WORLD_STATE_READY);
    world().setState(WORLD_STATE_PLAYING);
    world().triggerScript(1);
    EXPECT_TRUE(world().scripts().pictureShown);
    EXPECT_TRUE(player().isHeld());
    frames(3);
    EXPECT_TRUE(world().scripts().pictureShown);
    press();
    frame();
    EXPECT_FALSE(world().scripts().pictureShown);
    EXPECT_FALSE(player().isHeld());
    frame();
    EXPECT_EQ(varA(), 1);
}

}  // namespace
}  // namespace script_test
