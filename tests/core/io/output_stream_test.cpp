/*
 * Checks a stream that writes into a caller's fixed buffer. A test attaches the buffer, writes,
 * then compares the bytes and the error flag. That flag holds the outcome of the last write alone,
 * so a write that fits clears an earlier failure.
 */
#include "core/io/output_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

TEST(MemoryOutputStream, WritesWhatFitsAndFlagsEachCallByItsOwnOutcome) {
    std::array<std::uint8_t, 4> buffer{};
    MemoryOutputStream out;
    ASSERT_TRUE(out.attach(buffer.data(), 4));
    const std::uint8_t five[] = {1, 2, 3, 4, 5};
    out.writeBytes(five, 5);
    EXPECT_TRUE(out.hasError());
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));

    out.reset();
    ASSERT_TRUE(out.attach(buffer.data(), 4));
    // Bytes 2 to 5 fill the four free places exactly, which is no error; the next single byte
    // finds position 4 at the end.
    out.writeBytes(five + 1, 4);
    EXPECT_FALSE(out.hasError());
    EXPECT_EQ(out.position(), 4u);
    out.writeU8(9);
    EXPECT_TRUE(out.hasError());
    out.writeBytes(five, 0);
    EXPECT_FALSE(out.hasError()) << "an empty write fits";
}

TEST(MemoryOutputStream, TypedWritesInEitherByteOrder) {
    std::array<std::uint8_t, 7> buffer{};
    MemoryOutputStream out;
    ASSERT_TRUE(out.attach(buffer.data(), 7));
    out.writeU16(0x1234);
    // Unswapped output puts the low byte first (0x1234 became 34 12); swapped output puts the high
    // byte first.
    out.setSwapBytes(true);
    out.writeU32(0x01020304);
    out.setSwapBytes(false);
    out.writeU8(0xAB);
    EXPECT_FALSE(out.hasError());
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 7>{0x34, 0x12, 0x01, 0x02, 0x03, 0x04, 0xAB}));
}

TEST(MemoryOutputStream, NeedsABuffer) {
    std::uint8_t byte = 0;
    MemoryOutputStream out;
    EXPECT_FALSE(out.isOpen());
    out.writeU8(1);
    EXPECT_TRUE(out.hasError());
    EXPECT_FALSE(out.attach(nullptr, 4));
    EXPECT_FALSE(out.attach(&byte, 0));
    ASSERT_TRUE(out.attach(&byte, 1));
    EXPECT_TRUE(out.isOpen());
    // The one-byte buffer still has room, so it is the null source that fails.
    out.writeBytes(nullptr, 1);
    EXPECT_TRUE(out.hasError());
    out.reset();
    EXPECT_FALSE(out.isOpen());
}

}  // namespace
