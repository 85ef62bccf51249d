// HashMap: 32-bit keys to borrowed pointers, in chained buckets whose number is fixed by init (no
// rehashing, so owners pass a hint sized for their content). Entries are blocks of the map's own
// BlockPool, so an insert costs no heap call until the pool and its overflow chain run out.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/block_pool.h"
#include "core/base/object.h"

struct HashMapEntry {
    std::uint32_t key;
    void* value;         // not owned by the map
    HashMapEntry* next;  // the following entry of the same bucket
};

class HashMap : public Object {
public:
    HashMap();
    ~HashMap() override;

    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;

    // nextOddPrime(bucketHint) buckets and an entry pool of poolBlocks entries. False when the
    // pool or the buckets could not be made. A map in use is released first.
    bool init(std::uint32_t bucketHint, std::int32_t poolBlocks, bool grow);
    // Links a new entry at the front of its bucket; an existing entry with the same key is not
    // looked for, and is hidden until the new one is removed. False (map unchanged) when no
    // entry could be had, or before init.
    bool insert(std::uint32_t key, void* value);
    // Unlinks the newest entry with the key, if any.
    void remove(std::uint32_t key);
    // Unlinks the newest entry with both this key and this value, if any: the way for an owner of
    // several values under one key to take out exactly one of them.
    void remove(std::uint32_t key, const void* value);
    // True when the key is present; then *out receives the value (when out is not null).
    bool find(std::uint32_t key, void** out) const;
    // Releases every entry; the bucket count stays.
    void clear();
    // Frees the buckets and the entry pool; init may follow.
    void release();

    std::uint32_t bucketCount() const { return m_bucketCount; }
    // The first entry of bucket i; with the entries' next links, the way to visit every entry.
    HashMapEntry* bucket(std::uint32_t i) const { return m_buckets[i]; }

private:
    HashMapEntry** chainOf(std::uint32_t key) const { return &m_buckets[key % m_bucketCount]; }

    // Unlinks the newest entry with the key that the predicate accepts.
    template <class Accept>
    void unlinkFirst(std::uint32_t key, Accept accept) {
        if (m_bucketCount == 0) return;
        for (HashMapEntry** link = chainOf(key); *link != nullptr; link = &(*link)->next) {
            HashMapEntry* entry = *link;
            if (entry->key == key && accept(*entry)) {
                *link = entry->next;
                m_entryPool->release(entry);
                return;
            }
        }
    }

    std::unique_ptr<BlockPool> m_entryPool;
    std::uint32_t m_bucketCount = 0;
    std::unique_ptr<HashMapEntry*[]> m_buckets;
};

// The smallest odd m >= n that no odd d with 3 <= d and d * d <= m divides (1 for 0 and 1).
std::int32_t nextOddPrime(std::int32_t n);
