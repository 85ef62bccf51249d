// The pop-up (enemy subtype 1): it waits under ground until the player comes into sight, comes up
// and bites (mode 0) or shoots (any other mode) at it, and with a period hides again now and
// then. A pop-up tracked for a challenge comes up and goes down on a random beat of its own.
#include "game/actors/actor.h"
#include "game/actors/actor_random.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/world/game_world.h"

namespace {

// The mode of a pop-up that bites; any other shoots.
constexpr std::uint8_t POP_UP_BITES = 0;
// A tracked pop-up stays hidden this long (ms) at random.
constexpr std::int32_t TRACKED_SHORTEST_HIDE_MS = 1000;
constexpr std::int32_t TRACKED_LONGEST_HIDE_MS = 2999;

}  // namespace

void Actor::updatePopUp(std::int32_t dt) {
    GameWorld* game = world();
    Actor* player = game != nullptr ? game->player() : nullptr;
    if (player == nullptr) return;
    EnemyValues& enemy = m_enemy;
    switch (stateAs<PopUpState>()) {
        case PopUpState::Up:
            if (!m_tracked) {
                m_timer += dt;
                if (m_timer >= m_timerLimit && inSightZone(*player)) {
                    m_facing = facingToward(*player);
                    m_timer = 0;
                    setState(PopUpState::Attacking);
                }
            }
            if (enemy.period > 0) {
                enemy.timer2 += dt;
                if (enemy.timer2 > enemy.timer2Limit) {
                    enemy.timer2 = 0;
                    if (stateAs<PopUpState>() != PopUpState::Attacking) setState(PopUpState::Hiding);
                }
            }
            break;
        case PopUpState::Attacking:
            if (enemy.mode == POP_UP_BITES) {
                if (touches(*player)) player->setState(ACTOR_STATE_HURT);
            } else if (m_boxes.hit.present()) {
                // Every update of a frame with a hit box fires, while the pool has room.
                fireShot();
                m_timer = 0;
            }
            if (animationFinished()) setState(PopUpState::Up);
            break;
        case PopUpState::Hurt:
            if (animationFinished()) setState(PopUpState::Up);
            break;
        case PopUpState::Dying:
            if (!animationFinished()) break;
            if (m_tracked) {
                countForChallenge();
                setState(PopUpState::Hidden);
            } else {
                setEnabled(false);
            }
            break;
        case PopUpState::Hidden:
            if (m_tracked) {
                enemy.timer2 += dt;
                if (enemy.timer2 <= enemy.timer2Limit) break;
                enemy.timer2 = 0;
                enemy.timer2Limit = randomBetween(TRACKED_SHORTEST_HIDE_MS, TRACKED_LONGEST_HIDE_MS);
                m_facing = FACING_DOWN;
                setState(PopUpState::Appearing);
            } else if (inSightZone(*player)) {
                m_facing = facingToward(*player);
                setState(PopUpState::Appearing);
            }
            break;
        case PopUpState::Appearing:
            if (animationFinished()) setState(m_tracked ? PopUpState::Up : PopUpState::Attacking);
            break;
        case PopUpState::Hiding:
            if (animationFinished()) setState(PopUpState::Hidden);
            break;
    }
}
