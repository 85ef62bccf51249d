// The spawner: an object that now and then crosses the view, from the left edge going right or
// from the top going down, at a random place along that edge.
#include "game/actors/actor.h"
#include "game/actors/actor_random.h"
#include "game/actors/props/prop_states.h"
#include "game/world/game_world.h"

namespace {

// The chance of a crossing is per thousand, each update.
constexpr std::int32_t CHANCE_SCALE = 1000;
// A crossing keeps this far (pixels) from the view's ends along the edge it starts from.
constexpr std::int32_t ACROSS_MARGIN_Y = 30;
constexpr std::int32_t ACROSS_MARGIN_X = 50;

}  // namespace

void Actor::updateSpawner() {
    switch (static_cast<SpawnerState>(m_state)) {
        case SpawnerState::Waiting:
            if (randomBetween(0, CHANCE_SCALE - 1) < m_prop.spawnChance) startCrossing();
            break;
        case SpawnerState::Crossing:
            walkStep(m_speed);
            if (!isOnScreen()) {
                setState(propState(SpawnerState::Waiting));
                m_neverOnScreen = true;
            }
            break;
        default:
            break;
    }
}

void Actor::startCrossing() {
    const GameWorld& game = *world();
    const ActorBox& hurt = m_boxes.hurt;
    if (m_facing == FACING_RIGHT) {
        m_onScreenMargin = hurt.width / 2;
        const std::int32_t y = randomBetween(ACROSS_MARGIN_Y, game.viewHeight() - ACROSS_MARGIN_Y - 1);
        setPosition(game.cameraX() - hurt.width / 2, game.cameraY() + y);
    } else if (m_facing == FACING_DOWN) {
        m_onScreenMargin = hurt.height / 2;
        const std::int32_t x = randomBetween(ACROSS_MARGIN_X, game.viewWidth() - ACROSS_MARGIN_X - 1);
        setPosition(game.cameraX() + x, game.cameraY() - hurt.height / 2);
    } else {
        return;
    }
    setState(propState(SpawnerState::Crossing));
    m_neverOnScreen = false;
    setOnScreen(true);
}
