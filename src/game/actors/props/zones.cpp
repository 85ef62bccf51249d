// Zones that act on the player standing in them: the flag zone locks its movement (it then only
// turns), the key zone offers its script to the action key, the snap zone is a pit, and the value
// zone hands the world its two values.
#include "game/actors/actor.h"
#include "game/actors/device_switches.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_state.h"
#include "game/actors/props/prop_states.h"
#include "game/world/game_world.h"

namespace {

// Context hint: the action key starts the zone's script.
constexpr std::int32_t CONTEXT_HINT_SCRIPT = 1;

}  // namespace

void Actor::updateFlagZone() {
    Actor* player = world()->player();
    if (player == nullptr || player->player().movementLock) return;
    if (pointInBox(fixed_point::wholePixels(player->x()), fixed_point::wholePixels(player->y()),
                   m_boxes.hurt))
        player->player().movementLock = true;
}

void Actor::updateKeyZone() {
    GameWorld& game = *world();
    Actor* player = game.player();
    if (player == nullptr) return;
    if (holdsPlayer(*player) && player->facing() == FACING_UP) {
        player->setScriptId(m_scriptId);
        if (touchscreenEnabled()) game.setContextHint(CONTEXT_HINT_SCRIPT);
    } else if (player->scriptId() == m_scriptId) {
        player->setScriptId(-1);
    }
}

void Actor::updateSnapZone() {
    Actor* player = world()->player();
    if (player == nullptr || !holdsPlayer(*player)) return;
    const std::int32_t state = player->state();
    if (state == playerStateValue(PlayerState::Falling) || state == playerStateValue(PlayerState::Dying))
        return;
    if (m_state == propState(SnapZoneState::Open)) setState(propState(SnapZoneState::Sprung));
    player->setState(playerStateValue(PlayerState::Falling));
    player->player().snapZoneSlot = m_slotIndex;
    player->setFixedPosition(x(), y());
}

void Actor::updateValueZone() {
    GameWorld& game = *world();
    const Actor* player = game.player();
    if (player != nullptr && holdsPlayer(*player)) game.setZoneValues(m_prop.zoneValues);
}
