/*
 * Opens lists of resource ids from a test archive and steps a PreloadList through them, checking
 * its state, its percentage and the holds on the resources. Opening takes hold of the list itself,
 * each step loads entries until its time budget is used up, and release or destruction lets go of
 * both. Time comes from the platform's test clock, so the number of entries per step can be worked
 * out beforehand.
 */
#include "ui/preload_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/resources/data_blob.h"
#include "core/resources/typed_resources.h"
#include "ui/ui_fixture.h"

namespace {

using ui_test::Bytes;
using ui_test::tableBytes;
using ui_test::TYPE_SLOW_RESOURCE;

constexpr std::uint32_t kList = 100;
// Must stay absent from the archive, so openWith may not be given a slowCount of 100 or more.
constexpr std::uint32_t kMissing = 300;

// Slow entries take 30 ms each to load.
constexpr std::uint8_t kSlowMs = 30;
constexpr std::uint32_t kFirstSlow = 200;

class PreloadListTest : public ui_test::UiTest {
protected:
    // An archive with the list under kList and kSlowCount slow entries from kFirstSlow on.
    void openWith(const std::vector<std::uint32_t>& list, std::uint32_t slowCount = 10) {
        pack::ArchiveWriter writer;
        ASSERT_TRUE(writer.add(kList, RES_TYPE_U32_TABLE, tableBytes(list)));
        for (std::uint32_t i = 0; i < slowCount; ++i)
            ASSERT_TRUE(writer.add(kFirstSlow + i, TYPE_SLOW_RESOURCE, Bytes{kSlowMs}));
        // A resource that exists but is not a table, right after the slow entries: id 210 with the
        // default count.
        ASSERT_TRUE(writer.add(kFirstSlow + slowCount, TYPE_DATA_BLOB, Bytes{'x'}));
        openArchive(writer);
    }
};

TEST_F(PreloadListTest, LoadsOverSeveralFramesWithinItsBudget) {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < 10; ++i) ids.push_back(kFirstSlow + i);
    openWith(ids);
    // The tick count wraps during the load; the budget must hold across it.
    m_platform.clock.setTickCount(0xFFFFFFFF - 50);

    PreloadList list;
    EXPECT_EQ(list.percent(), 100) << "idle";
    list.open(kList);
    ASSERT_EQ(list.getState(), PRELOAD_LOADING);
    EXPECT_EQ(list.percent(), 0);

    // Each step starts entries at 0, 30, 60 and 90 ms, then stops at 120 ms.
    const std::vector<std::int32_t> percents = {40, 80};
    // Four of ten entries make 40 percent and eight make 80, which leaves two for the step after
    // the loop.
    for (std::int32_t expected : percents) {
        list.step();
        EXPECT_EQ(list.getState(), PRELOAD_LOADING);
        EXPECT_EQ(list.percent(), expected);
    }
    list.step();
    EXPECT_EQ(list.getState(), PRELOAD_DONE);
    EXPECT_EQ(list.percent(), 100);
    for (std::uint32_t id : ids) EXPECT_EQ(holds(id), 1) << id;
    EXPECT_EQ(holds(kList), 1);

    list.release();
    EXPECT_EQ(list.getState(), PRELOAD_IDLE);
    for (std::uint32_t id : ids) EXPECT_EQ(holds(id), 0) << id;
    EXPECT_EQ(holds(kList), 0);
}

TEST_F(PreloadListTest, AFailedEntryStopsTheListAndKeepsWhatCameBefore) {
    // The 0 is skipped without ending the list, so the entry after it is still loaded; the missing
    // id is what stops it.
    openWith({kFirstSlow, 0, kFirstSlow + 1, kMissing, kFirstSlow + 2});
    PreloadList list;
    list.open(kList);
    list.step();
    EXPECT_EQ(list.getState(), PRELOAD_FAILED);
    // A failed list also reads 100, so the percentage alone does not tell success from failure.
    EXPECT_EQ(list.percent(), 100);
    EXPECT_EQ(holds(kFirstSlow), 1);
    EXPECT_EQ(holds(kFirstSlow + 1), 1);
    EXPECT_EQ(holds(kFirstSlow + 2), 0) << "nothing after the failure is taken";

    list.step();
    EXPECT_EQ(list.getState(), PRELOAD_FAILED);
    {
        // Destroying the list releases what it held.
        PreloadList other;
        // A second list takes its own hold on the same table, hence 2, and gives back just that
        // one at the end of the block.
        other.open(kList);
        EXPECT_EQ(holds(kList), 2);
    }
    EXPECT_EQ(holds(kList), 1);
    list.release();
    EXPECT_EQ(holds(kFirstSlow), 0);
    EXPECT_EQ(holds(kFirstSlow + 1), 0);
    EXPECT_EQ(holds(kList), 0);
}

TEST_F(PreloadListTest, ListsThatCannotLoadOrNameNothing) {
    struct Case {
        const char* name;
        std::uint32_t listId;
        PreloadState afterOpen;
        PreloadState afterStep;
    };
    openWith({kFirstSlow, 0});
    const std::uint32_t notATable = kFirstSlow + 10;
    for (const Case& c : {Case{"missing list", kMissing, PRELOAD_FAILED, PRELOAD_FAILED},
                          Case{"no id", 0, PRELOAD_FAILED, PRELOAD_FAILED},
                          Case{"not a table", notATable, PRELOAD_FAILED, PRELOAD_FAILED},
                          Case{"ends in a 0 id", kList, PRELOAD_LOADING, PRELOAD_DONE}}) {
        // Made anew for each case, so its destructor has dropped the holds before the checks after
        // the loop.
        PreloadList list;
        list.open(c.listId);
        EXPECT_EQ(list.getState(), c.afterOpen) << c.name;
        list.step();
        EXPECT_EQ(list.getState(), c.afterStep) << c.name;
        EXPECT_EQ(list.percent(), 100) << c.name;
    }
    EXPECT_EQ(holds(notATable), 0) << "a list that is not a table is let go at once";
    EXPECT_EQ(holds(kList), 0);
}

// With nothing to load, open finishes without a step. The second open must release the first hold,
// or the count would be 2.
TEST_F(PreloadListTest, AnEmptyListIsDoneAtOnce) {
    openWith({});
    PreloadList list;
    list.open(kList);
    EXPECT_EQ(list.getState(), PRELOAD_DONE);
    EXPECT_EQ(list.percent(), 100);
    list.open(kList);
    EXPECT_EQ(holds(kList), 1) << "opening again lets go of the list open before";
}

}  // namespace
