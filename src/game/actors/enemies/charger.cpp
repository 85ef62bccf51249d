// The charger (enemy subtype 0): it stands, or wanders once it has charged, until the player comes
// into sight; then it gathers itself and charges at the charge speed for the charge distance,
// hurting the player it runs into. A charger tracked for a challenge instead crosses the view now
// and then, together with another tracked charger on its row, and goes home once far enough.
#include <cstdlib>

#include "game/actors/actor.h"
#include "game/actors/actor_random.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/actors/fixed_point.h"
#include "game/world/game_world.h"

void Actor::updateCharger(std::int32_t dt) {
    GameWorld* game = world();
    Actor* player = game != nullptr ? game->player() : nullptr;
    if (player == nullptr) return;
    EnemyValues& enemy = m_enemy;
    switch (stateAs<ChargerState>()) {
        case ChargerState::Idle:
            enemy.timer2 += dt;
            if (m_tracked) {
                // The wait is drawn afresh whenever the last one has run out.
                if (enemy.timer2Limit == 0) enemy.timer2Limit = randomBetween(0, TRACKED_LONGEST_WAIT_MS);
                if (enemy.timer2 < enemy.timer2Limit) break;
                enemy.timer2 = 0;
                enemy.timer2Limit = 0;
                const Challenge& challenge = game->challenge();
                for (std::int32_t i = 0; i < challenge.trackedCount; ++i) {
                    const Actor* other = challenge.tracked[static_cast<std::size_t>(i)];
                    if (other == nullptr || other == this || other->y() != y()) continue;
                    if (other->state() != static_cast<std::int32_t>(ChargerState::Walking)) {
                        m_facing = x() < player->x() ? FACING_RIGHT : FACING_LEFT;
                        setState(ChargerState::Walking);
                    }
                    break;
                }
            } else if (enemy.chasing) {
                // Once it has charged, it wanders off now and then.
                wanderAfterRest();
            } else if (inSightZone(*player)) {
                m_facing = facingToward(*player);
                setState(ChargerState::Preparing);
            }
            break;
        case ChargerState::Charging:
            enemy.chasing = true;
            if (touches(*player)) {
                player->setState(ACTOR_STATE_HURT);
                setState(ChargerState::Recovering);
                break;
            }
            {
                const bool moved = walkStep(enemy.chargeSpeed);
                enemy.chargedDistance += enemy.chargeSpeed;
                if (!moved || enemy.chargedDistance >= enemy.chargeDistance)
                    setState(ChargerState::Recovering);
            }
            break;
        case ChargerState::Hurt:
            if (!animationFinished()) break;
            if (randomBetween(0, 3) > 1) {
                setState(ChargerState::Idle);
            } else {
                m_facing = facingToward(*player);
                setState(ChargerState::Preparing);
            }
            break;
        case ChargerState::Dying:
            if (!animationFinished()) break;
            if (m_tracked) {
                countForChallenge();
                setFixedPosition(m_home.x, m_home.y);
                setState(ChargerState::Idle);
            } else {
                setEnabled(false);
            }
            break;
        case ChargerState::Walking:
            if (m_tracked) {
                // Across the view and on until a view's width from home, then home again.
                walkStep(enemy.chargeSpeed);
                const std::int64_t fromHome = std::llabs(std::int64_t{x()} - m_home.x);
                if (fromHome <= std::int64_t{fixed_point::fromPixels(game->viewWidth())} || isOnScreen())
                    break;
                setFixedPosition(m_home.x, m_home.y);
                setState(ChargerState::Idle);
                break;
            }
            if (inSightZone(*player)) {
                m_facing = facingToward(*player);
                setState(ChargerState::Preparing);
                break;
            }
            wanderStep(dt);
            break;
        case ChargerState::Preparing:
            if (!animationFinished()) break;
            enemy.chargedDistance = 0;
            setState(ChargerState::Charging);
            // The home rectangle would cut the charge short, so it goes until the recovery.
            m_home.rect.clear();
            break;
        case ChargerState::Recovering:
            if (!animationFinished()) break;
            enemy.chargedDistance = 0;
            setState(ChargerState::Idle);
            placeHomeRect();
            break;
    }
}
