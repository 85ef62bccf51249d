// Each opcode run from a script of the test area: a table of the commands, what the world holds
// afterwards, and whether the script went on past them (each case's last command sets variable B,
// which only a script that did not stop or end reaches).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/sound_effect_player.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_state.h"
#include "game/scripts/script_fixture.h"
#include "game/sprites/anim_player.h"
#include "game/world/area_records.h"
#include "game/world/challenge_table.h"
#include "ui/app_shell.h"

namespace script_test {
namespace {

// This is the id triggerScript() searches for. The checks reach the same script by its place in
// the list instead, as active(0) and stateOf(0).
constexpr std::int16_t kScript = 1;
// Must differ from whatever a case's own commands leave in variable B. EndUnlessVarB leaves 3
// there, so a 3 here would make an ended script look as if it had gone on.
constexpr std::int16_t kWentOn = 77;

// One row of the table. A row lists only the commands under test, since the test body appends the
// one that sets variable B.
struct OpcodeCase {
    const char* name;
    std::vector<pack::ScriptCommandRecord> commands;
    // Whether the script reaches its last command in the frame it is started in.
    bool goesOn;
    // Called without a null test, so a row with nothing to verify still needs an empty lambda. The
    // lambdas capture nothing, which lets them convert to plain function pointers, and they reach
    // the world only through t.
    void (*check)(ScriptWorldTest& t);
    // Optional: a row that leaves it out gets null, and the test skips it.
    void (*setup)(ScriptWorldTest& t) = nullptr;
};

class ScriptOpcodeTest : public ScriptWorldTest, public testing::WithParamInterface<OpcodeCase> {};

// Plays the row's commands as the only script, runs a single frame, then judges first whether the
// script went on and after that the row's own check.
TEST_P(ScriptOpcodeTest, RunsItsEffectAndGoesOnOrWaits) {
    const OpcodeCase& c = GetParam();
    // Copied because the parameter is const and the closing command has to be added.
    std::vector<pack::ScriptCommandRecord> commands = c.commands;
    commands.push_back(cmd(OP_SET_VAR_B, {kWentOn}));
    play({script(kScript, commands)});
    // Runs after play() and before the trigger, so it changes the very world the script is about
    // to act on.
    if (c.setup != nullptr) c.setup(*this);
    // The first command runs at once, the rest in the frame after.
    world().triggerScript(kScript);
    frame();
    // False covers two outcomes: the script ended, or it is still at a command that takes the
    // frame. A row's check tells them apart through active(0) or the status.
    EXPECT_EQ(varB() == kWentOn, c.goesOn) << "went on";
    c.check(*this);
}

std::uint32_t loopSound() {
    return getAppShell()->loopSoundId();
}

const OpcodeCase kCases[] = {
    {"CameraSpeed",
     {cmd(OP_CAMERA_SPEED, {7})},
     true,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.world().camera().speed(), 7); }},
    {"SetObjectState",
     {cmd(OP_SET_OBJECT_STATE, {kFirst, 4})},
     true,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.first().state(), 4); }},
    {"AMissingActorOnlyAdvances",
     {cmd(OP_SET_OBJECT_STATE, {kNobody, 4}), cmd(OP_DISABLE_OBJECT, {kNobody})},
     true,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.first().state(), 0); }},
    {"EnableAndDisable",
     {cmd(OP_DISABLE_OBJECT, {kFirst}), cmd(OP_DISABLE_OBJECT, {kSecond}), cmd(OP_ENABLE_OBJECT, {kSecond})},
     true,
     [](ScriptWorldTest& t) {
         // The first is only disabled, while the second is disabled and then enabled. Its being
         // enabled at the end therefore comes from the last command undoing the one before.
         EXPECT_FALSE(t.first().isEnabled());
         EXPECT_TRUE(t.second().isEnabled());
     }},
    {"SetAnimationTakesTheTransformsLowByte",
     {cmd(OP_SET_ANIMATION, {kFirst, 2, 1, 0x0101})},
     true,
     [](ScriptWorldTest& t) {
         const AnimPlayer& player = *t.first().animation();
         EXPECT_EQ(player.animation(), 2);
         EXPECT_TRUE(player.isLooping());
         // The argument 0x0101 is 257, of which only the low byte, 0x01, is kept.
         EXPECT_EQ(player.transform(), 1);
         // Only area 2 remembers animations.
         EXPECT_EQ(t.world().areaRecords().rememberedAnimations[0], NO_REMEMBERED_ANIMATION);
     }},
    {"HoldAndRelease",
     {cmd(OP_HOLD_OBJECT, {kFirst}), cmd(OP_HOLD_OBJECT, {kSecond}), cmd(OP_RELEASE_OBJECT, {kSecond})},
     true,
     [](ScriptWorldTest& t) {
         EXPECT_TRUE(t.first().isHeld());
         EXPECT_FALSE(t.second().isHeld());
     }},
    {"AHeldPlayerRests",
     {cmd(OP_HOLD_OBJECT, {kPlayer})},
     true,
     [](ScriptWorldTest& t) {
         EXPECT_TRUE(t.player().isHeld());
         // The setup left the player walking, so the idle state is the hold's doing.
         EXPECT_EQ(t.player().state(), ACTOR_STATE_IDLE);
     },
     [](ScriptWorldTest& t) { t.player().setStateValue(ACTOR_STATE_WALKING); }},
    {"SetFacing",
     {cmd(OP_SET_FACING, {kFirst, FACING_LEFT})},
     true,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.first().facing(), FACING_LEFT); }},
    {"AbilitiesOutsideTheFourAreIgnored",
     {cmd(OP_SET_ABILITY, {2}), cmd(OP_SET_ABILITY, {3}), cmd(OP_CLEAR_ABILITY, {3}),
      cmd(OP_SET_ABILITY, {4}), cmd(OP_SET_ABILITY, {-1}), cmd(OP_CLEAR_ABILITY, {4})},
     true,
     [](ScriptWorldTest& t) {
         // Ability 2 is set and stays. Ability 3 is set and then cleared, so it reads 0 again.
         // Indexes 4 and -1 fall outside the array, and comparing it whole shows that they touched
         // no neighbouring entry.
         EXPECT_EQ(t.player().player().abilities, (std::array<std::uint8_t, WEAPON_COUNT>{0, 0, 1, 0}));
     }},
    {"PlayerValues",
     {cmd(OP_SET_PLAYER_POWER), cmd(OP_SET_PLAYER_VALUE, {0x0102}), cmd(OP_SET_PLAYER_SWITCH, {1}),
      cmd(OP_SET_PLAYER_SWITCH2, {0})},
     true,
     [](ScriptWorldTest& t) {
         const PlayerValues& values = t.player().player();
         EXPECT_TRUE(values.power);
         // 0x0102 is 258, and the level keeps its low byte, 2.
         EXPECT_EQ(values.rideLevel, 2);
         EXPECT_TRUE(values.ride);
         EXPECT_FALSE(values.attackAllowed);
     }},
    {"TakeItemIsOneBasedAndIgnoresKindsOutsideTheTen",
     {cmd(OP_TAKE_ITEM, {3, 1}), cmd(OP_TAKE_ITEM, {1, 5}), cmd(OP_TAKE_ITEM, {0, 1}),
      cmd(OP_TAKE_ITEM, {11, 1})},
     true,
     [](ScriptWorldTest& t) {
         const PlayerValues& values = t.player().player();
         // The command's item 3 is index 2 here: 3 held, 1 taken, 2 left.
         EXPECT_EQ(values.itemCounts[2], 2);
         // Taking 5 from the 2 held stops at 0 and does not go to -3.
         EXPECT_EQ(values.itemCounts[0], 0);
         // Item 11 would be index 10. The last valid count keeps its 1, so the number is not
         // clamped to the nearest kind either.
         EXPECT_EQ(values.itemCounts[9], 1);
         EXPECT_EQ(values.itemList[0], ITEM_LIST_EMPTY) << "none left of item 0";
         // Two of this item remain, so it keeps its place in the list, unlike the item that ran
         // out.
         EXPECT_EQ(values.itemList[1], 2);
     },
     [](ScriptWorldTest& t) {
         PlayerValues& values = t.player().player();
         values.itemCounts[0] = 2;
         values.itemCounts[2] = 3;
         values.itemCounts[9] = 1;
         // The list holds zero-based item kinds, matching the indexes of the counts: slot 0 names
         // kind 0 and slot 1 names kind 2.
         values.itemList[0] = 0;
         values.itemList[1] = 2;
     }},
    // The challenge holds the script until its countdown ends.
    {"StartChallenge",
     {cmd(OP_START_CHALLENGE)},
     false,
     [](ScriptWorldTest& t) {
         EXPECT_EQ(t.world().challengeRunning(), 1);
         // The frame run after the trigger has already been taken off the countdown.
         EXPECT_EQ(t.world().challenge().countdownMs, CHALLENGE_TABLE.countdownsMs[0] - kFrameMs);
         EXPECT_EQ(t.world().challenge().count, 0);
         EXPECT_FALSE(t.player().isHeld());
         EXPECT_TRUE(t.player().player().attackAllowed);
     },
     [](ScriptWorldTest& t) {
         // Both start as the opposite of what the check expects, so the command must have released
         // the player and allowed attacks again.
         t.player().setHeld(true);
         t.player().player().attackAllowed = false;
     }},
    {"TrackObject",
     {cmd(OP_TRACK_OBJECT, {kFirst})},
     true,
     [](ScriptWorldTest& t) {
         EXPECT_TRUE(t.first().isTracked());
         // An ASSERT leaves the lambda on failure, so the slot below is read only when it has been
         // filled.
         ASSERT_EQ(t.world().challenge().trackedCount, 1);
         EXPECT_EQ(t.world().challenge().tracked[0], &t.first());
     }},
    // A tracked enemy starts over from home at rest, unless it is the kind that pops up in place.
    {"TrackingAnEnemyReturnsItHome",
     {cmd(OP_TRACK_OBJECT, {kFirst}), cmd(OP_TRACK_OBJECT, {kSecond})},
     true,
     [](ScriptWorldTest& t) {
         EXPECT_EQ(fixed_point::wholePixels(t.first().x()), 12);
         EXPECT_EQ(fixed_point::wholePixels(t.first().y()), 34);
         EXPECT_EQ(t.first().state(), ACTOR_STATE_IDLE);
         // The pop-up enemy keeps its place and its walking state, yet still counts as tracked
         // below.
         EXPECT_EQ(fixed_point::wholePixels(t.second().x()), kSecondX);
         EXPECT_EQ(t.second().state(), ACTOR_STATE_WALKING);
         EXPECT_EQ(t.world().challenge().trackedCount, 2);
     },
     [](ScriptWorldTest& t) {
         // Both enemies get the same home and state, so the subtype set on the second is what
         // accounts for the different outcomes.
         for (Actor* enemy : {&t.first(), &t.second()}) {
             enemy->setType(ACTOR_ENEMY);
             enemy->home().x = fixed_point::fromPixels(12);
             enemy->home().y = fixed_point::fromPixels(34);
             enemy->setStateValue(ACTOR_STATE_WALKING);
         }
         t.second().setSubtype(ENEMY_POP_UP);
     }},
    {"Variables",
     {cmd(OP_SET_VAR_A, {5}), cmd(OP_END_UNLESS_VAR_A, {5})},
     true,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.varA(), 5); }},
    {"EndUnlessVarA",
     {cmd(OP_SET_VAR_A, {5}), cmd(OP_END_UNLESS_VAR_A, {4})},
     false,
     [](ScriptWorldTest& t) { EXPECT_FALSE(t.active(0)); }},
    {"EndUnlessVarB",
     {cmd(OP_SET_VAR_B, {3}), cmd(OP_END_UNLESS_VAR_B, {2})},
     false,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.varB(), 3); }},
    {"EndIfObjectStateEndsAndClearsTheCondition",
     {cmd(OP_END_IF_OBJECT_STATE, {kFirst, 0})},
     false,
     [](ScriptWorldTest& t) { EXPECT_FALSE(t.world().scripts().condition); }},
    {"EndIfObjectStateOtherwiseSetsTheCondition",
     {cmd(OP_END_IF_OBJECT_STATE, {kFirst, 3}), cmd(OP_END_IF_FALSE)},
     true,
     [](ScriptWorldTest& t) { EXPECT_TRUE(t.world().scripts().condition); }},
    {"EndIfTrue",
     {cmd(OP_END_IF_OBJECT_STATE, {kNobody, 0}), cmd(OP_END_IF_TRUE)},
     false,
     [](ScriptWorldTest& t) { EXPECT_TRUE(t.world().scripts().condition); }},
    {"SetStage",
     {cmd(OP_SET_STAGE, {80})},
     true,
     [](ScriptWorldTest& t) {
         EXPECT_EQ(t.world().scripts().objectiveText, 80);
         EXPECT_EQ(t.player().state(), ACTOR_STATE_IDLE) << "at rest";
         EXPECT_FALSE(t.player().invulnerability().active);
     },
     [](ScriptWorldTest& t) {
         // Walking and invulnerable beforehand, so that the command has both to end.
         t.player().setStateValue(ACTOR_STATE_WALKING);
         t.player().invulnerability() = {500, true, 100};
     }},
    {"APlayerCarryingABlockRestsWithIt",
     {cmd(OP_SET_STAGE, {80})},
     true,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.player().state(), playerStateValue(PlayerState::Carrying)); },
     [](ScriptWorldTest& t) {
         // Block 0 is a real block, not a sign for none: with it set, the command that leaves a
         // player idle in SetStage leaves this one carrying.
         t.world().setAreaCarriedBlock(0);
         t.player().setStateValue(ACTOR_STATE_WALKING);
     }},
    {"APlayerInItsSpecialStateIsLeftThere",
     {cmd(OP_SET_STAGE, {80})},
     true,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.player().state(), ACTOR_STATE_SCRIPTED); },
     [](ScriptWorldTest& t) { t.player().setStateValue(ACTOR_STATE_SCRIPTED); }},
    {"PlayMusic",
     {cmd(OP_PLAY_MUSIC, {2})},
     true,
     [](ScriptWorldTest& /*t*/) { EXPECT_EQ(loopSound(), static_cast<std::uint32_t>(MUSIC_TRACKS[2])); }},
    {"MusicOutsideTheTracksIsIgnored",
     {cmd(OP_PLAY_MUSIC, {2}), cmd(OP_PLAY_MUSIC, {MUSIC_TRACK_COUNT}), cmd(OP_PLAY_MUSIC, {-1})},
     true,
     [](ScriptWorldTest& /*t*/) { EXPECT_EQ(loopSound(), static_cast<std::uint32_t>(MUSIC_TRACKS[2])); }},
    {"Autoscroll",
     {cmd(OP_AUTOSCROLL, {3})},
     true,
     [](ScriptWorldTest& t) {
         // The scroll gets one more frame to move the map. Whether the script went on has been
         // judged by now, so extra frames in a check cannot alter that.
         t.frame();
         EXPECT_NE(t.world().map().autoScrollOffset(), 0);
     }},
    {"ChangeArea",
     {cmd(OP_CHANGE_AREA, {0, 2, 40, 50, -1, -1})},
     false,
     [](ScriptWorldTest& t) {
         EXPECT_EQ(t.world().state(), WORLD_STATE_LOADING);
         EXPECT_EQ(t.world().loadingStep(), 1) << "from step 0, a step a frame";
         // The script did not go on because it was stopped, not because it is waiting for the
         // load.
         EXPECT_FALSE(t.active(0));
     }},
    {"AnAreaOrTileSetOutsideItsTableChangesNothing",
     {cmd(OP_CHANGE_AREA, {0, MAX_AREAS, 40, 50, -1, -1}),
      cmd(OP_CHANGE_AREA, {TILE_SET_COUNT, 2, 40, 50, -1, -1}), cmd(OP_CHANGE_AREA, {-1, 2, 40, 50, -1, -1}),
      cmd(OP_CHANGE_AREA, {0, -1, 40, 50, -1, -1})},
     true,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.world().state(), WORLD_STATE_PLAYING); }},
    {"APictureOutsideTileSet3DoesNothing",
     {cmd(OP_SHOW_PICTURE, {1})},
     true,
     [](ScriptWorldTest& t) {
         EXPECT_FALSE(t.world().scripts().pictureShown);
         // In tile set 3 the command also holds the player until the action is pressed. Here there
         // is no picture to dismiss, so a hold would have nothing to end it.
         EXPECT_FALSE(t.player().isHeld());
     }},
    {"ItemCountsOutsideTheTenAreNotWaitedFor",
     {cmd(OP_WAIT_ITEM_COUNT, {0, 0}), cmd(OP_WAIT_ITEM_COUNT, {11, 0})},
     true,
     [](ScriptWorldTest& /*t*/) {}},
    {"MoveAtOnce",
     {cmd(OP_MOVE_OBJECT, {kFirst, 30, 40, 0})},
     false,
     [](ScriptWorldTest& t) {
         EXPECT_EQ(fixed_point::wholePixels(t.first().x()), 30);
         EXPECT_EQ(fixed_point::wholePixels(t.first().y()), 40);
         // The row still counts as not going on, because the command after a finished wait runs
         // only at the next frame.
         EXPECT_EQ(t.stateOf(0).status, SCRIPT_READY) << "a wait of 0 ms is over at the first poll";
     }},
    // Far off in a millisecond: the frame's step is past 32 bits, and wraps as positions do.
    {"AFarMoveInAMomentEnds",
     {cmd(OP_MOVE_OBJECT, {kFirst, 30000, 30000, 1})},
     false,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.stateOf(0).status, SCRIPT_READY); }},
    {"CameraFollowSnappingGoesOn",
     {cmd(OP_CAMERA_FOLLOW, {kSecond, 1})},
     true,
     [](ScriptWorldTest& t) { EXPECT_EQ(t.world().camera().followed(), &t.second()); }},
    {"CameraFollowSnappingOnNobodyNeverArrives",
     {cmd(OP_CAMERA_FOLLOW, {kNobody, 1})},
     false,
     [](ScriptWorldTest& t) {
         t.frames(3);
         // While a command waits, the status holds its opcode. Still seeing it after four frames
         // shows that a missing actor is never taken as reached, although the snap onto a present
         // one goes on at once.
         EXPECT_EQ(t.stateOf(0).status, OP_CAMERA_FOLLOW);
     }},
    // Read as if whole, these would set variable A to 0 and move the actor at once.
    {"AShortCommandDoesNothingAndAdvances",
     {cmd(OP_SET_VAR_A, {5}), cmd(OP_SET_VAR_A), cmd(OP_MOVE_OBJECT, {kFirst, 30, 40})},
     true,
     [](ScriptWorldTest& t) {
         // The second OP_SET_VAR_A carries no value and leaves the 5 alone.
         EXPECT_EQ(t.varA(), 5);
         // The move has three of its four arguments, lacking the duration, so the actor stays
         // where the area placed it.
         EXPECT_EQ(fixed_point::wholePixels(t.first().x()), kFirstX);
     }},
    {"HaltBlocks",
     {cmd(OP_HALT)},
     false,
     [](ScriptWorldTest& t) {
         t.frames(2);
         // A halted script stays active, unlike one that has ended, and stays on the same command
         // however many frames pass.
         EXPECT_TRUE(t.active(0));
         EXPECT_EQ(t.stateOf(0).status, OP_HALT);
     }},
};

// Each row's name becomes the last part of its test's name, so names must be unique and made of
// letters, digits or underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Opcodes, ScriptOpcodeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OpcodeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace script_test
