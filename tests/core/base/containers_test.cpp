/*
 * Checks the growable integer array, the intrusive linked list and the small clipping, hex and
 * search helpers. The array tests follow capacity and count through appends, a clear and removals.
 * The list tests build lists from nodes on the stack and compare the order through one helper,
 * which walks the links both ways. The helpers are mostly run over tables of inputs and expected
 * results, where the edge cases are.
 */
#include "core/base/containers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// After an append the capacity is the larger of its old value and twice the new count, starting
// from 10. So the sixth append already grows it to 12, though the old buffer still had room.
TEST(IntArray, GrowsToTwiceTheCountAndReusesItsBuffer) {
    IntArray array;
    EXPECT_EQ(array.typeId(), TYPE_INT_ARRAY);
    std::vector<std::int32_t> capacities;
    for (std::int32_t i = 0; i < 12; ++i) {
        ASSERT_EQ(array.append(i * 3), RESULT_OK);
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::int32_t>{10, 10, 10, 10, 10, 12, 14, 16, 18, 20, 22, 24}));
    std::int32_t out = -1;
    ASSERT_EQ(array.get(11, out), RESULT_OK);
    EXPECT_EQ(out, 33);

    array.clear();
    EXPECT_EQ(array.count(), 0);
    ASSERT_EQ(array.append(7), RESULT_OK);
    EXPECT_EQ(array.capacity(), 24);
    ASSERT_EQ(array.get(0, out), RESULT_OK);
    EXPECT_EQ(out, 7);
}

TEST(IntArray, BadIndicesAndRemoval) {
    IntArray array;
    for (std::int32_t v : {10, 20, 30}) array.append(v);
    std::int32_t out = -1;
    EXPECT_EQ(array.get(-1, out), RESULT_BAD_INDEX);
    EXPECT_EQ(array.get(3, out), RESULT_BAD_INDEX);
    EXPECT_EQ(array.removeAt(3, out), RESULT_BAD_INDEX);
    // A refused call leaves the out parameter as it was.
    EXPECT_EQ(out, -1);

    ASSERT_EQ(array.removeAt(0, out), RESULT_OK);
    EXPECT_EQ(out, 10);
    // The first removal moved the later values down, so index 1 now holds 30.
    ASSERT_EQ(array.removeAt(1, out), RESULT_OK);
    EXPECT_EQ(out, 30);
    EXPECT_EQ(array.count(), 1);
    ASSERT_EQ(array.get(0, out), RESULT_OK);
    EXPECT_EQ(out, 20);
    EXPECT_EQ(array.capacity(), 10);
}

struct Item : ListNode {
    explicit Item(int p = 0) : priority(p) {}
    int priority;
};

// Returns the nodes from head to tail and checks the backward links and the count on the way. It
// uses EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<const ListNode*> nodes(const LinkedList& list) {
    std::vector<const ListNode*> out;
    for (const ListNode* n = list.head(); n != nullptr; n = n->next()) out.push_back(n);
    // The backward links must tell the same story.
    std::vector<const ListNode*> back;
    for (const ListNode* n = list.tail(); n != nullptr; n = n->prev()) back.insert(back.begin(), n);
    EXPECT_EQ(out, back);
    EXPECT_EQ(static_cast<std::int32_t>(out.size()), list.count());
    return out;
}

TEST(LinkedList, InsertAtEitherEndAndInTheMiddle) {
    LinkedList list;
    Item a, b, c, d, e;
    // With a null position, insertAfter appends at the tail and insertBefore puts the node at the
    // head.
    list.insertAfter(nullptr, &a);
    list.insertAfter(nullptr, &b);
    list.insertBefore(nullptr, &c);
    EXPECT_EQ(nodes(list), (std::vector<const ListNode*>{&c, &a, &b}));
    list.insertBefore(&b, &d);
    // The third argument is the node's payload; a node inserted without one, like d, is its own
    // payload.
    list.insertAfter(&b, &e, &a);
    list.insertAfter(nullptr, nullptr);
    EXPECT_EQ(nodes(list), (std::vector<const ListNode*>{&c, &a, &d, &b, &e}));
    EXPECT_EQ(e.payload(), &a);
    EXPECT_EQ(d.payload(), &d);
    EXPECT_EQ(d.owner(), &list);

    // These take out the tail, then the head, then the new tail, so both ends of the list must be
    // updated.
    list.remove(&e);
    list.remove(&c);
    list.remove(&b);
    d.unlink();
    EXPECT_EQ(nodes(list), (std::vector<const ListNode*>{&a}));
    EXPECT_EQ(c.owner(), nullptr);
    EXPECT_EQ(c.next(), nullptr);
    list.remove(&c);  // no owner: nothing happens
    a.unlink();
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
}

TEST(LinkedList, RemoveGoesThroughTheNodesOwnList) {
    LinkedList first;
    LinkedList second;
    Item a, b;
    first.pushFront(&a);
    second.pushFront(&b);
    // b belongs to the second list, so it is that list's links and count that change, whichever
    // list the call is made on.
    first.remove(&b);
    EXPECT_EQ(second.count(), 0);
    EXPECT_EQ(second.head(), nullptr);
    EXPECT_EQ(first.count(), 1);

    first.reset();
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(a.owner(), &first) << "reset leaves the nodes alone";
}

TEST(LinkedList, InsertSortedPutsANewcomerAheadOfItsEquals) {
    LinkedList list;
    Item five(5), oldThree(3), newThree(3), one(1), nine(9);
    // A positive result moves the search on past the existing node; zero or less puts the newcomer
    // before it. That gives descending priorities: newThree passes five (5 - 3 = 2) and stops at
    // oldThree (3 - 3 = 0).
    const auto byPriority = [](const ListNode* existing, void* payload) {
        return static_cast<const Item*>(existing)->priority - static_cast<const Item*>(payload)->priority;
    };
    list.insertSorted(byPriority, &five);
    list.insertSorted(byPriority, &oldThree);
    list.insertSorted(byPriority, &newThree);
    list.insertSorted(byPriority, &one);
    list.insertSorted(byPriority, &nine);
    EXPECT_EQ(nodes(list), (std::vector<const ListNode*>{&nine, &five, &newThree, &oldThree, &one}));
}

TEST(ClipSpan, Table) {
    struct Case {
        std::int32_t windowStart, windowLength;
        std::int16_t position, length;
        std::int16_t clippedPosition, clippedLength;
    };
    const Case cases[] = {
        {10, 20, 5, 10, 10, 5},   // cut at the window's start
        {10, 20, 25, 10, 25, 5},  // cut at its end
        {10, 20, 40, 5, 40, 0},   // beyond it: no length, position kept
        {10, 20, 0, 10, 0, 0},    // ends where the window starts
        {10, 20, 0, 50, 10, 20},  // covers the window
        {10, 20, 12, 4, 12, 4},   // inside
        {10, -5, 0, 20, 10, 0},   // a clip that flips the sign leaves nothing
    };
    for (const Case& c : cases) {
        // clipSpan rewrites both values in place, so it works on copies and the messages can still
        // show the input.
        std::int16_t position = c.position;
        std::int16_t length = c.length;
        clipSpan(c.windowStart, c.windowLength, position, length);
        EXPECT_EQ(position, c.clippedPosition) << c.position << "+" << c.length;
        EXPECT_EQ(length, c.clippedLength) << c.position << "+" << c.length;
    }
}

// On x, -5 to 15 is cut to 0 to 10; on y, 5 to 25 is cut to 5 to 10. A miss on one axis leaves the
// other's length standing, so an empty result has to be looked for in both w and h.
TEST(Rect16, IntersectClipsEachAxisAlone) {
    Rect16 rect{-5, 5, 20, 20};
    intersectRect(rect, Rect16{0, 0, 10, 10});
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.w, 10);
    EXPECT_EQ(rect.y, 5);
    EXPECT_EQ(rect.h, 5);

    Rect16 miss{50, 2, 5, 20};
    intersectRect(miss, Rect16{0, 0, 10, 10});
    EXPECT_EQ(miss.w, 0);
    EXPECT_EQ(miss.h, 8);
}

// A right edge of 5 + 5 = 10 still fits in 10, but 5 + 6 = 11 does not. In the last case 32767 +
// 32767 would wrap to -2 in 16 bits and pass as inside.
TEST(Rect16, ContainsCountsTouchingEdgesAsInside) {
    const Rect16 outer{0, 0, 10, 10};
    EXPECT_TRUE(rectContains(outer, Rect16{5, 5, 5, 5}));
    EXPECT_FALSE(rectContains(outer, Rect16{5, 5, 6, 5}));
    EXPECT_FALSE(rectContains(outer, Rect16{-1, 0, 2, 2}));
    EXPECT_TRUE(rectContains(outer, outer));
    // The sums are taken in 32 bits.
    EXPECT_FALSE(rectContains(Rect16{0, 0, 32767, 10}, Rect16{32767, 0, 32767, 1}));
}

// Parsing stops at the first character that is not a hex digit, so "0x10" yields just its leading
// 0. Longer numbers keep their last eight digits, and values from 0x80000000 up come out negative.
TEST(ParseHex, Table) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"1aF", 0x1AF},           {"0x10", 0}, {"FFg", 0xFF}, {"", 0}, {"zz", 0}, {"DEADBEEF", -559038737},
        {"123456789", 0x23456789}};
    for (const Case& c : cases) EXPECT_EQ(parseHex(c.text), c.value) << c.text;
    EXPECT_EQ(parseHex(nullptr), 0);
}

// The values must be in ascending order. The answer is an index, and -1 also stands for an empty
// or null array.
TEST(BinarySearchInt, FindsOrAnswersMinusOne) {
    const std::int32_t values[] = {-7, 1, 4, 9};
    EXPECT_EQ(binarySearchInt(values, 4, 9), 3);
    EXPECT_EQ(binarySearchInt(values, 4, -7), 0);
    EXPECT_EQ(binarySearchInt(values, 4, 5), -1);
    EXPECT_EQ(binarySearchInt(values, 0, 1), -1);
    EXPECT_EQ(binarySearchInt(nullptr, 4, 1), -1);
}

}  // namespace
