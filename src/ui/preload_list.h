// PreloadList: acquires the resources a table resource names, a little at a time, so that a
// loading page can draw its progress between steps. What it acquires stays held until release.
#pragma once

#include <cstdint>

class U32Table;

enum PreloadState : std::int32_t {
    PRELOAD_IDLE = 0,
    PRELOAD_LOADING = 1,
    PRELOAD_FAILED = 2,
    PRELOAD_DONE = 3,
};

// A step acquires entries until this much time has passed since it began; the test comes before
// each entry, so one slow entry can overrun it.
inline constexpr std::uint32_t PRELOAD_STEP_BUDGET_MS = 100;
inline constexpr std::int32_t PRELOAD_PERCENT_FULL = 100;

class PreloadList {
public:
    PreloadList() = default;
    PreloadList(const PreloadList&) = delete;
    PreloadList& operator=(const PreloadList&) = delete;
    virtual ~PreloadList();

    // Lets go of any list open before, then acquires the list resource: loading, or failed when it
    // cannot be had or holds no table. A list that names nothing is done at once.
    void open(std::uint32_t listId);
    // Acquires entries for at most PRELOAD_STEP_BUDGET_MS; a 0 entry is skipped. An entry that
    // cannot be acquired fails the list, keeping what was acquired before it.
    void step();
    // Entries taken so far as a share of the list while loading; 100 in every other state.
    std::int32_t percent() const;
    std::int32_t getState() const { return m_state; }
    // Releases every entry acquired and the list itself; the list is idle again.
    void release();

private:
    std::uint32_t m_listId = 0;
    // The list resource's payload; null while no list is held.
    const U32Table* m_list = nullptr;
    // Entries taken so far; those below it that are not 0 are held.
    std::uint32_t m_next = 0;
    std::uint32_t m_count = 0;
    PreloadState m_state = PRELOAD_IDLE;
};
