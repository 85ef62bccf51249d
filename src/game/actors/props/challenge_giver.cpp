// The challenge giver: its menu and the challenges' progress join with the HUD.
#include "game/actors/actor.h"

void Actor::updateChallengeGiver() {}
void Actor::endChallenge() {}
void Actor::updateChallengeMenu(Actor& /*player*/) {}
