// The actors' random numbers, from the registry's random service, bounds included; without the
// service (an actor outside a game) the low bound.
#pragma once

#include <cstdint>

#include "core/runtime/core_services.h"

// A tracked charger or grabber waits up to this long (ms), at random, before it sets off.
inline constexpr std::int32_t TRACKED_LONGEST_WAIT_MS = 9999;

inline std::int32_t randomBetween(std::int32_t low, std::int32_t high) {
    RandomService* random = getRandomService();
    return random != nullptr ? random->range(low, high) : low;
}
