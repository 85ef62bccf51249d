// The lift: a platform that carries the player up or down to its target y. While the player
// rides it, the lift's hurt box is the player's home rectangle, so the player cannot walk off.
#include <algorithm>
#include <cstdlib>

#include "game/actors/actor.h"
#include "game/actors/props/prop_states.h"
#include "game/world/game_world.h"

void Actor::updateLift() {
    GameWorld& game = *world();
    Actor* player = game.player();
    if (player == nullptr) return;
    switch (static_cast<LiftState>(m_state)) {
        case LiftState::Resting:
            if (!player->hurtBoxesOverlap(*this)) break;
            player->home().rect = m_boxes.hurt;
            if (y() != m_prop.liftTargetY) setState(propState(LiftState::Moving));
            break;
        case LiftState::Stopped:
            if (player->hurtBoxesOverlap(*this) && player->state() != ACTOR_STATE_HURT)
                setState(propState(LiftState::Moving));
            break;
        case LiftState::Moving: {
            // A closed container in the lift's way is knocked open, and the lift stops there.
            for (Actor* other : game.areaActors()) {
                if (other == nullptr || !other->isEnabled() || other->type() != ACTOR_PICKUP ||
                    other->state() != propState(PickupState::Closed) || !other->hurtBoxesOverlap(*this)) {
                    continue;
                }
                other->setState(propState(PickupState::Opening));
                setState(propState(LiftState::Stopped));
                if (player->hurtBoxesOverlap(*this)) player->setState(ACTOR_STATE_HURT);
                return;
            }
            if (y() == m_prop.liftTargetY) {
                player->player().onLift = false;
                setState(propState(LiftState::Resting));
                break;
            }
            const std::int64_t distance = std::int64_t{m_prop.liftTargetY} - y();
            const std::int64_t length = std::min<std::int64_t>(m_speed, std::llabs(distance));
            const auto step = static_cast<std::int32_t>(distance < 0 ? -length : length);
            move(0, step);
            player->move(0, step);
            player->home().rect = m_boxes.hurt;
            player->player().onLift = true;
            break;
        }
        default:
            break;
    }
}
