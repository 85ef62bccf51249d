/*
 * Covers event delivery: subscribing listeners to codes, sending at once, posting for a later
 * frame, and cleaning up when listeners go. Listeners made by the fixture's listen() record what
 * they hear, in order, in deliveries(). A sent event can be checked right after the call, whereas
 * a posted one needs the clock started and a tick. The last test leaves out the fixture so that
 * there is no engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime_fixture.h"

using EventTest = RuntimeTest;

TEST_F(EventTest, EveryListenerHearsTheEventHighestPriorityFirst) {
    // Subscription order 1, 2, 3, 4; priorities 10, 20, 10, 20.
    listen(1, EVENT_REDRAW, 10);
    listen(2, EVENT_REDRAW, 20);
    listen(3, EVENT_REDRAW, 10);
    listen(4, EVENT_REDRAW, 20);
    // Has the highest priority but another code, so it must not appear among those that heard the
    // redraw.
    listen(5, EVENT_PAUSE, 30);

    // Every listener answers "handled", and still the others hear it.
    ASSERT_TRUE(sendEvent(nullptr, EVENT_REDRAW, 7, -8));
    std::vector<std::uint32_t> heard;
    for (const Delivery& d : deliveries()) {
        heard.push_back(d.listener);
        EXPECT_EQ(d.a, 7);
        EXPECT_EQ(d.b, -8);
    }
    // Priority 20 comes first, as 2 then 4, followed by priority 10 as 1 then 3: equal priorities
    // keep their subscription order.
    EXPECT_EQ(heard, (std::vector<std::uint32_t>{2, 4, 1, 3}));
}

TEST_F(EventTest, TargetedEventReachesOnlyItsListener) {
    listen(1, EVENT_REDRAW, 10);
    listen(2, EVENT_REDRAW, 20);
    // The third argument names listener 1, so listener 2 is passed over despite its higher
    // priority. Ticking the message delivers it directly, without a frame.
    auto* message = new EventMessage(nullptr, EVENT_REDRAW, 1, 5, 6);
    ASSERT_NE(message, nullptr);
    Task::tick(message);
    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{1, EVENT_REDRAW, 5, 6, 0}}));
}

TEST_F(EventTest, UnheardCodeStillFreesItsMessage) {
    // Taking and returning a block first reveals which address the message will get. If sendEvent
    // kept its message, the later allocation would return a different block.
    void* block = allocMessageBlock(sizeof(EventMessage));
    freeMessageBlock(block);
    EXPECT_TRUE(sendEvent(nullptr, EVENT_EXTERNAL, 0, 0));
    EXPECT_TRUE(deliveries().empty());
    // Blocks come back last in, first out: the message's block is the next one handed out.
    void* again = allocMessageBlock(sizeof(EventMessage));
    EXPECT_EQ(again, block);
    freeMessageBlock(again);
}

TEST_F(EventTest, LastUnsubscriptionRemovesTheCodesList) {
    ListenerTable* table = findListenerTable();
    ASSERT_NE(table, nullptr);
    {
        // Subscribed to two codes and then destroyed with the scope: the destructor has to leave
        // both lists, and each emptied list has to leave the table.
        EventListener listener(0x40000100, nullptr, nullptr);
        ASSERT_TRUE(subscribeListener(listener, EVENT_REDRAW, PRIORITY_DEFAULT));
        ASSERT_TRUE(subscribeListener(listener, EVENT_PAUSE, PRIORITY_DEFAULT));
        EXPECT_NE(table->find(0, EVENT_REDRAW), nullptr);
    }
    EXPECT_TRUE(table->empty());

    // Subscribing again after the list was removed must build a working new one.
    listen(1, EVENT_REDRAW, PRIORITY_DEFAULT);
    sendEvent(nullptr, EVENT_REDRAW, 0, 0);
    EXPECT_EQ(deliveries().size(), 1u);
}

TEST_F(EventTest, ListenerSubscribedTwiceIsCalledTwice) {
    EventListener& listener = listen(1, EVENT_REDRAW, 10);
    // The list ends at the 0, which is a terminator and not a code.
    const std::uint32_t codes[] = {EVENT_REDRAW, EVENT_PAUSE, 0};
    ASSERT_TRUE(subscribeListenerToList(listener, codes, 20));
    sendEvent(nullptr, EVENT_REDRAW, 0, 0);
    sendEvent(nullptr, EVENT_PAUSE, 0, 0);
    // The redraw arrives twice, once for priority 10 and once for 20, and the pause once.
    EXPECT_EQ(deliveries().size(), 3u);
}

TEST_F(EventTest, AListenerSubscribedTwiceLeavesNothingBehindWhenItGoes) {
    {
        EventListener twice(0x40000100, nullptr, nullptr);
        ASSERT_TRUE(subscribeListener(twice, EVENT_REDRAW, 10));
        ASSERT_TRUE(subscribeListener(twice, EVENT_REDRAW, 20));
    }
    // A node left in the code's list would hand the next redraw to a listener that is gone.
    EXPECT_EQ(findListenerTable()->find(0, EVENT_REDRAW), nullptr);
}

namespace {

// Must be set before the event is sent, because the callback dereferences it unchecked.
EventListener* g_victim = nullptr;

std::int32_t unsubscribeVictim(Event&, EventListener&) {
    unsubscribeListener(*g_victim);
    return 1;
}

}  // namespace

TEST_F(EventTest, CallbackMayUnsubscribeTheListenerBehindIt) {
    EventListener first(0x40000100, nullptr, unsubscribeVictim);
    subscribeListener(first, EVENT_REDRAW, 20);
    g_victim = &listen(2, EVENT_REDRAW, 10);
    listen(3, EVENT_REDRAW, 5);
    sendEvent(nullptr, EVENT_REDRAW, 0, 0);
    // The first listener has its own callback and records nothing, and the victim is removed just
    // before its turn. Delivery must still go on past the removed node to listener 3.
    ASSERT_EQ(deliveries().size(), 1u);
    EXPECT_EQ(deliveries()[0].listener, 3u);
}

TEST_F(EventTest, PostedEventArrivesOnceAtTheStartOfTheNextFullFrame) {
    listen(1, EVENT_UI_SELECT, PRIORITY_DEFAULT);
    startClock();
    ASSERT_TRUE(postEvent(nullptr, EVENT_UI_SELECT, 0, 3, 4));
    EXPECT_TRUE(deliveries().empty());

    tickAfter(60);
    // The final 0 is the update count on arrival: the event came before the first frame's update.
    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{1, EVENT_UI_SELECT, 3, 4, 0}}));
    tickAfter(60);
    EXPECT_EQ(deliveries().size(), 1u);
    EXPECT_EQ(m_engine->m_updates, 2);
}

TEST(Events, NothingIsSubscribedOrPostedWithoutAnEngine) {
    EventListener listener(1, nullptr, nullptr);
    EXPECT_FALSE(subscribeListener(listener, EVENT_REDRAW, PRIORITY_DEFAULT));
    EXPECT_FALSE(postEvent(nullptr, EVENT_REDRAW, 0, 0, 0));
    EXPECT_FALSE(sendEvent(nullptr, EVENT_REDRAW, 0, 0));
}
