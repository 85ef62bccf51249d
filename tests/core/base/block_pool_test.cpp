#include "core/base/block_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::int32_t kBlocks = 5;
constexpr std::int32_t kSize = 16;

TEST(BlockPool, ReusesReleasedBlocksLastInFirstOut) {
    BlockPool pool(kBlocks, kSize, false);
    EXPECT_EQ(pool.typeId(), TYPE_BLOCK_POOL);
    void* a = pool.allocate(kSize);
    void* b = pool.allocate(kSize);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), kSize);
    pool.release(a);
    pool.release(b);
    EXPECT_EQ(pool.allocate(kSize), b);
    EXPECT_EQ(pool.allocate(kSize), a);
    pool.release(nullptr);
}

TEST(BlockPool, WithoutGrowingRunsOutUntilABlockComesBack) {
    BlockPool pool(kBlocks, kSize, false);
    std::vector<void*> blocks;
    for (int i = 0; i < kBlocks; ++i) blocks.push_back(pool.allocate(kSize));
    EXPECT_EQ(pool.allocate(kSize), nullptr);
    EXPECT_EQ(pool.overflow(), nullptr);
    pool.release(blocks[2]);
    EXPECT_EQ(pool.allocate(kSize), blocks[2]);
    EXPECT_EQ(pool.allocate(kSize), nullptr);

    // A block of no pool of the chain is dropped.
    int stranger = 0;
    pool.release(&stranger);
    EXPECT_EQ(pool.allocate(kSize), nullptr);
}

TEST(BlockPool, OverflowPoolDeletesItselfWhenItsBlocksAreBack) {
    BlockPool pool(kBlocks, kSize, true);
    std::vector<void*> blocks;
    for (int i = 0; i < kBlocks; ++i) blocks.push_back(pool.allocate(kSize));
    void* sixth = pool.allocate(kSize);
    ASSERT_NE(sixth, nullptr);
    ASSERT_NE(pool.overflow(), nullptr);
    EXPECT_EQ(pool.overflow()->blockCount(), kBlocks);
    EXPECT_EQ(pool.overflow()->blockSize(), kSize);

    pool.release(blocks[1]);
    pool.release(sixth);
    EXPECT_EQ(pool.overflow(), nullptr);
    // The first pool's released block comes before anything new.
    EXPECT_EQ(pool.allocate(kSize), blocks[1]);
    EXPECT_NE(pool.allocate(kSize), nullptr);
    ASSERT_NE(pool.overflow(), nullptr);
}

TEST(BlockPool, ChainOfOverflowPoolsUnwindsFromItsEnd) {
    BlockPool pool(2, kSize, true);
    std::vector<void*> blocks;
    for (int i = 0; i < 6; ++i) blocks.push_back(pool.allocate(kSize));  // three pools of two
    const BlockPool* second = pool.overflow();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->overflow(), nullptr);

    // The middle pool has an overflow of its own, so it stays however many blocks come back.
    pool.release(blocks[2]);
    pool.release(blocks[3]);
    EXPECT_EQ(pool.overflow(), second);
    pool.release(blocks[4]);
    pool.release(blocks[5]);
    EXPECT_EQ(second->overflow(), nullptr);
    EXPECT_EQ(pool.overflow(), second) << "only a release into the middle pool lets it go";

    // Its free blocks are handed out again, newest first, before anything new is made.
    EXPECT_EQ(pool.allocate(kSize), blocks[3]);
    pool.release(blocks[3]);
    EXPECT_EQ(pool.overflow(), nullptr);
}

TEST(BlockPool, DirectPoolNeverDeletesItselfAndDoubleReleaseStaysInside) {
    BlockPool pool(1, kSize, true);
    void* only = pool.allocate(kSize);
    pool.release(only);
    pool.release(only);  // a caller error; it must not write past the free stack
    EXPECT_EQ(pool.allocate(kSize), only);
    EXPECT_NE(pool.allocate(kSize), only);
}

TEST(BlockPool, ABlockReleasedTwiceComesBackOnce) {
    BlockPool pool(kBlocks, kSize, false);
    void* a = pool.allocate(kSize);
    pool.allocate(kSize);
    pool.release(a);
    pool.release(a);
    EXPECT_EQ(pool.allocate(kSize), a);
    EXPECT_NE(pool.allocate(kSize), a) << "one block handed out to two owners";

    // In an overflow pool the second release must not pass for the return of another block.
    BlockPool growing(2, kSize, true);
    growing.allocate(kSize);
    growing.allocate(kSize);
    void* first = growing.allocate(kSize);
    void* second = growing.allocate(kSize);
    ASSERT_NE(growing.overflow(), nullptr);
    ASSERT_NE(second, nullptr);
    growing.release(first);
    growing.release(first);
    EXPECT_NE(growing.overflow(), nullptr) << "the overflow pool went while a block of it was out";
}

TEST(BlockPool, EmptyPoolIsSizedByInit) {
    BlockPool pool;
    EXPECT_EQ(pool.allocate(kSize), nullptr);
    pool.init(2, kSize, false);
    EXPECT_NE(pool.allocate(kSize), nullptr);

    // A pool of no blocks cannot grow into anything.
    BlockPool none(0, kSize, true);
    EXPECT_EQ(none.allocate(kSize), nullptr);
}

}  // namespace
