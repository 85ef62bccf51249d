// The choice of animation for a state: a number by type (the state itself for the player and
// enemies, the kind for shots, the base animation plus the state for props), then the facing's
// set, then the fixed numbers of the actors whose sets are laid out apart. A looping animation that
// already plays is left alone.
#include "game/actors/actor.h"

#include <span>

#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"

namespace {

// A state's animation where a type's set is a table.
struct StateAnimation {
    std::int8_t state;
    // Not always a final number: the snap zone rows are added to the base animation, and the
    // walker, backdrop and trail rows are multiplied by the size of a facing set in applyFacing.
    std::int16_t animation;
    bool loop;
};

// Returns the first row for the state, or null when the table has none. Callers take null as
// "leave the choice as it is", so a state left out of a table is a valid case. The pointer refers
// into the table, which must outlive it.
const StateAnimation* lookUp(std::span<const StateAnimation> table, std::int32_t state) {
    for (const StateAnimation& row : table) {
        if (row.state == state) return &row;
    }
    return nullptr;
}

// The player and enemies play animation number = state up to this one.
constexpr std::int32_t LAST_STATE_ANIMATION = 16;

// Added to the number from GATE_ANIMATIONS, whose rows run from 1 to 5: with only the first side
// open they become 13 to 17, with only the second 7 to 11.
constexpr std::int32_t ENEMY_GATE_ONLY_FIRST_SIDE = 12;
constexpr std::int32_t ENEMY_GATE_ONLY_SECOND_SIDE = 6;
constexpr std::int32_t GRABBER_ALT_HOLDING_STATE = 5;
constexpr std::int32_t GRABBER_ALT_HOLDING_ANIMATION = 4;

// Heal points: glowing while ready, pulsing while healing.
constexpr StateAnimation HEAL_POINT_ANIMATIONS[] = {{0, 0, true}, {1, 1, true}, {2, 1, false}, {3, 0, false}};
constexpr StateAnimation WALKER_PROP_ANIMATIONS[] = {{0, 0, true}, {4, 1, true}};
// Counted in sets of four: state 0 gives animations 8 to 11 and state 3 gives 12 to 15, by facing.
constexpr StateAnimation BACKDROP_EFFECT_ANIMATIONS[] = {{0, 2, false}, {3, 3, false}};
constexpr StateAnimation TRAIL_MOVER_ANIMATIONS[] = {{0, 0, false}, {4, 1, true}};
// Relative to the base animation.
constexpr StateAnimation SNAP_ZONE_ANIMATIONS[] = {{0, 0, false}, {1, 1, false}};
// Final numbers, since applyFacing leaves this type alone. State 2 has no row, so it keeps the
// number that plays, with looping off.
constexpr StateAnimation ONE_SHOT_ANIMATIONS[] = {{0, 0, false}, {1, 1, true}, {3, 2, false}};
// The riding player's set; state 4 (steering) depends on the facing.
constexpr StateAnimation RIDE_ANIMATIONS[] = {{0, 0, true},  {1, 4, true},  {2, 6, false}, {5, 3, false},
                                              {6, 5, false}, {7, 7, false}, {8, 8, false}};
constexpr std::int32_t RIDE_STEER_STATE = 4;
constexpr std::int32_t RIDE_STEER_LEFT = 1;
constexpr std::int32_t RIDE_STEER_RIGHT = 2;
constexpr StateAnimation GATE_ANIMATIONS[] = {
    {0, 1, false}, {5, 5, false}, {7, 2, false}, {8, 3, false}, {9, 4, false}};
// Final numbers too, taken after the facing step, so they replace the three-way number. Several
// states share one animation on purpose of the table's layout: 0, 10, 12 and 13 all show 0.
constexpr StateAnimation BOSS_ANIMATIONS[] = {{0, 0, false}, {10, 0, false}, {12, 0, false}, {13, 0, false},
                                              {1, 2, false}, {2, 5, false},  {3, 7, false},  {6, 1, false},
                                              {8, 1, false}, {7, 3, true},   {11, 3, true},  {9, 4, false}};

// Shots of the boss and of bursts.
constexpr std::int16_t RING_FLYING_ANIMATION = 8;
constexpr std::int16_t RING_FLYING_CODE_3_ANIMATION = 10;
constexpr std::int16_t RING_FLYING_CODE_5_ANIMATION = 9;
constexpr std::int16_t BOMB_FLYING_ANIMATION = 6;
constexpr std::int16_t BOMB_BURST_ANIMATION = 7;
constexpr std::int16_t BURST_FIRST_ANIMATION = 11;

// A burst shot's direction code, given as the angle of its spread table, to its eight directions.
constexpr std::int32_t burstDirection(std::int32_t code) {
    // The result is stored back as the code, so this must give the same answer when applied twice:
    // 78 becomes 1, and 1 falls through to the default and stays 1. No new case may use a number
    // that is also a result.
    switch (code) {
        case 23:
        case 78:
            return 1;
        case 113:
        case 158:
            return 3;
        case 203:
        case 248:
            return 5;
        case 293:
        case 338:
            return 7;
        default:
            return code;
    }
}

// The pickups' group holds the closed and the opening container as animations 0 and 1, then one
// lying item for each item kind.
constexpr std::int32_t PICKUP_FIRST_ITEM_ANIMATION = 2;

// Props whose next animation follows when this one finishes: the lever of group 1 and 2.
constexpr std::uint8_t ADVANCING_GROUP_A = 1;
constexpr std::int32_t ADVANCING_ANIMATION_A = 32;
constexpr std::uint8_t ADVANCING_GROUP_B = 2;
constexpr std::int32_t ADVANCING_ANIMATION_B = 41;

// Toggle animations from the base: resting off and on, switching on (2 down, 3 up, 7 sideways), and
// the variants for a toggle whose flag is clear.
enum ToggleAnimation : std::int32_t {
    TOGGLE_OFF_UPRIGHT = 0,
    TOGGLE_ON_UPRIGHT = 1,
    TOGGLE_SWITCH_DOWN = 2,
    TOGGLE_SWITCH_UP = 3,
    TOGGLE_SWITCH_OFF_UPRIGHT = 4,
    TOGGLE_OFF_SIDEWAYS = 5,
    TOGGLE_ON_SIDEWAYS = 6,
    TOGGLE_SWITCH_SIDEWAYS = 7,
    TOGGLE_SWITCH_OFF_SIDEWAYS = 8,
    TOGGLE_ON_UPRIGHT_PLAIN = 9,
    TOGGLE_ON_SIDEWAYS_PLAIN = 10,
    TOGGLE_SWITCH_OFF_UPRIGHT_PLAIN = 11,
    TOGGLE_SWITCH_OFF_SIDEWAYS_PLAIN = 12,
};
constexpr std::int32_t TOGGLE_STATE_OFF = 0;
constexpr std::int32_t TOGGLE_STATE_ON = 1;
constexpr std::int32_t TOGGLE_STATE_SWITCHING_ON = 2;
constexpr std::int32_t TOGGLE_STATE_SWITCHING_OFF = 3;

// Facing sets: 3a + this (left is right mirrored) or 4a + this, indexed by facing.
constexpr std::int32_t THREE_WAY_OFFSET[] = {1, 0, 2, 2};
// Indexed like the three-way table, but left and right have drawings of their own, so neither
// needs mirroring.
constexpr std::int32_t FOUR_WAY_OFFSET[] = {1, 0, 2, 3};

bool isSideways(std::uint8_t facing) {
    return facing == FACING_LEFT || facing == FACING_RIGHT;
}

}  // namespace

void Actor::chooseAnimation(std::int32_t state) {
    // hasAnimation() has to be asked before the steps below, which use animation() without a null
    // test.
    if (state == ACTOR_STATE_SCRIPTED || m_type == ACTOR_LIFT || m_type == ACTOR_PASSAGE || !hasAnimation())
        return;
    // The order matters: applyFacing multiplies the set number, and applyReplacements then
    // overwrites that product with final numbers. Swapped, the fixed numbers would be multiplied
    // as well.
    AnimationChoice choice = animationForType(state);
    applyFacing(choice);
    applyReplacements(state, choice);
    AnimPlayer& player = *animation();
    const auto number = static_cast<std::uint16_t>(choice.animation);
    // The player is touched only when number, looping or mirroring differs, so choosing the same
    // state every frame does not restart it. This holds for animations that play once, too.
    if (number != player.animation() || choice.loop != player.isLooping() ||
        choice.transform != player.transform()) {
        player.setAnimation(number, choice.loop ? 1 : 0, choice.transform);
    }
}

Actor::AnimationChoice Actor::animationForType(std::int32_t s) {
    const AnimPlayer& player = *animation();
    const std::int32_t cur = player.animation();
    const std::int32_t base = m_baseAnimation;
    // The default for a state no case handles: the number now playing, not looping and not
    // mirrored. Types that applyFacing skips, such as heal points, rely on it for states without a
    // row.
    AnimationChoice choice{cur, false, 0};
    const auto fromTable = [&](std::span<const StateAnimation> table, std::int32_t offset) {
        if (const StateAnimation* row = lookUp(table, s)) choice = {offset + row->animation, row->loop, 0};
    };
    switch (m_type) {
        case ACTOR_PLAYER:
        case ACTOR_ENEMY: {
            // A set number here, not yet an animation: state 4 facing up becomes 3 * 4 + 1 = 13 on
            // foot. The riding player skips the facing step and keeps the plain number unless the
            // ride table replaces it.
            if (s <= LAST_STATE_ANIMATION) choice.animation = s;
            const bool isPlayer = m_type == ACTOR_PLAYER;
            // States not named here play once. Rows found later in the ride and boss tables bring
            // their own loop value, and the gate turns looping off.
            choice.loop = s == 0 || s == 4 || s == 9 || s == 10 || (s == 1 && m_subtype == ENEMY_CHARGER) ||
                          ((s == 7 || s == 8) && m_player.ride) || (s == 14 && isPlayer && !m_player.ride);
            // Must come after the loop rule, which would let state 5 play once. This enemy shows
            // the set of state 4 instead, looping.
            if (s == GRABBER_ALT_HOLDING_STATE && !isPlayer && m_subtype == ENEMY_GRABBER_ALT) {
                choice = {GRABBER_ALT_HOLDING_ANIMATION, true, 0};
            }
            break;
        }
        case ACTOR_PROJECTILE:
            if (s == ACTOR_STATE_IDLE) {
                choice.animation = m_kind == PROJECTILE_RIDE ? 0 : m_kind;
                choice.loop = m_kind != PROJECTILE_LOBBED;
            } else if (s == ACTOR_STATE_ACTIVE) {
                // The ending: the boss's group lays its shots out one animation apart, the others
                // after the four flying ones.
                if (m_kind == PROJECTILE_RIDE) {
                    choice.animation = 1;
                } else {
                    // Without a world the shot counts as outside the boss's group. A kind of 2
                    // ends on set 3 with the flag and on set 7 without it, before the facing is
                    // applied.
                    const bool bossGroup = world() != nullptr && world()->projectileGroupFlag();
                    choice.animation = m_kind + (bossGroup ? 1 : 5);
                }
            }
            break;
        case ACTOR_PICKUP:
            if (s == ACTOR_STATE_ACTIVE) {
                // Relative to what plays now: the closed container, 0, moves on to 1. Choosing
                // this state again would step once more, so it should be chosen once per opening.
                choice.animation = cur + 1;
            } else if (s == ACTOR_STATE_HURT) {
                // An item kind of 3 shows animation 5. With keepAnimation the current number
                // stays, but the loop rule below applies either way.
                if (!m_pickup.keepAnimation)
                    choice.animation = PICKUP_FIRST_ITEM_ANIMATION + m_pickup.itemKind;
                choice.loop = PickupValues::isInventoryItem(m_pickup.itemKind);
            }
            break;
        case ACTOR_ANIMATED_PROP:
        case ACTOR_USABLE:
        case ACTOR_TOGGLE_ALT:
            choice.animation = base + s;
            // The test looks at the animation playing before this change, not the one just chosen.
            // The flag is only ever raised here, not cleared.
            if ((player.group() == ADVANCING_GROUP_B && cur == ADVANCING_ANIMATION_B) ||
                (player.group() == ADVANCING_GROUP_A && cur == ADVANCING_ANIMATION_A)) {
                m_prop.advance = true;
            }
            break;
        case ACTOR_TOGGLE:
            // Any other state keeps the current animation, so toggleAnimation's default is not
            // reached from here.
            if (s < TOGGLE_STATE_OFF || s > TOGGLE_STATE_SWITCHING_OFF) break;
            choice.animation = base + toggleAnimation(s);
            // Only the switching-on animation is mirrored; the other sideways ones look the same
            // for left and right.
            if (s == TOGGLE_STATE_SWITCHING_ON && m_facing == FACING_RIGHT)
                choice.transform = TRANSFORM_FLIP_X;
            // From now on the resting-on and switching-off states pick the normal animations
            // instead of the plain ones. The number for this state does not depend on the flag.
            if (s == TOGGLE_STATE_SWITCHING_ON) m_prop.toggle = true;
            break;
        case ACTOR_SNAP_ZONE:
            fromTable(SNAP_ZONE_ANIMATIONS, base);
            break;
        case ACTOR_CHAIN_PROP:
            // Steps on from the current animation, so each choice of this state advances by one.
            if (s == ACTOR_STATE_ACTIVE) choice.animation = cur + 1;
            break;
        case ACTOR_BACKDROP_EFFECT:
            fromTable(BACKDROP_EFFECT_ANIMATIONS, 0);
            break;
        case ACTOR_TRAIL_MOVER:
            fromTable(TRAIL_MOVER_ANIMATIONS, 0);
            break;
        case ACTOR_HEAL_POINT:
            fromTable(HEAL_POINT_ANIMATIONS, 0);
            break;
        case ACTOR_WALKER_PROP:
            fromTable(WALKER_PROP_ANIMATIONS, 0);
            break;
        default:
            break;
    }
    return choice;
}

// Gives an offset from the base animation. With a base of 20, an upright toggle that is on shows
// 21 when its flag is set and 29 when it is clear.
std::int32_t Actor::toggleAnimation(std::int32_t s) const {
    const bool sideways = isSideways(m_facing);
    const bool flag = m_prop.toggle;
    switch (s) {
        case TOGGLE_STATE_OFF:
            return sideways ? TOGGLE_OFF_SIDEWAYS : TOGGLE_OFF_UPRIGHT;
        case TOGGLE_STATE_ON:
            if (sideways) return flag ? TOGGLE_ON_SIDEWAYS : TOGGLE_ON_SIDEWAYS_PLAIN;
            return flag ? TOGGLE_ON_UPRIGHT : TOGGLE_ON_UPRIGHT_PLAIN;
        case TOGGLE_STATE_SWITCHING_ON:
            if (sideways) return TOGGLE_SWITCH_SIDEWAYS;
            return m_facing == FACING_UP ? TOGGLE_SWITCH_UP : TOGGLE_SWITCH_DOWN;
        case TOGGLE_STATE_SWITCHING_OFF:
            if (sideways) return flag ? TOGGLE_SWITCH_OFF_SIDEWAYS : TOGGLE_SWITCH_OFF_SIDEWAYS_PLAIN;
            return flag ? TOGGLE_SWITCH_OFF_UPRIGHT : TOGGLE_SWITCH_OFF_UPRIGHT_PLAIN;
        default:
            return TOGGLE_SWITCH_OFF_UPRIGHT_PLAIN;
    }
}

void Actor::applyFacing(AnimationChoice& choice) const {
    // A pop-up enemy meets both conditions; the four-way branch is taken first, so its sets are
    // four apart.
    const bool fourWay = m_type == ACTOR_BACKDROP_EFFECT || m_type == ACTOR_TRAIL_MOVER ||
                         (m_type == ACTOR_ENEMY && m_subtype == ENEMY_POP_UP);
    const bool threeWay = (m_type == ACTOR_PLAYER && !m_player.ride) || m_type == ACTOR_ENEMY ||
                          m_type == ACTOR_PROJECTILE || m_type == ACTOR_WALKER_PROP;
    if (!fourWay && !threeWay) return;
    // Keeps the index inside the four-entry tables: a facing past the last one is drawn as down.
    const std::size_t facing = m_facing <= FACING_RIGHT ? m_facing : FACING_DOWN;
    if (fourWay) {
        // Set 3 facing right gives 4 * 3 + 3 = 15.
        choice.animation = 4 * choice.animation + FOUR_WAY_OFFSET[facing];
        return;
    }
    choice.animation = 3 * choice.animation + THREE_WAY_OFFSET[facing];
    // Left and right share offset 2, so mirroring is all that tells them apart.
    if (m_facing == FACING_LEFT) choice.transform = TRANSFORM_FLIP_X;
}

// Works on the choice after the facing step. The tables replace number and loop but not the
// transform, so a boss or gate facing left stays mirrored; the shots below clear it themselves.
void Actor::applyReplacements(std::int32_t s, AnimationChoice& choice) {
    const std::int32_t cur = animation()->animation();
    const auto fromTable = [&](std::span<const StateAnimation> table) {
        const StateAnimation* row = lookUp(table, s);
        if (row == nullptr) return false;
        choice.animation = row->animation;
        choice.loop = row->loop;
        return true;
    };
    switch (m_type) {
        case ACTOR_PLAYER:
            if (!m_player.ride) break;
            if (s == RIDE_STEER_STATE) {
                choice.loop = false;
                choice.animation = m_facing == FACING_LEFT    ? RIDE_STEER_LEFT
                                   : m_facing == FACING_RIGHT ? RIDE_STEER_RIGHT
                                                              : 0;
            } else {
                // A state without a row, such as 9, keeps its own number and the loop value from
                // animationForType.
                fromTable(RIDE_ANIMATIONS);
            }
            break;
        case ACTOR_ENEMY:
            if (m_subtype == ENEMY_GATE) {
                fromTable(GATE_ANIMATIONS);
                choice.loop = false;
                // Each side opened shows a set of its own.
                const bool first = m_enemy.sideFlags[0] != 0;
                const bool second = m_enemy.sideFlags[1] != 0;
                // With both sides open, or neither, the number stays as it is. State 5 shows 5
                // then, 17 with only the first side open and 11 with only the second.
                if (first && !second) choice.animation += ENEMY_GATE_ONLY_FIRST_SIDE;
                if (second && !first) choice.animation += ENEMY_GATE_ONLY_SECOND_SIDE;
            } else if (m_subtype == ENEMY_BOSS) {
                fromTable(BOSS_ANIMATIONS);
            }
            break;
        case ACTOR_ONE_SHOT:
            fromTable(ONE_SHOT_ANIMATIONS);
            break;
        case ACTOR_PROJECTILE:
            if (m_kind == PROJECTILE_BOMB) {
                // These drawings are not mirrored, so the flip that applyFacing gives a shot
                // facing left is taken back.
                choice.transform = 0;
                if (s == ACTOR_STATE_IDLE) choice = {BOMB_FLYING_ANIMATION, true, 0};
                if (s == ACTOR_STATE_ACTIVE) choice.animation = BOMB_BURST_ANIMATION;
            } else if (m_kind == PROJECTILE_RING) {
                choice.transform = 0;
                if (s == ACTOR_STATE_IDLE) {
                    choice.animation = m_directionCode == 3   ? RING_FLYING_CODE_3_ANIMATION
                                       : m_directionCode == 5 ? RING_FLYING_CODE_5_ANIMATION
                                                              : RING_FLYING_ANIMATION;
                    choice.loop = true;
                }
                // The choice has been through the facing step by now, so the number is taken from
                // the player again. The ring keeps its flying animation but with looping off,
                // which still counts as a change in chooseAnimation.
                if (s == ACTOR_STATE_ACTIVE) choice.animation = cur;
            } else if (m_kind == PROJECTILE_BURST) {
                choice.transform = 0;
                if (s == ACTOR_STATE_IDLE) {
                    // Converted before use, because the animations are numbered by direction: code
                    // 78 becomes 1 and shows animation 12, code 338 becomes 7 and shows 18.
                    // Whoever reads the code after this finds the direction, not the angle.
                    m_directionCode = burstDirection(m_directionCode);
                    choice.animation = BURST_FIRST_ANIMATION + m_directionCode;
                    choice.loop = true;
                }
                if (s == ACTOR_STATE_ACTIVE) choice.animation = cur;
            }
            break;
        default:
            break;
    }
}
