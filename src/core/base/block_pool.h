// BlockPool: fixed-size blocks handed out from one preallocated array. Released blocks are reused
// first, last in first out; when growing is allowed, an exhausted chain gets an overflow pool of
// the same shape, which deletes itself again once every block it handed out has come back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/base/object.h"

class BlockPool : public Object {
public:
    // An empty pool with no memory and growing off, to be sized by init.
    BlockPool();
    BlockPool(std::int32_t count, std::int32_t size, bool grow);
    ~BlockPool() override;

    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Sizes the pool afresh; any blocks and overflow pools it had are dropped.
    void init(std::int32_t count, std::int32_t size, bool grow);

    // Every block has the pool's block size; `size` is only passed on along the chain. Null when
    // the chain is exhausted and may not (or could not) grow.
    virtual void* allocate(std::int32_t size);
    // Null is ignored, and so is a block that belongs to no pool of the chain or is free already.
    virtual void release(void* block);

    std::int32_t blockCount() const { return m_blockCount; }
    std::int32_t blockSize() const { return m_blockSize; }
    const BlockPool* overflow() const { return m_overflow.get(); }
    // False for a pool of no blocks, or one whose memory could not be had.
    bool hasStorage() const { return m_memory != nullptr && m_freeStack != nullptr; }

private:
    struct OverflowTag {};
    // An overflow pool: the shape of `parent`, growing on.
    BlockPool(OverflowTag, BlockPool* parent);

    void allocateStorage();
    bool owns(const void* block) const;

    BlockPool* m_parent = nullptr;  // set on an overflow pool: the pool whose m_overflow owns it
    std::unique_ptr<BlockPool> m_overflow;
    std::unique_ptr<std::byte[]> m_memory;  // block count x block size bytes
    std::unique_ptr<void*[]> m_freeStack;   // released blocks, most recent on top
    std::int32_t m_freeCount = 0;
    std::int32_t m_blockCount = 0;
    std::int32_t m_blockSize = 0;
    std::byte* m_nextFresh = nullptr;  // blocks below it have been handed out at least once
    std::byte* m_end = nullptr;
    bool m_grow = false;
};
