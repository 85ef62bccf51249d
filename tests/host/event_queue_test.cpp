#include "host/event_queue.h"

#include <gtest/gtest.h>

TEST(HostEventQueue, KeepsOrderAndDropsBeyondItsCapacity) {
    HostEventQueue queue;
    EXPECT_EQ(queue.capacity(), 0);
    for (std::int32_t i = 0; i < EVENT_QUEUE_CAPACITY + 10; ++i)
        queue.push(0x100u + static_cast<std::uint32_t>(i), i, -i);
    // One slot stays free: 499 events wait at most, and the array never grows.
    EXPECT_EQ(queue.count(), EVENT_QUEUE_CAPACITY - 1);
    EXPECT_EQ(queue.capacity(), EVENT_QUEUE_CAPACITY);
    const HostEvent last = queue.get(EVENT_QUEUE_CAPACITY - 2);
    EXPECT_EQ(last.code, 0x100u + EVENT_QUEUE_CAPACITY - 2);
    EXPECT_EQ(last.a, EVENT_QUEUE_CAPACITY - 2);
    EXPECT_EQ(last.b, -(EVENT_QUEUE_CAPACITY - 2));

    // Past the count, and before the start, a record reads as zeros.
    for (std::int32_t index : {-1, EVENT_QUEUE_CAPACITY - 1, EVENT_QUEUE_CAPACITY + 5}) {
        const HostEvent none = queue.get(index);
        EXPECT_EQ(none.code, 0u);
        EXPECT_EQ(none.a, 0);
        EXPECT_EQ(none.b, 0);
    }

    // A flush forgets the events and keeps the array; the queue takes 499 again.
    queue.reset();
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.capacity(), EVENT_QUEUE_CAPACITY);
    queue.push(7, 8, 9);
    EXPECT_EQ(queue.get(0).code, 7u);

    queue.clear();
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.capacity(), 0);
    EXPECT_EQ(queue.get(0).code, 0u);
}
