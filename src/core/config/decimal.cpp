/*
 * Turns the leading number of a text into 32 bits by gathering digits in 64 bits and clamping only
 * at the end.
 */
#include "core/config/decimal.h"

#include <limits>

std::int32_t parseDecimalValue(std::string_view text) {
    constexpr std::int64_t kBase = 10;
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kSmallest = std::numeric_limits<std::int32_t>::min();

    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    std::int64_t magnitude = 0;
    // The guard lets 2147483648 take one more digit, so magnitude peaks at 21474836489, far inside
    // 64 bits. "-2147483649" is gathered whole and then clamped to -2147483648.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Once past the range, further digits cannot bring the value back.
        if (magnitude <= kLargest + 1) magnitude = magnitude * kBase + (text[at] - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > kLargest) return static_cast<std::int32_t>(kLargest);
    if (value < kSmallest) return static_cast<std::int32_t>(kSmallest);
    return static_cast<std::int32_t>(value);
}
