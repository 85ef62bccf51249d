/*
 * Reads from a buffer that the test owns and checks what MemoryInputStream returns, what it leaves
 * unread and when its error flag is set. Attaching again starts afresh at the front with the error
 * cleared, which lets one stream serve several checks.
 */
#include "core/io/memory_input_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(MemoryInputStream, AttachNeedsABufferAndASize) {
    const std::uint8_t bytes[] = {1, 2, 3};
    MemoryInputStream stream;
    EXPECT_FALSE(stream.attach(bytes, 0));
    EXPECT_TRUE(stream.hasError());
    EXPECT_FALSE(stream.isOpen());
    EXPECT_FALSE(stream.attach(nullptr, 3));
    EXPECT_TRUE(stream.attach(bytes, 3));
    EXPECT_FALSE(stream.hasError());
    EXPECT_EQ(stream.remaining(), 3u);
    stream.reset();
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(stream.readU8(), 0);
    EXPECT_TRUE(stream.hasError());
}

TEST(MemoryInputStream, ShortReadsAndSkipsFailWithZerosAndConsumeNothing) {
    const std::uint8_t bytes[] = {0x11, 0x22, 0x33};
    MemoryInputStream stream;
    ASSERT_TRUE(stream.attach(bytes, 3));
    std::array<std::uint8_t, 4> out = {9, 9, 9, 9};
    stream.read(out.data(), 4);
    EXPECT_TRUE(stream.hasError());
    // Three bytes were there for a request of four, yet none of them is delivered.
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(stream.available(), 0u) << "a failed stream has nothing more to give";

    ASSERT_TRUE(stream.attach(bytes, 3));
    stream.skip(4);
    EXPECT_TRUE(stream.hasError());
    ASSERT_TRUE(stream.attach(bytes, 3));
    stream.skip(1);
    EXPECT_EQ(stream.readU16(), 0x3322);
    EXPECT_FALSE(stream.hasError());
    EXPECT_EQ(stream.remaining(), 0u);
}

TEST(MemoryInputStream, ReadsUtf8StringsInPlace) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::uint32_t capacity;
        std::uint32_t units;
        std::u16string text;
        bool error;
        std::uint32_t left;  // bytes after the string
    };
    // The leading two bytes give the length in bytes, high byte first, while the result counts
    // UTF-16 units: three bytes with a two-byte character give 2. Capacity includes the
    // terminator, so 2 leaves room for one unit, but the whole string is still consumed. Malformed
    // text gives an empty string without an error; a length beyond the data is an error.
    const Case cases[] = {
        {{0x00, 0x03, 'a', 'b', 'c', 'z'}, 10, 3, u"abc", false, 1},
        {{0x00, 0x03, 'a', 'b', 'c', 'z'}, 2, 1, u"a", false, 1},
        {{0x00, 0x05, 'a', 'b'}, 10, 0, u"", true, 0},
        {{0x00, 0x03, 0xC3, 0xA9, '!'}, 10, 2, u"\u00e9!", false, 0},
        {{0x00, 0x02, 0xFF, 'x', 'y'}, 10, 0, u"", false, 1},
        {{0x00}, 10, 0, u"", true, 0},
    };
    for (const Case& c : cases) {
        MemoryInputStream stream;
        ASSERT_TRUE(stream.attach(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())));
        std::array<char16_t, 10> out;
        // The filler means that the string built from out below ends properly only if the call
        // wrote a terminator.
        out.fill(u'#');
        EXPECT_EQ(stream.readUtf8String(out.data(), c.capacity), c.units);
        EXPECT_EQ(std::u16string(out.data()), c.text);
        EXPECT_EQ(stream.hasError(), c.error);
        EXPECT_EQ(stream.remaining(), c.left);
        EXPECT_FALSE(stream.swapBytes()) << "the caller's byte order is restored";
    }

    // Without room for output the length is still consumed.
    const std::uint8_t bytes[] = {0x00, 0x01, 'a'};
    MemoryInputStream stream;
    ASSERT_TRUE(stream.attach(bytes, 3));
    // The cases above start with swapping off; starting with it on shows that the setting is
    // restored, not just cleared.
    stream.setSwapBytes(true);
    EXPECT_EQ(stream.readUtf8String(nullptr, 0), 0u);
    EXPECT_EQ(stream.remaining(), 1u);
    EXPECT_TRUE(stream.swapBytes());
}

}  // namespace
