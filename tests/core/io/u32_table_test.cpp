/*
 * Loads tables from byte literals, a 16-bit count followed by that many 32-bit values, and checks
 * what a table holds after full, empty and short streams.
 */
#include "core/io/u32_table.h"

#include <gtest/gtest.h>

#include "core/io/byte_source.h"

namespace {

TEST(U32Table, LoadsCountAndValues) {
    ByteSource bytes({0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF0, 0xDE, 0xBC, 0x9A});
    U32Table table;
    ASSERT_TRUE(table.load(bytes));
    EXPECT_EQ(table.count(), 2u);
    EXPECT_EQ(table.get(0), 1u);
    EXPECT_EQ(table.get(1), 0x9ABCDEF0u);
    // One past the last index reads as 0, not as an error.
    EXPECT_EQ(table.get(2), 0u);
}

TEST(U32Table, BigEndianWhenTheReaderSwaps) {
    ByteSource bytes({0x00, 0x01, 0x12, 0x34, 0x56, 0x78});
    bytes.setSwapBytes(true);
    U32Table table;
    ASSERT_TRUE(table.load(bytes));
    EXPECT_EQ(table.get(0), 0x12345678u);
}

TEST(U32Table, EmptyAndShortStreams) {
    U32Table table;
    ByteSource empty({0x00, 0x00});
    EXPECT_TRUE(table.load(empty));
    EXPECT_EQ(table.count(), 0u);

    ByteSource shortValues({0x02, 0x00, 0x01, 0x00, 0x00, 0x00});
    // Two values are promised and one is there: the load fails, the value already read stays, and
    // the missing one reads as 0.
    EXPECT_FALSE(table.load(shortValues));
    EXPECT_EQ(table.get(0), 1u);
    EXPECT_EQ(table.get(1), 0u);

    // Without even a count there is no table, and that is a failure, not an empty table.
    ByteSource nothing({});
    EXPECT_FALSE(table.load(nothing));
    EXPECT_EQ(table.count(), 0u);
}

}  // namespace
