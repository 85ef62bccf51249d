// The random hazard: after a random wait it strikes, again and again, each time at a random point
// of its zone, and hurts the player it touches.
#include "game/actors/actor.h"
#include "game/actors/actor_random.h"
#include "game/actors/props/prop_states.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"

void Actor::updateRandomHazard(std::int32_t dt) {
    switch (static_cast<RandomHazardState>(m_state)) {
        case RandomHazardState::Waiting:
            // The wait was drawn when the state was entered.
            m_timer += dt;
            if (m_timer < m_timerLimit) {
                m_neverOnScreen = true;
            } else {
                m_neverOnScreen = false;
                setState(propState(RandomHazardState::Striking));
            }
            break;
        case RandomHazardState::Striking: {
            // The map animates only what is on screen; the strikes keep their pace out of view.
            if (!isOnScreen()) animate(dt);
            if (hasAnimation() && animation()->isFinished() && m_zone1.count > 0) {
                const ActorBox& zone = m_zone1.boxes[0];
                setPosition(zone.x + randomBetween(0, zone.width), zone.y + randomBetween(0, zone.height));
                animation()->rewind();
            }
            Actor* player = world()->player();
            if (player != nullptr && touches(*player)) player->setState(ACTOR_STATE_HURT);
            break;
        }
        default:
            break;
    }
}
