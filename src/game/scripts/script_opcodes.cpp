// The opcodes: one entry each, with what the command does when it runs and, for a command that
// waits, the poll that tells the runner when the wait is over. Indexes into the world's fixed
// tables (areas, tile sets, music, abilities, item kinds) are checked here: a command whose index
// is outside its table does nothing.
#include <array>
#include <cstddef>
#include <cstdint>

#include "audio/sound_effect_player.h"
#include "core/resources/resource_id.h"
#include "core/runtime/wrapping.h"
#include "game/actors/actor.h"
#include "game/actors/device_switches.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_state.h"
#include "game/scripts/script_call.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/area_data.h"
#include "game/world/area_records.h"
#include "game/world/challenge_table.h"
#include "ui/app_shell.h"
#include "ui/bindings.h"

namespace {

// A script's text t is this text number plus t.
constexpr std::uint32_t SCRIPT_TEXT_BASE = TEXT_ID_BASE + 0x100;

// In this state a script leaves the player alone.
constexpr std::int32_t PLAYER_STATE_SPECIAL = ACTOR_STATE_SCRIPTED;
constexpr std::int32_t PLAYER_STANDING = playerStateValue(PlayerState::Standing);
constexpr std::int32_t PLAYER_CARRYING = playerStateValue(PlayerState::Carrying);

// The enemy that a tracked actor's return home leaves where it is.
constexpr std::int32_t TRACK_KEEPS_PLACE_SUBTYPE = ENEMY_POP_UP;

// A picture's animation is its number plus this; the frame's box of this kind is its window.
constexpr std::int32_t PICTURE_ANIMATION_BASE = 20;
constexpr std::int32_t PICTURE_WINDOW_BOX = 2;

// OP_WAIT_ALL_DEFEATED: the reward's id, then up to five ids ended by -1.
constexpr std::size_t DEFEAT_FIRST_ID = 1;
constexpr std::int16_t DEFEAT_LIST_END = -1;

std::uint32_t scriptText(std::int16_t text) {
    return SCRIPT_TEXT_BASE + static_cast<std::uint32_t>(text);
}

// Both ends are checked: with a size of 8, indexes 0 to 7 pass, -1 and 8 do not.
bool inTable(std::int32_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Stops a dialogue or box from catching the player mid-blink.
void clearPlayerBlink(ScriptCall& call) {
    // The whole Invulnerability value goes back to its defaults, not one field of it.
    if (Actor* player = call.world.player()) player->invulnerability() = Invulnerability{};
}

// A carried block decides between the two rest states, so a player holding one goes on holding it
// while the text is up. A missing player, or one in the scripted state, is left as it is.
void putPlayerAtRest(ScriptCall& call) {
    Actor* player = call.world.player();
    if (player == nullptr || player->state() == PLAYER_STATE_SPECIAL) return;
    if (call.world.areaCarriedBlock() != NO_SLOT) {
        player->setState(PLAYER_CARRYING);
    } else if (player->state() != PLAYER_STANDING) {
        player->setState(PLAYER_STANDING);
    }
}

void holdPlayer(ScriptCall& call, bool held) {
    if (Actor* player = call.world.player()) player->setHeld(held);
}

// For commands whose whole work is in their poll. The status stays the opcode, which is what makes
// runScripts call that poll each frame; with a null poll, as OP_HALT has, the script stays here
// until something starts it again.
ScriptStep wait(ScriptCall& /*call*/) {
    return ScriptStep::Wait;
}

// Immediate commands on an actor: a missing actor only advances.
template <void (*Effect)(ScriptCall&, Actor&)>
ScriptStep onActor(ScriptCall& call) {
    // Effect is fixed at compile time, so each instance is a plain function that fits the handler
    // table's run pointer. Argument 0 is the actor's id in every command built this way.
    if (Actor* actor = call.actor(0)) Effect(call, *actor);
    return ScriptStep::Advance;
}

// Immediate commands on the player.
template <void (*Effect)(ScriptCall&, Actor&)>
ScriptStep onPlayer(ScriptCall& call) {
    // The effect gets a reference, so the functions used with this wrapper need no null test for
    // the player.
    if (Actor* player = call.world.player()) Effect(call, *player);
    return ScriptStep::Advance;
}

// Adds the frame before comparing, so the wait ends in the frame that reaches it: 100 ms at 33 ms
// a frame sums to 33, 66, 99, 132 and ends on the fourth poll. The command's run function must
// have set timerMs to 0.
bool timerDone(ScriptCall& call, std::int16_t ms) {
    call.state.timerMs += call.dt;
    return call.state.timerMs >= ms;
}

// ---- area, camera

ScriptStep changeArea(ScriptCall& call) {
    // Both indexes are tested before the world is touched. A change that goes through ends the
    // script, so commands stored after this one run only when an index was refused.
    if (!inTable(call.arg(0), TILE_SET_COUNT) || !inTable(call.arg(1), MAX_AREAS)) return ScriptStep::Advance;
    call.world.changeArea(call.arg(0), call.arg(1), call.arg(2), call.arg(3), call.arg(4), call.arg(5));
    return ScriptStep::End;
}

ScriptStep cameraSpeed(ScriptCall& call) {
    call.world.setCameraSpeed(call.arg(0));
    return ScriptStep::Advance;
}

// The arguments name the point to show in the middle, so half the view is taken off: with a half
// width of 120, x 300 aims the camera at 180. It waits even for a snap and leaves it to the poll
// to see that the camera has arrived.
ScriptStep cameraTo(ScriptCall& call) {
    call.camera().aimAt(call.arg(0) - call.world.halfViewWidth(), call.arg(1) - call.world.halfViewHeight(),
                        call.arg(2) == 1);
    return ScriptStep::Wait;
}

bool cameraArrived(ScriptCall& call) {
    return call.world.cameraArrived();
}

ScriptStep cameraFollow(ScriptCall& call) {
    Actor* actor = call.actor(0);
    const bool snap = call.arg(1) == 1;
    call.world.followObject(actor, snap);
    // Only a snap onto an actor that exists is finished at once. A missing actor still reaches
    // followObject as null, and the script waits.
    return snap && actor != nullptr ? ScriptStep::Advance : ScriptStep::Wait;
}

bool cameraFollowArrived(ScriptCall& call) {
    // Snapping onto an actor that was not there never arrives.
    return call.arg(1) != 1 && call.world.cameraArrived();
}

ScriptStep autoscroll(ScriptCall& call) {
    call.world.map().startAutoScroll(call.arg(0));
    return ScriptStep::Advance;
}

// ---- actors

bool objectInState(ScriptCall& call) {
    // A missing actor counts as having reached the state, so the script goes on; objectDisabled
    // treats a missing actor the other way and keeps waiting.
    const Actor* actor = call.actor(0);
    return actor == nullptr || actor->state() == call.arg(1);
}

void setObjectState(ScriptCall& call, Actor& actor) {
    actor.setState(call.arg(1));
}

// Works out a constant velocity in fixed-point units per ms, which moveObjectDone applies each
// frame. Timer and velocity are cleared first because they may hold values of an earlier move of
// the same script.
ScriptStep moveObject(ScriptCall& call) {
    call.state.timerMs = 0;
    call.state.velocityX = 0;
    call.state.velocityY = 0;
    Actor* actor = call.actor(0);
    if (actor == nullptr) return ScriptStep::Wait;
    const std::int16_t ms = call.arg(3);
    // Zero cannot be divided by below, so it means a jump: the actor is placed now, the velocity
    // stays 0 and the first poll ends the wait.
    if (ms == 0) {
        actor->setPosition(call.arg(1), call.arg(2));
        // An actor whose boxes were set once (a lift, a pickup) would still be hit, stand and be
        // collected where it was: its boxes go with it, as after any move.
        actor->refreshBoxes();
    } else {
        // Subtracted in 64 bits, since the distance between two 32-bit positions may not fit in
        // 32.
        const std::int64_t dx = std::int64_t{fixed_point::fromPixels(call.arg(1))} - actor->x();
        const std::int64_t dy = std::int64_t{fixed_point::fromPixels(call.arg(2))} - actor->y();
        // The division drops the remainder: 1000 units in 300 ms gives 3 a ms, so 300 ms of
        // movement covers 900.
        call.state.velocityX = static_cast<std::int32_t>(dx / ms);
        call.state.velocityY = static_cast<std::int32_t>(dy / ms);
    }
    return ScriptStep::Wait;
}

bool moveObjectDone(ScriptCall& call) {
    // The actor ends where its velocity takes it, not snapped onto the target.
    if (Actor* actor = call.actor(0)) {
        // A far target in a short time gives a step past 32 bits: positions wrap, as moves do.
        const auto step = [&call](std::int32_t velocity) {
            return static_cast<std::int32_t>(std::int64_t{velocity} * call.dt);
        };
        // Each step covers the whole frame, the last one too: a 100 ms move at 33 ms a frame
        // applies 132 ms of velocity.
        actor->setFixedPosition(wrappingAdd(actor->x(), step(call.state.velocityX)),
                                wrappingAdd(actor->y(), step(call.state.velocityY)));
        actor->refreshBoxes();
    }
    // The timer runs whether or not the actor was found, so a move of a missing actor still ends
    // after its time.
    return timerDone(call, call.arg(3));
}

void enableObject(ScriptCall& /*call*/, Actor& actor) {
    actor.setEnabled(true);
}

void disableObject(ScriptCall& /*call*/, Actor& actor) {
    actor.setEnabled(false);
}

void setAnimation(ScriptCall& call, Actor& actor) {
    if (!actor.hasAnimation()) return;
    const auto animation = static_cast<std::uint16_t>(call.arg(1));
    // Only a loop argument of exactly 1 loops; other values are passed as 0.
    actor.animation()->setAnimation(animation, call.arg(2) == 1 ? 1 : 0,
                                    static_cast<std::uint8_t>(call.arg(3) & 0xFF));
    // Area 2 plays these two actors' animations again when it is entered again.
    if (call.world.currentArea() != REMEMBERED_ANIMATION_AREA) return;
    // The id list and the remembered animations run in parallel: the actor at position i of one
    // has its animation at position i of the other.
    for (std::size_t i = 0; i < REMEMBERED_ANIMATION_IDS.size(); ++i) {
        if (REMEMBERED_ANIMATION_IDS[i] == actor.id())
            call.world.areaRecords().rememberedAnimations[i] = static_cast<std::int8_t>(animation);
    }
}

void holdObject(ScriptCall& call, Actor& actor) {
    actor.setHeld(true);
    // The player stands whatever it was doing; unlike putPlayerAtRest, this looks at neither a
    // carried block nor the scripted state.
    if (&actor == call.world.player()) actor.setState(PLAYER_STANDING);
}

void releaseObject(ScriptCall& /*call*/, Actor& actor) {
    actor.setHeld(false);
}

ScriptStep walkTo(ScriptCall& call) {
    Actor* actor = call.actor(0);
    // The onActor commands pass over a missing actor, but a walk waits on it, and walkDone answers
    // false for it as well.
    if (actor == nullptr) return ScriptStep::Wait;
    if (actor == call.world.player()) {
        // Saved before the hold is set, so that walkDone can put it back: a player who was already
        // held stays held after the walk. The runner has one such value for all scripts.
        call.runner().playerWasHeld = actor->isHeld();
        actor->setHeld(true);
    }
    call.state.walkX = fixed_point::fromPixels(call.arg(1));
    call.state.walkY = fixed_point::fromPixels(call.arg(2));
    actor->home().rect.clear();
    // Needs walkX and walkY already set, since the actor is turned toward that point.
    actor->setFacing(actor->facingTowardPoint(call.state.walkX, call.state.walkY));
    actor->setState(ACTOR_STATE_WALKING);
    return ScriptStep::Wait;
}

ScriptStep walk(ScriptCall& call) {
    Actor* actor = call.actor(0);
    if (actor == nullptr) return ScriptStep::Wait;
    // A distance from where the actor stands now, while OP_WALK_TO names a point. Y grows
    // downward: from y 100, 16 pixels up gives a target of 84.
    const std::int32_t distance = fixed_point::fromPixels(call.arg(2));
    call.state.walkX = actor->x();
    call.state.walkY = actor->y();
    switch (call.arg(1)) {
        case FACING_UP:
            call.state.walkY -= distance;
            break;
        case FACING_DOWN:
            call.state.walkY += distance;
            break;
        case FACING_LEFT:
            call.state.walkX -= distance;
            break;
        case FACING_RIGHT:
            call.state.walkX += distance;
            break;
        // An unknown facing leaves the target on the actor's own position, though the facing and
        // the walking state are still set below.
        default:
            break;
    }
    actor->setFacing(static_cast<std::uint8_t>(call.arg(1)));
    actor->setState(ACTOR_STATE_WALKING);
    return ScriptStep::Wait;
}

// Both walks: a step toward the target each frame until the walk has put the actor back at rest.
bool walkDone(ScriptCall& call) {
    // OP_WALK shares this poll but does not save playerWasHeld, so the opcode test below keeps it
    // from putting back a value left by an earlier OP_WALK_TO.
    Actor* actor = call.actor(0);
    if (actor == nullptr) return false;
    // Stepping before the state is tested lets the script go on in the same frame in which the
    // walk comes to rest.
    actor->walkTo(call.state.walkX, call.state.walkY);
    if (actor->state() != ACTOR_STATE_IDLE) return false;
    // An enemy's walk is reset here once the enemies join.
    if (actor == call.world.player() && call.command.opcode == OP_WALK_TO)
        actor->setHeld(call.runner().playerWasHeld);
    return true;
}

void setFacing(ScriptCall& call, Actor& actor) {
    actor.setFacing(static_cast<std::uint8_t>(call.arg(1)));
    // The state does not change here, so the animation is picked again for the same state now that
    // the facing is new.
    actor.chooseAnimation(actor.state());
}

// Waits for the second actor to be disabled, then puts the first in its place and enables it. If
// the second is missing the wait goes on; if only the first is missing the script still advances.
bool otherReplaced(ScriptCall& call) {
    const Actor* other = call.actor(1);
    if (other == nullptr || other->isEnabled()) return false;
    if (Actor* actor = call.actor(0)) {
        actor->setFixedPosition(other->x(), other->y());
        actor->refreshBoxes();
        actor->setEnabled(true);
    }
    return true;
}

bool objectDisabled(ScriptCall& call) {
    const Actor* actor = call.actor(0);
    return actor != nullptr && !actor->isEnabled();
}

// Counts the listed actors that are dying and remembers the last one left, because the reward
// appears where that one fell. The flags are rebuilt on every poll, so an actor counts only while
// it is in the dying state.
bool allDefeated(ScriptCall& call) {
    ScriptRunner& runner = call.runner();
    runner.defeated.fill(false);
    std::size_t listed = 0;
    std::size_t defeated = 0;
    for (; listed < DEFEAT_WATCH_COUNT; ++listed) {
        const std::int16_t id = call.arg(DEFEAT_FIRST_ID + listed);
        if (id == DEFEAT_LIST_END) break;
        const Actor* actor = call.world.findObject(id);
        runner.defeated[listed] = actor != nullptr && actor->state() == ACTOR_STATE_DYING;
        if (runner.defeated[listed]) ++defeated;
    }
    // One listed actor is still up, so it is noted as the survivor. With ids 5, 6, 7 and then -1,
    // listed is 3; once 5 and 7 are dying, defeated is 2 and lastSurvivor becomes 6. A single
    // listed id is noted while it is still alive.
    if (listed > 0 && defeated + 1 == listed) {
        for (std::size_t i = 0; i < listed; ++i) {
            if (!runner.defeated[i]) runner.lastSurvivor = call.arg(DEFEAT_FIRST_ID + i);
        }
    }
    if (defeated != listed) return false;
    const Actor* survivor = call.world.findObject(runner.lastSurvivor);
    // Dying is not enough: the reward waits until the survivor has also been disabled, and then
    // takes its position.
    if (survivor == nullptr || survivor->isEnabled()) return false;
    if (Actor* reward = call.actor(0)) {
        reward->setFixedPosition(survivor->x(), survivor->y());
        reward->setEnabled(true);
    }
    return true;
}

void trackObject(ScriptCall& call, Actor& actor) {
    actor.setTracked(true);
    Challenge& challenge = call.challenge();
    // With the list full the actor is still marked as tracked and sent home; only its pointer is
    // not recorded. The list holds plain pointers and does not own the actors.
    if (challenge.trackedCount < MAX_TRACKED_ACTORS)
        challenge.tracked[static_cast<std::size_t>(challenge.trackedCount++)] = &actor;
    if (actor.type() == ACTOR_ENEMY && actor.subtype() != TRACK_KEEPS_PLACE_SUBTYPE) {
        actor.setFixedPosition(actor.home().x, actor.home().y);
        actor.refreshBoxes();
        actor.setState(ACTOR_STATE_IDLE);
    }
}

// ---- conditions and variables

ScriptStep checkActivation(ScriptCall& call) {
    call.runner().checkActivation(call.arg(0));
    return ScriptStep::Advance;
}

// The condition belongs to the runner, not to one script, so a test that another script makes in
// between replaces it.
ScriptStep endIfFalse(ScriptCall& call) {
    return call.runner().condition ? ScriptStep::Advance : ScriptStep::End;
}

ScriptStep endIfTrue(ScriptCall& call) {
    return call.runner().condition ? ScriptStep::End : ScriptStep::Advance;
}

// Besides deciding for this script it leaves the shared condition behind: false when the state
// matched, true when it did not or the actor is missing. An OP_END_IF_TRUE reached straight after
// this command therefore ends the script.
ScriptStep endIfObjectState(ScriptCall& call) {
    const Actor* actor = call.actor(0);
    if (actor != nullptr && actor->state() == call.arg(1)) {
        call.runner().condition = false;
        return ScriptStep::End;
    }
    call.runner().condition = true;
    return ScriptStep::Advance;
}

ScriptStep setVarA(ScriptCall& call) {
    // Kept in the runner, as varB is, so one script can set a value that another one tests.
    call.runner().varA = call.arg(0);
    return ScriptStep::Advance;
}

ScriptStep endUnlessVarA(ScriptCall& call) {
    return call.runner().varA == call.arg(0) ? ScriptStep::Advance : ScriptStep::End;
}

ScriptStep setVarB(ScriptCall& call) {
    call.runner().varB = call.arg(0);
    return ScriptStep::Advance;
}

ScriptStep endUnlessVarB(ScriptCall& call) {
    return call.runner().varB == call.arg(0) ? ScriptStep::Advance : ScriptStep::End;
}

// ---- dialogue, boxes and pictures

ScriptStep dialogue(ScriptCall& call) {
    clearPlayerBlink(call);
    call.world.openDialogue(static_cast<std::int32_t>(scriptText(call.arg(0))));
    putPlayerAtRest(call);
    holdPlayer(call, true);
    return ScriptStep::Wait;
}

bool dialoguePaged(ScriptCall& call) {
    if (!call.world.pageDialogue()) return false;
    // Closed before the wait is reported over, so the script's next command starts with the
    // dialogue gone.
    call.world.closeDialogue();
    return true;
}

ScriptStep messageBox(ScriptCall& call) {
    clearPlayerBlink(call);
    putPlayerAtRest(call);
    // The command stores text, style, kind, while the world takes kind, style, text, hence the
    // reversed arguments.
    call.world.openMessageBox(call.arg(2), call.arg(1), static_cast<std::int32_t>(scriptText(call.arg(0))),
                              -1);
    holdPlayer(call, true);
    return ScriptStep::Wait;
}

bool messageBoxPaged(ScriptCall& call) {
    return call.world.pageMessageBox();
}

ScriptStep closeBox(ScriptCall& call) {
    // Every number but 0 means box 1, so a script cannot name a box outside the two.
    call.world.closeMessageBox(call.arg(0) == 0 ? 0 : 1);
    return ScriptStep::Advance;
}

ScriptStep showPicture(ScriptCall& call) {
    // The picture players exist only in tile set 3's areas.
    AnimPlayer* picture = call.actors().pictures[1].get();
    // Both players are needed: 0 is the frame whose box gives the window, 1 is the picture itself.
    // Leaving before the player is held matters, since no poll would follow to release it.
    if (picture == nullptr || call.actors().pictures[0] == nullptr) return ScriptStep::Advance;
    picture->setAnimation(static_cast<std::uint16_t>(call.arg(0) + PICTURE_ANIMATION_BASE), 0, 0);
    ScriptRunner& runner = call.runner();
    // The picture starts centred in the view; pictureSeen then moves only pictureY.
    runner.pictureX = call.world.halfViewWidth();
    runner.pictureY = call.world.halfViewHeight();
    runner.pictureShown = true;
    holdPlayer(call, true);
    return ScriptStep::Wait;
}

bool pictureSeen(ScriptCall& call) {
    AnimPlayer* frame = call.actors().pictures[0].get();
    AnimPlayer* picture = call.actors().pictures[1].get();
    if (frame == nullptr || picture == nullptr) return true;
    ScriptRunner& runner = call.runner();
    Rect16 window;
    frame->collisionBox(window, PICTURE_WINDOW_BOX);
    // The frame is centred and its box is relative to that centre: with a half height of 160, a
    // box at y -60 and 120 high gives a window from 100 to 220.
    const std::int32_t windowTop = call.world.halfViewHeight() + window.y;
    const std::int32_t windowBottom = windowTop + window.h;
    const Rect16 bounds = picture->bounds();
    const std::int32_t top = runner.pictureY + bounds.y;
    const std::int32_t bottom = top + bounds.h;
    // With the touch screen, a pointer held in the band just above the window or just below it
    // (twice the up arrow's size, from its width left of the centre) scrolls as up or down.
    const Image& arrow = call.world.hudAssets().pictureArrows[0];
    const WorldInput& input = call.input();
    // With a half view of 240 and an arrow 30 wide, the band runs from 210 up to, but not
    // including, 270.
    const std::int32_t bandLeft = call.world.halfViewWidth() - arrow.getWidth();
    const bool inBand = touchscreenEnabled() && input.pointerIsDown() && input.touch().x >= bandLeft &&
                        input.touch().x < bandLeft + 2 * arrow.getWidth();
    const std::int32_t touchY = input.touch().y;
    const bool touchUp = inBand && touchY >= windowTop - 2 * arrow.getHeight() && touchY < windowTop;
    const bool touchDown = inBand && touchY >= windowBottom && touchY < windowBottom + 2 * arrow.getHeight();
    const std::uint32_t flags = input.flags();
    const bool up = touchUp || (flags & (INPUT_BIT_UP | INPUT_BIT_UP_PRESSED)) != 0;
    const bool down = touchDown || (flags & (INPUT_BIT_DOWN | INPUT_BIT_DOWN_PRESSED)) != 0;
    // Up moves the picture one pixel a poll until its bottom meets the window's, down until its
    // top does. With a window of 100 to 220 and a picture from 60 to 260, each way has 40 steps. A
    // centred picture no taller than a centred window does not scroll.
    if (up && bottom > windowBottom) {
        --runner.pictureY;
    } else if (down && top < windowTop) {
        ++runner.pictureY;
    } else if ((flags & INPUT_BIT_ACTION) != 0 || call.input().pointerIsDown()) {
        // Reached only when nothing scrolled, so a touch in a band also closes the picture once
        // that direction is at its limit. The action bit and the pointer are taken out of the
        // input so that the same press does not also answer whatever the script opens next.
        call.input().remove(INPUT_BIT_ACTION);
        call.input().releasePointer();
        holdPlayer(call, false);
        runner.pictureShown = false;
        return true;
    }
    return false;
}

ScriptStep setStage(ScriptCall& call) {
    clearPlayerBlink(call);
    // The argument is stored as it is, without the SCRIPT_TEXT_BASE that dialogues and boxes add.
    // Unlike them, this command neither holds the player nor waits.
    call.runner().objectiveText = call.arg(0);
    putPlayerAtRest(call);
    return ScriptStep::Advance;
}

// ---- the player

ScriptStep startChallenge(ScriptCall& call) {
    Challenge& challenge = call.challenge();
    const std::int32_t chosen = call.hud().challengeChosen;
    // Which challenge starts comes from the HUD's choice, not from an argument; a choice outside
    // the table starts nothing and leaves the player as it was.
    if (!inTable(chosen, CHALLENGE_COUNT)) return ScriptStep::Advance;
    challenge.running = 1;
    challenge.countdownMs = CHALLENGE_TABLE.countdownsMs[static_cast<std::size_t>(chosen)];
    challenge.count = 0;
    if (Actor* player = call.world.player()) {
        // Takes off a hold that an earlier command, such as a dialogue, may have left on the
        // player.
        player->setHeld(false);
        player->player().attackAllowed = true;
    }
    return ScriptStep::Advance;
}

void setAbility(ScriptCall& call, Actor& player) {
    if (inTable(call.arg(0), WEAPON_COUNT))
        player.player().abilities[static_cast<std::size_t>(call.arg(0))] = 1;
}

void clearAbility(ScriptCall& call, Actor& player) {
    if (inTable(call.arg(0), WEAPON_COUNT))
        player.player().abilities[static_cast<std::size_t>(call.arg(0))] = 0;
}

void setPower(ScriptCall& /*call*/, Actor& player) {
    player.player().power = true;
}

// Item kinds are 1-based in scripts.
bool itemKindKnown(std::int16_t kind) {
    // Kind 1 is index 0; kind 0 becomes -1 and is refused.
    return inTable(kind - 1, ITEM_KIND_COUNT);
}

void takeItem(ScriptCall& call, Actor& player) {
    if (itemKindKnown(call.arg(0))) player.takeItems(call.arg(0) - 1, call.arg(1));
}

ScriptStep waitItemCount(ScriptCall& call) {
    // Refusing an unknown kind here is what lets itemCountReached index the counts without a check
    // of its own.
    return itemKindKnown(call.arg(0)) ? ScriptStep::Wait : ScriptStep::Advance;
}

bool itemCountReached(ScriptCall& call) {
    // The count must equal the argument: when waiting for 3, a change from 2 straight to 4 does
    // not end the wait.
    const Actor* player = call.world.player();
    return player != nullptr &&
           player->player().itemCounts[static_cast<std::size_t>(call.arg(0) - 1)] == call.arg(1);
}

void setRideLevel(ScriptCall& call, Actor& player) {
    // Only the low byte is kept: 256 sets 0 and -1 sets 255.
    player.player().rideLevel = static_cast<std::uint8_t>(call.arg(0) & 0xFF);
}

void setRide(ScriptCall& call, Actor& player) {
    player.player().ride = call.arg(0) > 0;
}

void setAttackAllowed(ScriptCall& call, Actor& player) {
    player.player().attackAllowed = call.arg(0) > 0;
}

ScriptStep playMusic(ScriptCall& call) {
    if (!inTable(call.arg(0), MUSIC_TRACK_COUNT)) return ScriptStep::Advance;
    const auto track = static_cast<std::uint32_t>(MUSIC_TRACKS[static_cast<std::size_t>(call.arg(0))]);
    // Recorded before the shell is looked up, so the loading data names the track even when there
    // is nothing to play it.
    call.loading().music = static_cast<std::int32_t>(track);
    AppShell* shell = getAppShell();
    if (shell == nullptr) return ScriptStep::Advance;
    if (SoundEffectPlayer* effects = shell->soundEffects()) {
        effects->stop(true);
        effects->playThrottled(track, true);
    }
    shell->setLoopSound(track, true);
    return ScriptStep::Advance;
}

bool timerReached(ScriptCall& call) {
    return timerDone(call, call.arg(0));
}

ScriptStep startTimer(ScriptCall& call) {
    // Timed waits and moves of a script share this timer. Without the reset, a 200 ms wait after a
    // 500 ms one would end at its first poll.
    call.state.timerMs = 0;
    return ScriptStep::Wait;
}

// The runner calls run once when a command starts and poll once a frame while it waits. A null
// poll suits commands that only advance or end; OP_HALT uses it to stay put. An entry's position
// must be its opcode's value, as the lookup indexes the array directly.
constexpr std::array<ScriptOpcodeHandler, SCRIPT_OPCODE_COUNT> HANDLERS{{
    {OP_CHANGE_AREA, changeArea, nullptr},
    {OP_CAMERA_SPEED, cameraSpeed, nullptr},
    {OP_CAMERA_TO, cameraTo, cameraArrived},
    {OP_WAIT_OBJECT_STATE, wait, objectInState},
    {OP_SET_OBJECT_STATE, onActor<setObjectState>, nullptr},
    {OP_CHECK_ACTIVATION, checkActivation, nullptr},
    {OP_END_IF_FALSE, endIfFalse, nullptr},
    {OP_END_IF_TRUE, endIfTrue, nullptr},
    {OP_DIALOGUE, dialogue, dialoguePaged},
    {OP_MOVE_OBJECT, moveObject, moveObjectDone},
    {OP_ENABLE_OBJECT, onActor<enableObject>, nullptr},
    {OP_DISABLE_OBJECT, onActor<disableObject>, nullptr},
    {OP_SET_ANIMATION, onActor<setAnimation>, nullptr},
    {OP_CAMERA_FOLLOW, cameraFollow, cameraFollowArrived},
    {OP_HOLD_OBJECT, onActor<holdObject>, nullptr},
    {OP_RELEASE_OBJECT, onActor<releaseObject>, nullptr},
    {OP_WAIT, startTimer, timerReached},
    {OP_START_CHALLENGE, startChallenge, nullptr},
    {OP_WALK_TO, walkTo, walkDone},
    {OP_MESSAGE_BOX, messageBox, messageBoxPaged},
    {OP_SHOW_PICTURE, showPicture, pictureSeen},
    {OP_SET_ABILITY, onPlayer<setAbility>, nullptr},
    {OP_CLEAR_ABILITY, onPlayer<clearAbility>, nullptr},
    {OP_SET_PLAYER_POWER, onPlayer<setPower>, nullptr},
    {OP_TAKE_ITEM, onPlayer<takeItem>, nullptr},
    {OP_WAIT_ITEM_COUNT, waitItemCount, itemCountReached},
    {OP_SET_PLAYER_VALUE, onPlayer<setRideLevel>, nullptr},
    {OP_SET_PLAYER_SWITCH, onPlayer<setRide>, nullptr},
    {OP_WAIT_ALL_DEFEATED, wait, allDefeated},
    {OP_END_IF_OBJECT_STATE, endIfObjectState, nullptr},
    {OP_TRACK_OBJECT, onActor<trackObject>, nullptr},
    {OP_CLOSE_BOX, closeBox, nullptr},
    {OP_SET_FACING, onActor<setFacing>, nullptr},
    {OP_WALK, walk, walkDone},
    {OP_WAIT_REPLACE, wait, otherReplaced},
    {OP_SET_VAR_A, setVarA, nullptr},
    {OP_END_UNLESS_VAR_A, endUnlessVarA, nullptr},
    {OP_SET_PLAYER_SWITCH2, onPlayer<setAttackAllowed>, nullptr},
    {OP_SET_VAR_B, setVarB, nullptr},
    {OP_END_UNLESS_VAR_B, endUnlessVarB, nullptr},
    {OP_PLAY_MUSIC, playMusic, nullptr},
    {OP_WAIT_DISABLED, wait, objectDisabled},
    {OP_HALT, wait, nullptr},
    {OP_AUTOSCROLL, autoscroll, nullptr},
    {OP_SET_STAGE, setStage, nullptr},
}};

// Catches swapped entries, and also a missing one at the end: the array would fill it with opcode
// 0, which does not match its position.
constexpr bool handlersInOpcodeOrder() {
    for (std::size_t i = 0; i < HANDLERS.size(); ++i) {
        if (static_cast<std::size_t>(HANDLERS[i].opcode) != i) return false;
    }
    return true;
}
static_assert(handlersInOpcodeOrder(), "one handler per opcode, in opcode order");

}  // namespace

// Refers into a constant table, so the result stays valid for the whole run and callers need no
// null check on it, only on its poll.
const ScriptOpcodeHandler& scriptOpcodeHandler(std::int32_t opcode) {
    return HANDLERS[static_cast<std::size_t>(inTable(opcode, HANDLERS.size()) ? opcode : OP_HALT)];
}
