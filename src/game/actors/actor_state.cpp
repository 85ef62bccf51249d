// The state change: every state an actor enters goes through here, scripts' included, so that the
// type's side effects run each time, also for the state it is in already.
#include "game/actors/actor.h"

#include "game/actors/actor_random.h"
#include "game/actors/player_state.h"
#include "game/actors/props/prop_states.h"
#include "game/world/game_world.h"

namespace {

// A random hazard waits up to this long (ms) before it strikes again.
constexpr std::int32_t RANDOM_HAZARD_LONGEST_WAIT_MS = 1999;

}  // namespace

void Actor::setState(std::int32_t state) {
    const std::int8_t previous = m_state;
    m_state = static_cast<std::int8_t>(state);
    // A hit or a script may take the player out of a passage before its walk is over; the view
    // would stay where the walk left it, so the walk's end runs whichever way the state is left.
    const std::int8_t passage = playerStateValue(PlayerState::Passage);
    if (m_type == ACTOR_PLAYER && !m_player.ride && previous == passage && state != passage &&
        world() != nullptr) {
        endPassage();
    }
    if (!runStateEffects(state)) return;
    // A dropper's animation and a still prop's are their own affair.
    const bool keepsAnimation =
        (m_type == ACTOR_ENEMY && m_subtype == ENEMY_DROPPER) || m_type == ACTOR_STILL_PROP;
    if (hasAnimation() && !keepsAnimation) chooseAnimation(state);
}

bool Actor::runStateEffects(std::int32_t state) {
    switch (m_type) {
        case ACTOR_PLAYER:
        case ACTOR_ENEMY:
            // Every hit costs exactly one point; the last one kills.
            if (state == ACTOR_STATE_HURT) {
                --m_health;
                if (m_health <= 0) {
                    setState(ACTOR_STATE_DYING);
                    return false;
                }
            }
            break;
        case ACTOR_ANIMATED_PROP:
        case ACTOR_USABLE:
            if (m_held) break;
            // Entering state 0 starts the state-0 script, and state 1 records the activation and
            // starts the prop's script.
            if (state == ACTOR_STATE_IDLE && m_state0ScriptId > 0 && world() != nullptr)
                world()->triggerScript(m_state0ScriptId);
            if (state != ACTOR_STATE_ACTIVE) break;
            if (world() != nullptr) world()->recordActivation(*this);
            // Used up: a socket with a script and nothing to undo it works once. Held before its
            // script runs, so that the script cannot set it going again.
            if (m_type == ACTOR_USABLE && m_scriptId > 0 && m_state0ScriptId <= 0) m_held = true;
            if (m_scriptId > 0 && world() != nullptr) world()->triggerScript(m_scriptId);
            break;
        case ACTOR_TOGGLE:
            if (state == propState(ToggleState::Off)) m_boxes.isSolid = false;
            if (state == propState(ToggleState::On)) m_boxes.isSolid = true;
            break;
        case ACTOR_TOGGLE_ALT:
            m_boxes.isSolid = state != propState(ToggleState::On);
            break;
        case ACTOR_CHECKPOINT:
            if (state == ACTOR_STATE_IDLE && world() != nullptr && world()->player() != nullptr) {
                world()->player()->home().rect.clear();
            }
            break;
        case ACTOR_RANDOM_HAZARD:
            if (state == ACTOR_STATE_IDLE) {
                m_timer = 0;
                m_timerLimit = randomBetween(0, RANDOM_HAZARD_LONGEST_WAIT_MS);
            }
            break;
        case ACTOR_CHALLENGE_GIVER:
            if (state == propState(ChallengeGiverState::Ended)) endChallenge();
            break;
        default:
            break;
    }
    return true;
}
