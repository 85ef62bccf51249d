/*
 * Counts update time in m_waited until it reaches m_minimumWait, then copies the preload list's
 * percent into m_percent, which the base's update reads to fill the bar and end the page.
 */
#include "screens/pages/loading_page.h"

#include "core/runtime/event_codes.h"
#include "ui/preload_list.h"

LoadingPage::LoadingPage() = default;

LoadingPage::~LoadingPage() = default;

void LoadingPage::setPreloadList(PreloadList* list, std::uint32_t listId, std::int32_t minimumWaitMs) {
    m_list = list;
    if (m_list != nullptr) m_list->open(listId);
    m_minimumWait = minimumWaitMs;
}

std::int32_t LoadingPage::enter(std::int32_t a, std::int32_t b) {
    const std::int32_t answer = Screen::enter(a, b);
    // Hidden while the page waits.
    bar().setEnabled(false);
    return answer;
}

std::int32_t LoadingPage::leave(std::int32_t a, std::int32_t b) {
    return Screen::leave(a, b);
}

std::int32_t LoadingPage::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    if (code == ACTION_SELECT) {
        // Filling the waited time makes the next update start the loading. Once loading has
        // started, m_waited is no longer read, so a later select changes nothing.
        m_waited = m_minimumWait;
        return 1;
    }
    return ProgressPage::handleEvent(code, a, b);
}

std::int32_t LoadingPage::update(std::int32_t dt) {
    const std::int32_t answer = ProgressPage::update(dt);
    if (!m_loadingStarted) {
        m_waited += dt;
        // The list takes its first step in this same update: with a minimum of 1000 and updates of
        // 400 ms, that is the third one, at 1200.
        if (m_waited >= m_minimumWait) {
            m_loadingStarted = true;
            bar().setEnabled(true);
        }
    }
    // The percent set here reaches the bar, and ends the page, at the next update.
    if (m_loadingStarted && m_list != nullptr) {
        m_list->step();
        m_percent = m_list->percent();
    }
    return answer;
}
