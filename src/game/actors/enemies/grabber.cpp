// The grabber (enemy subtypes 4 and 7): it keeps to its home rectangle and chases a player it sees
// there, catching one within its grab zone; subtype 7 patrols up and down, or left and right,
// about its home while it waits. A grabber tracked for a challenge crosses the area instead, and
// ends the challenge when the challenge actor reaches it.
#include "game/actors/actor.h"
#include "game/actors/actor_random.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/actors/player_state.h"
#include "game/world/game_world.h"

namespace {

// The patrol distances: along x, then along y.
constexpr std::size_t PATROL_X = 0;
constexpr std::size_t PATROL_Y = 1;

}  // namespace

void Actor::updateGrabber(std::int32_t dt) {
    GameWorld* game = world();
    Actor* player = game != nullptr ? game->player() : nullptr;
    if (player == nullptr) return;
    EnemyValues& enemy = m_enemy;
    const auto seesPlayerAtHome = [&] { return inSightZone(*player) && inHomeRect(*player); };
    switch (stateAs<GrabberState>()) {
        case GrabberState::Idle:
            if (m_tracked) {
                if (enemy.timer2Limit == 0) enemy.timer2Limit = randomBetween(0, TRACKED_LONGEST_WAIT_MS);
                enemy.timer2 += dt;
                if (enemy.timer2 <= enemy.timer2Limit) break;
                enemy.timer2 = 0;
                m_facing = FACING_DOWN;
                setState(GrabberState::Walking);
            } else if (seesPlayerAtHome()) {
                m_facing = facingToward(*player);
                enemy.chasing = true;
                setState(GrabberState::Walking);
            } else if (enemy.patrolDistance[PATROL_X] != 0 || enemy.patrolDistance[PATROL_Y] != 0) {
                setState(GrabberState::Patrolling);
            }
            break;
        case GrabberState::Grabbing:
            // Only the frames that reach out catch, and only a player the last grab or hit has
            // let go: one still blinking would be caught again and again with no way out.
            if (m_boxes.hit.present() && mayBeGrabbed(*player))
                player->setState(playerStateValue(PlayerState::Caught));
            if (!animationFinished()) break;
            enemy.chasing = true;
            setState(GrabberState::Walking);
            break;
        case GrabberState::Hurt:
            if (animationFinished()) setState(GrabberState::Idle);
            break;
        case GrabberState::Dying:
            if (!animationFinished()) break;
            if (m_tracked) {
                countForChallenge();
                enemy.timer2Limit = randomBetween(0, TRACKED_LONGEST_WAIT_MS);
                setFixedPosition(m_home.x, m_home.y);
                setState(GrabberState::Idle);
            } else {
                setEnabled(false);
            }
            break;
        case GrabberState::Walking:
            if (m_tracked) {
                m_boxes.noCollision = true;
                if (game->challengeRunning() == 0) break;
                walkStep(m_speed);
                const Actor* goal = game->challengeActor();
                if (goal != nullptr && goal->touches(*this)) game->endChallenge();
            } else if (enemy.chasing) {
                chasePlayer();
            } else {
                walkTo(m_home.x, m_home.y);
            }
            break;
        case GrabberState::Patrolling:
            patrol();
            if (seesPlayerAtHome()) {
                m_facing = facingToward(*player);
                enemy.chasing = true;
                setState(GrabberState::Walking);
            }
            break;
    }
}

void Actor::patrol() {
    const std::int32_t alongY = m_enemy.patrolDistance[PATROL_Y];
    const std::int32_t alongX = m_enemy.patrolDistance[PATROL_X];
    if (alongY != 0) {
        if (m_facing == FACING_LEFT || m_facing == FACING_RIGHT) m_facing = FACING_DOWN;
        if (!walkStep(m_speed)) {
            m_facing = m_facing == FACING_UP ? FACING_DOWN : FACING_UP;
        } else if (std::int64_t{y()} > std::int64_t{m_home.y} + alongY) {
            m_facing = FACING_UP;
        } else if (std::int64_t{y()} < std::int64_t{m_home.y} - alongY) {
            m_facing = FACING_DOWN;
        }
    } else if (alongX != 0) {
        if (m_facing == FACING_UP || m_facing == FACING_DOWN) m_facing = FACING_LEFT;
        if (!walkStep(m_speed)) {
            m_facing = m_facing == FACING_LEFT ? FACING_RIGHT : FACING_LEFT;
        } else if (std::int64_t{x()} > std::int64_t{m_home.x} + alongX) {
            m_facing = FACING_LEFT;
        } else if (std::int64_t{x()} < std::int64_t{m_home.x} - alongX) {
            m_facing = FACING_RIGHT;
        }
    }
    // Again, so that the animation follows the facing.
    setState(GrabberState::Patrolling);
}
