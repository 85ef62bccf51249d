// The challenge giver: it unlocks the three challenges, one for each of the items 5, 6 and 7 the
// player brings, offers the unlocked ones in the challenge menu, starts the chosen one's script,
// and once the challenge has ended shows how it went and keeps the best score.
#include <algorithm>
#include <array>

#include "core/resources/resource_id.h"
#include "game/actors/actor.h"
#include "game/actors/device_switches.h"
#include "game/actors/props/prop_states.h"
#include "game/world/challenge_table.h"
#include "game/world/game_world.h"
#include "ui/bindings.h"

namespace {

constexpr std::int32_t text(std::uint32_t number) {
    return static_cast<std::int32_t>(TEXT_ID_BASE + number);
}

// The giver's messages: what it says for each item, then the challenge it unlocked (by the
// count unlocked before), that it has nothing to offer, and a challenge's result.
constexpr std::int32_t TEXT_UNLOCKED_FIRST = text(0x1C5);
constexpr std::int32_t TEXT_NOTHING_TO_OFFER = text(0x11A);
constexpr std::int32_t TEXT_TARGET_MISSED = text(0x1D6);
constexpr std::int32_t TEXT_TARGET_FIRST_MET = text(0x1C8);
constexpr std::int32_t TEXT_TARGET_MET_AGAIN = text(0x1D7);
constexpr std::int32_t MESSAGE_BOX = 0;
constexpr std::int32_t MESSAGE_STYLE = 3;

// The items the giver takes, in the order it looks for them, with what it says for each.
struct Offering {
    std::int32_t item;
    std::int32_t message;
};
constexpr std::array<Offering, 3> OFFERINGS = {{{5, text(0x1C2)}, {6, text(0x1C4)}, {7, text(0x1C3)}}};

// Context hint: the action key talks to the giver.
constexpr std::int32_t CONTEXT_HINT_TALK = 1;
// The menu's arrows light this long (ms) when the choice moves.
constexpr std::int32_t ARROW_LIT_MS = 200;
// The menu's first option starts the chosen challenge.
constexpr std::int32_t OPTION_START = 1;

}  // namespace

void Actor::updateChallengeGiver() {
    GameWorld& game = *world();
    Actor* player = game.player();
    if (player == nullptr || !holdsPlayer(*player) || game.challengeRunning() != 0) return;
    // Facing the giver, the action talks to it rather than attacks.
    if (player->facing() != FACING_RIGHT) {
        player->player().attackAllowed = true;
        return;
    }
    player->player().attackAllowed = false;
    if (touchscreenEnabled()) game.setContextHint(CONTEXT_HINT_TALK);

    Challenge& challenge = game.challenge();
    switch (static_cast<ChallengeGiverState>(m_state)) {
        case ChallengeGiverState::Waiting: {
            if ((game.inputFlags() & INPUT_BIT_ACTION) == 0) break;
            // Once all three are unlocked, an item unlocks nothing more: the menu opens instead.
            const auto brought = std::find_if(OFFERINGS.begin(), OFFERINGS.end(), [&](const Offering& offer) {
                return player->player().itemCounts[static_cast<std::size_t>(offer.item)] > 0;
            });
            if (brought != OFFERINGS.end() && challenge.unlockedCount < CHALLENGE_COUNT) {
                game.openMessageBox(MESSAGE_BOX, MESSAGE_STYLE, brought->message,
                                    TEXT_UNLOCKED_FIRST + challenge.unlockedCount);
                player->takeItems(brought->item, 1);
                challenge.unlocked[static_cast<std::size_t>(challenge.unlockedCount)] = true;
                ++challenge.unlockedCount;
                setState(propState(ChallengeGiverState::Unlocking));
            } else if (challenge.unlockedCount == 0) {
                player->setHeld(true);
                game.showMessage(MESSAGE_BOX, MESSAGE_STYLE, TEXT_NOTHING_TO_OFFER);
                setState(propState(ChallengeGiverState::NothingToOffer));
            } else {
                player->setHeld(true);
                game.openChallengeMenu();
                setState(propState(ChallengeGiverState::Menu));
            }
            break;
        }
        case ChallengeGiverState::Unlocking:
            player->setHeld(true);
            if (!game.pageMessageBox()) break;
            game.closeMessageBox(MESSAGE_BOX);
            game.openChallengeMenu();
            setState(propState(ChallengeGiverState::Menu));
            break;
        case ChallengeGiverState::NothingToOffer:
            if (!game.pageMessageBox()) break;
            game.closeMessageBox(MESSAGE_BOX);
            player->setHeld(false);
            setState(propState(ChallengeGiverState::Waiting));
            break;
        case ChallengeGiverState::Menu:
            updateChallengeMenu(*player);
            break;
        case ChallengeGiverState::Ended:
            if (!game.pageMessageBox()) break;
            player->setHeld(false);
            game.closeMessageBox(MESSAGE_BOX);
            setState(propState(ChallengeGiverState::Waiting));
            break;
        default:
            break;
    }
}

void Actor::updateChallengeMenu(Actor& player) {
    GameWorld& game = *world();
    HudState& hud = game.hud();
    const std::int32_t unlocked = game.challenge().unlockedCount;
    const std::uint32_t flags = game.inputFlags();
    // With nothing unlocked (a state set from outside) there is nothing to choose between.
    const bool left = (flags & INPUT_BIT_LEFT_PRESSED) != 0;
    const bool right = (flags & INPUT_BIT_RIGHT_PRESSED) != 0;
    if ((left || right) && unlocked > 0) {
        hud.challengeChosen = (hud.challengeChosen + (left ? unlocked - 1 : 1)) % unlocked;
        game.openChallengeText();
        hud.timersMs.fill(ARROW_LIT_MS);
    }
    if ((flags & INPUT_BIT_ACTION) == 0) return;
    if (hud.challengeMenuOption == OPTION_START) {
        player.setFacing(FACING_UP);
        const auto chosen = static_cast<std::size_t>(std::clamp(hud.challengeChosen, 0, CHALLENGE_COUNT - 1));
        game.triggerScript(m_prop.challengeScripts[chosen]);
        setState(propState(ChallengeGiverState::Running));
    } else {
        player.setHeld(false);
        setState(propState(ChallengeGiverState::Waiting));
    }
    hud.challengeMenuShown = false;
}

void Actor::endChallenge() {
    GameWorld* game = world();
    Actor* player = game != nullptr ? game->player() : nullptr;
    if (player == nullptr) return;
    player->setHeld(true);
    Challenge& challenge = game->challenge();
    const auto chosen =
        static_cast<std::size_t>(std::clamp(game->hud().challengeChosen, 0, CHALLENGE_COUNT - 1));
    const std::int32_t target = CHALLENGE_TABLE.targets[chosen];
    std::int32_t& best = challenge.bestScores[chosen];
    if (challenge.count < target) {
        game->showMessage(MESSAGE_BOX, MESSAGE_STYLE, TEXT_TARGET_MISSED);
    } else if (best < target) {
        game->triggerScript(m_scriptId);
        game->showMessage(MESSAGE_BOX, MESSAGE_STYLE, TEXT_TARGET_FIRST_MET);
    } else {
        game->showMessage(MESSAGE_BOX, MESSAGE_STYLE, TEXT_TARGET_MET_AGAIN);
    }
    best = std::max(best, challenge.count);
}
