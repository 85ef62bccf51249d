// What the world remembers of each area once it is left: a state byte for every actor slot, the
// links of the usable props and the places of the carry blocks, the block the player carries
// there, and two animations scripts set in area 2. It lives as long as the world, and the saved
// game keeps it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/world/game_world.h"

// An actor's state byte: its state (bits 0-4), held by a script (bit 5), enabled (bit 6); a byte
// of OBJECT_STATE_NONE is no record, and the actor keeps what its spawn gave it.
inline constexpr std::uint8_t OBJECT_STATE_NONE = 0xFF;
inline constexpr std::uint8_t OBJECT_STATE_MASK = 0x1F;
inline constexpr std::uint8_t OBJECT_STATE_HELD = 0x20;
inline constexpr std::uint8_t OBJECT_STATE_ENABLED = 0x40;

struct ObjectState {
    std::int32_t state = 0;
    bool held = false;
    bool enabled = false;

    std::uint8_t pack() const;
    static ObjectState unpack(std::uint8_t byte);
};

// Two values for each actor of one kind in an area, in slot order (-1 = none). Count -1: the area
// has not been visited, and the first visit makes an entry for each such actor. Every entry is
// reached through the arrays' own length, which the saved game may have made shorter than the
// area's count of actors.
struct PropRecords {
    static constexpr std::int16_t NONE = -1;

    std::int32_t count = -1;
    std::vector<std::int16_t> first;
    std::vector<std::int16_t> second;

    // Entries of NONE for each of the counted actors, unless the area has whole records already.
    void prepare(std::int32_t counted);
    // Entry k, when both arrays have one; false otherwise.
    bool get(std::size_t k, std::int16_t& a, std::int16_t& b) const;
    // Writes entry k when both arrays have one.
    void put(std::size_t k, std::int16_t a, std::int16_t b);
    // Either value set.
    static bool isSet(std::int16_t a, std::int16_t b) { return a != NONE || b != NONE; }
};

// Actors of area 2 whose animations the scripts set are remembered by id.
inline constexpr std::int32_t REMEMBERED_ANIMATION_AREA = 2;
inline constexpr std::array<std::int32_t, 2> REMEMBERED_ANIMATION_IDS = {666, 333};
inline constexpr std::int8_t NO_REMEMBERED_ANIMATION = -1;

struct AreaRecords {
    // Nothing recorded: no state bytes, no area visited, no carried blocks or remembered
    // animations.
    AreaRecords();

    std::array<std::array<std::uint8_t, MAX_AREA_ACTORS>, MAX_AREAS> objectStates{};
    // The usable props' linked slot and linked id.
    std::array<PropRecords, MAX_AREAS> usables;
    // The carry blocks' x and y, whole pixels.
    std::array<PropRecords, MAX_AREAS> carryBlocks;
    // By REMEMBERED_ANIMATION_IDS.
    std::array<std::int8_t, 2> rememberedAnimations{};
    // The slot of the block the player carries in each area, NO_SLOT for none.
    std::array<std::int16_t, MAX_AREAS> carriedBlockSlots{};
};
