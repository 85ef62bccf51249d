// Triggers: a zone that starts its script when the player steps into its hit box. A plain trigger
// fires once; a repeat trigger waits again once the player has left it.
#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/actors/props/prop_states.h"
#include "game/world/game_world.h"

bool Actor::holdsPlayer(const Actor& player) const {
    return pointInBox(fixed_point::wholePixels(player.x()), fixed_point::wholePixels(player.y()),
                      m_boxes.hit);
}

void Actor::updateTrigger() {
    GameWorld& game = *world();
    const Actor* player = game.player();
    if (player == nullptr) return;
    const bool inside = holdsPlayer(*player);
    if (m_state == propState(TriggerState::Waiting) && inside) {
        // Only the field: a trigger's state changes have no effects of their own.
        setStateValue(propState(TriggerState::Fired));
        game.triggerScript(m_scriptId);
    }
    if (m_type == ACTOR_TRIGGER_REPEAT && !inside) setState(propState(TriggerState::Waiting));
}
