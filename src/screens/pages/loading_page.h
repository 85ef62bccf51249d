// LoadingPage: a progress page that waits a minimum time (which select cuts short), then steps a
// preload list each update and shows how far it has got; it ends with OK one update after the list
// is done or has failed.
#pragma once

#include <cstdint>

#include "screens/pages/progress_page.h"

class PreloadList;

class LoadingPage : public ProgressPage {
public:
    LoadingPage();
    ~LoadingPage() override;

    // The bar stays hidden until loading starts.
    std::int32_t enter(std::int32_t a, std::int32_t b) override;
    std::int32_t leave(std::int32_t a, std::int32_t b) override;
    // Select ends the wait.
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t update(std::int32_t dt) override;

    // The list to drive (borrowed; null loads nothing), opened here on the list resource, and the
    // least time in ms the page shows before it starts.
    void setPreloadList(PreloadList* list, std::uint32_t listId, std::int32_t minimumWaitMs);

    bool loadingStarted() const { return m_loadingStarted; }

private:
    std::int32_t m_minimumWait = 0;
    std::int32_t m_waited = 0;
    bool m_loadingStarted = false;
    PreloadList* m_list = nullptr;
};
