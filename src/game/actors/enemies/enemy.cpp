// What the enemy subtypes share: the update by subtype, the parameters each subtype reads, the
// chase of the wanderer and the grabbers, the aim of a lobbed shot, and the return of a tracked
// enemy that a challenge counts. Each subtype's own behaviour is the file named for it.
#include <cstdlib>

#include "game/actors/actor.h"
#include "game/actors/actor_random.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/actors/fixed_point.h"
#include "game/world/game_world.h"

using fixed_point::wholePixels;
using fixed_point::wholeSpeed;

namespace {

// A charger that has charged and a wanderer rest this long (ms) before they wander off, and then
// wander one of these.
constexpr std::int32_t WANDER_AFTER_MS = 800;
constexpr std::int32_t SHORT_WANDER_MS = 500;
constexpr std::int32_t LONG_WANDER_MS = 600;

// The player turns to face the enemy that grabs it: each facing's opposite.
constexpr std::uint8_t OPPOSITE_FACING[] = {FACING_DOWN, FACING_UP, FACING_RIGHT, FACING_LEFT};

bool isVertical(std::uint8_t facing) {
    return facing == FACING_UP || facing == FACING_DOWN;
}

// A zone list of count boxes (one or two) from the next four values.
void readZones(Actor& actor, ZoneList& list, std::uint8_t count, ParamStream& in) {
    list.count = count;
    actor.readZoneList(list, in);
}

}  // namespace

void Actor::updateEnemy(std::int32_t dt) {
    switch (m_subtype) {
        case ENEMY_CHARGER:
            updateCharger(dt);
            break;
        case ENEMY_POP_UP:
            updatePopUp(dt);
            break;
        case ENEMY_DROPPER:
            updateDropper();
            break;
        case ENEMY_WANDERER:
            updateWanderer(dt);
            break;
        case ENEMY_GRABBER:
        case ENEMY_GRABBER_ALT:
            updateGrabber(dt);
            break;
        case ENEMY_GATE:
            updateGate(dt);
            break;
        case ENEMY_BOSS:
            updateBoss(dt);
            break;
        default:
            break;
    }
}

void Actor::loadEnemyParams(ParamStream& in) {
    switch (m_subtype) {
        case ENEMY_CHARGER:
            m_speed = wholeSpeed(in.next());
            m_maxHealth = in.next();
            readHome(in);
            readZones(*this, m_zone1, 2, in);
            m_enemy.chargeSpeed = wholeSpeed(in.next());
            m_enemy.chargeDistance = wholeSpeed(in.next());
            break;
        case ENEMY_POP_UP:
            m_enemy.period = in.next();
            m_maxHealth = in.next();
            m_enemy.timer2Limit = in.next();
            readZones(*this, m_zone1, 2, in);
            m_timerLimit = in.next();
            m_enemy.mode = static_cast<std::uint8_t>(in.next());
            m_kind = 0;
            // With a period it starts hidden.
            if (m_enemy.period > 0) setState(PopUpState::Hidden);
            break;
        case ENEMY_DROPPER:
            m_speed = wholeSpeed(in.next());
            // The start state is stored as it stands: a dropper's states never change its animation.
            setStateValue(in.next());
            m_enemy.triggerDistance = wholeSpeed(in.next());
            break;
        case ENEMY_WANDERER:
            m_speed = wholeSpeed(in.next());
            m_maxHealth = in.next();
            readHome(in);
            readZones(*this, m_zone1, 2, in);
            readZones(*this, m_zone2, 2, in);
            readZones(*this, m_zone3, 2, in);
            m_kind = PROJECTILE_LOBBED;
            break;
        case ENEMY_GRABBER:
        case ENEMY_GRABBER_ALT:
            m_speed = wholeSpeed(in.next());
            m_maxHealth = in.next();
            readHome(in);
            readZones(*this, m_zone1, 1, in);
            readZones(*this, m_zone2, 2, in);
            if (m_subtype == ENEMY_GRABBER_ALT) {
                m_enemy.patrolDistance[0] = wholeSpeed(in.next());
                m_enemy.patrolDistance[1] = wholeSpeed(in.next());
            }
            break;
        case ENEMY_GATE:
            m_enemy.timer2Limit = in.next();
            m_enemy.gateBytes[0] = static_cast<std::uint8_t>(in.next());
            m_enemy.timerLimits[0] = in.next();
            m_enemy.timerLimits[1] = in.next();
            readZones(*this, m_zone2, 1, in);
            readZones(*this, m_zone3, 1, in);
            for (ActorBox& side : m_enemy.sideZones) side = readBox(in, ACTOR_BOX_HIT);
            m_enemy.sideFlags = {1, 1};
            break;
        case ENEMY_BOSS:
            loadBossParams(in);
            break;
        default:
            break;
    }
}

void Actor::readHome(ParamStream& in) {
    m_home.offsetX = in.next();
    m_home.offsetY = in.next();
    m_home.rect.x = wholePixels(x()) + m_home.offsetX;
    m_home.rect.y = wholePixels(y()) + m_home.offsetY;
    m_home.rect.width = in.next();
    m_home.rect.height = in.next();
    // Any kind but absent: the rectangle is there.
    m_home.rect.kind = ACTOR_BOX_HIT;
    saveHomePosition();
}

void Actor::countForChallenge() {
    if (world() != nullptr) world()->addChallengePoint();
    m_health = m_maxHealth;
}

bool Actor::mayBeGrabbed(const Actor& player) {
    return !player.invulnerability().active && player.state() != ACTOR_STATE_HURT &&
           player.state() != ACTOR_STATE_DYING;
}

void Actor::wanderAfterRest() {
    if (m_enemy.timer2 < WANDER_AFTER_MS) return;
    // Any way but the one it faces.
    if (getRandomService() != nullptr) {
        const std::uint8_t facing = m_facing;
        while (m_facing == facing)
            m_facing = static_cast<std::uint8_t>(randomBetween(FACING_UP, FACING_RIGHT));
    }
    setState(ACTOR_STATE_WALKING);
    m_enemy.timer2 = 0;
    m_enemy.timer2Limit = randomBetween(0, 1) == 1 ? SHORT_WANDER_MS : LONG_WANDER_MS;
}

void Actor::wanderStep(std::int32_t dt) {
    m_enemy.timer2 += dt;
    // The wander ends here, though its last step is still taken.
    if (m_enemy.timer2 > m_enemy.timer2Limit) setState(ACTOR_STATE_IDLE);
    if (!walkStep(m_speed)) setState(ACTOR_STATE_IDLE);
}

void Actor::aimShotAtPlayer(const Actor& player, Actor& shot) const {
    const std::int64_t along =
        isVertical(m_facing) ? std::int64_t{player.y()} - shot.y() : std::int64_t{player.x()} - shot.x();
    shot.setRange(static_cast<std::int32_t>(std::llabs(along)));
    shot.setTravelled(0);
}

void Actor::chasePlayer() {
    Actor* player = world() != nullptr ? world()->player() : nullptr;
    if (player == nullptr) return;
    // Within reach it grabs, unless the player cannot be hurt just now.
    if (inZone2(*player)) {
        m_facing = facingToward(*player);
        player->setFacing(OPPOSITE_FACING[m_facing]);
        setState(mayBeGrabbed(*player) ? ACTOR_STATE_ACTIVE : ACTOR_STATE_IDLE);
        return;
    }
    if (!inHomeRect(*player)) {
        m_facing = facingTowardPoint(m_home.x, m_home.y);
        m_enemy.chasing = false;
        return;
    }
    // Toward the player where the way is free, else on as it went.
    const std::uint8_t previous = m_facing;
    m_facing = facingToward(*player);
    if (walkStep(m_speed)) {
        undoLastMove();
    } else {
        m_facing = previous;
    }
    if (walkStep(m_speed)) {
        setState(ACTOR_STATE_WALKING);
        return;
    }
    // Blocked: round the other way toward the player, or home when that is blocked too.
    if (isVertical(m_facing)) {
        m_facing = player->x() < x() ? FACING_LEFT : FACING_RIGHT;
    } else {
        m_facing = player->y() < y() ? FACING_UP : FACING_DOWN;
    }
    setState(ACTOR_STATE_WALKING);
    if (walkStep(m_speed)) {
        // That way is free: the chase goes on next frame, around what is in the way.
        undoLastMove();
        return;
    }
    m_facing = facingTowardPoint(m_home.x, m_home.y);
    m_enemy.chasing = false;
}
