// Pickups: a container that a shot or a lift opens, and the item lying in it until the player
// walks over it. What each item kind gives is applyPickup, on the player.
#include "game/actors/actor.h"
#include "game/actors/player_state.h"
#include "game/actors/props/prop_states.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"

namespace {

// Item kinds as the area's objects store them.
enum ItemKind : std::int8_t {
    ITEM_HEALTH = 0,
    ITEM_WEAPON_1 = 1,
    ITEM_WEAPON_3 = 3,
    ITEM_HEART = 4,
    // Kinds 5 to 14 are the inventory's items 0 to 9.
    ITEM_FIRST_INVENTORY = 5,
    ITEM_LAST_INVENTORY = 14,
    ITEM_WEAPON_0 = 15,
};

// The health gauge's animations: a point gained, and the last point of a count.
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
            if (hasAnimation() && !animation()->isFinished()) break;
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
    if (kind == ITEM_HEALTH) {
        if (m_health < m_maxHealth) {
            ++m_health;
            startGauge(hud, HudState::GAUGE_ONCE, GAUGE_GAIN_ANIMATION);
        }
    } else if (kind >= ITEM_WEAPON_1 && kind <= ITEM_WEAPON_3) {
        m_player.abilities[static_cast<std::size_t>(kind)] = 1;
        if (pickup.scriptId() > 0) game.triggerScript(pickup.scriptId());
    } else if (kind == ITEM_HEART) {
        // The gauge counts up from the old health to the new, the last point with its own
        // animation.
        const std::int16_t old = m_health;
        ++m_maxHealth;
        m_health = m_maxHealth;
        hud.gaugeCounter = old;
        startGauge(hud, HudState::GAUGE_COUNTING,
                   m_health == old + 1 ? HudState::GAUGE_LAST_ANIMATION : GAUGE_GAIN_ANIMATION);
    } else if (kind >= ITEM_FIRST_INVENTORY && kind <= ITEM_LAST_INVENTORY) {
        const std::int32_t item = kind - ITEM_FIRST_INVENTORY;
        ++m_player.itemCounts[static_cast<std::size_t>(item)];
        addItem(item);
    } else if (kind == ITEM_WEAPON_0) {
        m_player.abilities[0] = 1;
        if (pickup.scriptId() > 0) game.triggerScript(pickup.scriptId());
    }
    setState(playerStateValue(PlayerState::Healed));
    return true;
}
