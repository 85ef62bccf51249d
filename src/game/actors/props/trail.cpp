// The trail: a trail mover leaves a backdrop effect from the world's trail pool behind it every
// 18 pixels it moves; each effect plays once and goes back to the pool.
#include <cstdlib>

#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/actors/props/prop_states.h"
#include "game/world/game_world.h"

namespace {

// A trail object is left once the mover has gone further than this (16.16, 18 pixels).
constexpr std::int32_t TRAIL_SPACING = 0x11FFFF;

}  // namespace

void Actor::updateBackdropEffect() {
    if (m_state == propState(BackdropEffectState::Playing)) {
        if (animationFinished()) setState(propState(BackdropEffectState::Done));
    } else if (m_state == propState(BackdropEffectState::Done)) {
        setEnabled(false);
    }
}

void Actor::updateTrailMover() {
    if (m_state != propState(TrailMoverState::Walking)) return;
    m_prop.trailDistance += std::abs(m_enemy.lastDx) + std::abs(m_enemy.lastDy);
    if (m_prop.trailDistance <= TRAIL_SPACING) return;
    GameWorld& game = *world();
    const std::int32_t slot = game.freeTrailSlot();
    if (slot != NO_SLOT) spawnTrail(*game.trailPool()[static_cast<std::size_t>(slot)]);
    m_prop.trailDistance = 0;
}

void Actor::spawnTrail(Actor& trail) const {
    trail.spawn(ACTOR_BACKDROP_EFFECT, -1, m_facing, fixed_point::wholePixels(x()),
                fixed_point::wholePixels(y()));
    trail.setState(propState(BackdropEffectState::Playing));
    trail.setFixedPosition(x(), y());
    trail.setEnabled(true);
    trail.update();
}
