// Toggles (both kinds): shots switch them on or off, and once the switching animation has played
// they rest in the new state, which sets whether they are solid.
#include "game/actors/actor.h"
#include "game/actors/props/prop_states.h"

void Actor::updateToggle() {
    if (!animationFinished()) return;
    if (m_state == propState(ToggleState::SwitchingOn)) {
        setState(propState(ToggleState::On));
    } else if (m_state == propState(ToggleState::SwitchingOff)) {
        setState(propState(ToggleState::Off));
    }
}
