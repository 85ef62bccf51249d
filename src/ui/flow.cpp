/*
 * Runs a stack of pages that the flow owns, of which the topmost is the current one. A transition
 * is only noted when asked for; update applies it first, then steps the current page and passes
 * any result to onPageFinished. m_topPage is a plain pointer into the owning slots, so it has to
 * be cleared or set anew whenever the top slot changes, which is the work of makeTopCurrent,
 * popPage and clearPages.
 */
#include "ui/flow.h"

#include <algorithm>
#include <utility>

namespace {

bool isBroadcast(std::uint32_t code) {
    return std::find(FLOW_BROADCAST_CODES.begin(), FLOW_BROADCAST_CODES.end(), code) !=
           FLOW_BROADCAST_CODES.end();
}

}  // namespace

Flow::Flow() {
    m_typeId = TYPE_FLOW;
}

Flow::~Flow() {
    clearPages();
}

std::int32_t Flow::enter(std::int32_t /*a*/, std::int32_t /*b*/) {
    // A flow is entered once in its life, so the stack is empty here; should it not be, its
    // pages are left and deleted rather than forgotten.
    clearPages();
    m_pendingTarget = 0;
    m_pendingMode = TRANSITION_NONE;
    return 0;
}

std::int32_t Flow::leave(std::int32_t /*a*/, std::int32_t /*b*/) {
    clearPages();
    return 0;
}

void Flow::activate() {
    if (m_topPage != nullptr) {
        m_topPage->activate();
    } else {
        makeTopCurrent();
    }
}

void Flow::deactivate() {
    if (m_topPage != nullptr) m_topPage->deactivate();
}

std::int32_t Flow::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    if (isBroadcast(code)) {
        for (std::int32_t i = 0; i < m_pageCount; ++i) m_pages[i].page->handleEvent(code, a, b);
        // Broadcasts count as handled whatever the pages answered.
        return 1;
    }
    return m_topPage != nullptr ? m_topPage->handleEvent(code, a, b) : 0;
}

std::int32_t Flow::update(std::int32_t elapsedMs) {
    // The request is taken out before it is applied, so one made during this update is kept for
    // the next.
    const std::int32_t target = std::exchange(m_pendingTarget, 0);
    const TransitionMode mode = std::exchange(m_pendingMode, TRANSITION_NONE);

    std::int32_t outcome = 0;
    switch (mode) {
        case TRANSITION_PUSH:
            outcome = pushPage(target);
            break;
        case TRANSITION_REPLACE:
            // The page underneath becomes current for a moment before the new one covers it, so it
            // sees an activate and a deactivate.
            popPage();
            outcome = pushPage(target);
            break;
        case TRANSITION_RESET:
            clearPages();
            outcome = pushPage(target);
            break;
        case TRANSITION_POP:
            popPage();
            break;
        case TRANSITION_POP_TO:
            outcome = popToPage(target);
            break;
        case TRANSITION_NONE:
            break;
    }

    if (m_topPage != nullptr) {
        m_topPage->update(elapsedMs);
        // Reported on every update while the result stays set: the flow answers with a
        // transition, applied at the start of the next update, or with a result of its own.
        if (m_topPage->result() != PAGE_RESULT_NONE) onPageFinished(m_topId, m_topPage);
    }
    return outcome;
}

std::int32_t Flow::paint() {
    return m_topPage != nullptr ? m_topPage->paint() : 0;
}

void Flow::requestTransition(std::int32_t targetId, TransitionMode mode) {
    // One request is held at a time; a later one before the next update overwrites it.
    m_pendingTarget = targetId;
    m_pendingMode = mode;
}

std::int32_t Flow::pushPage(std::int32_t id) {
    std::unique_ptr<UiNode> page;
    if (const std::int32_t error = createPage(page, id); error != 0) return error;
    if (page == nullptr || m_pageCount == FLOW_MAX_PAGES) {
        makeTopCurrent();
        return FLOW_PUSH_REFUSED;
    }

    PageSlot& slot = m_pages[m_pageCount];
    slot.id = id;
    slot.page = std::move(page);
    ++m_pageCount;
    // The page is already on the stack here, so pageById can find it during its own enter. If
    // enter fails, the earlier current page stays as it was.
    if (const std::int32_t error = slot.page->enter(0, 0); error != 0) {
        // A page that could not start is not kept: nothing may find it once it is deleted.
        --m_pageCount;
        slot.page.reset();
        slot.id = 0;
        return error;
    }
    makeTopCurrent();
    return 0;
}

void Flow::popPage() {
    if (m_topPage != nullptr) {
        m_topPage->deactivate();
        m_topPage->leave(0, 0);
    }
    if (m_pageCount > 0) {
        --m_pageCount;
        m_pages[m_pageCount].page.reset();
        m_pages[m_pageCount].id = 0;
    }
    // Cleared first, because makeTopCurrent would otherwise deactivate the page just deleted.
    m_topPage = nullptr;
    m_topId = 0;
    makeTopCurrent();
}

// With pages 1, 2, 3 on the stack, a target of 1 deletes 3 and then 2; a target of 7 empties the
// stack and pushes 7.
std::int32_t Flow::popToPage(std::int32_t id) {
    while (m_pageCount > 0 && m_pages[m_pageCount - 1].id != id) popPage();
    if (m_pageCount > 0) return 0;
    return pushPage(id);
}

void Flow::clearPages() {
    m_topPage = nullptr;
    m_topId = 0;
    // Every page is deactivated before the first one is left and deleted.
    for (std::int32_t i = 0; i < m_pageCount; ++i) m_pages[i].page->deactivate();
    for (std::int32_t i = 0; i < m_pageCount; ++i) {
        m_pages[i].page->leave(0, 0);
        m_pages[i].page.reset();
        m_pages[i].id = 0;
    }
    m_pageCount = 0;
}

void Flow::makeTopCurrent() {
    if (m_topPage != nullptr) m_topPage->deactivate();
    if (m_pageCount == 0) {
        m_topPage = nullptr;
        m_topId = 0;
    } else {
        PageSlot& top = m_pages[m_pageCount - 1];
        m_topPage = top.page.get();
        m_topId = top.id;
        // Without this, a page uncovered again would report its old result at the next update.
        m_topPage->clearResult();
        m_topPage->activate();
    }
    for (std::int32_t i = 0; i < m_pageCount; ++i) m_pages[i].page->handleEvent(EVENT_REDRAW, 0, 0);
}

UiNode* Flow::pageById(std::int32_t id) const {
    for (std::int32_t i = 0; i < m_pageCount; ++i) {
        if (m_pages[i].id == id) return m_pages[i].page.get();
    }
    return nullptr;
}
