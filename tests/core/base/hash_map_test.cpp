/*
 * Checks the hash map from integer keys to pointers, along with the prime search that sizes its
 * bucket table. The map has to be given a bucket hint, an entry pool size and a growth flag
 * through init before it can hold anything. Inserts go to the front of a bucket's chain, which
 * decides what find and remove meet first; the tests follow this through duplicate keys, shared
 * buckets, a full pool, clearing and release.
 */
#include "core/base/hash_map.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Answers the hint itself if it fits, otherwise the next odd prime above it; 0 and 1 give 1, and 2
// gives 3. The hints 9, 25 and 49 are squares of primes, which a divisor loop that stops short of
// the root would let through.
TEST(NextOddPrime, Table) {
    const std::int32_t cases[][2] = {{0, 1},     {1, 1},     {2, 3},     {9, 11},  {20, 23},
                                     {100, 101}, {150, 151}, {500, 503}, {25, 29}, {49, 53}};
    for (const auto& c : cases) EXPECT_EQ(nextOddPrime(c[0]), c[1]) << "hint " << c[0];
}

void* value(int& v) {
    return &v;
}

TEST(HashMap, LaterInsertHidesEarlierUntilRemoved) {
    HashMap map;
    ASSERT_TRUE(map.init(20, 20, true));
    EXPECT_EQ(map.typeId(), TYPE_HASH_MAP);
    EXPECT_EQ(map.bucketCount(), 23u);
    int first = 1;
    int second = 2;
    ASSERT_TRUE(map.insert(7, value(first)));
    ASSERT_TRUE(map.insert(7, value(second)));
    void* out = nullptr;
    ASSERT_TRUE(map.find(7, &out));
    EXPECT_EQ(out, &second);
    // Without a value, remove takes out only the newest entry of the key, which uncovers the older
    // one.
    map.remove(7);
    ASSERT_TRUE(map.find(7, &out));
    EXPECT_EQ(out, &first);
    map.remove(7);
    out = nullptr;
    EXPECT_FALSE(map.find(7, &out));
    EXPECT_EQ(out, nullptr);
    map.remove(7);
}

TEST(HashMap, RemovingByValueTakesOutThatEntryOnly) {
    HashMap map;
    ASSERT_TRUE(map.init(20, 4, true));
    int older = 1;
    int newer = 2;
    int stranger = 3;
    map.insert(7, value(older));
    map.insert(7, value(newer));
    // A value that is not stored under the key removes nothing; the next call must reach past the
    // newer entry to the older one.
    map.remove(7, &stranger);
    map.remove(7, &older);
    void* out = nullptr;
    ASSERT_TRUE(map.find(7, &out));
    EXPECT_EQ(out, &newer);
    map.remove(7, &newer);
    EXPECT_FALSE(map.find(7, &out));
}

TEST(HashMap, KeysSharingABucketStayApart) {
    HashMap map;
    ASSERT_TRUE(map.init(20, 4, true));
    int a = 0;
    int b = 0;
    int c = 0;
    // Three keys of bucket 5 of 23, one of them above the signed range: keys are taken unsigned.
    const std::uint32_t k1 = 5;
    const std::uint32_t k2 = 5 + 23;
    // 2300000005 % 23 is 5, while the same bits taken as a signed number would leave a remainder
    // of -7, which is no bucket.
    const std::uint32_t k3 = 23u * 100000000u + 5;  // above 0x80000000
    map.insert(k1, &a);
    map.insert(k2, &b);
    map.insert(k3, &c);
    // k2 sits between k3 and k1 in the chain, so its removal has to join its two neighbours.
    map.remove(k2);
    void* out = nullptr;
    EXPECT_TRUE(map.find(k1, &out));
    EXPECT_EQ(out, &a);
    EXPECT_TRUE(map.find(k3, &out));
    EXPECT_EQ(out, &c);
    EXPECT_FALSE(map.find(k2, nullptr));
    EXPECT_TRUE(map.find(k1, nullptr)) << "a null out pointer still answers";

    // The newest entry of a bucket comes first.
    ASSERT_NE(map.bucket(5), nullptr);
    EXPECT_EQ(map.bucket(5)->key, k3);
    EXPECT_EQ(map.bucket(5)->next->key, k1);
    EXPECT_EQ(map.bucket(5)->next->next, nullptr);
}

TEST(HashMap, GrowsThroughOverflowPoolsAndShrinksBack) {
    HashMap map;
    ASSERT_TRUE(map.init(20, 4, true));
    // Sized up front because the map holds the addresses of these elements, which a later
    // reallocation would leave dangling.
    std::vector<int> values(30);
    // Thirty entries outgrow the pool of 4 and the 23 buckets: keys 23 to 29 share buckets with 0
    // to 6.
    for (std::uint32_t key = 0; key < values.size(); ++key) ASSERT_TRUE(map.insert(key, &values[key]));

    std::set<std::uint32_t> seen;
    for (std::uint32_t i = 0; i < map.bucketCount(); ++i)
        for (const HashMapEntry* e = map.bucket(i); e != nullptr; e = e->next) {
            EXPECT_EQ(e->value, &values[e->key]);
            seen.insert(e->key);
        }
    EXPECT_EQ(seen.size(), values.size());

    // This removes from both places in a shared chain: key 0 lies behind 23, while 24 lies ahead
    // of 1.
    for (std::uint32_t key = 0; key < values.size(); key += 2) map.remove(key);
    for (std::uint32_t key = 0; key < values.size(); ++key) {
        void* out = nullptr;
        EXPECT_EQ(map.find(key, &out), key % 2 == 1) << key;
        if (key % 2 == 1) {
            EXPECT_EQ(out, &values[key]);
        }
    }

    // Clearing drops the entries but keeps the bucket table, so the map can be used again without
    // init.
    map.clear();
    EXPECT_EQ(map.bucketCount(), 23u);
    for (std::uint32_t i = 0; i < map.bucketCount(); ++i) EXPECT_EQ(map.bucket(i), nullptr);
    int again = 0;
    ASSERT_TRUE(map.insert(3, &again));
    void* out = nullptr;
    ASSERT_TRUE(map.find(3, &out));
    EXPECT_EQ(out, &again);
}

TEST(HashMap, FixedPoolFillsUpAndTheMapStaysUnchanged) {
    HashMap map;
    ASSERT_TRUE(map.init(3, 2, false));
    int v = 0;
    EXPECT_TRUE(map.insert(1, &v));
    EXPECT_TRUE(map.insert(2, &v));
    // The pool of two entries sets the limit here. A failed insert leaves no trace, and a removal
    // makes room again.
    EXPECT_FALSE(map.insert(3, &v));
    EXPECT_FALSE(map.find(3, nullptr));
    map.remove(1);
    EXPECT_TRUE(map.insert(3, &v));
}

TEST(HashMap, UnusableBeforeInitAndAfterRelease) {
    HashMap map;
    int v = 0;
    EXPECT_FALSE(map.insert(1, &v));
    EXPECT_FALSE(map.find(1, nullptr));
    map.remove(1);
    map.clear();
    EXPECT_FALSE(map.init(5, 0, true)) << "an entry pool of no blocks is no pool";

    ASSERT_TRUE(map.init(100, 50, true));
    EXPECT_EQ(map.bucketCount(), 101u);
    map.insert(1, &v);
    map.release();
    EXPECT_EQ(map.bucketCount(), 0u);
    EXPECT_FALSE(map.find(1, nullptr));
    // After release the map can be set up anew with other sizes, and nothing of its earlier
    // content shows.
    ASSERT_TRUE(map.init(500, 33, true));
    EXPECT_EQ(map.bucketCount(), 503u);
    EXPECT_FALSE(map.find(1, nullptr));
}

}  // namespace
