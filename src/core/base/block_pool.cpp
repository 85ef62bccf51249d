#include "core/base/block_pool.h"

#include <algorithm>
#include <new>

BlockPool::BlockPool() {
    m_typeId = TYPE_BLOCK_POOL;
}

BlockPool::BlockPool(std::int32_t count, std::int32_t size, bool grow) : BlockPool() {
    init(count, size, grow);
}

BlockPool::BlockPool(OverflowTag, BlockPool* parent) : BlockPool() {
    m_parent = parent;
    m_blockCount = parent->m_blockCount;
    m_blockSize = parent->m_blockSize;
    m_grow = true;
    allocateStorage();
}

BlockPool::~BlockPool() = default;

void BlockPool::init(std::int32_t count, std::int32_t size, bool grow) {
    m_parent = nullptr;
    m_overflow.reset();
    m_blockCount = count;
    m_blockSize = size;
    m_grow = grow;
    allocateStorage();
}

void BlockPool::allocateStorage() {
    m_memory.reset();
    m_freeStack.reset();
    m_freeCount = 0;
    m_nextFresh = nullptr;
    m_end = nullptr;
    if (m_blockCount <= 0 || m_blockSize <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(m_blockCount) * static_cast<std::size_t>(m_blockSize);
    m_memory.reset(new (std::nothrow) std::byte[bytes]);
    m_freeStack.reset(new (std::nothrow) void*[static_cast<std::size_t>(m_blockCount)]);
    if (!hasStorage()) {
        m_memory.reset();
        m_freeStack.reset();
        return;
    }
    m_nextFresh = m_memory.get();
    m_end = m_memory.get() + bytes;
}

bool BlockPool::owns(const void* block) const {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    return hasStorage() && address >= reinterpret_cast<std::uintptr_t>(m_memory.get()) &&
           address < reinterpret_cast<std::uintptr_t>(m_end);
}

void* BlockPool::allocate(std::int32_t size) {
    if (m_freeCount > 0) return m_freeStack[--m_freeCount];
    if (m_nextFresh < m_end) {
        void* block = m_nextFresh;
        m_nextFresh += m_blockSize;
        return block;
    }
    if (m_overflow) return m_overflow->allocate(size);
    // A pool without blocks could only chain more pools without blocks.
    if (!m_grow || !hasStorage()) return nullptr;
    std::unique_ptr<BlockPool> overflow(new (std::nothrow) BlockPool(OverflowTag{}, this));
    if (!overflow || !overflow->hasStorage()) return nullptr;
    m_overflow = std::move(overflow);
    return m_overflow->allocate(size);
}

void BlockPool::release(void* block) {
    if (block == nullptr) return;
    if (!owns(block)) {
        if (m_overflow) m_overflow->release(block);
        return;
    }
    // A block released twice would be handed out to two owners, could push past the end of the
    // free stack, and could make an overflow pool think that all its blocks were back.
    void** const freeEnd = m_freeStack.get() + m_freeCount;
    if (m_freeCount >= m_blockCount || std::find(m_freeStack.get(), freeEnd, block) != freeEnd) return;
    m_freeStack[m_freeCount++] = block;
    const std::ptrdiff_t handedOut = m_nextFresh - m_memory.get();
    if (m_parent != nullptr && !m_overflow && std::ptrdiff_t{m_freeCount} * m_blockSize == handedOut) {
        // Every block this overflow pool ever handed out is back: its parent owns it, and
        // dropping the link deletes it. Nothing of this object is touched after that.
        m_parent->m_overflow.reset();
    }
}
