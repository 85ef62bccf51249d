// The wanderer (enemy subtype 3): it idles and wanders off in random directions; a player in its
// sight zone is chased and grabbed (within its grab zone), one nearer (its near zone) is shot at
// with a lobbed shot that lands where the player stood. A hit leaves it invulnerable for a while.
#include "game/actors/actor.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/world/game_world.h"

namespace {

// Its shot timer counts up to this (ms); a shot needs SHOT_INTERVAL_MS of it.
constexpr std::int32_t SHOT_TIMER_CAP_MS = 1000;
constexpr std::int32_t SHOT_INTERVAL_MS = 500;
constexpr std::int32_t INVULNERABLE_MS = 2000;

}  // namespace

void Actor::updateWanderer(std::int32_t dt) {
    GameWorld* game = world();
    Actor* player = game != nullptr ? game->player() : nullptr;
    if (player == nullptr) return;
    if (m_timer < SHOT_TIMER_CAP_MS) m_timer += dt;
    if (m_invulnerability.active) {
        m_invulnerability.timeMs += dt;
        if (m_invulnerability.timeMs >= INVULNERABLE_MS) m_invulnerability = Invulnerability{};
    }
    EnemyValues& enemy = m_enemy;
    switch (stateAs<WandererState>()) {
        case WandererState::Idle:
            enemy.timer2 += dt;
            wanderAfterRest();
            break;
        case WandererState::Grabbing:
            if (touches(*player)) {
                player->setState(ACTOR_STATE_HURT);
                setState(WandererState::Idle);
            } else if (animationFinished()) {
                setState(WandererState::Idle);
            }
            break;
        case WandererState::Hurt:
            if (!animationFinished()) break;
            setState(WandererState::Idle);
            m_invulnerability.active = true;
            m_invulnerability.timeMs = 0;
            break;
        case WandererState::Dying:
            if (animationFinished()) setEnabled(false);
            break;
        case WandererState::Walking:
            if (inSightZone(*player)) {
                chasePlayer();
            } else if (inZone3(*player)) {
                m_facing = facingToward(*player);
                setState(WandererState::Shooting);
            } else {
                wanderStep(dt);
            }
            break;
        case WandererState::Shooting:
            if (m_timer >= SHOT_INTERVAL_MS && m_boxes.hit.present()) {
                // A lobbed shot, aimed at where the player stands.
                fireShot();
                m_timer = 0;
            }
            if (animationFinished()) setState(WandererState::Idle);
            break;
    }
}
