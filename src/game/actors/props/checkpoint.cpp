// The moving checkpoint: a camera anchor that, once started, carries the view along toward the
// actor it is linked to, pushing the player with the view's edge, and hands over to that actor
// when it gets there. Its hit box is the view.
#include <algorithm>
#include <cstdlib>

#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/actors/props/prop_states.h"
#include "game/world/game_world.h"

using fixed_point::wholePixels;

void Actor::updateCheckpoint() {
    switch (static_cast<CheckpointState>(m_state)) {
        case CheckpointState::Starting: {
            GameWorld& game = *world();
            if (const Actor* linked = game.findObject(m_prop.checkpointLinkedId)) {
                m_linkedSlot = linked->slotIndex();
                setState(propState(CheckpointState::Moving));
            }
            game.setCameraStartActor(this);
            // The camera keeps up with the checkpoint's faster axis, whichever way it goes.
            game.setCameraSpeed(
                wholePixels(std::max(std::abs(m_prop.sideSpeed), std::abs(m_prop.secondSpeed))) + 1);
            game.followObject(this, true);
            if (m_scriptId >= 0) {
                game.triggerScript(m_scriptId);
                m_scriptId = -1;
            }
            break;
        }
        case CheckpointState::Moving:
            moveCheckpoint();
            break;
        default:
            break;
    }
}

void Actor::moveCheckpoint() {
    GameWorld& game = *world();
    Actor* linked = game.actorInSlot(m_linkedSlot);
    Actor* player = game.player();
    if (linked == nullptr || player == nullptr) return;
    if (m_prop.sideSpeed != 0 && x() != linked->x()) {
        const std::int64_t remaining = std::int64_t{linked->x()} - x();
        // The last step is cut to what is left, and later steps keep it.
        if ((remaining > 0) == (m_prop.sideSpeed > 0) && std::llabs(remaining) < std::abs(m_prop.sideSpeed))
            m_prop.sideSpeed = static_cast<std::int32_t>(remaining);
        const std::int32_t step = m_prop.sideSpeed;
        const std::int32_t wholeBefore = wholePixels(x());
        const std::int32_t cameraBefore = game.cameraX();
        move(step, 0);
        game.updateCamera();
        if (game.cameraX() - cameraBefore == wholePixels(x()) - wholeBefore) {
            m_boxes.hit.x = wholePixels(x()) - m_boxes.hit.width / 2;
            m_boxes.hit.y = wholePixels(y()) - m_boxes.hit.height / 2;
            // The view's trailing edge pushes the player along.
            const std::int32_t behind =
                wholePixels(static_cast<std::int32_t>(std::int64_t{player->x()} - step));
            if (!pointInBox(behind, wholePixels(player->y()), m_boxes.hit)) player->move(step, 0);
        }
    }
    if (m_prop.secondSpeed != 0) {
        move(0, m_prop.secondSpeed);
        player->move(0, m_prop.secondSpeed);
    }
    m_boxes.hit.x = game.cameraX();
    m_boxes.hit.y = game.cameraY();
    player->refreshBoxes();
    if (linked->x() == x() && linked->y() > y()) {
        setState(propState(CheckpointState::Arrived));
        linked->setState(ACTOR_STATE_ACTIVE);
    }
}
