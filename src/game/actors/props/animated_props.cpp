// Props that play their animations once set going: the animated prop, which a shot of its kind
// starts and which may go on to its next animation, and the chain prop, which a kind-3 shot
// starts and which, once played, gives way to the actor it is linked to.
#include "game/actors/actor.h"
#include "game/actors/props/prop_states.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"

namespace {

constexpr std::uint8_t LOOPING = 1;

bool running(const Actor& prop) {
    return prop.state() == propState(AnimatedPropState::Running);
}

}  // namespace

void Actor::updateAnimatedProp() {
    if (!running(*this) || !m_prop.advance || !hasAnimation() || !animation()->isFinished()) return;
    m_prop.advance = false;
    AnimPlayer* player = animation();
    player->setAnimation(static_cast<std::uint16_t>(player->animation() + 1), LOOPING, player->transform());
}

void Actor::updateChainProp() {
    if (!running(*this) || !animationFinished()) return;
    setEnabled(false);
    if (Actor* linked = world()->findObject(m_linkedId)) linked->setEnabled(true);
}
