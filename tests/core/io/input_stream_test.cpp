#include "core/io/input_stream.h"

#include <gtest/gtest.h>

#include "core/io/byte_source.h"

namespace {

TEST(InputStream, TypedReadsAreLittleEndianUnlessSwapped) {
    ByteSource leaf({0x12, 0x34, 0xFF, 0xFE, 0x01, 0x02, 0x03, 0x84, 0x80});
    EXPECT_EQ(leaf.readU16(), 0x3412);
    EXPECT_EQ(leaf.readS16(), -257);
    leaf.setSwapBytes(true);
    EXPECT_EQ(leaf.readU32(), 0x01020384u);
    EXPECT_EQ(leaf.readS8(), -128);
    EXPECT_FALSE(leaf.hasError());

    ByteSource big({0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFE});
    big.setSwapBytes(true);
    EXPECT_EQ(big.readU16(), 0x1234);
    EXPECT_EQ(big.readS32(), -2);
}

TEST(InputStream, WindowReadPastItsEndFailsStickyAndConsumesNothing) {
    ByteSource leaf({1, 2, 3, 4, 5, 6});
    leaf.skip(2);
    InputStream window;
    ASSERT_TRUE(window.openWindow(&leaf, 3));
    EXPECT_EQ(window.remaining(), 3u);
    EXPECT_EQ(window.readU16(), 0x0403);
    EXPECT_EQ(window.remaining(), 1u);

    EXPECT_EQ(window.readU16(), 0);
    EXPECT_TRUE(window.hasError());
    EXPECT_EQ(leaf.offset(), 4u) << "a failed request must leave the parent where it was";
    EXPECT_FALSE(leaf.hasError());

    // Once failed, the window reads only zeros, even where a byte is left.
    std::uint8_t byte = 0xAA;
    window.read(&byte, 1);
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(window.readU8(), 0);
    EXPECT_EQ(window.remaining(), 0u);
    EXPECT_EQ(leaf.offset(), 4u);
}

TEST(InputStream, NestedWindowsAreBoundedByEveryLevel) {
    ByteSource leaf({1, 2, 3, 4});
    InputStream outer;
    InputStream inner;
    ASSERT_TRUE(outer.openWindow(&leaf, 10));
    EXPECT_EQ(outer.remaining(), 4u) << "a window longer than its parent has only the parent's bytes";
    ASSERT_TRUE(inner.openWindow(&outer, 3));
    EXPECT_EQ(inner.readU8(), 1);

    // Two bytes left in inner: a read of four crosses its end without touching the levels below.
    EXPECT_EQ(inner.readU32(), 0u);
    EXPECT_TRUE(inner.hasError());
    EXPECT_FALSE(outer.hasError());
    EXPECT_EQ(leaf.offset(), 1u);

    // The outer window goes on where the inner one stopped.
    EXPECT_EQ(outer.remaining(), 3u);
    outer.skip(2);
    EXPECT_EQ(outer.readU8(), 4);
    outer.skip(1);
    EXPECT_TRUE(outer.hasError());
}

TEST(InputStream, WindowPicksUpTheParentsError) {
    // The leaf claims bytes it cannot deliver, so only the parent sees the failure.
    struct Liar : ByteSource {
        Liar() : ByteSource({7}) {}
        std::uint32_t available() override { return 8; }
    } leaf;
    InputStream window;
    ASSERT_TRUE(window.openWindow(&leaf, 8));
    std::uint8_t bytes[4] = {9, 9, 9, 9};
    window.read(bytes, 4);
    EXPECT_TRUE(window.hasError());
    EXPECT_EQ(bytes[0], 0) << "a failed window read is zero-filled as a whole";
}

TEST(InputStream, OpenWindowNeedsAParentAndALength) {
    ByteSource leaf({1, 2});
    InputStream window;
    ASSERT_TRUE(window.openWindow(&leaf, 2));
    window.setSwapBytes(true);
    window.skip(3);
    ASSERT_TRUE(window.hasError());

    EXPECT_FALSE(window.openWindow(&leaf, 0));
    EXPECT_FALSE(window.hasError());
    EXPECT_FALSE(window.swapBytes());
    EXPECT_FALSE(window.openWindow(nullptr, 4));
    // Reset to a bare base stream: it has nothing, and any request fails.
    EXPECT_EQ(window.remaining(), 0u);
    EXPECT_EQ(window.readU8(), 0);
    EXPECT_TRUE(window.hasError());
}

TEST(InputStream, LeafPastItsEndReadsZeros) {
    ByteSource leaf({0x11});
    EXPECT_EQ(leaf.readU32(), 0u);
    EXPECT_TRUE(leaf.hasError());
    leaf.reset();
    EXPECT_FALSE(leaf.hasError());
    EXPECT_EQ(leaf.readU8(), 0x11);
}

}  // namespace
