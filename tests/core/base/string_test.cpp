/*
 * Exercises the wide and narrow string classes, the replacing and lower-casing helpers, the UTF-8
 * decoder and loading from a stream. Inputs are built by appending literals to an empty string,
 * and results are turned into standard strings before they are compared. Several tests walk a
 * table of cases. The decoder test also looks at the raw output buffer, and the stream tests feed
 * byte sources held in memory.
 */
#include "core/base/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/byte_source.h"

namespace {

// A null chars() stands for "no buffer" and becomes an empty result. Passing the length keeps
// units of value 0, which the range filled with zeros in the assignSubstring test depends on.
std::u16string text(const String& s) {
    return s.chars() == nullptr ? u"" : std::u16string(s.chars(), s.length());
}
std::string text(const NarrowString& s) {
    return s.chars() == nullptr ? "" : std::string(s.chars(), s.length());
}

// The constructor used in these tests takes a narrow literal, so UTF-16 text goes in through
// append.
String wide(const char16_t* units) {
    String s;
    s.append(units);
    return s;
}

NarrowString narrow(const char* bytes) {
    NarrowString s;
    s.append(bytes);
    return s;
}

TEST(String, AppendsAndCopiesOwnTheirBuffers) {
    String s("Tes");
    EXPECT_EQ(s.typeId(), TYPE_STRING);
    s.append(u"sak");
    // Null arguments must add nothing: the copy taken after both calls still reads "Tessak".
    s.append(nullptr);
    s.appendNarrow(nullptr);
    // Taken before the last append, so that its unchanged text and its different address show that
    // the two strings do not share a buffer.
    String copy(s);
    s.appendNarrow(" \xE9");
    EXPECT_EQ(text(s), u"Tessak \u00E9") << "narrow bytes widen through Latin-1";
    EXPECT_EQ(text(copy), u"Tessak");
    EXPECT_NE(copy.chars(), s.chars());
    // The terminator stands just past the counted units and is not part of length().
    EXPECT_EQ(copy.chars()[copy.length()], 0);
    copy = s;
    EXPECT_TRUE(copy.equals(s));
    // Clearing drops the buffer itself, so chars() turns null instead of pointing at an empty
    // text.
    s.clear();
    EXPECT_EQ(s.chars(), nullptr);
    EXPECT_EQ(s.length(), 0);
}

// Empty has two forms: no buffer, and a buffer that holds just the terminator. Both directions are
// compared, since either side may be the one with null chars().
TEST(String, EqualsTreatsNoBufferAsEmpty) {
    String none;
    String terminatorOnly;
    terminatorOnly.append(u"");
    EXPECT_TRUE(none.equals(terminatorOnly));
    EXPECT_TRUE(terminatorOnly.equals(none));
    EXPECT_FALSE(wide(u"ab").equals(wide(u"ba")));
    EXPECT_FALSE(wide(u"ab").equals(wide(u"abc")));
}

TEST(String, Find) {
    const String s = wide(u"abcabc");
    struct Case {
        const char16_t* pattern;
        std::int32_t start;
        std::int32_t found;
    };
    // The search begins at start itself: from 2 the match at 1 is passed over and 4 is found, and
    // from 5 only "c" is left. An empty pattern matches at start as long as start is not past the
    // length, so 6 is found and 7 is not.
    const Case cases[] = {
        {u"bc", 0, 1}, {u"bc", 2, 4}, {u"bc", 5, -1}, {u"abcabcd", 0, -1},
        {u"", 3, 3},   {u"", 6, 6},   {u"", 7, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(s.find(c.pattern, c.start), c.found) << c.start;
    EXPECT_EQ(s.find(nullptr, 0), -1);
    EXPECT_EQ(String().find(u"a", 0), -1);
}

TEST(String, SubstringRunsEitherWay) {
    const String s = wide(u"abcdef");
    struct Case {
        std::int32_t i, j;
        const char16_t* expected;
    };
    // Both indices are inclusive, and an i above j walks backwards: (3, 1) takes d, c, b. Indices
    // outside the text are clamped, so -5 becomes 0 and 99 becomes 5.
    const Case cases[] = {{1, 3, u"bcd"}, {3, 1, u"dcb"}, {-5, 1, u"ab"}, {2, 2, u"c"}, {4, 99, u"ef"}};
    for (const Case& c : cases) EXPECT_EQ(text(s.substring(c.i, c.j)), c.expected) << c.i << ", " << c.j;
    EXPECT_EQ(String().substring(0, 3).length(), 0);
}

// Unlike in substring, the end is exclusive here: 1 to 4 gives the three units at 1, 2 and 3.
TEST(String, AssignSubstringKeepsTheRangeLength) {
    const String s = wide(u"abcdef");
    String part;
    part.assignSubstring(s, 1, 4);
    EXPECT_EQ(text(part), u"bcd");
    // An empty range leaves no buffer at all, although part held "bcd" before.
    part.assignSubstring(s, 4, 4);
    EXPECT_EQ(part.chars(), nullptr);
    // A range past the end is filled with 0 units, and nothing beyond the other's buffer is read.
    part.assignSubstring(s, 4, 9);
    // 9 - 4 = 5 units, though the source has only two left from index 4.
    EXPECT_EQ(part.length(), 5);
    // Written as a list because a string made from a plain literal would end at the first 0.
    EXPECT_EQ(text(part), (std::u16string{u'e', u'f', 0, 0, 0}));
}

TEST(String, Concat) {
    EXPECT_EQ(text(String::concat(wide(u"ab"), wide(u"cd"))), u"abcd");
    EXPECT_EQ(text(String::concat(String(), wide(u"cd"))), u"cd");
    EXPECT_EQ(text(String::concat(wide(u"ab"), String())), u"ab");
}

TEST(String, ReplaceAll) {
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        const char16_t* replacement;
        const char16_t* expected;
    };
    // The rows cover a text that is nothing but the pattern, a near miss ("%1s") and an empty
    // pattern, which returns the text unchanged instead of matching between all units.
    const Case cases[] = {
        {u"%0s and %0s", u"%0s", u"tea", u"tea and tea"},
        {u"%0s", u"%0s", u"", u""},
        {u"a%0sb", u"%0s", u"", u"ab"},
        {u"%0s", u"%0s", u"tea", u"tea"},
        {u"x %1s y", u"%0s", u"tea", u"x %1s y"},
        {u"", u"%0s", u"tea", u""},
        // A replacement that holds the pattern is inserted once, not searched again.
        {u"[%0s]", u"%0s", u"<%0s>", u"[<%0s>]"},
        {u"abc", u"", u"x", u"abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(replaceAll(wide(c.text), wide(c.pattern), wide(c.replacement))), c.expected)
            << '"' << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << '"';
}

TEST(String, ToLowerWide) {
    // An array and not a pointer to a literal, because the conversion writes in place and returns
    // the pointer it was given. U+00D7 lies among the Latin-1 capitals but is no letter, so it
    // stays, and U+0100 is beyond the converted range.
    char16_t letters[] = u"AbZ\u00C9\u00D7\u0100!";
    EXPECT_EQ(toLowerWide(letters), letters);
    EXPECT_EQ(std::u16string(letters), u"abz\u00E9\u00D7\u0100!");
    EXPECT_EQ(toLowerWide(nullptr), nullptr);
}

TEST(Utf8ToUtf16, Table) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::uint32_t capacity;
        std::u16string expected;
    };
    // Capacity counts the terminator: 3 leaves room for "He" and 1 for no unit. Each sequence is
    // the payload bits joined: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. Running out of room
    // keeps what fits, while a bad or unfinished sequence discards everything. Four-byte forms
    // count as bad.
    const Case cases[] = {
        {{0x41, 0xC3, 0xA9}, 8, u"A\u00E9"},
        {{0xE2, 0x82, 0xAC, 0x21}, 8, u"\u20AC!"},
        {{'H', 'e', 'l', 'l', 'o'}, 3, u"He"},     // cut off, still a success
        {{0xC3, 0xA9, 0xC3, 0xA9}, 2, u"\u00E9"},  // cut off between two sequences
        {{0xC0, 0x80}, 8, std::u16string(1, 0)},   // over-long forms decode by the formula
        {{0xED, 0xA0, 0x80}, 8, u"\xD800"},        // and so do encoded surrogates
        {{0x41}, 1, u""},
        // Invalid: the whole result is empty, even after units were decoded.
        {{0xF0, 0x9F, 0x98, 0x80}, 8, u""},
        {{0x41, 0x80}, 8, u""},
        {{0x41, 0xE2, 0x82}, 8, u""},
        {{0xC3}, 8, u""},
        {{0xC3, 0x41}, 8, u""},
        {{0xE2, 0xC3, 0xA9}, 8, u""},
        {{0xFF}, 8, u""},
    };
    for (const Case& c : cases) {
        // Filled with '#', so that a 0 found at out[n] must have been written by the decoder.
        std::vector<char16_t> out(c.capacity + 1, u'#');
        const std::uint32_t n =
            utf8ToUtf16(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), out.data(), c.capacity);
        EXPECT_EQ(n, c.expected.size());
        EXPECT_EQ(std::u16string(out.data(), n), c.expected);
        EXPECT_EQ(out[n], 0) << "the result is always terminated";
    }
    char16_t out[4] = {u'#'};
    const std::uint8_t a = 'a';
    // Both calls use the same buffer, so the check of out[0] covers the null source as well as the
    // zero capacity.
    EXPECT_EQ(utf8ToUtf16(nullptr, 1, out, 4), 0u);
    EXPECT_EQ(utf8ToUtf16(&a, 1, out, 0), 0u);
    EXPECT_EQ(out[0], u'#') << "nothing is written without room";
}

TEST(String, ReadFromStream) {
    String s;
    ByteSource utf16({'H', 0, 0xE9, 0, 0xAC, 0x20, 'x'});
    ASSERT_TRUE(s.readFromStream(utf16, TYPE_STRING));
    EXPECT_EQ(text(s), u"H\u00E9\u20AC") << "little-endian units; an odd last byte is dropped";

    ByteSource utf8({'a', 0xC3, 0xA9});
    ASSERT_TRUE(s.readFromStream(utf8, RES_TYPE_UTF8_STRING));
    EXPECT_EQ(text(s), u"a\u00E9");

    // Text that does not decode is still a successful read. The result is empty, and the text of
    // the previous load is gone.
    ByteSource invalid({0x61, 0xFF});
    EXPECT_TRUE(s.readFromStream(invalid, RES_TYPE_UTF8_STRING));
    EXPECT_EQ(s.length(), 0);

    ByteSource empty({});
    EXPECT_FALSE(s.readFromStream(empty, TYPE_STRING));
    ByteSource other({'a'});
    EXPECT_FALSE(s.readFromStream(other, TYPE_NARROW_STRING));
}

TEST(String, ReadFromAFailingStreamIsAFailure) {
    // The leaf promises more bytes than it has, so the read itself fails.
    struct Short : ByteSource {
        Short() : ByteSource({'a', 0}) {}
        std::uint32_t available() override { return 6; }
    } stream;
    String s;
    EXPECT_FALSE(s.readFromStream(stream, TYPE_STRING));
    // The one unit that the stream did hold is not kept as a partial result.
    EXPECT_EQ(s.length(), 0);
}

TEST(NarrowString, SharesTheStringOperations) {
    NarrowString s = narrow("abcdef");
    EXPECT_EQ(s.typeId(), TYPE_NARROW_STRING);
    EXPECT_EQ(s.find("cd", 0), 2);
    EXPECT_EQ(s.find("", 7), -1);
    EXPECT_EQ(text(s.substring(3, 1)), "dcb");
    NarrowString part;
    part.assignSubstring(s, 2, 5);
    EXPECT_EQ(text(part), "cde");
    NarrowString copy(s);
    s.clear();
    EXPECT_EQ(text(copy), "abcdef");
}

TEST(NarrowString, Trimmed) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Space, tab, carriage return, line feed and form feed are stripped at both ends, but vertical
    // tab is not, which differs from isspace. Blanks inside the text stay.
    const Case cases[] = {
        {" \t x y \r\n", "x y"}, {"\vx\v", "\vx\v"}, {"\f\r\n \t", ""}, {"", ""}, {"x", "x"}, {"  x", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(narrow(c.text).trimmed()), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(text(NarrowString().trimmed()), "");
}

}  // namespace
