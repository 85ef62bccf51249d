// The passage: the exit to the next screen. The player standing or walking in it, facing a way
// it may be left by, walks through while the view scrolls (the player's passage state).
#include <optional>

#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_state.h"
#include "game/world/game_world.h"
#include "ui/bindings.h"

namespace {

// The direction the input asks for: left, right, up, down, held or pressed, in that order.
std::optional<std::uint8_t> requestedFacing(std::uint32_t flags) {
    struct Request {
        std::uint32_t bits;
        std::uint8_t facing;
    };
    constexpr Request REQUESTS[] = {{INPUT_BIT_LEFT | INPUT_BIT_LEFT_PRESSED, FACING_LEFT},
                                    {INPUT_BIT_RIGHT | INPUT_BIT_RIGHT_PRESSED, FACING_RIGHT},
                                    {INPUT_BIT_UP | INPUT_BIT_UP_PRESSED, FACING_UP},
                                    {INPUT_BIT_DOWN | INPUT_BIT_DOWN_PRESSED, FACING_DOWN}};
    for (const Request& request : REQUESTS) {
        if ((flags & request.bits) != 0) return request.facing;
    }
    return std::nullopt;
}

// The passage keeps one word of its hit box for each way out: up, down, left, right.
bool allowsFacing(const ActorBox& mask, std::uint8_t facing) {
    switch (facing) {
        case FACING_UP:
            return mask.x != 0;
        case FACING_DOWN:
            return mask.y != 0;
        case FACING_LEFT:
            return mask.width != 0;
        case FACING_RIGHT:
            return mask.height != 0;
        default:
            return false;
    }
}

}  // namespace

void Actor::updatePassage() {
    GameWorld& game = *world();
    Actor* player = game.player();
    if (player == nullptr) return;
    const std::int32_t state = player->state();
    if (state != playerStateValue(PlayerState::Standing) && state != playerStateValue(PlayerState::Walking))
        return;
    if (!pointInBox(fixed_point::wholePixels(player->x()), fixed_point::wholePixels(player->y()),
                    m_boxes.hurt) ||
        player->player().onLift) {
        return;
    }
    if (!allowsFacing(m_boxes.hit, player->facing())) return;
    if (!m_prop.automatic && requestedFacing(game.inputFlags()) != player->facing()) return;
    player->setFixedPosition(x(), y());
    player->setState(playerStateValue(PlayerState::Passage));
    // The walk scrolls the view itself; the camera follows the player again at its end.
    game.followObject(nullptr, true);
}
