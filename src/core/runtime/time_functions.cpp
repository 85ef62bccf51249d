/*
 * Reads time through the current platform's clock; both functions answer 0 when the platform has
 * no clock.
 */
#include "core/runtime/device.h"
#include "platform/platform.h"

std::uint32_t getTickCountMs() {
    platform::Clock* clock = platform::current().clock;
    return clock != nullptr ? clock->tickCountMs() : 0;
}

std::uint32_t getCurrentTimeSeconds() {
    platform::Clock* clock = platform::current().clock;
    return clock != nullptr ? clock->currentTimeSeconds() : 0;
}
