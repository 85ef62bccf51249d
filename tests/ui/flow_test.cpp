/*
 * Runs a page flow with pages that log the calls they receive, then compares the log, the page
 * stack and the number of live pages with what each transition should give. TestFlow makes
 * RecordingPage objects that write into a Journal owned by the test, so the log can still be read
 * once the flow is gone. A transition is requested first and applied by a later update, so the
 * tests pair the two calls. Reading the whole stack with stackIds also empties it, so that call
 * has to come after the checks that still need pages.
 */
#include "ui/flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/event_codes.h"

namespace {

// Every call a page receives, as "<call> <page id>", in order.
using Log = std::vector<std::string>;

// Keeps references to a log and a counter it does not own, so both have to outlive the page.
class RecordingPage final : public UiNode {
public:
    // The counter goes up here and down in the destructor, so a page that is leaked or dropped too
    // early shows up as a wrong count.
    RecordingPage(std::int32_t id, Log& log, std::int32_t& alive) : m_id(id), m_log(log), m_alive(alive) {
        ++m_alive;
    }
    ~RecordingPage() override { --m_alive; }

    // The call is noted before the result is returned, so an enter that fails still appears in the
    // log.
    std::int32_t enter(std::int32_t, std::int32_t) override {
        note("enter");
        return m_enterResult;
    }
    std::int32_t leave(std::int32_t, std::int32_t) override {
        note("leave");
        return 0;
    }
    // The result is written into the line so the log shows the state at that moment: "activate
    // result=0 2" proves that page 2 had been cleared before it was activated.
    void activate() override { note("activate result=" + std::to_string(result())); }
    void deactivate() override { note("deactivate"); }
    // Returning m_handles lets a test choose whether the page claims the event; with the default 0
    // it claims nothing.
    std::int32_t handleEvent(std::uint32_t code, std::int32_t, std::int32_t) override {
        if (code == EVENT_REDRAW) {
            note("redraw");
        } else {
            note("event " + std::to_string(code));
        }
        return m_handles;
    }
    std::int32_t update(std::int32_t elapsedMs) override {
        note("update " + std::to_string(elapsedMs));
        return 0;
    }
    // The base call does the real clearing; with the note alone, the old result would still be
    // there at the next activate.
    void clearResult() override {
        note("clear");
        UiNode::clearResult();
    }

    std::int32_t m_enterResult = 0;
    std::int32_t m_handles = 0;

private:
    void note(const std::string& call) { m_log.push_back(call + " " + std::to_string(m_id)); }

    std::int32_t m_id;
    Log& m_log;
    std::int32_t& m_alive;
};

// Ids with special behaviour in createPage. The two error values differ, so a test can tell a
// failed creation from a failed enter.
constexpr std::int32_t kDeclined = 90;
constexpr std::int32_t kBroken = 91;
constexpr std::int32_t kCreateError = 7;
constexpr std::int32_t kWontStart = 92;
constexpr std::int32_t kEnterError = 5;

// What the pages of a flow went through; it outlives the flow, whose destructor still leaves them.
struct Journal {
    Log log;
    std::int32_t alive = 0;
};

// Pages are recording pages under their id. Id kDeclined makes no page, kBroken reports an error
// with a page made, kWontStart makes a page whose enter fails.
class TestFlow final : public Flow {
public:
    explicit TestFlow(Journal& journal) : m_log(journal.log), m_alive(journal.alive) {}

    // Declining returns 0 and leaves the pointer untouched, so the flow sees success without a
    // page. The broken id hands over a page together with an error, and the flow then has to
    // dispose of that page.
    std::int32_t createPage(std::unique_ptr<UiNode>& page, std::int32_t id) override {
        if (id == kDeclined) return 0;
        // Held by its concrete type until m_enterResult is set, because UiNode does not give
        // access to that field here.
        auto made = std::make_unique<RecordingPage>(id, m_log, m_alive);
        if (id == kWontStart) made->m_enterResult = kEnterError;
        page = std::move(made);
        return id == kBroken ? kCreateError : 0;
    }
    // The id is noted before the optional hook runs. The hook may request a transition on the
    // flow, as one test below does.
    void onPageFinished(std::int32_t id, UiNode* page) override {
        m_finished.push_back(id);
        if (m_onFinished) m_onFinished(id, page);
    }

    // The ids on the stack, bottom first, read from the order in which clearing leaves them.
    std::vector<std::int32_t> stackIds() {
        // Drops earlier lines so that old "leave" entries are not mistaken for pages on the stack
        // now.
        m_log.clear();
        clearPages();
        std::vector<std::int32_t> ids;
        for (const std::string& line : m_log) {
            // Searching backwards from position 0 matches just at the start of the line. The
            // prefix has six characters, so "leave 12" yields 12.
            if (line.rfind("leave ", 0) == 0) ids.push_back(std::stoi(line.substr(6)));
        }
        return ids;
    }

    // Pushes through transitions, one update each, and forgets the log.
    void build(const std::vector<std::int32_t>& ids) {
        // One update per id is needed because a pending request is replaced by the next one:
        // asking for 1, 2 and 3 in a row would push page 3 alone.
        for (std::int32_t id : ids) {
            requestTransition(id, TRANSITION_PUSH);
            update(0);
        }
        m_log.clear();
    }

    Log& m_log;
    std::int32_t& m_alive;
    // One entry per report, with repeats kept, so its length tells how often finished pages were
    // reported.
    std::vector<std::int32_t> m_finished;
    std::function<void(std::int32_t, UiNode*)> m_onFinished;
};

// The expected stack is listed bottom first and must not be empty, since the test reads its last
// element as the top id.
struct TransitionCase {
    const char* name;
    TransitionMode mode;
    std::int32_t target;
    std::vector<std::int32_t> expected;
};

// Each case starts from a new flow holding 1, 2, 3. A plain pop ignores its target and leaves 1,
// 2. Popping to 9, which is not on the stack, removes all three pages and then pushes 9.
TEST(Flow, EachTransitionModeReshapesTheStack) {
    const std::vector<TransitionCase> cases = {
        {"push", TRANSITION_PUSH, 4, {1, 2, 3, 4}},
        {"replace", TRANSITION_REPLACE, 4, {1, 2, 4}},
        {"reset", TRANSITION_RESET, 4, {4}},
        {"pop", TRANSITION_POP, 4, {1, 2}},
        {"pop to a lower page", TRANSITION_POP_TO, 1, {1}},
        {"pop to the top page", TRANSITION_POP_TO, 3, {1, 2, 3}},
        {"pop to a missing page", TRANSITION_POP_TO, 9, {9}},
        {"no transition", TRANSITION_NONE, 4, {1, 2, 3}},
        {"unknown mode", static_cast<TransitionMode>(6), 4, {1, 2, 3}},
    };
    for (const TransitionCase& c : cases) {
        Journal journal;
        TestFlow flow(journal);
        flow.enter(0, 0);
        flow.build({1, 2, 3});
        flow.requestTransition(c.target, c.mode);
        flow.update(0);
        // The top id has to be read before stackIds, which removes the pages. That is also why no
        // page is alive afterwards.
        EXPECT_EQ(flow.topId(), c.expected.back()) << c.name;
        EXPECT_EQ(flow.stackIds(), c.expected) << c.name;
        EXPECT_EQ(flow.m_alive, 0) << c.name;
    }
}

// The new page is entered before the old top is deactivated, so a failed enter can leave the old
// top undisturbed. Redraw goes through the stack from the bottom, while the update reaches the top
// page alone. On a pop, the page leaves before the one below is cleared and activated.
TEST(Flow, PushingAndPoppingRunTheLifecycleInOrder) {
    Journal journal;
    TestFlow flow(journal);
    flow.enter(0, 0);
    flow.build({1});

    flow.requestTransition(2, TRANSITION_PUSH);
    flow.update(16);
    EXPECT_EQ(flow.m_log, (Log{"enter 2", "deactivate 1", "clear 2", "activate result=0 2", "redraw 1",
                               "redraw 2", "update 16 2"}));

    flow.m_log.clear();
    flow.requestTransition(0, TRANSITION_POP);
    flow.update(16);
    EXPECT_EQ(flow.m_log,
              (Log{"deactivate 2", "leave 2", "clear 1", "activate result=0 1", "redraw 1", "update 16 1"}));
    EXPECT_EQ(flow.m_alive, 1);
}

// A covered page keeps the result it finished with. If that were not cleared on the way back, the
// flow would report the page as finished again at the next update.
TEST(Flow, AnUncoveredPageHasItsResultClearedBeforeItIsActivated) {
    Journal journal;
    TestFlow flow(journal);
    flow.enter(0, 0);
    flow.build({1});
    // Page 1 finishes; the flow covers it with page 2 and then pops back to it.
    flow.m_onFinished = [&](std::int32_t id, UiNode*) {
        if (id == 1) flow.requestTransition(2, TRANSITION_PUSH);
    };
    flow.topPage()->setResult(PAGE_RESULT_BACK);
    flow.update(0);
    flow.update(0);
    ASSERT_EQ(flow.topId(), 2);
    EXPECT_EQ(flow.pageById(1)->result(), PAGE_RESULT_BACK) << "a covered page keeps its state";

    flow.m_log.clear();
    flow.requestTransition(0, TRANSITION_POP);
    flow.update(0);
    EXPECT_EQ(flow.topPage()->result(), PAGE_RESULT_NONE);
    // The first two lines belong to page 2, which is deactivated and left, so page 1 starts at
    // index 2.
    EXPECT_EQ(flow.m_log[2], "clear 1");
    EXPECT_EQ(flow.m_log[3], "activate result=0 1");
}

// The search does not look ahead: page 1 is fully activated and redrawn before it is popped in
// turn. No deactivate precedes "activate result=0 5", as the stack is empty by then.
TEST(Flow, PopToAMissingPagePopsEveryPageReactivatingEachOneBelow) {
    Journal journal;
    TestFlow flow(journal);
    flow.enter(0, 0);
    flow.build({1, 2});
    flow.requestTransition(5, TRANSITION_POP_TO);
    EXPECT_EQ(flow.update(0), 0);
    EXPECT_EQ(flow.m_log,
              (Log{"deactivate 2", "leave 2", "clear 1", "activate result=0 1", "redraw 1", "deactivate 1",
                   "leave 1", "enter 5", "clear 5", "activate result=0 5", "redraw 5", "update 0 5"}));
}

// The refusal comes before the new page is entered, but after page 10 was deactivated. Page 10
// must therefore be activated again, and the redraw of the stack includes page 1 once.
TEST(Flow, TheEleventhPageIsRefusedAndTheTopMadeCurrentAgain) {
    Journal journal;
    TestFlow flow(journal);
    flow.enter(0, 0);
    flow.build({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(flow.pageCount(), FLOW_MAX_PAGES);

    flow.requestTransition(11, TRANSITION_PUSH);
    EXPECT_EQ(flow.update(0), FLOW_PUSH_REFUSED);
    EXPECT_EQ(flow.pageCount(), FLOW_MAX_PAGES);
    EXPECT_EQ(flow.topId(), 10);
    EXPECT_EQ(flow.pageById(11), nullptr);
    EXPECT_EQ(flow.m_alive, FLOW_MAX_PAGES) << "the refused page is deleted";
    EXPECT_EQ(flow.m_log[0], "deactivate 10");
    EXPECT_EQ(flow.m_log[2], "activate result=0 10");
    EXPECT_EQ(std::count(flow.m_log.begin(), flow.m_log.end(), "redraw 1"), 1);
}

// A declined page takes the same way out as a full stack, with the top activated again. A creation
// or enter error is returned as it is, and the top is not activated a second time.
TEST(Flow, PushesThatMakeNoPageLeaveTheStackAsItWas) {
    struct Case {
        std::int32_t id;
        std::int32_t result;
        bool remadeTop;
    };
    for (const Case& c : {Case{kDeclined, FLOW_PUSH_REFUSED, true}, Case{kBroken, kCreateError, false},
                          Case{kWontStart, kEnterError, false}}) {
        Journal journal;
        TestFlow flow(journal);
        flow.enter(0, 0);
        flow.build({1});
        EXPECT_EQ(flow.pushPage(c.id), c.result) << c.id;
        EXPECT_EQ(flow.topId(), 1) << c.id;
        EXPECT_EQ(flow.pageById(c.id), nullptr) << c.id;
        EXPECT_EQ(flow.m_alive, 1) << "whatever was made is deleted, id " << c.id;
        const bool reactivated =
            std::find(flow.m_log.begin(), flow.m_log.end(), "activate result=0 1") != flow.m_log.end();
        EXPECT_EQ(reactivated, c.remadeTop) << c.id;
        EXPECT_EQ(flow.stackIds(), std::vector<std::int32_t>{1}) << c.id;
    }
}

// The second update shows that the first request was replaced and not queued: page 1 does not turn
// up later.
TEST(Flow, OnlyTheLastRequestBeforeAnUpdateIsApplied) {
    Journal journal;
    TestFlow flow(journal);
    flow.enter(0, 0);
    flow.requestTransition(1, TRANSITION_PUSH);
    flow.requestTransition(2, TRANSITION_PUSH);
    EXPECT_EQ(flow.pageCount(), 0) << "nothing happens before the update";
    flow.update(0);
    flow.update(0);
    EXPECT_EQ(flow.stackIds(), std::vector<std::int32_t>{2});
}

// A result can be set just while there is none, so BACK does not overwrite OK. The report is
// repeated at each update until clearResult, after which a new result is accepted.
TEST(Flow, AFinishedPageIsReportedOnEveryUpdateAndItsFirstResultStays) {
    Journal journal;
    TestFlow flow(journal);
    flow.enter(0, 0);
    flow.build({1});
    UiNode* page = flow.topPage();
    page->setResult(PAGE_RESULT_OK);
    page->setResult(PAGE_RESULT_BACK);
    EXPECT_EQ(page->result(), PAGE_RESULT_OK);

    flow.update(0);
    flow.update(0);
    EXPECT_EQ(flow.m_finished, (std::vector<std::int32_t>{1, 1}));

    page->clearResult();
    flow.update(0);
    EXPECT_EQ(flow.m_finished.size(), 2u);
    page->setResult(PAGE_RESULT_BACK);
    EXPECT_EQ(page->result(), PAGE_RESULT_BACK);
}

TEST(Flow, BroadcastCodesReachEveryPageAndOthersOnlyTheTop) {
    Journal journal;
    TestFlow flow(journal);
    flow.enter(0, 0);
    // On an empty stack a key is unhandled, while a pause gives 1, just as the broadcast codes do
    // below with pages that claim nothing.
    EXPECT_EQ(flow.handleEvent(EVENT_KEY_DOWN, 0, 0), 0) << "no page";
    EXPECT_EQ(flow.handleEvent(EVENT_PAUSE, 0, 0), 1) << "no page";

    flow.build({1, 2});
    for (std::uint32_t code : FLOW_BROADCAST_CODES) {
        flow.m_log.clear();
        EXPECT_EQ(flow.handleEvent(code, 0, 0), 1) << "nobody handles it, yet it counts as handled";
        EXPECT_EQ(flow.m_log.size(), 2u) << code;
    }
    flow.m_log.clear();
    // The cast holds because createPage makes no other type. With m_handles at 1, the 1 returned
    // for the key comes from the page.
    static_cast<RecordingPage*>(flow.topPage())->m_handles = 1;
    EXPECT_EQ(flow.handleEvent(EVENT_KEY_DOWN, 0, 0), 1);
    EXPECT_EQ(flow.m_log, Log{"event " + std::to_string(EVENT_KEY_DOWN) + " 2"});
}

// Id 3 is both at the bottom and on top, so a search starting from the top would return the wrong
// page.
TEST(Flow, PageByIdFindsTheLowestPageWithTheId) {
    Journal journal;
    TestFlow flow(journal);
    flow.enter(0, 0);
    flow.build({3, 1, 3});
    UiNode* lower = flow.pageById(3);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, flow.topPage());
    EXPECT_EQ(flow.pageById(4), nullptr);
}

// Pages are deactivated in one pass from the bottom, then left in a second pass, unlike a pop,
// which finishes with one page at a time.
TEST(Flow, LeavingOrDestroyingAFlowLeavesEveryPage) {
    Journal journal;
    auto flow = std::make_unique<TestFlow>(journal);
    flow->enter(0, 0);
    flow->build({1, 2});
    flow->leave(0, 0);
    EXPECT_EQ(journal.log, (Log{"deactivate 1", "deactivate 2", "leave 1", "leave 2"}));
    EXPECT_EQ(flow->topPage(), nullptr);
    EXPECT_EQ(journal.alive, 0);

    // The flow still takes pages after leave, which gives the destructor a page to clean up. From
    // the reset on, just the journal may be read.
    flow->build({3});
    flow.reset();
    EXPECT_EQ(journal.log, (Log{"deactivate 3", "leave 3"}));
    EXPECT_EQ(journal.alive, 0);
}

}  // namespace
