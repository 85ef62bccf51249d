// The shots: taking one from the world's pool, the shooter's own shot and the boss's ring shots,
// bombs and bursts, their direction tables, and each shot's flight, impact and what it hits.
#include <cstdlib>

#include "game/actors/actor.h"
#include "game/actors/boss/boss_state.h"
#include "game/actors/fixed_point.h"
#include "game/world/game_world.h"

using fixed_point::wholePixels;

namespace {

// Shots wait this many updates before they move, so that the attack frame shows them leaving.
constexpr std::int32_t SHOT_START_DELAY = 2;
// A lobbed shot covers its range in this long, whatever the frame time (ms).
constexpr std::int64_t LOB_FLIGHT_MS = 1200;

// The boss's bursts: seven shots round it but straight up, or eight between them.
constexpr std::int32_t BURST_SEVEN = 0;
constexpr std::int32_t SEVEN_SHOT_CODES[] = {1, 2, 3, 4, 5, 6, 7};
constexpr std::int32_t EIGHT_SHOT_CODES[] = {23, 78, 113, 158, 203, 248, 293, 338};

// The player's weapons by their shots' kinds: the second alone hurts grabbers and switches lit
// toggles off, the third turns toggles round, the fourth reveals shot-proof pickups and starts
// chain props.
constexpr std::int32_t SECOND_WEAPON = 1;
constexpr std::int32_t THIRD_WEAPON = 2;
constexpr std::int32_t FOURTH_WEAPON = 3;

// Toggle states: on, switching on, switching off.
constexpr std::int32_t TOGGLE_ON = 1;
constexpr std::int32_t TOGGLE_SWITCHING_ON = 2;
constexpr std::int32_t TOGGLE_SWITCHING_OFF = 3;

// A direction code's facing and side speed, as a share of the shot's speed s: s times the
// quarters, the quarter being the arithmetic shift s >> 2 (and the half s >> 1). The four straight
// codes keep the side speed the shot had.
struct Direction {
    std::int32_t code;
    std::uint8_t facing;
    // The side speed as whole multiples of s, halves and quarters: s * whole + (s >> 1) * halves +
    // (s >> 2) * quarters, each with the row's sign.
    std::int8_t whole;
    std::int8_t halves;
    std::int8_t quarters;
    bool keepsSideSpeed;
};

constexpr Direction SPREAD_DIRECTIONS[] = {
    {0, FACING_UP, 0, 0, 0, true},        {1, FACING_UP, 0, 1, 0, false},
    {2, FACING_RIGHT, 0, 0, 0, true},     {3, FACING_DOWN, 0, 1, 0, false},
    {4, FACING_DOWN, 0, 0, 0, true},      {5, FACING_DOWN, 0, -1, 0, false},
    {6, FACING_LEFT, 0, 0, 0, true},      {7, FACING_UP, 0, -1, 0, false},
    {23, FACING_UP, 1, 0, 1, false},      {78, FACING_UP, 0, 0, 1, false},
    {113, FACING_DOWN, 1, 0, 1, false},   {158, FACING_DOWN, 0, 0, 1, false},
    {203, FACING_DOWN, -1, 0, -1, false}, {248, FACING_DOWN, 0, 0, -1, false},
    {293, FACING_UP, -1, 0, -1, false},   {338, FACING_UP, 0, 0, -1, false},
};

constexpr Direction RING_DIRECTIONS[] = {
    {0, FACING_UP, 0, 0, 0, true},       {1, FACING_UP, 1, 0, 0, false},
    {2, FACING_RIGHT, 0, 0, 0, true},    {3, FACING_DOWN, 1, 0, 0, false},
    {4, FACING_DOWN, 0, 0, 0, true},     {5, FACING_DOWN, -1, 0, 0, false},
    {6, FACING_LEFT, 0, 0, 0, true},     {7, FACING_UP, -1, 0, 0, false},
    {150, FACING_DOWN, 0, 0, 1, false},  {158, FACING_DOWN, 0, 1, 0, false},
    {195, FACING_DOWN, 0, 0, -1, false}, {203, FACING_DOWN, 0, -1, 0, false},
};

template <std::size_t N>
const Direction* findDirection(const Direction (&table)[N], std::int32_t code) {
    for (const Direction& row : table) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

// The side speed a row gives a shot of speed s; a negative share negates the positive one, so
// that -(s + s/4) is the mirror of s + s/4 also for odd speeds.
std::int32_t sideSpeedFor(const Direction& row, std::int32_t s) {
    const std::int32_t sign = row.whole + row.halves + row.quarters < 0 ? -1 : 1;
    const std::int32_t share =
        s * std::abs(row.whole) + (s >> 1) * std::abs(row.halves) + (s >> 2) * std::abs(row.quarters);
    return sign * share;
}

// A shot's direction code, and the facing and side speed of its row in the table, if it has one.
template <std::size_t N>
void setDirectionBy(Actor& shot, const Direction (&table)[N], std::int32_t code) {
    shot.setDirectionCode(code);
    if (const Direction* row = findDirection(table, code)) {
        shot.setFacing(row->facing);
        if (!row->keepsSideSpeed) shot.prop().sideSpeed = sideSpeedFor(*row, shot.speed());
    }
}

std::int32_t extraWord(const Actor& actor, BossWord word) {
    const ActorExtraBlock* block = actor.extraBlock();
    return block != nullptr ? (*block)[word] : 0;
}

}  // namespace

Actor* Actor::takeShot(std::uint8_t facing, std::int32_t x, std::int32_t y) {
    GameWorld* game = world();
    if (game == nullptr) return nullptr;
    const std::int32_t slot = game->freeProjectileSlot();
    // A shot never takes its own slot for the shots it fires.
    if (slot == NO_SLOT || (m_type == ACTOR_PROJECTILE && slot == m_slotIndex)) return nullptr;
    Actor* shot = game->projectilePool()[static_cast<std::size_t>(slot)];
    shot->m_prop.sideSpeed = 0;
    shot->m_hostile = m_type != ACTOR_PLAYER;
    shot->m_shotHasHit = false;
    shot->spawn(ACTOR_PROJECTILE, -1, facing, x, y);
    return shot;
}

void Actor::launchShot() {
    setState(ProjectileState::Flying);
    update();
}

Actor* Actor::fireShot() {
    const bool riding = m_type == ACTOR_PLAYER && m_player.ride;
    // Riding, the player shoots ahead, up the river.
    const std::uint8_t facing = riding ? FACING_UP : m_kind == PROJECTILE_RIDE ? FACING_DOWN : m_facing;
    const std::int32_t x = m_boxes.hit.x + (m_facing == FACING_LEFT ? m_boxes.hit.width : 0);
    Actor* shot = takeShot(facing, x, m_boxes.hit.y);
    if (shot == nullptr) return nullptr;
    shot->m_kind = riding ? PROJECTILE_RIDE : m_kind;
    const Actor* player = world()->player();
    if (shot->m_hostile && m_type == ACTOR_ENEMY && m_subtype == ENEMY_WANDERER && player != nullptr) {
        // A lobbed shot comes down where the player stands, and leaves at once.
        aimShotAtPlayer(*player, *shot);
        shot->m_startDelay = 0;
    } else {
        shot->m_startDelay = SHOT_START_DELAY;
    }
    shot->m_prop.sideSpeed = 0;
    shot->launchShot();
    return shot;
}

Actor* Actor::fireProjectile(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t directionCode) {
    Actor* shot = takeShot(m_facing, x, y);
    if (shot == nullptr) return nullptr;
    shot->m_kind = kind;
    switch (kind) {
        case PROJECTILE_RING:
            shot->m_speed = extraWord(*this, BOSS_RING_SHOT_SPEED);
            shot->setRingDirection(directionCode);
            break;
        case PROJECTILE_BOMB:
            shot->m_speed = extraWord(*this, BOSS_BOMB_SPEED);
            if (ActorExtraBlock* block = shot->extraBlock()) {
                (*block)[SHOT_BURST_SPEED] = extraWord(*this, BOSS_BURST_SHOT_SPEED);
                (*block)[SHOT_BURST_MODE] = extraWord(*this, BOSS_ALTERNATING_BIT);
            }
            shot->m_facing = FACING_DOWN;
            shot->m_range = m_range;
            break;
        case PROJECTILE_BURST:
            shot->m_speed = extraWord(*this, SHOT_BURST_SPEED);
            shot->setSpreadDirection(directionCode);
            break;
        default:
            break;
    }
    shot->m_startDelay = 0;
    shot->launchShot();
    return shot;
}

void Actor::fireBurst(std::int32_t mode, std::int32_t x, std::int32_t y) {
    // With too few free slots the burst is the shots that found one.
    if (mode == BURST_SEVEN) {
        for (std::int32_t code : SEVEN_SHOT_CODES) fireProjectile(PROJECTILE_BURST, x, y, code);
    } else {
        for (std::int32_t code : EIGHT_SHOT_CODES) fireProjectile(PROJECTILE_BURST, x, y, code);
    }
}

void Actor::setSpreadDirection(std::int32_t code) {
    setDirectionBy(*this, SPREAD_DIRECTIONS, code);
}

void Actor::setRingDirection(std::int32_t code) {
    setDirectionBy(*this, RING_DIRECTIONS, code);
}

void Actor::updateProjectile(std::int32_t dt) {
    const auto impact = ProjectileState::Impact;
    if (stateAs<ProjectileState>() == ProjectileState::Flying) {
        if (m_startDelay > 0) {
            --m_startDelay;
            return;
        }
        if (m_kind == PROJECTILE_LOBBED) {
            // dt x range overflows 32 bits for a long frame or a long throw (200 ms x 164 px).
            m_speed = static_cast<std::int32_t>(std::int64_t{dt} * m_range / LOB_FLIGHT_MS);
        }
        if (m_range > 0) {
            m_travelled += m_speed;
            if (m_travelled > m_range) setState(impact);
        }
        if (!walkStep(m_speed)) {
            setState(impact);
        } else if (m_prop.sideSpeed != 0 && !move(m_prop.sideSpeed, 0)) {
            setState(impact);
        }
        if (!isOnScreen()) {
            m_travelled = 0;
            setEnabled(false);
        }
    }
    if (stateAs<ProjectileState>() == impact && isEnabled() && animationFinished()) {
        if (m_kind == PROJECTILE_BOMB)
            fireBurst(extraWord(*this, SHOT_BURST_MODE), wholePixels(x()), wholePixels(y()));
        m_travelled = 0;
        setEnabled(false);
    }
    if (isEnabled() && m_boxes.hit.present() && !m_shotHasHit) hitTargets();
}

void Actor::hitTargets() {
    GameWorld& game = *world();
    // A hostile shot hurts only the player, the player's shots anything but the player.
    if (m_hostile) {
        Actor* player = game.player();
        if (player != nullptr && player->isEnabled()) hitTarget(*player);
        return;
    }
    for (Actor* target : game.areaActors()) {
        if (target == nullptr || !target->isEnabled() || target->m_type == ACTOR_PLAYER) continue;
        if (hitTarget(*target)) return;
    }
}

bool Actor::hitTarget(Actor& target) {
    // Whatever it hits, the shot ends in its impact, and hits nothing more.
    const auto land = [&]() {
        m_shotHasHit = true;
        setState(ProjectileState::Impact);
        return true;
    };
    switch (target.m_type) {
        case ACTOR_PLAYER:
            if (!touches(target)) return false;
            target.setState(ACTOR_STATE_HURT);
            return land();
        case ACTOR_ENEMY:
            if (target.m_subtype == ENEMY_GRABBER || target.m_subtype == ENEMY_GRABBER_ALT) {
                // Only the second weapon hurts a grabber; the others pass it by.
                if (m_kind != SECOND_WEAPON || !touches(target)) return false;
                target.setState(ACTOR_STATE_HURT);
                return land();
            }
            if (!touches(target)) return false;
            if (target.m_subtype == ENEMY_BOSS) {
                target.bossHit();
            } else if (target.m_subtype != ENEMY_GATE) {
                target.setState(ACTOR_STATE_HURT);
            }
            return land();
        case ACTOR_PICKUP:
            if (target.m_state != ACTOR_STATE_IDLE || !touches(target)) return false;
            if (!target.m_pickup.shotProof || m_kind == FOURTH_WEAPON) target.setState(ACTOR_STATE_ACTIVE);
            return land();
        case ACTOR_ANIMATED_PROP:
            if (target.m_state != ACTOR_STATE_IDLE || !touches(target)) return false;
            if (m_kind == target.m_kind) target.setState(ACTOR_STATE_ACTIVE);
            return land();
        case ACTOR_TOGGLE:
            return hitToggle(target);
        case ACTOR_TOGGLE_ALT:
            if (target.m_state == TOGGLE_ON || !touches(target)) return false;
            return land();
        case ACTOR_CARRY_BLOCK:
        case ACTOR_SOLID_BLOCK:
            if (!touches(target)) return false;
            return land();
        case ACTOR_CHAIN_PROP:
            if (target.m_state != ACTOR_STATE_IDLE || !touches(target)) return false;
            if (m_kind == FOURTH_WEAPON) target.setState(ACTOR_STATE_ACTIVE);
            return land();
        default:
            return false;
    }
}

bool Actor::hitToggle(Actor& toggle) {
    if (m_kind == SECOND_WEAPON && toggle.m_state == TOGGLE_ON && touches(toggle)) {
        // The second weapon switches a lit toggle off and flies on.
        toggle.setState(TOGGLE_SWITCHING_OFF);
        return true;
    }
    if (m_kind != THIRD_WEAPON || toggle.m_state != ACTOR_STATE_IDLE || !touches(toggle)) return false;
    // A toggle the player stands against is not turned.
    const Actor* player = world()->player();
    if (player != nullptr && toggle.hurtBoxesOverlap(*player)) return false;
    const bool shotVertical = m_facing == FACING_UP || m_facing == FACING_DOWN;
    const bool toggleVertical = toggle.m_facing == FACING_UP || toggle.m_facing == FACING_DOWN;
    // A toggle across the shot's way is not turned, and the shot flies on.
    if (shotVertical != toggleVertical) return false;
    // The toggle turns to face back along the shot.
    switch (m_facing) {
        case FACING_UP:
            toggle.m_facing = FACING_DOWN;
            break;
        case FACING_DOWN:
            toggle.m_facing = FACING_UP;
            break;
        case FACING_LEFT:
            toggle.m_facing = FACING_RIGHT;
            break;
        default:
            toggle.m_facing = FACING_LEFT;
            break;
    }
    toggle.setState(TOGGLE_SWITCHING_ON);
    m_shotHasHit = true;
    setState(ProjectileState::Impact);
    return true;
}
