// Pickups: a container that a shot or a lift opens, and the item lying in it until the player
// walks over it. What each item kind gives is applyPickup, on the player.
#include "game/actors/actor.h"
#include "game/actors/player_state.h"
#include "game/actors/props/prop_states.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"

namespace {

// The health gauge's animation for a point gained; the last point of a count has its own.
constexpr std::uint16_t GAUGE_GAIN_ANIMATION = 3;

void startGauge(HudState& hud, std::int32_t mode, std::uint16_t animation) {
    hud.gaugeMode = mode;
    if (hud.healthGauge != nullptr) hud.healthGauge->setAnimation(animation, 0, 0);
}

}  // namespace

void Actor::updatePickup() {
    GameWorld& game = *world();
    switch (static_cast<PickupState>(m_state)) {
        case PickupState::Opening:
            if (!animationFinished()) break;
            if (m_pickup.itemKind == PickupValues::EMPTY_CONTAINER) {
                setEnabled(false);
            } else {
                m_boxes.solid.clear();
                setState(propState(PickupState::Lying));
            }
            if (Actor* linked = game.findObject(m_linkedId)) linked->setEnabled(true);
            break;
        case PickupState::Lying: {
            Actor* player = game.player();
            if (player == nullptr || !hurtOverlapsSolid(*player) ||
                player->state() == playerStateValue(PlayerState::Passage)) {
                break;
            }
            player->applyPickup(*this);
            setEnabled(false);
            break;
        }
        default:
            break;
    }
}

bool Actor::applyPickup(const Actor& pickup) {
    GameWorld& game = *world();
    const std::int8_t kind = pickup.pickup().itemKind;
    HudState& hud = game.hud();
    if (kind == PickupValues::ITEM_HEALTH) {
        if (m_health < m_maxHealth) {
            ++m_health;
            startGauge(hud, HudState::GAUGE_ONCE, GAUGE_GAIN_ANIMATION);
        }
    } else if (PickupValues::isWeapon(kind)) {
        // The first weapon's pickup is the last kind.
        const std::size_t weapon = kind == PickupValues::ITEM_WEAPON_0 ? 0 : static_cast<std::size_t>(kind);
        m_player.abilities[weapon] = 1;
        // The first weapon's pickup starts its script whatever its id, the others one above 0.
        if (kind == PickupValues::ITEM_WEAPON_0 || pickup.scriptId() > 0)
            game.triggerScript(pickup.scriptId());
    } else if (kind == PickupValues::ITEM_HEART) {
        // The gauge counts up from the old health to the new, the last point with its own
        // animation.
        const std::int16_t old = m_health;
        ++m_maxHealth;
        m_health = m_maxHealth;
        hud.gaugeCounter = old;
        startGauge(hud, HudState::GAUGE_COUNTING,
                   m_health == old + 1 ? HudState::GAUGE_LAST_ANIMATION : GAUGE_GAIN_ANIMATION);
    } else if (PickupValues::isInventoryItem(kind)) {
        const std::int32_t item = kind - PickupValues::ITEM_FIRST_INVENTORY;
        ++m_player.itemCounts[static_cast<std::size_t>(item)];
        addItem(item);
    }
    setState(playerStateValue(PlayerState::Healed));
    return true;
}
