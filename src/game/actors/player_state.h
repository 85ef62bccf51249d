// The player's states as its actor stores them. With the ride flag, states 1 and 5 to 8 are the
// ride's own moves; the others mean the same either way.
#pragma once

#include <cstdint>
#include <optional>

#include "game/actors/actor.h"
#include "ui/bindings.h"

enum class PlayerState : std::int8_t {
    Standing = 0,
    // On foot an attack; riding, the fire pose held while fire is held.
    Attacking = 1,
    Hurt = 2,
    Dying = 3,
    Walking = 4,
    // On foot the walk through a passage while the view scrolls; riding, the fire pose starts.
    Passage = 5,
    // On foot lifting a block; riding, the fire pose ends.
    Lifting = 6,
    // On foot putting a block down; riding, a dash to the left.
    PuttingDown = 7,
    // On foot standing with a block; riding, a dash to the right.
    Carrying = 8,
    CarryWalking = 9,
    Sliding = 10,
    Falling = 11,
    Reappearing = 12,
    Healed = 13,
    CarrySliding = 14,
    Caught = 15,
    OpeningGate = 16,
};

inline constexpr std::int32_t LAST_PLAYER_STATE = 16;

constexpr std::int32_t playerStateValue(PlayerState state) {
    return static_cast<std::int32_t>(state);
}

// The facing of the held direction, left, right, up and down winning in that order.
inline std::optional<std::uint8_t> heldFacing(std::uint32_t flags) {
    struct HeldDirection {
        std::uint32_t bit;
        std::uint8_t facing;
    };
    constexpr HeldDirection DIRECTIONS[] = {{INPUT_BIT_LEFT, FACING_LEFT},
                                            {INPUT_BIT_RIGHT, FACING_RIGHT},
                                            {INPUT_BIT_UP, FACING_UP},
                                            {INPUT_BIT_DOWN, FACING_DOWN}};
    for (const HeldDirection& direction : DIRECTIONS) {
        if ((flags & direction.bit) != 0) return direction.facing;
    }
    return std::nullopt;
}
