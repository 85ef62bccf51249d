/*
 * Drives a WorldInput by hand: bits go in through add or onAction, isDoublePress asks about one of
 * them by number, and endUpdate closes the update with its length in ms, clearing the bits and
 * advancing the timer. Asking also changes state, because a first press is remembered and starts
 * the timer the next one is measured by. So the double press tests ask after every press, before
 * the next endUpdate.
 */
#include "game/world/world_input.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/runtime/event_codes.h"
#include "ui/bindings.h"

namespace {

// The player asks by the bit's number: left-pressed is bit 6.
constexpr std::int32_t kLeft = 6;
// add takes masks while isDoublePress takes a bit number, so a moved bit fails here at compile
// time.
static_assert(1U << kLeft == INPUT_BIT_LEFT_PRESSED);

TEST(WorldInputTest, ADoublePressIsTheSameBitsAgainWithin500Ms) {
    struct Case {
        std::int32_t gapMs;
        std::uint32_t alsoPressed;
        bool doublePress;
    };
    const Case cases[] = {
        {1, 0, true},
        {300, 0, true},
        {500, 0, true},
        {501, 0, false},
        {600, 0, false},
        {0, 0, false},  // the same frame's bits are no second press
        {300, INPUT_BIT_FIRE, false},
    };
    for (const Case& c : cases) {
        WorldInput input;
        input.add(INPUT_BIT_LEFT_PRESSED);
        EXPECT_FALSE(input.isDoublePress(kLeft)) << "the first press only starts the test";
        input.endUpdate(c.gapMs);
        // The whole set of bits has to match the remembered one: fire beside left spoils the press
        // even at 300 ms.
        input.add(INPUT_BIT_LEFT_PRESSED | c.alsoPressed);
        EXPECT_EQ(input.isDoublePress(kLeft), c.doublePress) << c.gapMs << " ms, also " << c.alsoPressed;
    }
}

TEST(WorldInputTest, ALateSecondPressRestartsTheTimerAndAClearBitChangesNothing) {
    WorldInput input;
    input.add(INPUT_BIT_LEFT_PRESSED);
    EXPECT_FALSE(input.isDoublePress(kLeft));
    input.endUpdate(600);
    input.add(INPUT_BIT_LEFT_PRESSED);
    EXPECT_FALSE(input.isDoublePress(kLeft));
    // 600 ms is too late, so this press becomes the new first one and the count starts from 0.
    EXPECT_EQ(input.timer(), 0);
    input.endUpdate(200);
    // Another bit alone leaves the remembered press and the timer as they were.
    input.add(INPUT_BIT_RIGHT_PRESSED);
    EXPECT_FALSE(input.isDoublePress(kLeft));
    EXPECT_EQ(input.timer(), 200);
    input.endUpdate(100);
    input.add(INPUT_BIT_LEFT_PRESSED);
    EXPECT_TRUE(input.isDoublePress(kLeft)) << "300 ms after the late press";

    // A number past the 32 bits names no bit.
    for (const std::int32_t bit : {-1, 32}) EXPECT_FALSE(input.isDoublePress(bit)) << bit;
}

TEST(WorldInputTest, TheBitsGoAtTheEndOfAnUpdateAndTheTimerStopsAtItsCeiling) {
    WorldInput input;
    input.onAction(ACTION_FIRE, false, false);
    EXPECT_EQ(input.flags(), INPUT_BIT_FIRE);
    input.endUpdate(10);
    EXPECT_EQ(input.flags(), 0U);
    EXPECT_EQ(input.timer(), 10);
    // 10 + INT32_MAX would overflow a signed 32-bit sum; the timer has to stop at the maximum.
    input.endUpdate(INT32_MAX);
    EXPECT_EQ(input.timer(), INT32_MAX);
    input.endUpdate(200);
    EXPECT_EQ(input.timer(), INT32_MAX);
}

}  // namespace
