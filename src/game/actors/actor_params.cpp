// The per-type parameters of an area object: signed 16-bit values in the order each type takes
// them, read after the spawn and the first animation.
#include "game/actors/actor.h"
#include "game/actors/boss/boss_state.h"

#include "game/actors/fixed_point.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"

using fixed_point::fromPixels;
using fixed_point::scaledSpeed;
using fixed_point::wholePixels;
using fixed_point::wholeSpeed;

namespace {

// A toggle drawn from these groups takes its animations from this base.
constexpr std::uint8_t TOGGLE_GROUP_A = 1;
constexpr std::uint8_t TOGGLE_GROUP_B = 2;
constexpr std::int32_t TOGGLE_BASE_A = 19;
constexpr std::int32_t TOGGLE_BASE_B = 28;

constexpr std::int32_t SPAWNER_ON_SCREEN_MARGIN = 50;
// The boss's phase-two threshold is given in percent of its health.
constexpr std::int32_t PERCENT = 100;
// A checkpoint stored with this start value starts moving the camera at once.
constexpr std::int16_t CHECKPOINT_STARTS = 1;
constexpr std::int32_t CHECKPOINT_UNUSED_VALUES = 4;
// A trail mover stored with this value starts walking.
constexpr std::int16_t TRAIL_MOVER_WALKS = 1;

// The passage keeps the directions the player may leave by in its hit box's four words, one per
// facing: bit 3 up, bit 2 down, bit 1 left, bit 0 right.
constexpr std::int32_t directionBit(std::int16_t mask, std::uint8_t facing) {
    // The shift needs FACING_RIGHT to be the highest of the four facings, with up three below it.
    // A mask of 9 (binary 1001) gives 1 for up and right and 0 for down and left.
    return (mask >> (FACING_RIGHT - facing)) & 1;
}

}  // namespace

// The current animation becomes the base before the type's values are read, so that a type can
// replace it, as ACTOR_TOGGLE does. A null stream leaves the type's values as they are, but health
// is still filled.
void Actor::loadParams(ParamStream* stream) {
    if (hasAnimation()) m_baseAnimation = animation()->animation();
    if (stream != nullptr) loadTypeParams(*stream);
    // This comes last because the maximum is itself one of the values that the player and the boss
    // read.
    m_health = m_maxHealth;
}

// The stored x and y are offsets from the actor's position in whole pixels, and the result is in
// world pixels: an actor at x 100 with a stored -8 gets a box at 92. The offset is added once,
// here. Each value is read in its own statement, which fixes the order x, y, width, height.
ActorBox Actor::readBox(ParamStream& stream, std::int32_t kind) const {
    ActorBox box;
    box.x = wholePixels(x()) + stream.next();
    box.y = wholePixels(y()) + stream.next();
    box.width = stream.next();
    box.height = stream.next();
    box.kind = kind;
    return box;
}

// This fills in the box but leaves m_boxes.isSolid alone. A caller either sets that flag itself or
// gets it from setState.
void Actor::readSolidBox(ParamStream& stream) {
    m_boxes.solid = readBox(stream, ACTOR_BOX_SOLID);
    m_boxes.solid.extra = ACTOR_BOX_SOLID;
}

// Values carry no tags, so each case must take exactly its own number in the stored order; one
// read too many or too few shifts every value after it. Flags count as set only above zero, so a
// negative value means off.
void Actor::loadTypeParams(ParamStream& in) {
    switch (m_type) {
        case ACTOR_PLAYER:
            m_speed = scaledSpeed(in.next());
            m_maxHealth = in.next();
            m_player.ride = in.next() > 0;
            m_player.slideSpeed = wholeSpeed(in.next());
            m_player.carrySpeed = scaledSpeed(in.next());
            m_player.rideLevel = static_cast<std::uint8_t>(in.next());
            m_player.dashSpeed = scaledSpeed(in.next());
            if (m_player.ride) m_player.power = false;
            break;
        // The stream is read for the subtype only when the world holds none, so the value is not
        // taken twice.
        case ACTOR_ENEMY:
            // Area loading reads the subtype first to know how many values follow it.
            m_subtype = world() != nullptr && world()->spawnSubtype() != SUBTYPE_NONE
                            ? world()->spawnSubtype()
                            : in.next();
            loadEnemyParams(in);
            break;
        case ACTOR_PICKUP:
        case ACTOR_HIDDEN_PICKUP:
            m_pickup.keepAnimation = in.next() > 0;
            // The hurt state costs a pickup nothing, since runStateEffects takes health only from
            // the player and enemies.
            if (m_pickup.keepAnimation) setState(ACTOR_STATE_HURT);
            m_pickup.itemKind = static_cast<std::int8_t>(in.next());
            // The script id is stored only for these item kinds. Reading it for another kind would
            // swallow the value that follows, such as a hidden pickup's shotProof flag.
            if (PickupValues::startsScript(m_pickup.itemKind)) m_scriptId = in.next();
            if (m_type == ACTOR_HIDDEN_PICKUP) {
                m_pickup.shotProof = in.next() > 0;
                m_linkedId = in.next();
                // From here on the actor is an ordinary pickup, so the type may change only after
                // the two extra values have been read.
                m_type = ACTOR_PICKUP;
            }
            m_boxes.once = true;
            break;
        case ACTOR_LIFT:
            m_prop.liftTargetY = fromPixels(in.next());
            m_speed = fromPixels(in.next());
            m_boxes.ignoreTiles = true;
            m_boxes.once = true;
            break;
        case ACTOR_TRIGGER:
        case ACTOR_HEAL_POINT:
        case ACTOR_TRIGGER_REPEAT:
        case ACTOR_SAVE_POINT:
            setState(ACTOR_STATE_IDLE);
            m_boxes.hit = readBox(in, ACTOR_BOX_HIT);
            m_scriptId = in.next();
            m_boxes.fixed = true;
            m_boxes.once = true;
            break;
        case ACTOR_PASSAGE: {
            const std::int16_t mask = in.next();
            m_boxes.hit.x = directionBit(mask, FACING_UP);
            m_boxes.hit.y = directionBit(mask, FACING_DOWN);
            m_boxes.hit.width = directionBit(mask, FACING_LEFT);
            m_boxes.hit.height = directionBit(mask, FACING_RIGHT);
            // The area itself goes into the hurt box because the hit box's words already hold the
            // directions.
            m_boxes.hurt = readBox(in, ACTOR_BOX_HURT);
            m_prop.automatic = in.next() > 0;
            m_boxes.once = true;
            break;
        }
        case ACTOR_ANIMATED_PROP:
            m_kind = in.next();
            m_scriptId = in.next();
            break;
        case ACTOR_USABLE:
            m_scriptId = in.next();
            m_state0ScriptId = in.next();
            m_linkedId = in.next();
            // A socket that holds its block already shows it, without running its script again.
            if (m_linkedId >= 0) {
                // Assigning the state directly bypasses runStateEffects, which would record the
                // activation and trigger the script. The animation that setState would have chosen
                // is therefore chosen by hand. A linked id of 0 counts as a held block; only a
                // negative one means empty.
                m_state = ACTOR_STATE_ACTIVE;
                chooseAnimation(ACTOR_STATE_ACTIVE);
            }
            m_boxes.once = true;
            break;
        case ACTOR_CARRY_BLOCK:
            setEnabled(in.next() > 0);
            refreshBoxes();
            break;
        case ACTOR_TOGGLE: {
            const std::int16_t state = in.next();
            readSolidBox(in);
            m_prop.toggle = in.next() > 0;
            if (hasAnimation() && animation()->group() == TOGGLE_GROUP_A) m_baseAnimation = TOGGLE_BASE_A;
            if (hasAnimation() && animation()->group() == TOGGLE_GROUP_B) m_baseAnimation = TOGGLE_BASE_B;
            // The state is read first but applied last, once the base animation is settled. It
            // also decides isSolid: Off clears it, On sets it, and another state leaves it
            // unchanged.
            setState(state);
            break;
        }
        case ACTOR_TOGGLE_ALT:
            // Solidity runs the other way round from ACTOR_TOGGLE: this type is solid in every
            // state except On.
            setState(in.next());
            readSolidBox(in);
            break;
        case ACTOR_KEY_ZONE:
            m_scriptId = in.next();
            [[fallthrough]];
        case ACTOR_SNAP_ZONE:
            m_boxes.hit = readBox(in, ACTOR_BOX_HIT);
            m_boxes.fixed = true;
            m_boxes.once = true;
            break;
        case ACTOR_CHECKPOINT:
            if (in.next() == CHECKPOINT_STARTS) setState(ACTOR_STATE_ACTIVE);
            m_prop.checkpointLinkedId = in.next();
            if (world() != nullptr) {
                // The box is not stored in the stream; it is the camera's view at the moment of
                // loading.
                m_boxes.hit = {world()->cameraX(),    world()->cameraY(), world()->viewWidth(),
                               world()->viewHeight(), ACTOR_BOX_HIT,      0};
            }
            m_zone1.count = 1;
            readZoneList(m_zone1, in);
            if (m_state == ACTOR_STATE_ACTIVE && world() != nullptr) world()->setCameraStartActor(this);
            // These values are dropped, but they must still be consumed so that the two speeds and
            // the script id line up.
            for (std::int32_t i = 0; i < CHECKPOINT_UNUSED_VALUES; ++i) in.next();
            m_prop.sideSpeed = scaledSpeed(in.next());
            m_prop.secondSpeed = scaledSpeed(in.next());
            m_scriptId = in.next();
            m_boxes.fixed = true;
            m_boxes.noCollision = true;
            m_boxes.once = true;
            break;
        case ACTOR_VALUE_ZONE:
            m_prop.zoneValues[0] = fromPixels(in.next());
            m_prop.zoneValues[1] = fromPixels(in.next());
            [[fallthrough]];
        case ACTOR_HAZARD:
            m_boxes.hit = readBox(in, ACTOR_BOX_HIT);
            m_boxes.fixed = true;
            break;
        case ACTOR_SPAWNER:
            m_speed = scaledSpeed(in.next());
            m_prop.spawnChance = in.next();
            m_onScreenMargin = SPAWNER_ON_SCREEN_MARGIN;
            m_boxes.noCollision = true;
            m_neverOnScreen = true;
            break;
        case ACTOR_SOLID_BLOCK:
            readSolidBox(in);
            m_boxes.isSolid = true;
            m_boxes.once = true;
            break;
        case ACTOR_CHAIN_PROP:
            setState(in.next());
            readSolidBox(in);
            // No state effect touches this flag for a chain prop, so it stays solid whatever state
            // was read above.
            m_boxes.isSolid = true;
            m_boxes.once = true;
            m_linkedId = in.next();
            break;
        case ACTOR_RANDOM_HAZARD:
            // Entering idle clears the timer and draws a wait of 0 to 1999 ms, so hazards loaded
            // together need not strike together.
            setState(ACTOR_STATE_IDLE);
            m_zone1.count = 1;
            readZoneList(m_zone1, in);
            break;
        case ACTOR_TRAIL_MOVER:
            m_speed = scaledSpeed(in.next());
            setState(in.next() == TRAIL_MOVER_WALKS ? ACTOR_STATE_WALKING : ACTOR_STATE_IDLE);
            break;
        case ACTOR_ONE_SHOT:
            setState(in.next());
            setEnabled(false);
            break;
        case ACTOR_WALKER_PROP:
            m_speed = scaledSpeed(in.next());
            break;
        case ACTOR_CHALLENGE_GIVER:
            m_prop.zoneValues[0] = fromPixels(in.next());
            m_prop.zoneValues[1] = fromPixels(in.next());
            for (std::int16_t& script : m_prop.challengeScripts) script = in.next();
            m_scriptId = in.next();
            [[fallthrough]];
        case ACTOR_HIT_AREA:
            m_boxes.hit = readBox(in, ACTOR_BOX_HIT);
            m_boxes.fixed = true;
            m_boxes.frozen = true;
            break;
        case ACTOR_PROJECTILE:
        case ACTOR_FLAG_ZONE:
        case ACTOR_STILL_PROP:
        case ACTOR_BACKDROP_EFFECT:
        case ACTOR_INERT:
            break;
    }
}

void Actor::loadBossParams(ParamStream& in) {
    // Without this block updateBoss returns at once and bossHit never switches to phase two.
    m_extraBlock = std::make_unique<ActorExtraBlock>();
    ActorExtraBlock& words = *m_extraBlock;
    words[BOSS_CHASE_PERIOD] = in.next();
    words[BOSS_STUN_DURATION] = in.next();
    words[BOSS_PHASE_TWO_PERIOD] = in.next();
    // The first limit paces the ring attack and the second the bombs; update() caps each timer at
    // its limit.
    m_enemy.timerLimits[0] = in.next();
    m_enemy.timerLimits[1] = in.next();
    m_maxHealth = in.next();
    // The maximum health must already be read. The division drops the fraction: 25 percent of 30
    // gives 7, so phase two begins once health is down to 7.
    words[BOSS_PHASE_TWO_THRESHOLD] = in.next() * m_maxHealth / PERCENT;
    // The bombs fall this far.
    m_range = wholeSpeed(in.next());
    words[BOSS_RING_SHOT_SPEED] = wholeSpeed(in.next());
    words[BOSS_BOMB_SPEED] = wholeSpeed(in.next());
    words[BOSS_BURST_SHOT_SPEED] = wholeSpeed(in.next());
    words[BOSS_CHASE_DURATION] = in.next();
    // This wait counts only while the boss is exactly at the player's x, and filling it ends the
    // chase before its full duration.
    words[BOSS_WAIT_DURATION] = in.next();
    // sweep() counts turns at the view's edges, so 3 means three turns before the boss heads home.
    words[BOSS_SWEEP_COUNT] = in.next();
    // Chases, sweeps and rises share this speed, applied per update whatever the elapsed time. At
    // two pixels an update, the 30-pixel phase change ends on the fifteenth update.
    m_speed = wholeSpeed(in.next());
    saveHomePosition();
    m_kind = PROJECTILE_RING;
    m_enemy.mode = BOSS_PHASE_ONE;
    // It flies over everything.
    m_boxes.noCollision = true;
    // The pool made after the boss's layer carries the boss's shots.
    if (world() != nullptr) world()->setProjectileGroupFlag(true);
}
