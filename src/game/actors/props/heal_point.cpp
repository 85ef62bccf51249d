// The heal point: standing at it, the action heals the player to full health; then the game is
// saved, a dialogue says so, and once it has been paged through the point's script runs.
#include "core/resources/resource_id.h"
#include "game/actors/actor.h"
#include "game/actors/device_switches.h"
#include "game/actors/player_state.h"
#include "game/actors/props/prop_states.h"
#include "game/world/game_world.h"
#include "ui/bindings.h"

namespace {

// Context hint: the action key heals.
constexpr std::int32_t CONTEXT_HINT_HEAL = 1;
// The dialogue that tells the player the game was saved.
constexpr std::int32_t TEXT_GAME_SAVED = static_cast<std::int32_t>(TEXT_ID_BASE + 0x3A3);

}  // namespace

void Actor::updateHealPoint() {
    GameWorld& game = *world();
    Actor* player = game.player();
    if (player == nullptr) return;
    switch (static_cast<HealPointState>(m_state)) {
        case HealPointState::Waiting:
            if (!holdsPlayer(*player)) break;
            // Facing the point, the action only heals; facing away it also attacks, and heals all
            // the same.
            if (player->facing() != FACING_UP) {
                player->player().attackAllowed = true;
            } else {
                player->player().attackAllowed = false;
                if (touchscreenEnabled()) game.setContextHint(CONTEXT_HINT_HEAL);
            }
            if ((game.inputFlags() & INPUT_BIT_ACTION) == 0) break;
            player->setHealth(player->maxHealth());
            player->setState(playerStateValue(PlayerState::Healed));
            setState(propState(HealPointState::Healing));
            player->setHeld(true);
            break;
        case HealPointState::Healing:
            if (!animationFinished()) break;
            player->invulnerability() = Invulnerability{};
            setState(propState(HealPointState::Saving));
            break;
        case HealPointState::Saving:
            setState(propState(HealPointState::Waiting));
            player->setHeld(false);
            game.saveProgress();
            player->setHeld(true);
            setState(propState(HealPointState::Thanking));
            game.closeDialogue();
            game.openDialogue(TEXT_GAME_SAVED);
            break;
        case HealPointState::Thanking:
            if (!animationFinished() || !game.pageDialogue()) break;
            if (m_scriptId >= 0) game.triggerScript(m_scriptId);
            game.closeDialogue();
            player->player().attackAllowed = true;
            player->setHeld(false);
            setState(propState(HealPointState::Waiting));
            break;
        default:
            break;
    }
}
