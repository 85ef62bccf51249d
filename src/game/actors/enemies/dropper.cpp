// The dropper (enemy subtype 2): it waits above the view until it is the trigger distance from
// coming into it, then falls (or flies) on in its facing, hurting the player it touches, and is
// gone once it has crossed the view. Its states never change its animation, so they are set as
// values.
#include "game/actors/actor.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/actors/fixed_point.h"
#include "game/world/game_world.h"

namespace {

// The trigger line is this far above the view's bottom: the top of a view of the handset's height.
constexpr std::int32_t TRIGGER_LINE_ABOVE_BOTTOM = 320;

constexpr std::int32_t stateValue(DropperState state) {
    return static_cast<std::int32_t>(state);
}

}  // namespace

void Actor::updateDropper() {
    GameWorld* game = world();
    Actor* player = game != nullptr ? game->player() : nullptr;
    if (player == nullptr) return;
    switch (stateAs<DropperState>()) {
        case DropperState::Waiting: {
            const std::int64_t reach = (std::int64_t{y()} + m_enemy.triggerDistance) >> fixed_point::SHIFT;
            if (reach > game->cameraY() + game->viewHeight() - TRIGGER_LINE_ABOVE_BOTTOM)
                setStateValue(stateValue(DropperState::Falling));
            break;
        }
        case DropperState::Falling:
            walkStep(m_speed);
            // The player's power sweeps droppers away.
            if (player->player().power) setEnabled(false);
            if (isOnScreen()) {
                m_player.attackAllowed = true;
            } else if (m_player.attackAllowed) {
                setEnabled(false);
            }
            break;
        default:
            break;
    }
    if (isEnabled() && !player->isHeld() && touches(*player)) player->setState(ACTOR_STATE_HURT);
}
