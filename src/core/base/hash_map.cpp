/*
 * Maps 32-bit keys to pointers through an array of singly linked chains whose entries live in a
 * block pool. init must succeed before anything can be stored; until then the bucket count is 0,
 * which the operations test before taking a key modulo it. New entries go to the front of their
 * chain, so lookups and removals meet the newest first.
 */
#include "core/base/hash_map.h"

#include <new>

namespace {

constexpr std::int32_t kFirstOddDivisor = 3;
constexpr std::int32_t kOddStep = 2;

}  // namespace

// Only odd candidates are tried, so 2 is not needed as a divisor: 8 starts at 9, which 3 divides,
// and gives 11. The 64-bit candidate keeps d * d from overflowing.
std::int32_t nextOddPrime(std::int32_t n) {
    std::int64_t candidate = n % 2 != 0 ? n : std::int64_t{n} + 1;
    for (;; candidate += kOddStep) {
        bool divided = false;
        for (std::int64_t d = kFirstOddDivisor; d * d <= candidate; d += kOddStep) {
            if (candidate % d == 0) {
                divided = true;
                break;
            }
        }
        if (!divided) return static_cast<std::int32_t>(candidate);
    }
}

HashMap::HashMap() {
    m_typeId = TYPE_HASH_MAP;
}

HashMap::~HashMap() {
    release();
}

bool HashMap::init(std::uint32_t bucketHint, std::int32_t poolBlocks, bool grow) {
    release();
    // Hints are small in practice; one beyond the signed range is taken at the top of it.
    constexpr std::uint32_t kLargestHint = 0x7ffffff0;
    const auto hint = static_cast<std::int32_t>(bucketHint < kLargestHint ? bucketHint : kLargestHint);
    const auto count = static_cast<std::uint32_t>(nextOddPrime(hint));

    std::unique_ptr<BlockPool> pool(new (std::nothrow) BlockPool(poolBlocks, sizeof(HashMapEntry), grow));
    std::unique_ptr<HashMapEntry*[]> buckets(new (std::nothrow) HashMapEntry*[count]());
    // Both parts are held in locals until this check, so a failure leaves the map released and
    // empty, not half built.
    if (!pool || !pool->hasStorage() || !buckets) return false;
    m_entryPool = std::move(pool);
    m_buckets = std::move(buckets);
    m_bucketCount = count;
    return true;
}

bool HashMap::insert(std::uint32_t key, void* value) {
    if (m_bucketCount == 0) return false;
    void* block = m_entryPool->allocate(sizeof(HashMapEntry));
    if (block == nullptr) return false;
    HashMapEntry** chain = chainOf(key);
    *chain = new (block) HashMapEntry{key, value, *chain};
    return true;
}

void HashMap::remove(std::uint32_t key) {
    unlinkFirst(key, [](const HashMapEntry&) { return true; });
}

void HashMap::remove(std::uint32_t key, const void* value) {
    unlinkFirst(key, [value](const HashMapEntry& entry) { return entry.value == value; });
}

bool HashMap::find(std::uint32_t key, void** out) const {
    if (m_bucketCount == 0) return false;
    for (const HashMapEntry* entry = *chainOf(key); entry != nullptr; entry = entry->next) {
        if (entry->key == key) {
            if (out != nullptr) *out = entry->value;
            return true;
        }
    }
    return false;
}

void HashMap::clear() {
    for (std::uint32_t i = 0; i < m_bucketCount; ++i) {
        HashMapEntry* entry = m_buckets[i];
        while (entry != nullptr) {
            // The link is read first because releasing the last block of an overflow pool can
            // delete that pool and this entry's memory.
            HashMapEntry* next = entry->next;
            m_entryPool->release(entry);
            entry = next;
        }
        m_buckets[i] = nullptr;
    }
}

// Entries are not released singly; their memory goes with the pool.
void HashMap::release() {
    m_buckets.reset();
    m_bucketCount = 0;
    m_entryPool.reset();
}
