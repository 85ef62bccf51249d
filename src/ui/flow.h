// Flow: a node that runs a stack of up to ten pages as a state machine. A concrete flow makes the
// page for an id (createPage) and answers a finished page (onPageFinished) by requesting a
// transition, which the next update applies before it updates the new top page.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/runtime/event_codes.h"
#include "ui/node.h"

inline constexpr std::uint32_t TYPE_FLOW = 0x42621bd4;

inline constexpr std::int32_t FLOW_MAX_PAGES = 10;

// What a requested transition does to the stack when the next update applies it.
enum TransitionMode : std::int32_t {
    TRANSITION_NONE = 0,
    TRANSITION_PUSH = 1,     // push a new page for the target id
    TRANSITION_REPLACE = 2,  // pop the top page, then push the target
    TRANSITION_RESET = 3,    // remove every page, then push the target
    TRANSITION_POP = 4,      // pop the top page; the target is ignored
    TRANSITION_POP_TO = 5,   // pop down to the target, or push it when the stack runs empty
};

// The results of pushPage and popToPage besides 0 (pushed and entered, or found on top).
inline constexpr std::int32_t FLOW_PUSH_REFUSED = 1;

// Codes every page of a flow hears, covered or not; all others go to the top page only.
inline constexpr std::array<std::uint32_t, 8> FLOW_BROADCAST_CODES = {
    EVENT_RESUME,          EVENT_PAUSE,         EVENT_REDRAW,           EVENT_SCREEN_RESIZED,
    EVENT_INTERRUPT_BEGIN, EVENT_INTERRUPT_END, EVENT_CLAMSHELL_CLOSED, EVENT_CLAMSHELL_OPENED,
};

class Flow : public UiNode {
public:
    Flow();
    // Leaves and deletes every page.
    ~Flow() override;

    // Empties the stack and forgets any pending transition. Concrete flows call it first and then
    // request their first page.
    std::int32_t enter(std::int32_t a, std::int32_t b) override;
    std::int32_t leave(std::int32_t a, std::int32_t b) override;
    void activate() override;
    void deactivate() override;
    // The broadcast codes reach every page, bottom first, and count as handled; any other code
    // goes to the top page, whose answer is returned (0 with no page).
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // Applies the pending transition, then updates the top page and reports it to onPageFinished
    // for as long as its result stays set. Answers the push's (or pop-to's) result.
    std::int32_t update(std::int32_t elapsedMs) override;
    std::int32_t paint() override;

    // The page for an id, in page: 0 = no error (the page may still be null, which declines the
    // id); any other value is an error and whatever was made is deleted.
    virtual std::int32_t createPage(std::unique_ptr<UiNode>& page, std::int32_t id) = 0;
    virtual void onPageFinished(std::int32_t id, UiNode* page) = 0;

    // Only one transition waits at a time: a second request before the next update replaces it.
    void requestTransition(std::int32_t targetId, TransitionMode mode);

    // 0 = pushed and entered; FLOW_PUSH_REFUSED when the flow declined the id or the stack is
    // full (the top is made current again); any other value is createPage's or enter's error.
    std::int32_t pushPage(std::int32_t id);
    void popPage();
    // Pops until a page with the id is on top (0); when the stack runs empty, pushes the id.
    std::int32_t popToPage(std::int32_t id);
    // Deactivates every page, then leaves and deletes them, bottom first; nothing is made
    // current and no redraw is sent.
    void clearPages();
    // Makes the highest page the top: the old top is deactivated, the new one's result cleared
    // and the page activated, and every page told to redraw.
    void makeTopCurrent();

    // The page of the lowest slot with the id, or null.
    UiNode* pageById(std::int32_t id) const;
    std::int32_t pageCount() const { return m_pageCount; }
    UiNode* topPage() const { return m_topPage; }
    std::int32_t topId() const { return m_topId; }

private:
    struct PageSlot {
        std::int32_t id = 0;
        std::unique_ptr<UiNode> page;
    };

    std::array<PageSlot, FLOW_MAX_PAGES> m_pages;
    std::int32_t m_pageCount = 0;
    std::int32_t m_pendingTarget = 0;
    TransitionMode m_pendingMode = TRANSITION_NONE;
    // The page of the highest slot once made current; owned by its slot.
    UiNode* m_topPage = nullptr;
    std::int32_t m_topId = 0;
};
