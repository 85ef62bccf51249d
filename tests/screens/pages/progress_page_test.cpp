// The progress and loading pages on the program itself: where the picture, the text and the bar
// stand, the bar's percent ending the page, and the loading page's wait and list.
#include "screens/pages/loading_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/resources/resource_id.h"
#include "core/runtime/device.h"
#include "ui/preload_list.h"
#include "ui/screen_fixture.h"
#include "ui/widgets/widget_drawing.h"

namespace {

using ui_test::ScreenTest;

constexpr std::uint32_t TEXT_LOADING = TEXT_ID_BASE + 0x3DB;
// The English title's picture, and an id the archive does not have.
constexpr std::uint32_t IMAGE_PICTURE = 497;
constexpr std::uint32_t MISSING = 32000;
// The sprite-bank index: a table of five entries the archive has (one of them 0).
constexpr std::uint32_t LIST_OF_FIVE = 877;
constexpr std::int32_t GAP = 5;

class ProgressPageTest : public ScreenTest {
protected:
    template <class P>
    P& pushWith(std::uint32_t image, std::uint32_t text) {
        auto page = std::make_unique<P>();
        page->setContent(0xff102030, image, text);
        return push(std::move(page));
    }
};

TEST_F(ProgressPageTest, PictureTextAndBarStandDownThePage) {
    std::int32_t W = 0;
    std::int32_t H = 0;
    screenSize(W, H);
    const std::int32_t thickness = getDevice()->m_barThickness * 2;

    // Without a picture the text stands at three quarters of the height, plus the gap.
    ProgressPage& plain = pushWith<ProgressPage>(0, TEXT_LOADING);
    EXPECT_EQ(plain.imageWidget().parent(), nullptr) << "no picture, no widget";
    const Rect16 text = plain.textLabel().bounds();
    EXPECT_EQ(text.x, 0);
    EXPECT_EQ(text.y, H * 3 / 4 + GAP);
    EXPECT_EQ(text.w, W);
    EXPECT_GT(text.h, 0);
    const Rect16 bar = plain.bar().bounds();
    EXPECT_EQ(bar.y, text.y + text.h + GAP);
    EXPECT_EQ(bar.w, W);
    EXPECT_GE(bar.h, thickness);
    m_flow.popPage();

    // The picture is centred, and the text follows below it.
    ProgressPage& pictured = pushWith<ProgressPage>(IMAGE_PICTURE, MISSING);
    EXPECT_EQ(pictured.textLabel().parent(), nullptr) << "a missing text leaves its label out";
    const Rect16 picture = pictured.imageWidget().bounds();
    ASSERT_GT(picture.w, 0);
    EXPECT_EQ(picture.x, (W - picture.w) / 2);
    EXPECT_EQ(picture.y, (H - picture.h) / 2);
    EXPECT_EQ(pictured.bar().bounds().y, (H + picture.h) / 2 + GAP);
}

TEST_F(ProgressPageTest, EndsWithOkOnceThePercentIsFullAndWithBackOnBack) {
    ProgressPage& page = pushWith<ProgressPage>(0, TEXT_LOADING);
    page.setPercent(99);
    hostTick();
    EXPECT_EQ(page.bar().getValue(), 99);
    EXPECT_EQ(page.result(), PAGE_RESULT_NONE);
    page.setPercent(100);
    hostTick();
    EXPECT_EQ(page.bar().getValue(), 100);
    ASSERT_EQ(m_flow.m_finished.size(), 1U);
    EXPECT_EQ(m_flow.m_finished[0].second, PAGE_RESULT_OK);
    m_flow.popPage();

    ProgressPage& other = pushWith<ProgressPage>(0, TEXT_LOADING);
    EXPECT_EQ(other.handleEvent(EVENT_UI_BACK, 0, 0), 1);
    EXPECT_EQ(other.result(), PAGE_RESULT_BACK);
}

TEST_F(ProgressPageTest, ProgressPageHoldsItsResourcesWhileEntered) {
    auto page = std::make_unique<ProgressPage>();
    page->setContent(0, IMAGE_PICTURE, TEXT_LOADING);
    Resource* resource = nullptr;
    push(std::move(page));
    EXPECT_TRUE(m_app->m_resourceManager->find(IMAGE_PICTURE, resource));
    EXPECT_TRUE(m_app->m_resourceManager->find(TEXT_LOADING, resource));
    m_flow.popPage();
    EXPECT_FALSE(m_app->m_resourceManager->find(IMAGE_PICTURE, resource));
}

TEST_F(ProgressPageTest, LoadingWaitsItsMinimumThenStepsTheListToTheEnd) {
    PreloadList list;
    auto made = std::make_unique<LoadingPage>();
    made->setContent(0, 0, TEXT_LOADING);
    made->setPreloadList(&list, LIST_OF_FIVE, 150);
    LoadingPage& page = push(std::move(made));
    EXPECT_FALSE(page.bar().isEnabled()) << "hidden while it waits";

    hostTick();
    hostTick();
    EXPECT_FALSE(page.loadingStarted()) << "120 of 150 ms";
    EXPECT_EQ(list.percent(), 0);
    hostTick();
    EXPECT_TRUE(page.loadingStarted());
    EXPECT_TRUE(page.bar().isEnabled());
    // The whole list fits in one step; the page ends at the update after it.
    EXPECT_EQ(list.getState(), PRELOAD_DONE);
    EXPECT_EQ(page.result(), PAGE_RESULT_NONE);
    hostTick();
    EXPECT_EQ(page.bar().getValue(), 100);
    EXPECT_EQ(page.result(), PAGE_RESULT_OK);
    m_flow.popPage();
    list.release();
}

TEST_F(ProgressPageTest, LoadingStartsAtOnceWithoutAWaitOrOnSelectAndEndsOnAFailedList) {
    struct Case {
        const char* name;
        std::uint32_t listId;
        std::int32_t wait;
        bool select;
    };
    const Case cases[] = {
        {"no wait", LIST_OF_FIVE, 0, false},
        {"select ends the wait", LIST_OF_FIVE, 100000, true},
        {"a failed list counts as loaded", MISSING, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreloadList list;
        auto made = std::make_unique<LoadingPage>();
        made->setPreloadList(&list, c.listId, c.wait);
        LoadingPage& page = push(std::move(made));
        if (c.select) {
            EXPECT_EQ(page.handleEvent(ACTION_SELECT, 0, 0), 1);
        }
        page.update(0);
        EXPECT_TRUE(page.loadingStarted()) << "on the first update";
        page.update(0);
        EXPECT_EQ(page.result(), PAGE_RESULT_OK);
        m_flow.popPage();
        list.release();
    }
}

}  // namespace
