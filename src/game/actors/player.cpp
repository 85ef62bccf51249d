// The player's update: the cheats, the attack and invulnerability timers, then its state's step,
// which turns the world's input bits into walking, attacking, carrying, the ride's moves, falls,
// hurts and death. Blocks and sockets are player_blocks.cpp, moves and the ride player_moves.cpp.
#include <optional>

#include "game/actors/actor.h"
#include "game/actors/device_switches.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/actors/player_state.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"
#include "ui/bindings.h"

namespace {

// The weapon is ready this long after its last shot.
constexpr std::int32_t ATTACK_INTERVAL_MS = 500;
constexpr std::int32_t INVULNERABLE_MS = 2000;
// Context hint: a block is carried and may be put down.
constexpr std::int32_t CONTEXT_HINT_CARRYING = 2;

bool animationDone(const Actor& actor) {
    return !actor.hasAnimation() || actor.animation()->isFinished();
}

}  // namespace

void Actor::updatePlayer(std::int32_t dt) {
    GameWorld* game = world();
    if (game == nullptr) return;
    if (touchscreenEnabled() && game->areaCarriedBlock() != NO_SLOT)
        game->setContextHint(CONTEXT_HINT_CARRYING);
    if (cheatsEnabled()) {
        runPlayerCheats();
        if (game->debugFreeze()) {
            moveFrozenPlayer();
            return;
        }
    }
    if (m_timer < ATTACK_INTERVAL_MS) m_timer += dt;
    if (m_invulnerability.active) {
        m_invulnerability.timeMs += dt;
        if (m_invulnerability.timeMs >= INVULNERABLE_MS) m_invulnerability = Invulnerability{};
    }
    // Riding with the power, the shots come by themselves.
    if (m_player.ride && m_player.power && !m_invulnerability.active && m_state != ACTOR_STATE_HURT &&
        m_state != ACTOR_STATE_DYING && m_timer >= ATTACK_INTERVAL_MS) {
        fireWeapon();
    }
    if (m_state > LAST_PLAYER_STATE) return;

    const std::uint32_t flags = game->inputFlags();
    switch (static_cast<PlayerState>(m_state)) {
        case PlayerState::Standing:
            updateStanding();
            break;
        case PlayerState::Attacking:
            updateAttacking();
            break;
        case PlayerState::Hurt:
            if (animationDone(*this)) {
                restOrCarry();
                becomeInvulnerable();
            }
            break;
        case PlayerState::Dying:
            if (animationDone(*this) || m_neverOnScreen) {
                setState(playerStateValue(PlayerState::Standing));
                game->setState(WORLD_STATE_GAME_OVER);
            }
            break;
        case PlayerState::Walking:
            if (startRideDash()) break;
            if (isOnSlide()) {
                m_player.savedX = x();
                m_player.savedY = y();
                setState(playerStateValue(PlayerState::Sliding));
            } else if (!walkHeld(m_speed, m_speed)) {
                setState(playerStateValue(PlayerState::Standing));
            }
            break;
        case PlayerState::Passage:
            if (!m_player.ride) {
                walkThroughPassage(dt);
            } else if (animationDone(*this)) {
                setState(playerStateValue(PlayerState::Attacking));
            }
            break;
        case PlayerState::Lifting:
            if (!animationDone(*this)) break;
            // A lit socket with nothing on it gives nothing to carry: the player rests empty-handed.
            if (m_player.ride) {
                setState(playerStateValue(PlayerState::Standing));
            } else {
                restOrCarry();
            }
            break;
        case PlayerState::PuttingDown:
            if (m_player.ride) {
                dash(false);
            } else if (animationDone(*this)) {
                putDownBlock();
                setState(playerStateValue(PlayerState::Standing));
            }
            break;
        case PlayerState::Carrying:
            if (m_player.ride) {
                dash(true);
            } else if (const std::optional<std::uint8_t> facing = heldFacing(flags)) {
                m_facing = *facing;
                setState(playerStateValue(PlayerState::CarryWalking));
            } else if ((flags & INPUT_BIT_ACTION) != 0 && placeBlock()) {
                setState(playerStateValue(PlayerState::PuttingDown));
            }
            break;
        case PlayerState::CarryWalking:
            if (isOnSlide()) {
                m_player.savedX = x();
                m_player.savedY = y();
                setState(playerStateValue(PlayerState::CarrySliding));
            } else if (!walkHeld(m_player.carrySpeed, m_speed)) {
                setState(playerStateValue(PlayerState::Carrying));
            }
            break;
        case PlayerState::Sliding:
            if (!walkStep(m_player.slideSpeed) || !isOnSlide())
                setState(playerStateValue(PlayerState::Standing));
            break;
        case PlayerState::Falling:
            if (!animationDone(*this)) break;
            --m_health;
            if (m_health >= 1) {
                setState(playerStateValue(PlayerState::Reappearing));
                respawnAtSafePoint();
            } else {
                setState(playerStateValue(PlayerState::Dying));
                m_neverOnScreen = true;
                setOnScreen(false);
            }
            break;
        case PlayerState::CarrySliding:
            // A slide that a wall stops ends too: on slide floor the player could not move again.
            if (!isOnSlide() || !walkStep(m_player.slideSpeed))
                setState(playerStateValue(PlayerState::Carrying));
            break;
        case PlayerState::Caught:
            if (!animationDone(*this)) break;
            restOrCarry();
            --m_health;
            if (m_health <= 0) {
                setState(playerStateValue(PlayerState::Dying));
            } else {
                becomeInvulnerable();
            }
            break;
        case PlayerState::OpeningGate:
            updateGateOpening();
            break;
        default:
            // Reappearing after a fall, being healed.
            if (animationDone(*this)) restOrCarry();
            break;
    }
}

void Actor::runPlayerCheats() {
    GameWorld& game = *world();
    const std::uint32_t flags = game.inputFlags();
    DebugSwitches& debug = game.debugSwitches();
    if ((flags & INPUT_BIT_STAR) != 0) debug.showBoxes = !debug.showBoxes;
    if ((flags & INPUT_BIT_KEY9) != 0) {
        debug.freeze = !debug.freeze;
        m_health = m_maxHealth;
    }
    if ((flags & INPUT_BIT_KEY7) != 0) {
        if (debug.allWeapons) {
            m_player.abilities = debug.savedAbilities;
            m_kind = 0;
        } else {
            debug.savedAbilities = m_player.abilities;
            m_player.abilities.fill(1);
        }
        debug.allWeapons = !debug.allWeapons;
    }
}

void Actor::moveFrozenPlayer() {
    // Frozen, the moves ignore collision, so the player goes anywhere at twice its speed.
    const std::optional<std::uint8_t> facing = heldFacing(world()->inputFlags());
    if (!facing) return;
    m_facing = *facing;
    walkStep(m_speed * 2);
}

void Actor::updateStanding() {
    if (startRideDash()) return;
    GameWorld& game = *world();
    const std::uint32_t flags = game.inputFlags();
    const std::optional<std::uint8_t> facing = heldFacing(flags);
    std::optional<PlayerState> next;
    bool tookOver = false;
    if (facing) {
        m_facing = *facing;
    } else if ((flags & INPUT_BIT_KEY0) != 0) {
        selectWeapon((m_kind + 1) % static_cast<std::int32_t>(WEAPON_COUNT));
    } else if ((flags & INPUT_BIT_ACTION) != 0) {
        if (m_scriptId < 1) {
            if (pickUpBlock() || useSocket()) {
                setState(playerStateValue(PlayerState::Lifting));
                return;
            }
            if (m_enemy.sideFlags[0] != 0 || m_enemy.sideFlags[1] != 0) {
                setState(playerStateValue(PlayerState::OpeningGate));
                return;
            }
        } else {
            // The key zone's script takes the press, and the pointer with it.
            game.clearInput();
            game.triggerScript(m_scriptId);
            m_scriptId = -1;
            tookOver = true;
        }
    } else if (touchscreenEnabled() && game.hud().touchWeapon >= 0) {
        selectWeapon(game.hud().touchWeapon);
    }

    if (!tookOver && (flags & (INPUT_BIT_FIRE | INPUT_BIT_ACTION)) != 0 && m_scriptId <= 0 && !m_held) {
        if (game.actionGuard() > 0) {
            // The press turned a page or closed a box.
            game.setActionGuard(game.actionGuard() - 1);
        } else if (m_player.ride) {
            if (m_player.rideLevel > 0) next = PlayerState::Passage;
        } else if (m_player.attackAllowed && m_timer >= ATTACK_INTERVAL_MS && ownsWeapon(0)) {
            next = PlayerState::Attacking;
        }
    }
    // A held direction walks even when fire was pressed with it; the movement lock only turns.
    if (facing) next = m_player.movementLock ? PlayerState::Standing : PlayerState::Walking;
    if (next) setState(playerStateValue(*next));
}

void Actor::updateAttacking() {
    if (m_player.ride) {
        if ((world()->inputFlags() & INPUT_BIT_FIRE) == 0) setState(playerStateValue(PlayerState::Lifting));
        return;
    }
    // The shot leaves with the attack frame that has a hit box.
    if (m_timer >= ATTACK_INTERVAL_MS && m_boxes.hit.present()) {
        fireWeapon();
    } else if (animationDone(*this)) {
        setState(playerStateValue(PlayerState::Standing));
    }
}

void Actor::updateGateOpening() {
    if (!animationDone(*this)) return;
    GameWorld& game = *world();
    Actor* gate = game.actorInSlot(m_player.gateSlot);
    if (gate == nullptr) {
        // The gate went while it was being opened: nothing is left to wait for.
        m_player.gateSlot = NO_SLOT;
        setState(playerStateValue(PlayerState::Standing));
        return;
    }
    if (gate->stateAs<GateState>() != GateState::Waiting) return;
    for (std::size_t side = 0; side < m_enemy.sideFlags.size(); ++side) {
        if (m_enemy.sideFlags[side] == 0) continue;
        m_enemy.sideFlags[side] = 0;
        gate->enemy().sideFlags[side] = 0;
        if (Actor* companion = game.findObject(gate->id() + static_cast<std::int32_t>(side) + 1))
            companion->setEnabled(false);
        const bool otherSideLeft = gate->enemy().sideFlags[1 - side] != 0;
        gate->setState(otherSideLeft ? GateState::SideOpened : GateState::LastSideOpened);
        // With the first side still shut the gate waits for it; so does the player.
        if (side == 1 && otherSideLeft) return;
    }
    m_player.gateSlot = NO_SLOT;
    setState(playerStateValue(PlayerState::Standing));
}

bool Actor::ownsWeapon(std::int32_t weapon) const {
    return weapon >= 0 && weapon < static_cast<std::int32_t>(WEAPON_COUNT) &&
           m_player.abilities[static_cast<std::size_t>(weapon)] != 0;
}

void Actor::selectWeapon(std::int32_t weapon) {
    m_kind = ownsWeapon(weapon) ? weapon : 0;
}

void Actor::fireWeapon() {
    // With the pool full the attack plays on without a shot.
    fireShot();
    m_timer = 0;
}

void Actor::restOrCarry() {
    const bool carrying = world() != nullptr && world()->areaCarriedBlock() != NO_SLOT;
    setState(playerStateValue(carrying ? PlayerState::Carrying : PlayerState::Standing));
}

void Actor::becomeInvulnerable() {
    m_invulnerability.active = true;
    m_invulnerability.timeMs = 0;
}
