// The gate (enemy subtype 5): a barrier with two sides, each shown by a companion actor (the
// gate's id + 1 and + 2). While it waits, a player standing in a side's zone may open that side
// with the action key (the player's side of it is its gate-opening state); once both are open the
// gate stays open.
#include <algorithm>

#include "game/actors/actor.h"
#include "game/actors/device_switches.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/actors/fixed_point.h"
#include "game/world/game_world.h"

namespace {

// Context hint: a side of a gate can be opened here.
constexpr std::int32_t CONTEXT_HINT_GATE = 3;

}  // namespace

void Actor::updateGate(std::int32_t dt) {
    GameWorld* game = world();
    Actor* player = game != nullptr ? game->player() : nullptr;
    if (player == nullptr) return;
    EnemyValues& enemy = m_enemy;
    for (std::size_t i = 0; i < enemy.timers.size(); ++i)
        enemy.timers[i] = std::min(enemy.timers[i] + dt, enemy.timerLimits[i]);
    switch (stateAs<GateState>()) {
        case GateState::Closing:
            if (animationFinished()) setState(GateState::Waiting);
            break;
        case GateState::Waiting: {
            // What the player was offered is this gate's to take back: another gate of the area
            // must not clear what this one set, or only the last gate could ever be opened.
            PlayerValues& offered = player->player();
            if (offered.gateSlot == m_slotIndex) {
                player->enemy().sideFlags = {0, 0};
                offered.gateSlot = NO_SLOT;
            }
            const std::int32_t px = fixed_point::wholePixels(player->x());
            const std::int32_t py = fixed_point::wholePixels(player->y());
            for (std::size_t side = 0; side < enemy.sideFlags.size(); ++side) {
                Actor* companion = game->findObject(m_id + static_cast<std::int32_t>(side) + 1);
                if (enemy.sideFlags[side] == 0) {
                    if (companion != nullptr) companion->setEnabled(false);
                    continue;
                }
                if (companion != nullptr) companion->setEnabled(true);
                if (player->isHeld() || !pointInBox(px, py, enemy.sideZones[side])) continue;
                if (touchscreenEnabled()) game->setContextHint(CONTEXT_HINT_GATE);
                player->enemy().sideFlags[side] = 1;
                offered.gateSlot = m_slotIndex;
            }
            break;
        }
        case GateState::SideOpened:
            if (!animationFinished()) break;
            if (enemy.sideFlags[0] != 0 || enemy.sideFlags[1] != 0) {
                enemy.gateBytes[0] = 0;
                setState(GateState::Closing);
            } else {
                setState(GateState::Open);
                player->enemy().sideFlags = {0, 0};
            }
            break;
        case GateState::LastSideOpened:
            if (animationFinished()) setState(GateState::SideOpened);
            break;
        case GateState::Open:
            break;
    }
}
