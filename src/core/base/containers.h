// The engine's small general containers and the numeric helpers several subsystems share:
// IntArray (a growable array of 32-bit values), LinkedList with ListNode (an intrusive doubly
// linked list that owns nothing), Rect16 with its clipping and containment tests, parseHex and
// binarySearchInt.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/object.h"

// Result codes of the containers' operations.
inline constexpr std::int32_t RESULT_OK = 0;
inline constexpr std::int32_t RESULT_NO_MEMORY = 2;
inline constexpr std::int32_t RESULT_BAD_INDEX = 5;

class IntArray : public Object {
public:
    IntArray();
    ~IntArray() override;

    IntArray(const IntArray&) = delete;
    IntArray& operator=(const IntArray&) = delete;

    // Forgets the elements; the buffer stays for the next appends.
    void clear() { m_count = 0; }
    std::int32_t count() const { return m_count; }
    std::int32_t capacity() const { return m_capacity; }
    // RESULT_BAD_INDEX (out untouched) outside [0, count).
    std::int32_t get(std::int32_t index, std::int32_t& out) const;
    // Grows to max(10, 2 x (count + 1)) elements when full; RESULT_NO_MEMORY leaves it as it was.
    std::int32_t append(std::int32_t value);
    // The element goes to out and the ones above it move down; the capacity stays.
    std::int32_t removeAt(std::int32_t index, std::int32_t& out);

private:
    bool growFor(std::int32_t count);

    std::unique_ptr<std::int32_t[]> m_items;
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
};

class LinkedList;

// A node knows the list it is linked into. Neither a node nor a list unlinks anything when it is
// destroyed: whoever deletes a node unlinks it first, and whoever deletes a list empties or
// forgets it first.
class ListNode {
public:
    ListNode() = default;
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    virtual ~ListNode() = default;

    // Removes the node from the list that owns it, if any.
    void unlink();

    LinkedList* owner() const { return m_owner; }
    ListNode* next() const { return m_next; }
    ListNode* prev() const { return m_prev; }
    // What the node stands for: the payload given at insertion, or the node itself.
    void* payload() const { return m_payload; }

private:
    friend class LinkedList;

    LinkedList* m_owner = nullptr;
    ListNode* m_next = nullptr;
    ListNode* m_prev = nullptr;
    void* m_payload = nullptr;
};

// Every insertion links the node into this list and sets its payload (the node itself when none
// is given); a null node is ignored. A node is in at most one list at a time.
class LinkedList {
public:
    LinkedList() = default;
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;
    virtual ~LinkedList() = default;

    // Empties the list without touching the nodes, for owners that discard all of them at once.
    void reset();
    // In front of `before`; at the front when `before` is null.
    void insertBefore(ListNode* before, ListNode* node, void* payload = nullptr);
    // Behind `after`; at the end when `after` is null.
    void insertAfter(ListNode* after, ListNode* node, void* payload = nullptr);
    void pushFront(ListNode* node, void* payload = nullptr) { insertBefore(m_head, node, payload); }
    // In front of the first node for which compare(existing node, new payload) <= 0, else at the
    // end: a newcomer goes ahead of the nodes that compare equal to it.
    template <typename Compare>
    void insertSorted(Compare compare, ListNode* node, void* payload = nullptr);
    // Unlinks the node from its own list, whichever list this is; the payload stays.
    void remove(ListNode* node);

    ListNode* head() const { return m_head; }
    ListNode* tail() const { return m_tail; }
    std::int32_t count() const { return m_count; }

private:
    ListNode* m_head = nullptr;
    ListNode* m_tail = nullptr;
    std::int32_t m_count = 0;
};

template <typename Compare>
void LinkedList::insertSorted(Compare compare, ListNode* node, void* payload) {
    if (node == nullptr) return;
    void* const key = payload != nullptr ? payload : node;
    for (ListNode* existing = m_head; existing != nullptr; existing = existing->m_next) {
        if (compare(existing, key) <= 0) {
            insertBefore(existing, node, payload);
            return;
        }
    }
    insertAfter(nullptr, node, payload);
}

// Covers x to x + w - 1 and y to y + h - 1.
struct Rect16 {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t w = 0;
    std::int16_t h = 0;
};

// Clips the span [position, position + length) to the window [windowStart, windowStart +
// windowLength). A span that misses the window gets length 0 and keeps its position.
inline void clipSpan(std::int32_t windowStart, std::int32_t windowLength, std::int16_t& position,
                     std::int16_t& length) {
    const std::int64_t given = length;
    std::int64_t start = position;
    std::int64_t span = length;
    const std::int64_t windowEnd = std::int64_t{windowStart} + windowLength;
    if (windowEnd <= start || windowStart >= start + span) {
        length = 0;
        return;
    }
    if (start + span > windowEnd) span = windowEnd - start;
    if (start < windowStart) {
        span -= windowStart - start;
        start = windowStart;
    }
    if ((given > 0 && span < 0) || (given < 0 && span > 0)) span = 0;
    position = static_cast<std::int16_t>(start);
    length = static_cast<std::int16_t>(span);
}

// Clips each axis of rect to other on its own: a miss in x leaves the clipped height.
inline void intersectRect(Rect16& rect, const Rect16& other) {
    clipSpan(other.x, other.w, rect.x, rect.w);
    clipSpan(other.y, other.h, rect.y, rect.h);
}

// Touching edges count as inside.
bool rectContains(const Rect16& outer, const Rect16& inner);
// Hexadecimal digits up to the first other character ("0x" is not skipped); null gives 0.
std::int32_t parseHex(const char* text);
// Index of an element equal to value in an ascending array, or -1.
std::int32_t binarySearchInt(const std::int32_t* sorted, std::int32_t count, std::int32_t value);
