// SoundEffectMap: the effect player's cache of decoded sounds by resource id, a small chained
// hash map that grows, with an iterator that walks every entry.
#pragma once

#include <cstdint>
#include <memory>

class SoundData;
class SoundEffectMapIterator;

// Walks a map's entries; what next hands out stays valid while the map is not changed.
template <class T>
class MapIterator {
public:
    virtual ~MapIterator() = default;
    virtual bool hasNext() = 0;
    virtual const T* next() = 0;
};

class SoundEffectMap {
public:
    static constexpr std::uint32_t kInitialBuckets = 11;
    static constexpr std::uint32_t kInitialThreshold = 8;

    struct KeyValue {
        std::uint32_t key = 0;
        SoundData* value = nullptr;
    };

    SoundEffectMap();
    ~SoundEffectMap();
    SoundEffectMap(const SoundEffectMap&) = delete;
    SoundEffectMap& operator=(const SoundEffectMap&) = delete;

    // Null when the key is absent.
    SoundData* find(std::uint32_t key) const;
    // The key's previous value, or null. A new key that reaches the threshold grows the map
    // first; when memory runs out it is not added.
    SoundData* insert(std::uint32_t key, SoundData* value);
    // Forgets every entry; the buckets stay.
    void clear();
    // Forgets the entries and frees the buckets: the map holds nothing after.
    void destroy();
    // Shared: the last copy to go deletes the iterator. Buckets from the last to the first, each
    // chain from its newest entry.
    std::shared_ptr<MapIterator<KeyValue>> iterate() const;

    std::uint32_t count() const { return m_count; }
    std::uint32_t bucketCount() const { return m_bucketCount; }
    std::uint32_t threshold() const { return m_threshold; }

private:
    struct Entry {
        std::unique_ptr<Entry> next;
        std::uint32_t hash = 0;
        KeyValue pair;
    };
    friend class SoundEffectMapIterator;

    std::uint32_t bucketOf(std::uint32_t key, std::uint32_t buckets) const;
    Entry* findEntry(std::uint32_t key) const;
    bool rehash();

    std::unique_ptr<std::unique_ptr<Entry>[]> m_buckets;
    std::uint32_t m_bucketCount = 0;
    std::uint32_t m_threshold = 0;
    std::uint32_t m_count = 0;
};
