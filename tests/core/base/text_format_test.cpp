/*
 * Runs two printf-style engines, one writing char and one char16_t, against snprintf where their
 * rules agree and against fixed texts where they do not. Further tests cover string directives,
 * the %n count, full buffers, the digit parser and the numbered placeholders. The engines learn
 * the room from the array or span they are given, and return the number of units stored without
 * the terminator.
 */
#include "core/base/text_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/string.h"

namespace {

// Copies value by value, which is right for ASCII; the formats and outputs that pass through here
// are ASCII.
std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string unitsOf(const String& text) {
    return text.chars() == nullptr ? std::u16string() : std::u16string(text.chars());
}

// A directive with up to three integer arguments.
struct IntCase {
    const char* format;
    // The test passes all three whatever the format uses. Surplus arguments are ignored by
    // snprintf, so rows fill the unused ones with 0.
    int a, b, c;
};

// Where the engines and the C library agree, both engines must print what snprintf prints.
const IntCase kLikeTheCLibrary[] = {
    {"%5d|%-5d|%05d", 42, 42, 42},
    {"%+d % d", 7, 7, 0},
    {"%#x %#o %X", 255, 8, 255},
    {"%.3d", 7, 0, 0},
    {"%d", static_cast<int>(0x80000000), 0, 0},
    {"%u", -1, 0, 0},
    {"%8.8x", 0x21FF03DB, 0, 0},
    {"%*d|", -4, 7, 0},
    {"%-+6d|%+06d|% 05d", 12, -12, 3},
    {"%x %X %o", -1, 0xabc, 511},
    {"%c%c", 'h', 'i', 0},
    {"%5c|%-3c|", 'a', 'b', 0},
    // A character of value 0 is still one character.
    {"a%cb|%3c|%-2c|", 0, 0, 0},
    {"%*.*d|", 8, 4, 33},
    {"%hd %ld %Ld", 1, 2, 3},
    {"%%|%i", 5, 0, 0},
    {"%#10x|%-#10o|%#X", 255, 8, 0xbeef},
    {"%+5u|% u", 3, 4, 0},
    {"%.5u %.1x %-8.3X|", 42, 0xff, 0xa},
    {"plain text", 0, 0, 0},
    {"%-05d|%0-5d|", 9, 9, 0},
    {"%+ d|% +d", 5, 5, 0},
};

TEST(TextFormat, BothEnginesMatchTheCLibraryWhereTheyAgree) {
    for (const IntCase& c : kLikeTheCLibrary) {
        SCOPED_TRACE(c.format);
        char expected[128];
        const int expectedCount = std::snprintf(expected, sizeof expected, c.format, c.a, c.b, c.c);

        char narrow[128];
        // The count matters beside the text: a %c of 0 ends the string comparison early. For
        // "a%cb|%3c|%-2c|" only "a" is compared as text, while the count must be 11.
        EXPECT_EQ(formatString(narrow, c.format, c.a, c.b, c.c), expectedCount);
        EXPECT_STREQ(narrow, expected);

        const std::u16string wideFormat = widen(c.format);
        char16_t wide[128];
        EXPECT_EQ(formatWideString(wide, wideFormat.c_str(), c.a, c.b, c.c), expectedCount);
        EXPECT_EQ(std::u16string(wide), widen(expected));
    }
}

// Where the engines differ from the C library, on purpose.
TEST(TextFormat, OwnRulesWhereTheCLibraryDiffers) {
    char out[64];
    // The formatting call is the first argument, so out is already filled when the body reads it.
    const auto check = [&](int count, const char* text) {
        EXPECT_EQ(count, static_cast<int>(std::string(text).size()));
        EXPECT_STREQ(out, text);
    };
    // Without a width a pointer prints as eight hex digits padded with zeros. An explicit width
    // replaces that by blanks, as the next call shows.
    check(formatString(out, "%p", reinterpret_cast<const void*>(0x1234)), "00001234");
    check(formatString(out, "%4p|%-10p|", reinterpret_cast<const void*>(0xab),
                       reinterpret_cast<const void*>(1)),
          "  ab|1         |");
    // A zero with precision 0 still prints its digit, and # keeps its prefix on zero. The C
    // library would print nothing for the first and a bare 0 for the others.
    check(formatString(out, "%.0d|%#x|%#o|%#X", 0, 0, 0, 0), "0|0x0|00|0X0");
    // The 0 flag stays in force beside a precision, so the field fills with zeros to 8; the C
    // library would give five blanks and "007".
    check(formatString(out, "%08.3d|%.*d", 7, -3, 5), "00000007|5");
    // A negative precision counts as 0 for strings, where the C library would ignore it and print
    // "abc".
    check(formatString(out, "[%.*s]", -1, "abc"), "[]");
    // An unknown directive prints as '%' and its letter, losing the width: "%5y" becomes "%y". A
    // '%' at the very end prints as itself.
    check(formatString(out, "%q|%5y|%%|%"), "%q|%y|%|%");
    check(formatString(out, "100%"), "100%");
    check(formatString(out, "ab%-"), "ab%");
}

TEST(TextFormat, StringsAndTheirNullText) {
    char out[64];
    EXPECT_EQ(
        formatString(out, "%s|%.2s|%-4s|%4s|%U", static_cast<const char*>(nullptr), "abc", "ab", "ab", "u"),
        21);
    EXPECT_STREQ(out, "<NULL>|ab|ab  |  ab|u");
    // The text that stands in for null obeys the precision like any other string.
    EXPECT_EQ(formatString(out, "%.3s", static_cast<const char*>(nullptr)), 3);
    EXPECT_STREQ(out, "<NU");

    char16_t wide[64];
    // The wide engine's text for null has no angle brackets, so the total is 4 + 1 + 2 + 1 + 4 + 1
    // + 1 = 14.
    EXPECT_EQ(formatWideString(wide, u"%s|%.2s|%-4s|%U", static_cast<const char16_t*>(nullptr),
                               u"\u00e9t\u00e9", u"ab", u"z"),
              14);
    EXPECT_EQ(std::u16string(wide), u"NULL|\u00e9t|ab  |z");
    // %c keeps only the low 8 bits, in the wide engine too; a 0 is written like any other unit.
    formatWideString(wide, u"%c%c", 0x1e9, 'A');
    EXPECT_EQ(std::u16string(wide), u"\u00e9A");
    // 0x100 has low bits of 0, so a blank, a 0 unit and '|' are stored. The comparison below gives
    // the length, or it would stop at the 0.
    EXPECT_EQ(formatWideString(wide, u"%2c|", 0x100), 3);
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u" \0|", 3));
}

TEST(TextFormat, CountDirectiveStoresWhatWasWrittenSoFar) {
    char out[32];
    std::int32_t narrowCount = -1;
    EXPECT_EQ(formatString(out, "abc%n%d", &narrowCount, 12), 5);
    EXPECT_EQ(narrowCount, 3);
    EXPECT_STREQ(out, "abc12");

    char16_t wide[32];
    std::int32_t wideCount = -1;
    formatWideString(wide, u"%5d%n", 1, &wideCount);
    // Padding counts as written: four blanks and one digit.
    EXPECT_EQ(wideCount, 5);
}

TEST(TextFormat, OutputStopsAtTheEndOfTheBuffer) {
    std::array<char, 5> small{};
    // Returns the 4 units stored, not the 7 that snprintf would report for the whole text.
    EXPECT_EQ(formatString(small, "%d", 1234567), 4);
    EXPECT_STREQ(small.data(), "1234");

    // Room for the terminator alone; the 'x' shows that it really gets written.
    std::array<char, 1> one{'x'};
    EXPECT_EQ(formatString(one, "abc"), 0);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(formatString(std::span<char>(), "abc"), 0);

    // A width far beyond the buffer is cut at the buffer, not walked to its end.
    std::array<char16_t, 16> wide{};
    EXPECT_EQ(formatWideString(wide, u"%2000000000d", 1), 15);
    EXPECT_EQ(wide[15], u'\0');
    std::array<char, 8> padded{};
    // The padding uses up the remaining six places, so the '|' after it is never stored.
    EXPECT_EQ(formatString(padded, "%-*s|", 2000000000, "x"), 7);
    EXPECT_STREQ(padded.data(), "x      ");
}

TEST(TextFormat, DecimalRunsLeaveTheCursorOnTheFirstOtherCharacter) {
    // The parser moves the pointer it is given, hence the named variables. With no digit it
    // returns 0 and leaves the pointer where it was.
    const char* narrow = "0123x";
    EXPECT_EQ(parseDecimalRun(narrow), 123);
    EXPECT_EQ(*narrow, 'x');
    const char* none = "x";
    EXPECT_EQ(parseDecimalRun(none), 0);
    EXPECT_EQ(*none, 'x');
    const char16_t* wide = u"42.";
    EXPECT_EQ(parseDecimalRunWide(wide), 42);
    EXPECT_EQ(*wide, u'.');
}

String wideString(const char16_t* text) {
    String s;
    s.append(text);
    return s;
}

TEST(TextFormat, PlaceholdersAreReplacedInIndexOrder) {
    const std::vector<String> jump = {String("OK"), String("jump")};
    EXPECT_EQ(unitsOf(substitutePlaceholders(String("Press %0s to %1s"), jump, 2)), u"Press OK to jump");
    EXPECT_EQ(unitsOf(substitutePlaceholders(String("100%%s"), {}, 0)), u"100s");
    // An argument that holds a later tag is substituted again; a count below 1 leaves the tags.
    const std::vector<String> nested = {String("[%1s]"), String("x")};
    // Index 0 turns the text into "[%1s] %1s", and index 1 then replaces both tags.
    EXPECT_EQ(unitsOf(substitutePlaceholders(String("%0s %1s"), nested, 2)), u"[x] x");
    EXPECT_EQ(unitsOf(substitutePlaceholders(String("%0s"), nested, 0)), u"%0s");
    // Tags above 9 are two digits: %10s is not %1s followed by '0'.
    std::vector<String> eleven(11, String("-"));
    eleven[10] = wideString(u"\u00e9");
    EXPECT_EQ(unitsOf(substitutePlaceholders(String("%10s%1s"), eleven, 11)), u"\u00e9-");
}

}  // namespace
