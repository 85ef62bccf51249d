// The boss, the enemy of subtype ENEMY_BOSS: it hovers and fires rings of shots, chases the player
// and is stunned in phase one; in phase two it drops bombs that burst and sweeps the view; when its
// last health point goes it rises and the view fades into the ending text. Its companion (the actor
// with the boss's id + 1) moves with it and shows the phase.
#include <algorithm>
#include <cstdlib>

#include "core/runtime/core_services.h"
#include "game/actors/actor.h"
#include "game/actors/boss/boss_state.h"
#include "game/actors/fixed_point.h"
#include "game/world/game_world.h"

using fixed_point::fromPixels;
using fixed_point::wholePixels;

namespace {

// The hover bobs a pixel every this long: four up, four down.
constexpr std::int32_t BOB_STEP_MS = 100;
constexpr std::int32_t BOB_HIGHEST = 4;
constexpr std::int32_t BOB_TURN = -3;

// The sweeps turn this far inside the view's edges (16.16, about 81.6 pixels).
constexpr std::int32_t SWEEP_EDGE_MARGIN = 0x519999;
// How far the boss rises into phase two, and when dying before the view fades.
constexpr std::int32_t PHASE_CHANGE_RISE = fromPixels(30);
constexpr std::int32_t DYING_RISE = fromPixels(192);
// The white veil thickens this much an update; once its alpha is full the ending text follows.
constexpr std::int32_t FADE_STEP = 0x0A0000;
constexpr std::int32_t FADE_FULL_ALPHA = 0xFF;

// The ring attack fires a fan of shots down: from the hit box straight down on one pattern, and
// from the two emitter points beside it, further out on the other pattern.
constexpr std::int32_t RING_STRAIGHT_DOWN = 4;
constexpr std::int32_t RING_LEFT_OUTER = 195;
constexpr std::int32_t RING_LEFT_INNER = 203;
constexpr std::int32_t RING_RIGHT_OUTER = 150;
constexpr std::int32_t RING_RIGHT_INNER = 158;
constexpr std::size_t LEFT_EMITTER = 0;   // the extra box of kind 3
constexpr std::size_t RIGHT_EMITTER = 1;  // the extra box of kind 4
constexpr std::int32_t BOMB_DIRECTION = 4;

// The boss's update over its values: the extra block's words, the enemy timers and the world.
class BossFight {
public:
    BossFight(Actor& boss, GameWorld& world)
        : m_boss(boss),
          m_words(*boss.extraBlock()),
          m_world(world),
          m_player(world.player()),
          m_companion(world.findObject(boss.id() + 1)) {}

    void update(std::int32_t dt) {
        EnemyValues& values = m_boss.enemy();
        for (std::size_t i = 0; i < values.timers.size(); ++i)
            values.timers[i] = std::min(values.timers[i] + dt, values.timerLimits[i]);
        // Fallen, the boss rises out of the fight without touching the player on its way.
        if (m_boss.stateAs<BossState>() != BossState::Dying) hurtPlayerOnContact();
        switch (m_boss.stateAs<BossState>()) {
            case BossState::Hovering:
                hover(dt);
                break;
            case BossState::WindingUp:
                windUp();
                break;
            case BossState::Hurt:
                if (m_boss.animationFinished()) m_boss.setState(BossState::Hovering);
                break;
            case BossState::Dying:
                die();
                break;
            case BossState::RingAttack:
                fireRing();
                break;
            case BossState::Stunned:
                if (word(BOSS_STUN_TIMER) < word(BOSS_STUN_DURATION)) word(BOSS_STUN_TIMER) += dt;
                if (word(BOSS_STUN_TIMER) >= word(BOSS_STUN_DURATION)) m_boss.setState(BossState::Recovering);
                break;
            case BossState::Bombing:
                dropBomb();
                break;
            case BossState::Recovering:
                recover();
                break;
            case BossState::Chasing:
                chase(dt);
                break;
            case BossState::Sweeping:
                sweep();
                break;
            case BossState::PhaseChange:
                m_boss.setTravelled(m_boss.travelled() + m_boss.speed());
                if (m_boss.travelled() < PHASE_CHANGE_RISE) {
                    rise();
                } else {
                    m_boss.home().y = m_boss.y();
                    m_boss.setFacing(FACING_DOWN);
                    m_boss.setState(BossState::Hovering);
                }
                break;
            case BossState::Returning:
                if (atHomeX()) {
                    m_boss.setFacing(FACING_DOWN);
                    m_boss.setState(BossState::Hovering);
                } else {
                    stepTowardHomeX();
                }
                break;
            default:
                break;
        }
    }

private:
    std::int32_t& word(BossWord w) { return m_words[w]; }
    bool phaseOne() const { return m_boss.enemy().mode == BOSS_PHASE_ONE; }
    bool timerFull(std::size_t timer) const {
        const EnemyValues& values = m_boss.enemy();
        return values.timers[timer] >= values.timerLimits[timer];
    }

    void hurtPlayerOnContact() {
        if (m_player == nullptr) return;
        const std::int32_t s = m_player->state();
        if ((m_boss.hurtBoxesOverlap(*m_player) || m_boss.touches(*m_player)) &&
            !m_player->invulnerability().active && s != ACTOR_STATE_HURT && s != ACTOR_STATE_DYING) {
            m_player->setState(ACTOR_STATE_HURT);
        }
    }

    void hover(std::int32_t dt) {
        std::int32_t& bobClock = m_boss.enemy().timer2;
        bobClock += dt;
        while (bobClock >= BOB_STEP_MS) {
            bobClock -= BOB_STEP_MS;
            std::int32_t& bob = word(BOSS_BOB_COUNTER);
            bob = bob < BOB_HIGHEST ? bob + 1 : BOB_TURN;
            m_boss.move(0, bob > 0 ? -fixed_point::ONE_PIXEL : fixed_point::ONE_PIXEL);
        }
        if (phaseOne()) {
            word(BOSS_CHASE_TIMER) = std::min(word(BOSS_CHASE_TIMER) + dt, word(BOSS_CHASE_PERIOD));
            if (timerFull(0)) m_boss.setState(BossState::RingAttack);
            if (word(BOSS_CHASE_TIMER) >= word(BOSS_CHASE_PERIOD)) {
                word(BOSS_CHASE_TIMER) = 0;
                m_boss.setState(BossState::Chasing);
            }
        } else {
            word(BOSS_PHASE_TWO_TIMER) =
                std::min(word(BOSS_PHASE_TWO_TIMER) + dt, word(BOSS_PHASE_TWO_PERIOD));
            if (word(BOSS_PHASE_TWO_TIMER) >= word(BOSS_PHASE_TWO_PERIOD)) {
                word(BOSS_PHASE_TWO_TIMER) = 0;
                m_boss.setState(BossState::WindingUp);
            }
            if (timerFull(1)) m_boss.setState(BossState::Bombing);
        }
        if (m_boss.health() <= word(BOSS_PHASE_TWO_THRESHOLD) && word(BOSS_PHASE_TWO_STARTED) == 0) {
            word(BOSS_PHASE_TWO_STARTED) = 1;
            m_boss.setState(BossState::PhaseChange);
        }
    }

    void windUp() {
        if (!m_boss.animationFinished()) return;
        if (phaseOne()) {
            m_boss.setState(BossState::Stunned);
            return;
        }
        // The sweeps start away from the player.
        const bool playerRight = m_player != nullptr && m_boss.x() < m_player->x();
        m_boss.setFacing(playerRight ? FACING_LEFT : FACING_RIGHT);
        word(BOSS_ALTERNATING_BIT) = 0;
        m_boss.setState(BossState::Sweeping);
    }

    void die() {
        m_boss.setTravelled(m_boss.travelled() + m_boss.speed());
        if (m_boss.travelled() < DYING_RISE) {
            rise();
            return;
        }
        // Risen out of the fight, the boss fades out with the view.
        const std::int32_t fade = m_world.fadeLevel() + FADE_STEP;
        if ((fade >> fixed_point::SHIFT) < FADE_FULL_ALPHA) {
            m_world.setFadeLevel(fade);
            return;
        }
        m_world.setFadeLevel(0);
        m_boss.setEnabled(false);
        m_world.setState(WORLD_STATE_TICKER);
    }

    void fireRing() {
        const ActorBoxes& boxes = m_boss.boxes();
        if (timerFull(0) && boxes.hit.present()) {
            RandomService* random = getRandomService();
            std::int32_t& pattern = word(BOSS_ALTERNATING_BIT);
            pattern = random != nullptr ? random->range(0, 1) : 0;
            if (pattern == 0)
                m_boss.fireProjectile(PROJECTILE_RING, boxes.hit.x, boxes.hit.y, RING_STRAIGHT_DOWN);
            const ActorBox& left = boxes.extra[LEFT_EMITTER];
            if (pattern == 1) m_boss.fireProjectile(PROJECTILE_RING, left.x, left.y, RING_LEFT_OUTER);
            m_boss.fireProjectile(PROJECTILE_RING, left.x, left.y, RING_LEFT_INNER);
            const ActorBox& right = boxes.extra[RIGHT_EMITTER];
            if (pattern == 1) m_boss.fireProjectile(PROJECTILE_RING, right.x, right.y, RING_RIGHT_OUTER);
            m_boss.fireProjectile(PROJECTILE_RING, right.x, right.y, RING_RIGHT_INNER);
            m_boss.enemy().timers[0] = 0;
            pattern ^= 1;
        }
        if (m_boss.animationFinished()) {
            m_boss.setState(BossState::Hovering);
            m_boss.enemy().timers[0] = 0;
        }
    }

    void dropBomb() {
        const ActorBoxes& boxes = m_boss.boxes();
        if (timerFull(1) && boxes.hit.present()) {
            m_boss.enemy().timers[1] = 0;
            m_boss.fireProjectile(PROJECTILE_BOMB, boxes.hit.x, boxes.hit.y, BOMB_DIRECTION);
            m_boss.enemy().timers[0] = 0;
            // The bombs burst in turn into seven shots and into eight.
            word(BOSS_ALTERNATING_BIT) ^= 1;
        }
        if (m_boss.animationFinished()) {
            m_boss.setState(BossState::Hovering);
            m_boss.enemy().timers[1] = 0;
        }
    }

    void recover() {
        if (!m_boss.animationFinished()) return;
        m_boss.setFacing(FACING_DOWN);
        word(BOSS_ALTERNATING_BIT) = 0;
        word(BOSS_STUN_TIMER) = 0;
        m_boss.enemy().timers = {};
        m_boss.setState(phaseOne() ? BossState::Returning : BossState::Hovering);
    }

    void chase(std::int32_t dt) {
        std::int32_t& chaseTime = word(BOSS_STUN_TIMER);
        if (chaseTime < word(BOSS_CHASE_DURATION)) {
            chaseTime += dt;
            const std::int32_t playerX = m_player != nullptr ? m_player->x() : m_boss.x();
            if (m_boss.x() != playerX) {
                m_boss.setFacing(m_boss.x() < playerX ? FACING_RIGHT : FACING_LEFT);
                stepBoth(
                    std::min<std::int64_t>(m_boss.speed(), std::llabs(std::int64_t{playerX} - m_boss.x())));
                m_boss.setFacing(FACING_DOWN);
            } else {
                // Over the player it waits a while, then gathers itself.
                std::int32_t& wait = word(BOSS_WAIT_TIMER);
                wait = std::min(wait + dt, word(BOSS_WAIT_DURATION));
                if (wait >= word(BOSS_WAIT_DURATION)) {
                    wait = 0;
                    m_boss.setState(BossState::WindingUp);
                }
            }
        }
        if (chaseTime >= word(BOSS_CHASE_DURATION)) {
            chaseTime = 0;
            m_boss.setState(BossState::WindingUp);
        }
    }

    void sweep() {
        std::int32_t& sweepsDone = word(BOSS_ALTERNATING_BIT);
        if (sweepsDone >= word(BOSS_SWEEP_COUNT)) {
            if (atHomeX()) {
                m_boss.setState(BossState::Recovering);
            } else {
                stepTowardHomeX();
            }
            return;
        }
        const std::int64_t left = std::int64_t{fromPixels(m_world.cameraX())} + SWEEP_EDGE_MARGIN;
        const std::int64_t right =
            std::int64_t{fromPixels(m_world.cameraX() + m_world.viewWidth())} - SWEEP_EDGE_MARGIN;
        const std::int64_t x = m_boss.x();
        if (x <= left && m_boss.facing() == FACING_LEFT) {
            m_boss.setFacing(FACING_RIGHT);
            ++sweepsDone;
        } else if (x >= right && m_boss.facing() == FACING_RIGHT) {
            m_boss.setFacing(FACING_LEFT);
            ++sweepsDone;
        }
        const std::int64_t ahead = m_boss.facing() == FACING_RIGHT ? right - x : x - left;
        stepBoth(std::min<std::int64_t>(m_boss.speed(), ahead));
    }

    bool atHomeX() const { return wholePixels(m_boss.x()) == wholePixels(m_boss.home().x); }

    // Home lies on the boss's way only once it faces it: it ignores collision, so a step away from
    // home would never come back. The companion takes the same step: a full one on the last,
    // short step home would leave it a little further off the boss after every round of sweeps.
    void stepTowardHomeX() {
        const std::int64_t home = m_boss.home().x;
        m_boss.setFacing(home < m_boss.x() ? FACING_LEFT : FACING_RIGHT);
        stepBoth(std::min<std::int64_t>(m_boss.speed(), std::llabs(home - m_boss.x())));
    }

    // The boss and its companion a step in the boss's facing.
    void stepBoth(std::int64_t step) {
        const auto distance = static_cast<std::int32_t>(step);
        m_boss.walkStep(distance);
        if (m_companion != nullptr) {
            m_companion->setFacing(m_boss.facing());
            m_companion->walkStep(distance);
        }
    }

    void rise() {
        m_boss.setFacing(FACING_UP);
        stepBoth(m_boss.speed());
    }

    Actor& m_boss;
    ActorExtraBlock& m_words;
    GameWorld& m_world;
    Actor* m_player;
    Actor* m_companion;
};

}  // namespace

void Actor::updateBoss(std::int32_t dt) {
    if (world() == nullptr || m_extraBlock == nullptr) return;
    BossFight(*this, *world()).update(dt);
}

void Actor::bossHit() {
    // The boss has no hurt state: each shot that reaches it takes a point, and only the last one
    // changes its state.
    --m_health;
    Actor* companion = world() != nullptr ? world()->findObject(m_id + 1) : nullptr;
    if (m_health <= 0) {
        setState(BossState::Dying);
        if (Actor* player = world() != nullptr ? world()->player() : nullptr) player->player().power = false;
        m_travelled = 0;
        if (companion != nullptr) companion->setEnabled(false);
        if (world() != nullptr) {
            world()->setFadeLevel(0);
            // The fight is over: the hostile shots still in flight go with the boss, so that none
            // can fell the player on its last heart between the fall and the ending.
            for (Actor* shot : world()->projectilePool()) {
                if (shot->isEnabled() && shot->isHostile()) {
                    shot->setTravelled(0);
                    shot->setEnabled(false);
                }
            }
        }
        return;
    }
    const bool phaseTwo = m_extraBlock != nullptr && m_health <= (*m_extraBlock)[BOSS_PHASE_TWO_THRESHOLD];
    if (phaseTwo) m_enemy.mode = BOSS_PHASE_TWO;
    if (companion != nullptr) {
        companion->setEnabled(true);
        companion->setState(phaseTwo ? ACTOR_STATE_ACTIVE : ACTOR_STATE_IDLE);
    }
}
