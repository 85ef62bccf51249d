// The player's blocks: taking one up from the floor or off a socket, putting it down in front of
// it or onto a socket. The world keeps the slot of the block carried in each area, so that the
// player still carries it when it comes back to the area.
#include <cstdint>

#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_state.h"
#include "game/world/game_world.h"

using fixed_point::fromPixels;
using fixed_point::ONE_PIXEL;
using fixed_point::wholePixels;

namespace {

// The floor in front of the player that a block needs, in pixels.
constexpr std::int32_t BLOCK_ROOM = 24;
// A block put down settles this far onto the floor.
constexpr std::int32_t BLOCK_SETTLE = fromPixels(2);
// Sockets hold a block in state 1 and stand empty in state 0.
constexpr std::int32_t SOCKET_EMPTY = ACTOR_STATE_IDLE;
constexpr std::int32_t SOCKET_FULL = ACTOR_STATE_ACTIVE;

bool isSocket(const Actor* actor) {
    return actor != nullptr && actor->isEnabled() && actor->type() == ACTOR_USABLE;
}

}  // namespace

bool Actor::pickUpBlock() {
    GameWorld& game = *world();
    for (Actor* block : game.areaActors()) {
        if (block == nullptr || !block->isEnabled() || block->type() != ACTOR_CARRY_BLOCK) continue;
        if (!hurtBoxesOverlap(*block) || facingToward(*block) != m_facing) continue;
        block->setEnabled(false);
        m_linkedSlot = block->slotIndex();
        game.setAreaCarriedBlock(block->slotIndex());
        return true;
    }
    return false;
}

bool Actor::useSocket() {
    GameWorld& game = *world();
    const bool puttingDown = m_state == playerStateValue(PlayerState::PuttingDown);
    for (Actor* socket : game.areaActors()) {
        if (!isSocket(socket)) continue;
        if (puttingDown) {
            // placeBlock gave the socket the block's slot.
            if (socket->state() != SOCKET_EMPTY || socket->linkedSlot() < 0) continue;
            if (Actor* block = game.actorInSlot(game.areaCarriedBlock())) {
                block->setFixedPosition(socket->x(), socket->y());
                block->refreshBoxes();
            }
            socket->setState(SOCKET_FULL);
            m_linkedSlot = NO_SLOT;
            game.setAreaCarriedBlock(NO_SLOT);
            return true;
        }
        if (!socket->containsRect(m_boxes.solid)) continue;
        if (socket->state() != SOCKET_FULL) return false;
        socket->setState(SOCKET_EMPTY);
        // The socket holds its block by slot once one was put on it, by id as the area placed it.
        std::int32_t slot = socket->linkedSlot();
        const bool byId = slot < 0;
        if (byId) {
            if (socket->linkedId() < 0) return true;
            const Actor* held = game.findObject(socket->linkedId());
            slot = held != nullptr ? held->slotIndex() : NO_SLOT;
        }
        Actor* block = game.actorInSlot(slot);
        if (block == nullptr) return true;
        block->setEnabled(false);
        m_linkedSlot = slot;
        game.setAreaCarriedBlock(slot);
        if (byId) {
            socket->setLinkedId(-1);
        } else {
            socket->setLinkedSlot(NO_SLOT);
        }
        return true;
    }
    return false;
}

void Actor::putDownBlock() {
    if (useSocket()) return;
    GameWorld& game = *world();
    if (Actor* block = game.actorInSlot(game.areaCarriedBlock())) block->setEnabled(true);
    m_linkedSlot = NO_SLOT;
    game.setAreaCarriedBlock(NO_SLOT);
}

bool Actor::placeBlock() {
    GameWorld& game = *world();
    Actor* block = game.actorInSlot(game.areaCarriedBlock());
    if (block == nullptr) return false;
    refreshBoxes();
    block->refreshBoxes();

    std::int32_t dx = 0;
    std::int32_t dy = 0;
    switch (m_facing) {
        case FACING_UP:
            dy = -1;
            break;
        case FACING_DOWN:
            dy = 1;
            break;
        case FACING_LEFT:
            dx = -1;
            break;
        default:
            dx = 1;
            break;
    }
    const std::int32_t px = wholePixels(x());
    const std::int32_t py = wholePixels(y());
    for (std::int32_t step = 1; step <= BLOCK_ROOM; ++step) {
        if (!isPassable(px + dx * step, py + dy * step)) return false;
    }

    // Just clear of the player's footprint on the side it faces.
    const ActorBox& feet = m_boxes.solid;
    ActorBox& blockFeet = block->boxes().solid;
    std::int32_t bx = x();
    std::int32_t by = y();
    switch (m_facing) {
        case FACING_UP:
            by = fromPixels(feet.y - 2);
            break;
        case FACING_DOWN:
            by = y() + fromPixels(blockFeet.height) + ONE_PIXEL;
            break;
        case FACING_LEFT:
            bx = fromPixels(feet.x - blockFeet.width / 2 - 2);
            break;
        default:
            bx = fromPixels(feet.x + feet.width + blockFeet.width / 2) + ONE_PIXEL;
            break;
    }
    block->setFixedPosition(bx, by);
    blockFeet.x = wholePixels(bx) + block->boxes().solidOffsetX;
    blockFeet.y = wholePixels(by) + block->boxes().solidOffsetY;

    for (Actor* socket : game.areaActors()) {
        if (!isSocket(socket) || socket->state() != SOCKET_EMPTY || !socket->containsRect(blockFeet))
            continue;
        socket->setLinkedSlot(block->slotIndex());
        return true;
    }
    return block->move(0, BLOCK_SETTLE);
}
