// The save point: the first time the player steps into it, the game is saved.
#include "game/actors/actor.h"
#include "game/actors/props/prop_states.h"
#include "game/world/game_world.h"

void Actor::updateSavePoint() {
    GameWorld& game = *world();
    const Actor* player = game.player();
    if (m_state != propState(SavePointState::Waiting) || player == nullptr || !holdsPlayer(*player)) return;
    setState(propState(SavePointState::Saved));
    game.saveProgress();
}
