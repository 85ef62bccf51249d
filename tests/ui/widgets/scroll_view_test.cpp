/*
 * Tests scrolling from the plain view up to a choice list nested in a menu list. A view stacks its
 * children, and with a bar attached it narrows them when they overflow and hands the bar its
 * offset, range and page. A menu list turns keys and drags into offsets or focus moves and reports
 * to its parent what it does not settle itself. A choice list adds the on states of its options
 * and has the menu list around it scroll the focused one into sight. Most expectations are pixel
 * sums that depend on the sizes set in the fixtures.
 */
#include "ui/widgets/scroll_view.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graphics/text/font_registry.h"
#include "ui/widgets/choice_list.h"
#include "ui/widgets/container_fixture.h"
#include "ui/widgets/menu_list.h"
#include "ui/widgets/option_item.h"
#include "ui/widgets/scroll_bar.h"

namespace {

using ui_test::ContainerTest;
using ui_test::Item;
using ui_test::ReportSink;
using ui_test::sameRect;
using Note = ui_test::ProbeControl::Note;
using Notes = std::vector<Note>;

// Enters the sums through children without a preferred height, which get 320 * 3 / 4 = 240 pixels.
constexpr std::int32_t SCREEN_HEIGHT = 320;
// The width the bar takes from the children when the content overflows: in a view of 100 they keep
// 94.
constexpr std::int32_t BAR = 6;

class ScrollViewTest : public ContainerTest {};

// The heights add up to 20 + 30 + 240 = 290, which leaves 110 of the view's 400 free for the
// alignment to share out.
TEST_F(ScrollViewTest, ChildrenStackAtTheirPreferredHeights) {
    ScrollView view;
    view.setBounds(rect(0, 0, 100, 400));
    Item a(nullptr, "a", 20);
    Item b(nullptr, "b", 30);
    Item unsized(nullptr, "unsized");
    unsized.m_preferred.h = WIDGET_NO_PREFERENCE;
    view.addChild(&a, 0);
    view.addChild(&b, 1);
    view.addChild(&unsized, 2);
    EXPECT_EQ(view.getPreferredHeight(), 20 + 30 + SCREEN_HEIGHT * 3 / 4);
    EXPECT_EQ(view.getPreferredWidth(), WIDGET_NO_PREFERENCE);
    EXPECT_TRUE(sameRect(b.bounds(), rect(0, 20, 100, 30)));
    EXPECT_TRUE(sameRect(unsized.bounds(), rect(0, 50, 100, 240))) << "three quarters of the screen";

    // A short content centred: (400 - 290) / 2 below the top.
    view.setAlignment(ALIGN_VCENTER);
    // The new alignment shows in the bounds only once the layout has run; every child then moves
    // by the same 55, so the third goes from 50 to 105.
    view.layoutIfNeeded();
    EXPECT_EQ(a.bounds().y, 55);
    EXPECT_EQ(unsized.bounds().y, 105);
}

TEST_F(ScrollViewTest, ContentTallerThanTheViewMakesRoomForTheBar) {
    ScrollView view;
    ScrollBar bar;
    view.setBounds(rect(0, 0, 100, 100));
    std::array<Item, 5> items;
    for (std::int32_t i = 0; i < 5; ++i) {
        items[i].m_preferred.h = 30;
        view.addChild(&items[i], i);
    }
    // The preferred height is that of the whole content, 5 * 30, and not the 100 of the view.
    // Until a bar is set the children also keep the full width, although 50 pixels do not fit.
    EXPECT_EQ(view.getPreferredHeight(), 150);
    EXPECT_FALSE(view.overflows()) << "without a bar nothing overflows";
    EXPECT_EQ(items[4].bounds().w, 100);

    view.setScrollBar(&bar);
    view.setAlignment(ALIGN_VCENTER);  // not applied to an overflowing content
    view.layoutIfNeeded();
    EXPECT_TRUE(view.overflows());
    for (const Item& item : items) EXPECT_EQ(item.bounds().w, 100 - BAR);
    EXPECT_EQ(items[0].bounds().y, 0);
    EXPECT_TRUE(sameRect(bar.bounds(), rect(100 - BAR, 0, BAR, 100)));
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.parent(), &view);
    EXPECT_FALSE(bar.isFocusable());
    EXPECT_EQ(view.childCount(), 5) << "the bar is not one of the children";

    // Fewer children: the bar goes away.
    view.removeChild(&items[4]);
    view.removeChild(&items[3]);
    // Three children make 90, which fits in 100. After this layout the bar is hidden and the
    // children get back the 6 pixels it took.
    view.invalidateLayout();
    view.layoutIfNeeded();
    EXPECT_FALSE(view.overflows());
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(items[0].bounds().w, 100);
}

// The bar alone, at (20, 40), 6 x 100, drawn into the frame; the track is 4 x 98 from (21, 41).
class ScrollBarTest : public ContainerTest {
protected:
    static constexpr std::uint32_t TRACK = 0xffff6400;
    static constexpr std::uint32_t THUMB = 0xffffffff;

    // The first colour is the bar's own background, which shows around the track. The three
    // colours differ, so one pixel is enough to tell background, track and thumb apart.
    void SetUp() override {
        ContainerTest::SetUp();
        m_bar.setBounds(rect(20, 40, BAR, 100));
        m_bar.setColors(0xff102030, THUMB, THUMB);
        m_bar.setTrackColour(TRACK);
    }

    // The thumb's rows, found down the track's middle column.
    std::pair<std::int32_t, std::int32_t> thumbRows() {
        // Both stay -1 when no row has the thumb's colour, which the test of the empty bar relies
        // on. Both rows returned belong to the thumb, so a thumb of 40 rows from 41 gives 41 and
        // 80.
        std::int32_t first = -1;
        std::int32_t last = -1;
        for (std::int32_t y = 40; y < 140; ++y) {
            if (pixel(22, y) == ui_test::rgb565(THUMB)) {
                if (first < 0) first = y;
                last = y;
            }
        }
        return {first, last};
    }

    ScrollBar m_bar;
};

TEST_F(ScrollBarTest, TheThumbIsProportionalButNeverShorterThanAnEighthOfTheScreen) {
    struct Case {
        const char* name;
        std::int32_t value, range, page;
        std::int32_t first, last;  // the thumb's rows on the screen
    };
    // Rows are screen rows, counted from the track's top at 41. A thumb of 40 leaves 98 - 40 = 58
    // rows of travel, shared out as value / range: 500 of 1000 gives 29, so the thumb covers 70 to
    // 109.
    const Case cases[] = {
        // 98 * 100 / 150 = 65 rows, at the top.
        {"half the content", 0, 50, 100, 41, 41 + 65 - 1},
        // 98 * 10 / 1010 = 0, so 320 / 8 = 40 rows.
        {"a long content", 0, 1000, 10, 41, 80},
        // At the end the thumb stops one pixel before the track's end: 1 + 58 .. 98.
        {"at the end", 1000, 1000, 10, 41 + 58, 41 + 97},
        {"in the middle", 500, 1000, 10, 41 + 29, 41 + 29 + 39},
    };
    for (const Case& c : cases) {
        m_bar.setValues(c.value, c.range, c.page);
        renderFrame(m_bar);
        EXPECT_EQ(thumbRows(), std::make_pair(c.first, c.last)) << c.name;
        // The track's first pixel has the thumb's colour only when the thumb is at the top;
        // otherwise the track must show there. Column 20 lies outside the track, hence the
        // background below.
        EXPECT_EQ(pixel(21, 41), ui_test::rgb565(c.first == 41 ? THUMB : TRACK)) << c.name;
        EXPECT_EQ(pixel(20, 60), ui_test::rgb565(0xff102030)) << c.name << ": the bar's own background";
    }

    // Nothing to show: only the background.
    for (const std::array<std::int32_t, 3>& v :
         {std::array<std::int32_t, 3>{0, 0, 100}, {5, 100, 0}, {101, 100, 10}, {-1, 100, 10}}) {
        // In turn: no range, an empty page, a value past the range and a negative value. In each
        // case the track is left out along with the thumb, so its top row shows the background.
        m_bar.setValues(v[0], v[1], v[2]);
        renderFrame(m_bar);
        EXPECT_EQ(thumbRows().first, -1);
        EXPECT_EQ(pixel(22, 41), ui_test::rgb565(0xff102030));
    }
}

// The range is the furthest offset, 400 - 100 = 300, and not the content's height. The list also
// moves the bar from where the fixture had put it to its own right edge.
TEST_F(ScrollBarTest, AScrollViewShowsWhereItsOffsetIs) {
    MenuList list;
    list.setBounds(rect(0, 0, 100, 100));
    list.setScrollBar(&m_bar);
    std::array<Item, 10> items;
    for (Item& item : items) {
        item.m_preferred.h = 40;
        list.addItem(&item);
    }
    list.layoutIfNeeded();
    list.requestScroll(SCROLL_DOWN, 150);
    renderFrame(list);
    EXPECT_EQ(m_bar.value(), 150);
    EXPECT_EQ(m_bar.range(), 400 - 100);
    EXPECT_EQ(m_bar.page(), 100);
    EXPECT_TRUE(sameRect(m_bar.bounds(), rect(94, 0, BAR, 100)));
}

// Puts a list under a parent that records reports, so a test can check both what the list does
// itself and what it passes up. The furthest offset is 400 - 100 = 300.
class MenuListTest : public ContainerTest {
protected:
    // Ten items of 40 in a view of 100 (so the content is 400 high), not focusable.
    void SetUp() override {
        ContainerTest::SetUp();
        m_parent.setBounds(rect(0, 0, 240, 320));
        m_parent.addChild(&m_list, 0);
        m_list.setBounds(rect(0, 0, 100, 100));
        m_list.setFocusable(true);
        for (Item& item : m_items) {
            item.m_preferred.h = 40;
            m_list.addItem(&item);
        }
        m_list.layoutIfNeeded();
    }

    ReportSink m_parent;
    MenuList m_list;
    std::array<Item, 10> m_items;
};

// The step is cut down, not rounded: 4587500 / 65536 is just under 70, so 69. The fifth press
// would reach 345 and is held at 300 but still counts as taken; the sixth moves nothing and
// returns 0.
TEST_F(MenuListTest, UpAndDownPageBySevenTenthsOfTheView) {
    EXPECT_EQ(m_list.pageStep(), 69) << "45875 * 100 >> 16";
    std::vector<std::int32_t> offsets;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0), i < 5 ? 1 : 0);
        offsets.push_back(m_list.scrollY());
    }
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{69, 138, 207, 276, 300, 300}));
    EXPECT_EQ(m_list.pageScroll(SCROLL_DOWN), 0) << "at the end, without wrap";

    m_list.setWrap(true);
    EXPECT_EQ(m_list.pageScroll(SCROLL_DOWN), 1);
    EXPECT_EQ(m_list.scrollY(), 0) << "wrapped to the top";
    EXPECT_EQ(m_list.pageScroll(SCROLL_UP), 1);
    EXPECT_EQ(m_list.scrollY(), 300) << "and round to the end";
    EXPECT_EQ(m_list.handleEvent(ACTION_MENU_UP, GAME_KEY_UP, 0), 1);
    // Paging up from the end takes a plain step back, 300 - 69.
    EXPECT_EQ(m_list.scrollY(), 231);
    EXPECT_EQ(m_list.pageScroll(7), 0);
}

// The result of pageScroll says whether the view scrolled, not whether the focus moved: the first
// call returns 0 although the focus goes to item 1.
TEST_F(MenuListTest, PagingMovesTheFocusToTheNextItemOnScreenFirst) {
    for (Item& item : m_items) item.setFocusable(true);
    m_list.setFocus(&m_items[0]);
    // Item 1 shows whole (40..80): the focus moves, nothing scrolls.
    EXPECT_EQ(m_list.pageScroll(SCROLL_DOWN), 0);
    EXPECT_EQ(m_list.focusedChild(), &m_items[1]);
    EXPECT_EQ(m_list.scrollY(), 0);
    // Item 2 shows 20 of 40 pixels: the view scrolls by the page step less that.
    EXPECT_EQ(m_list.pageScroll(SCROLL_DOWN), 1);
    EXPECT_EQ(m_list.focusedChild(), &m_items[2]);
    EXPECT_EQ(m_list.scrollY(), 69 - 20);
}

TEST_F(MenuListTest, SelectAndBackAreReportedUp) {
    // No item can take the focus yet, so the list reports the selection with its own handle.
    EXPECT_EQ(m_list.handleEvent(ACTION_SELECT, GAME_KEY_SELECT, 0), 1);
    m_items[3].setFocusable(true);
    m_items[3].setSelectable(true);
    m_list.setFocused(true);
    m_list.setHighlighted(true);
    m_list.setFocus(&m_items[3]);
    // With an item focused, the left soft key counts as a select and the report names the item;
    // the key code is passed on as it came. Back names the list even so.
    EXPECT_EQ(m_list.handleEvent(ACTION_SOFTKEY_LEFT, GAME_KEY_SOFTKEY_LEFT, 0), 1);
    EXPECT_EQ(m_list.handleEvent(ACTION_BACK, GAME_KEY_BACK, 0), 1);
    // An item that takes the key itself ends the matter: the event is still answered with 1, but
    // no fourth report reaches the parent.
    m_items[3].m_takesKeys = true;
    EXPECT_EQ(m_list.handleEvent(ACTION_SELECT, GAME_KEY_SELECT, 0), 1) << "taken by the item itself";
    EXPECT_EQ(m_parent.m_reports, (Notes{{NOTIFY_SELECT, GAME_KEY_SELECT, m_list.handle()},
                                         {NOTIFY_SELECT, GAME_KEY_SOFTKEY_LEFT, m_items[3].handle()},
                                         {NOTIFY_BACK, GAME_KEY_BACK, m_list.handle()}}));
}

// The offset changes by the pointer's own movement since the last event: from y 60 to 50 takes 10
// off, from 50 to 80 adds 30. The start at 50 leaves room to move both ways.
TEST_F(MenuListTest, DraggingScrollsAndAScrollThatCannotMoveGoesToTheParent) {
    m_list.requestScroll(SCROLL_DOWN, 50);
    EXPECT_EQ(m_list.handleEvent(EVENT_POINTER_DOWN, 0, packPointerPoint(50, 60)), 1);
    EXPECT_EQ(m_list.handleEvent(EVENT_POINTER_MOVE, 0, packPointerPoint(50, 50)), 1);
    EXPECT_EQ(m_list.scrollY(), 40) << "dragged up by 10: 10 toward the top";
    m_list.handleEvent(EVENT_POINTER_MOVE, 0, packPointerPoint(50, 80));
    EXPECT_EQ(m_list.scrollY(), 70);
    m_list.handleEvent(EVENT_POINTER_UP, 0, packPointerPoint(50, 80));
    m_list.handleEvent(EVENT_POINTER_MOVE, 0, packPointerPoint(50, 20));
    EXPECT_EQ(m_list.scrollY(), 70) << "the drag ended";
    EXPECT_EQ(m_list.handleEvent(EVENT_POINTER_DOWN, 0, packPointerPoint(150, 20)), 0) << "outside the list";

    // Asking for 100 from offset 70 moves as far as it can and returns 1, with no report. Only the
    // next request, which cannot move at all, goes to the parent, with its direction and amount.
    EXPECT_EQ(m_list.requestScroll(SCROLL_UP, 100), 1);
    EXPECT_EQ(m_list.scrollY(), 0);
    EXPECT_EQ(m_list.requestScroll(SCROLL_UP, 5), 0);
    EXPECT_EQ(m_parent.m_reports, (Notes{{NOTIFY_SCROLL, SCROLL_UP, 5}}));
}

// The new item takes over the place at 40, and those after it move down by its height of 10 and up
// by one in z-order; those before it keep theirs.
TEST_F(MenuListTest, InsertedItemsGoBeforeTheOneAtTheirIndex) {
    Item inserted(nullptr, "inserted", 10);
    m_list.insertItem(&inserted, 1);
    m_list.layoutIfNeeded();
    EXPECT_EQ(inserted.bounds().y, 40);
    EXPECT_EQ(m_items[1].bounds().y, 50);
    EXPECT_EQ(m_items[1].getZOrder(), 2);
    EXPECT_EQ(m_items[0].getZOrder(), 0);
}

// Six options of one line of font 0 each, in a menu list 40 pixels high.
class ChoiceListTest : public ContainerTest {
protected:
    static constexpr std::int32_t VIEW_HEIGHT = 40;

    // The choice list is the menu list's only item. The outer layout runs first, then the inner
    // one that places the options. Row heights come from the registry's font, so the tests read
    // them from the bounds instead of assuming a number.
    void SetUp() override {
        ContainerTest::SetUp();
        m_view.setBounds(rect(0, 0, 240, VIEW_HEIGHT));
        m_view.setFocusable(true);
        m_view.setFocused(true);
        m_view.addItem(&m_list);
        m_list.setFocusable(true);
        m_list.setSelectable(true);
        const char16_t* texts[] = {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"};
        Font* font = getFontRegistry()->getFont(0);
        ASSERT_NE(font, nullptr);
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            m_items[i].setFont(font);
            m_items[i].setText(texts[i]);
            m_list.addItem(&m_items[i]);
        }
        m_view.layoutIfNeeded();
        m_list.layoutIfNeeded();
    }

    // One entry per option in list order, so that a single comparison also catches an option that
    // is on when it should not be.
    std::vector<bool> onStates() const {
        std::vector<bool> states;
        for (const OptionItem& item : m_items) states.push_back(item.isOn());
        return states;
    }

    MenuList m_view;
    ChoiceList m_list;
    std::array<OptionItem, 6> m_items;
};

TEST_F(ChoiceListTest, PlainModeShowsTheFocusedItemAsOnAndReportsIt) {
    ReportSink parent;
    parent.addChild(&m_view, 0);
    // Nothing here has set the focus: the first option got it by itself, and in plain mode being
    // focused makes it the one that is on.
    ASSERT_EQ(m_list.focusedChild(), &m_items[0]);
    EXPECT_EQ(onStates(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0), 1);
    EXPECT_EQ(onStates(), (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(m_list.handleEvent(ACTION_SELECT, GAME_KEY_SELECT, 0), 1);
    EXPECT_EQ(parent.m_reports, (Notes{{NOTIFY_SELECT, GAME_KEY_SELECT, m_items[1].handle()}}))
        << "through the menu list that holds it";
    EXPECT_EQ(m_list.handleEvent(ACTION_BACK, GAME_KEY_BACK, 0), 0) << "back is the page's";
}

TEST_F(ChoiceListTest, SingleModeKeepsOneItemOn) {
    m_list.setSelectionMode(CHOICE_MODE_SINGLE);
    // The first option starts out on, as in plain mode. It is cleared so that the select below has
    // to be what turns it on.
    m_items[0].setOn(false);
    m_list.handleEvent(ACTION_SELECT, GAME_KEY_SELECT, 0);
    m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0);
    m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0);
    EXPECT_EQ(onStates(), (std::vector<bool>{true, false, false, false, false, false}))
        << "moving changes nothing";
    // The left soft key selects like the select key. Turning the third option on turns the first
    // one off, which keeps a single option on.
    m_list.handleEvent(ACTION_SOFTKEY_LEFT, GAME_KEY_SOFTKEY_LEFT, 0);
    EXPECT_EQ(onStates(), (std::vector<bool>{false, false, true, false, false, false}));
}

// The first loop selects options 0, 1 and 2 and leaves the focus on option 3; with two already on,
// option 2 stays off.
TEST_F(ChoiceListTest, MultipleModeTogglesUpToTheMaximum) {
    m_list.setSelectionMode(CHOICE_MODE_MULTIPLE);
    m_list.setMaximumOn(2);
    m_items[0].setOn(false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_list.handleEvent(ACTION_SELECT, GAME_KEY_SELECT, 0), 1) << "taken, even when refused";
        m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0);
    }
    EXPECT_EQ(onStates(), (std::vector<bool>{true, true, false, false, false, false}))
        << "the third is refused";
    // Two steps up lead from option 3 to option 1, which the select turns off. That frees a place
    // under the maximum, so option 2, refused before, can now go on.
    m_list.handleEvent(ACTION_MENU_UP, GAME_KEY_UP, 0);
    m_list.handleEvent(ACTION_MENU_UP, GAME_KEY_UP, 0);
    m_list.handleEvent(ACTION_SELECT, GAME_KEY_SELECT, 0);
    m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0);
    m_list.handleEvent(ACTION_SELECT, GAME_KEY_SELECT, 0);
    EXPECT_EQ(onStates(), (std::vector<bool>{true, false, true, false, false, false}))
        << "one off, another on";

    // A maximum of 0 means no limit. The focus is on option 2, so the loop reaches 3, 4 and 5 and
    // ends with five options on.
    m_list.setMaximumOn(0);
    for (int i = 0; i < 3; ++i) {
        m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0);
        m_list.handleEvent(ACTION_SELECT, GAME_KEY_SELECT, 0);
    }
    EXPECT_EQ(onStates(), (std::vector<bool>{true, false, true, true, true, true})) << "no limit";
}

TEST_F(ChoiceListTest, MovingPastTheVisiblePartScrollsTheListThatHoldsIt) {
    const std::int32_t row = m_items[0].bounds().h;
    ASSERT_GT(row, 0);
    ASSERT_GT(row * 6, VIEW_HEIGHT) << "the options do not all fit";
    // Down while the next option still fits: nothing scrolls. The one after is scrolled in.
    std::int32_t focus = 0;
    // The next option is focus + 1, and its bottom edge is at (focus + 2) * row. If a row were 15
    // high, one step would fit (30 of 40) and the next (45) would not.
    while ((focus + 2) * row <= VIEW_HEIGHT) {
        m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0);
        ++focus;
        EXPECT_EQ(m_view.scrollY(), 0);
    }
    m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0);
    ++focus;
    // Scrolls just enough to bring the focused option's bottom edge to the view's: with rows of 15
    // and option 2 focused, 45 - 40 = 5.
    EXPECT_EQ(m_view.scrollY(), (focus + 1) * row - VIEW_HEIGHT);

    // With wrap, past the last option round to the first and back.
    m_list.setWrap(true);
    while (m_list.focusedChild() != &m_items[5]) m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0);
    EXPECT_EQ(m_view.scrollY(), 6 * row - VIEW_HEIGHT);
    // Wrapping moves focus, on state and the outer list's offset together: the first option is on,
    // the last one off and the view back at the top.
    EXPECT_EQ(m_list.handleEvent(ACTION_MENU_DOWN, GAME_KEY_DOWN, 0), 1);
    EXPECT_EQ(m_list.focusedChild(), &m_items[0]);
    EXPECT_EQ(m_view.scrollY(), 0);
    EXPECT_TRUE(m_items[0].isOn());
    EXPECT_FALSE(m_items[5].isOn());
    EXPECT_EQ(m_list.handleEvent(ACTION_MENU_UP, GAME_KEY_UP, 0), 1);
    EXPECT_EQ(m_list.focusedChild(), &m_items[5]);
    EXPECT_EQ(m_view.scrollY(), 6 * row - VIEW_HEIGHT);

    // Moving up past the top of the visible part scrolls up by the difference.
    m_list.handleEvent(ACTION_MENU_UP, GAME_KEY_UP, 0);
    m_list.handleEvent(ACTION_MENU_UP, GAME_KEY_UP, 0);
    m_list.handleEvent(ACTION_MENU_UP, GAME_KEY_UP, 0);
    // Three steps up from option 5 lead to option 2, whose top is at 2 * row. Rows of 15 start
    // from offset 50 and scroll back to 30; with rows under 10 the option is still in sight and
    // the offset stays, hence the smaller of the two.
    EXPECT_EQ(m_view.scrollY(), std::min(2 * row, 6 * row - VIEW_HEIGHT));
}

}  // namespace
