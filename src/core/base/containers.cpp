/*
 * Backs a growable integer array and an intrusive linked list, with shared rectangle, hex and
 * search helpers. An append asks growFor for room before the count moves, while a removal shifts
 * the later values down in place. The list allocates nothing: insertion writes links, owner and
 * payload into the caller's node, and removal finds the list to repair through that owner.
 */
#include "core/base/containers.h"

#include <algorithm>
#include <new>

// ---- IntArray

namespace {

constexpr std::int32_t kMinCapacity = 10;
constexpr std::int32_t kGrowthFactor = 2;
// A buffer of this many elements or more is refused like a failed allocation.
constexpr std::int64_t kCapacityLimit = std::int64_t{1} << 30;

}  // namespace

IntArray::IntArray() {
    m_typeId = TYPE_INT_ARRAY;
}

IntArray::~IntArray() = default;

std::int32_t IntArray::get(std::int32_t index, std::int32_t& out) const {
    if (index < 0 || index >= m_count) return RESULT_BAD_INDEX;
    out = m_items[index];
    return RESULT_OK;
}

bool IntArray::growFor(std::int32_t count) {
    const std::int64_t target = std::max<std::int64_t>(kMinCapacity, kGrowthFactor * std::int64_t{count});
    if (m_capacity >= target) return true;
    // The doubling is done in 64 bits, so it cannot overflow: a count of 2^29 gives a target of
    // 2^30, which is refused here before the cast to 32 bits.
    if (target >= kCapacityLimit) return false;
    std::unique_ptr<std::int32_t[]> grown(new (std::nothrow)
                                              std::int32_t[static_cast<std::size_t>(target)]());
    if (!grown) return false;
    // The values are copied before the move below frees their old buffer; a failed allocation has
    // already returned with the array intact.
    std::copy(m_items.get(), m_items.get() + m_count, grown.get());
    m_items = std::move(grown);
    m_capacity = static_cast<std::int32_t>(target);
    return true;
}

std::int32_t IntArray::append(std::int32_t value) {
    if (!growFor(m_count + 1)) return RESULT_NO_MEMORY;
    m_items[m_count++] = value;
    return RESULT_OK;
}

std::int32_t IntArray::removeAt(std::int32_t index, std::int32_t& out) {
    if (index < 0 || index >= m_count) return RESULT_BAD_INDEX;
    out = m_items[index];
    // The overlapping copy runs forward to a lower index, so no value is overwritten before it is
    // read: removing index 1 of {4, 7, 9} yields 7 and leaves {4, 9}.
    std::copy(m_items.get() + index + 1, m_items.get() + m_count, m_items.get() + index);
    --m_count;
    return RESULT_OK;
}

// ---- LinkedList and ListNode

void ListNode::unlink() {
    if (m_owner != nullptr) m_owner->remove(this);
}

// The nodes keep their owner and links, so unlinking one afterwards would still edit this list and
// take its count below zero.
void LinkedList::reset() {
    m_head = nullptr;
    m_tail = nullptr;
    m_count = 0;
}

// The node must not be linked already, because its old neighbours are not repaired. In an empty
// list `before` stays null and equals m_head, so the node becomes both head and tail.
void LinkedList::insertBefore(ListNode* before, ListNode* node, void* payload) {
    if (node == nullptr) return;
    if (before == nullptr) before = m_head;
    node->m_owner = this;
    node->m_payload = payload != nullptr ? payload : node;
    node->m_next = before;
    node->m_prev = before != nullptr ? before->m_prev : nullptr;
    if (node->m_prev != nullptr) node->m_prev->m_next = node;
    if (before != nullptr) before->m_prev = node;
    if (before == m_head) m_head = node;
    if (m_tail == nullptr) m_tail = node;
    ++m_count;
}

void LinkedList::insertAfter(ListNode* after, ListNode* node, void* payload) {
    if (node == nullptr) return;
    if (after == nullptr) after = m_tail;
    node->m_owner = this;
    node->m_payload = payload != nullptr ? payload : node;
    node->m_prev = after;
    node->m_next = after != nullptr ? after->m_next : nullptr;
    if (node->m_next != nullptr) node->m_next->m_prev = node;
    if (after != nullptr) after->m_next = node;
    if (after == m_tail) m_tail = node;
    if (m_head == nullptr) m_head = node;
    ++m_count;
}

// Clearing the owner makes a second removal do nothing, and a node at either end hands its place
// to its neighbour, or to null when it was alone.
void LinkedList::remove(ListNode* node) {
    if (node == nullptr || node->m_owner == nullptr) return;
    LinkedList& list = *node->m_owner;
    if (node->m_prev != nullptr) {
        node->m_prev->m_next = node->m_next;
    } else {
        list.m_head = node->m_next;
    }
    if (node->m_next != nullptr) {
        node->m_next->m_prev = node->m_prev;
    } else {
        list.m_tail = node->m_prev;
    }
    --list.m_count;
    node->m_owner = nullptr;
    node->m_next = nullptr;
    node->m_prev = nullptr;
}

// ---- Numeric helpers

bool rectContains(const Rect16& outer, const Rect16& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           std::int32_t{inner.x} + inner.w <= std::int32_t{outer.x} + outer.w &&
           std::int32_t{inner.y} + inner.h <= std::int32_t{outer.y} + outer.h;
}

// Unsigned arithmetic wraps, so only the last eight digits count: "1F" gives 1 * 16 + 15 = 31 and
// "FFFFFFFF" gives -1.
std::int32_t parseHex(const char* text) {
    if (text == nullptr) return 0;
    constexpr std::uint32_t kRadix = 16;
    constexpr std::uint32_t kFirstLetterDigit = 10;
    std::uint32_t value = 0;
    for (; *text != 0; ++text) {
        const char c = *text;
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a') + kFirstLetterDigit;
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A') + kFirstLetterDigit;
        } else {
            break;
        }
        value = value * kRadix + digit;
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t binarySearchInt(const std::int32_t* sorted, std::int32_t count, std::int32_t value) {
    if (sorted == nullptr) return -1;
    std::int32_t low = 0;
    std::int32_t high = count - 1;
    while (low <= high) {
        const std::int32_t mid = low + (high - low) / 2;
        // Among equal values the first one probed wins, not the lowest index: {3, 3, 3} gives 1.
        if (sorted[mid] == value) return mid;
        if (sorted[mid] < value) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return -1;
}
