// The carry block: the player takes it up, carries it and puts it down (player_blocks.cpp). Here
// it only tells a touch screen's HUD that the action would take it up.
#include "game/actors/actor.h"
#include "game/actors/device_switches.h"
#include "game/world/game_world.h"

namespace {

// Context hint: the block in front of the player can be taken up.
constexpr std::int32_t CONTEXT_HINT_BLOCK = 2;

}  // namespace

void Actor::updateCarryBlock() {
    if (!touchscreenEnabled()) return;
    GameWorld& game = *world();
    const Actor* player = game.player();
    if (player == nullptr || !hurtBoxesOverlap(*player)) return;
    if (player->facingToward(*this) == player->facing()) game.setContextHint(CONTEXT_HINT_BLOCK);
}
