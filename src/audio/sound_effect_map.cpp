/*
 * Maps 32-bit keys to SoundData pointers it never frees, in a table of buckets whose chains own
 * their entries. Lookups go through findEntry; insert looks there first and calls rehash when a
 * new key finds the table full or without buckets. A failed allocation leaves a usable map: zero
 * buckets read as empty, and the next insert tries again. The iterator keeps raw pointers into the
 * entries, so the map must outlive it and stay unchanged during a walk.
 */
#include "audio/sound_effect_map.h"

#include <new>

namespace {

// Keys that differ only in the top bit share a bucket: 5 and 0x80000005 both land in bucket 5 of
// 11. The full key is compared later, so they stay distinct.
constexpr std::uint32_t kKeyMask = 0x7FFFFFFF;
// Growth: 2n + 1 buckets, refilled to three quarters.
constexpr std::uint32_t kGrowthFactor = 2;
constexpr std::uint32_t kFillPercent = 75;
constexpr std::uint32_t kPercent = 100;

}  // namespace

class SoundEffectMapIterator final : public MapIterator<SoundEffectMap::KeyValue> {
public:
    using KeyValue = SoundEffectMap::KeyValue;

    // The position starts one past the last bucket because advance decrements before it reads.
    explicit SoundEffectMapIterator(const SoundEffectMap& map) : m_map(map), m_bucket(map.m_bucketCount) {
        advance();
    }

    bool hasNext() override { return m_entry != nullptr; }

    // Steps on before returning, so hasNext is a plain null test; past the end it keeps returning
    // null.
    const KeyValue* next() override {
        if (m_entry == nullptr) return nullptr;
        const KeyValue* pair = &m_entry->pair;
        m_entry = m_entry->next.get();
        if (m_entry == nullptr) advance();
        return pair;
    }

private:
    // To the head of the next non-empty bucket below the current one.
    void advance() {
        while (m_entry == nullptr && m_bucket > 0) m_entry = m_map.m_buckets[--m_bucket].get();
    }

    const SoundEffectMap& m_map;
    std::uint32_t m_bucket;
    const SoundEffectMap::Entry* m_entry = nullptr;
};

// The count's initialiser reads m_buckets, so m_buckets must stay declared before it.
SoundEffectMap::SoundEffectMap()
    : m_buckets(new (std::nothrow) std::unique_ptr<Entry>[kInitialBuckets]),
      m_bucketCount(m_buckets != nullptr ? kInitialBuckets : 0),
      m_threshold(kInitialThreshold) {}

SoundEffectMap::~SoundEffectMap() {
    destroy();
}

std::uint32_t SoundEffectMap::bucketOf(std::uint32_t key, std::uint32_t buckets) const {
    return (key & kKeyMask) % buckets;
}

SoundEffectMap::Entry* SoundEffectMap::findEntry(std::uint32_t key) const {
    // Must come before bucketOf, which would divide by zero.
    if (m_bucketCount == 0) return nullptr;
    for (Entry* entry = m_buckets[bucketOf(key, m_bucketCount)].get(); entry != nullptr;
         entry = entry->next.get()) {
        if (entry->hash == key && entry->pair.key == key) return entry;
    }
    return nullptr;
}

SoundData* SoundEffectMap::find(std::uint32_t key) const {
    const Entry* entry = findEntry(key);
    return entry != nullptr ? entry->pair.value : nullptr;
}

// Null can mean that the key was added, that it was not, or that its old value was null; only a
// find afterwards tells.
SoundData* SoundEffectMap::insert(std::uint32_t key, SoundData* value) {
    if (Entry* entry = findEntry(key)) {
        SoundData* const previous = entry->pair.value;
        entry->pair.value = value;
        return previous;
    }
    // With 11 buckets the ninth new key grows the table first; replacing a value never does.
    if ((m_count >= m_threshold || m_bucketCount == 0) && !rehash()) return nullptr;
    std::unique_ptr<Entry> entry(new (std::nothrow) Entry());
    if (entry == nullptr) return nullptr;
    entry->hash = key;
    entry->pair = {key, value};
    std::unique_ptr<Entry>& head = m_buckets[bucketOf(key, m_bucketCount)];
    entry->next = std::move(head);
    head = std::move(entry);
    ++m_count;
    return nullptr;
}

// Entries move to the heads of their new buckets, the old buckets walked from the last.
bool SoundEffectMap::rehash() {
    // Sizes run 11, 23, 47.
    const std::uint32_t buckets = m_bucketCount == 0 ? kInitialBuckets : kGrowthFactor * m_bucketCount + 1;
    std::unique_ptr<std::unique_ptr<Entry>[]> grown(new (std::nothrow) std::unique_ptr<Entry>[buckets]);
    // Nothing has been moved yet, so a failure leaves the old table whole.
    if (grown == nullptr) return false;
    for (std::uint32_t old = m_bucketCount; old > 0; --old) {
        std::unique_ptr<Entry>& chain = m_buckets[old - 1];
        while (chain != nullptr) {
            std::unique_ptr<Entry> entry = std::move(chain);
            chain = std::move(entry->next);
            std::unique_ptr<Entry>& head = grown[bucketOf(entry->pair.key, buckets)];
            entry->next = std::move(head);
            head = std::move(entry);
        }
    }
    m_buckets = std::move(grown);
    m_bucketCount = buckets;
    // Rounded down: 23 buckets give 17.
    m_threshold = buckets * kFillPercent / kPercent;
    return true;
}

void SoundEffectMap::clear() {
    for (std::uint32_t bucket = m_bucketCount; bucket > 0; --bucket) {
        // One entry at a time, so a long chain is not freed by recursion.
        std::unique_ptr<Entry>& chain = m_buckets[bucket - 1];
        while (chain != nullptr) chain = std::move(chain->next);
    }
    m_count = 0;
}

// Chains are emptied before the array goes, since dropping a bucket head would free its chain
// recursively. Calling it twice is harmless, and a later insert allocates buckets anew.
void SoundEffectMap::destroy() {
    clear();
    m_buckets.reset();
    m_bucketCount = 0;
}

std::shared_ptr<MapIterator<SoundEffectMap::KeyValue>> SoundEffectMap::iterate() const {
    return std::shared_ptr<MapIterator<KeyValue>>(new (std::nothrow) SoundEffectMapIterator(*this));
}
