#include "graphics/text/text_wrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/text/bitmap_font.h"
#include "graphics/text/font_fixture.h"

namespace {

using Lines = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Every character 5 pixels and 1 of spacing: n characters fit in 6n, the spacing after the last
// included.
constexpr std::int32_t widthOf(std::int32_t characters) {
    return 6 * characters;
}

class TextWrapperTest : public ::testing::Test {
protected:
    void SetUp() override { loadFont(m_font, fixedPitchMetrics(5, 1)); }

    Lines wrap(const char16_t* text, std::int32_t width) {
        m_wrapper.setFont(&m_font);
        m_wrapper.setText(text);
        m_wrapper.setWidth(width);
        EXPECT_EQ(m_wrapper.wrap(), RESULT_OK);
        Lines lines;
        for (std::int32_t i = 0; i < m_wrapper.getLineCount(); ++i) {
            lines.emplace_back(m_wrapper.getLineStart(i), m_wrapper.getLineLength(i));
        }
        return lines;
    }

    BitmapFont m_font;
    TextWrapper m_wrapper;
};

TEST_F(TextWrapperTest, BreaksWhereTheTextAllows) {
    struct Case {
        const char16_t* text;
        std::int32_t width;
        Lines lines;
    };
    const Case cases[] = {
        {u"one two", widthOf(6), {{0, 3}, {4, 3}}},
        {u"one two", widthOf(7), {{0, 7}}},
        // The hyphen stays on its line; so does the at sign.
        {u"well-known", widthOf(7), {{0, 5}, {5, 5}}},
        {u"me@there", widthOf(5), {{0, 3}, {3, 5}}},
        // A word wider than the width is cut where it stops fitting.
        {u"abcdefghij", widthOf(4), {{0, 4}, {4, 4}, {8, 2}}},
        // A tab is no place to break.
        {u"ab\tcd ef", widthOf(6), {{0, 5}, {6, 2}}},
        // A feed ending a wrapped line is its break; the others are empty lines.
        {u"a\n\nb", widthOf(10), {{0, 1}, {3, 0}, {3, 1}}},
        {u"\n\nb", widthOf(10), {{2, 0}, {2, 0}, {2, 1}}},
        {u"one two\nthree", widthOf(4), {{0, 3}, {4, 3}, {8, 4}, {12, 1}}},
        // Feeds at the very end add nothing.
        {u"a\n\n", widthOf(10), {{0, 1}}},
        {u"", widthOf(10), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap(c.text, c.width), c.lines)
            << std::u16string(c.text).size() << " characters, width " << c.width;
    }
}

TEST_F(TextWrapperTest, MakesNoLinesWithoutAWidthAFontOrAText) {
    EXPECT_EQ(wrap(u"text", 0), Lines{});
    EXPECT_EQ(wrap(u"text", -5), Lines{});
    // A width narrower than one character fits nothing, and wrapping stops there.
    EXPECT_EQ(wrap(u"text", 3), Lines{});

    ASSERT_EQ(wrap(u"text", widthOf(10)).size(), 1u);
    m_wrapper.setFont(nullptr);
    EXPECT_EQ(m_wrapper.wrap(), RESULT_OK);
    EXPECT_EQ(m_wrapper.getLineCount(), 0);
    m_wrapper.setFont(&m_font);
    m_wrapper.setText(nullptr);
    EXPECT_EQ(m_wrapper.wrap(), RESULT_OK);
    EXPECT_EQ(m_wrapper.getLineCount(), 0);
}

TEST_F(TextWrapperTest, LinesOutsideTheTableReadAsZero) {
    ASSERT_EQ(wrap(u"one two", widthOf(6)).size(), 2u);
    EXPECT_EQ(m_wrapper.getLineStart(2), 0);
    EXPECT_EQ(m_wrapper.getLineLength(2), 0);
    EXPECT_EQ(m_wrapper.getLineStart(-1), 0);
    // A wrap starts the table afresh.
    EXPECT_EQ(wrap(u"one", widthOf(6)), (Lines{{0, 3}}));
}

TEST_F(TextWrapperTest, FindsTheBreakInAFittingRun) {
    m_wrapper.setText(u"ab cd-ef\ngh");
    // The leftmost feed or end wins over spaces and hyphens; otherwise the rightmost space or
    // hyphen; otherwise the fit itself.
    EXPECT_EQ(m_wrapper.findBreak(0, 11), 8);
    EXPECT_EQ(m_wrapper.findBreak(0, 7), 6);
    EXPECT_EQ(m_wrapper.findBreak(0, 4), 2);
    EXPECT_EQ(m_wrapper.findBreak(0, 2), 2);
    // A hyphen just past the fit still ends the line after itself.
    EXPECT_EQ(m_wrapper.findBreak(0, 5), 6);
    EXPECT_EQ(m_wrapper.findBreak(3, 2), 3);
    EXPECT_EQ(m_wrapper.findBreak(3, 1), 1);
    EXPECT_EQ(m_wrapper.findBreak(9, 2), 2);
    EXPECT_EQ(m_wrapper.findBreak(0, 0), 0);
}

}  // namespace
