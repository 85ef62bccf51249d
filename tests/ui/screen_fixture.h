// Pages run as the program runs them, over the fake platform: a flow holds the page under test,
// a listener hands it the events the app flow would (keys, the bindings' actions, the UI events
// its widgets post), and each host tick sends the keys, runs the frame and updates the flow.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/frame_clock.h"
#include "ui/flow.h"
#include "ui/ui_fixture.h"

namespace ui_test {

// A flow of the pages a test hands it; it notes each page that finishes.
class PageFlow final : public Flow {
public:
    // The next push takes this page.
    void give(std::unique_ptr<UiNode> page) { m_next = std::move(page); }

    std::int32_t createPage(std::unique_ptr<UiNode>& page, std::int32_t /*id*/) override {
        page = std::move(m_next);
        return 0;
    }
    void onPageFinished(std::int32_t id, UiNode* page) override {
        m_finished.emplace_back(id, page->result());
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> m_finished;

private:
    std::unique_ptr<UiNode> m_next;
};

// What the app flow hears through the program's listener.
inline constexpr std::uint32_t FLOW_EVENT_CODES[] = {
    EVENT_KEY_DOWN,   EVENT_KEY_UP,        EVENT_UI_SELECT,      EVENT_UI_BACK,     EVENT_UI_AUX,
    ACTION_MENU_UP,   ACTION_MENU_DOWN,    ACTION_MENU_LEFT,     ACTION_MENU_RIGHT, ACTION_SELECT,
    ACTION_BACK,      ACTION_SOFTKEY_LEFT, ACTION_SOFTKEY_RIGHT, ACTION_STAR,       EVENT_POINTER_DOWN,
    EVENT_POINTER_UP, EVENT_POINTER_MOVE,
};

inline constexpr std::int32_t PAGE_ID = 1;
inline constexpr std::uint32_t TICK_MS = 60;

class ScreenTest : public UiAppTest {
protected:
    void SetUp() override {
        UiAppTest::SetUp();
        m_listener.m_owner = &m_flow;
        for (std::uint32_t code : FLOW_EVENT_CODES) subscribeListener(m_listener, code, PRIORITY_DEFAULT);
        // The page under test stands in for the program's own pages: no app flow runs beside it.
        m_app->m_appFlow.reset();
        m_app->handleEvent(EVENT_START, 0, 0);
        m_flow.enter(0, 0);
    }
    void TearDown() override {
        m_flow.leave(0, 0);
        unsubscribeListener(m_listener);
        UiAppTest::TearDown();
    }

    // Pushes the page onto the flow (entered and activated), paints it once, as the frame after a
    // push does, and returns it.
    template <class P>
    P& push(std::unique_ptr<P> page) {
        P& raw = *page;
        m_flow.give(std::move(page));
        EXPECT_EQ(m_flow.pushPage(PAGE_ID), 0);
        m_flow.paint();
        return raw;
    }

    // One host tick: the key events go out as the host sends them, then the frame runs, and the
    // flow updates and paints as the app flow does in it.
    void hostTick(std::vector<std::uint32_t> keyEvents = {}, std::int32_t key = 0) {
        m_platform.clock.advance(TICK_MS);
        for (std::uint32_t code : keyEvents) m_app->handleEvent(code, key, 0);
        m_app->tick();
        m_flow.update(static_cast<std::int32_t>(TICK_MS));
        m_flow.paint();
    }

    // A key pressed and released in one tick, then a few quiet ticks for what it posted.
    void press(std::int32_t key) {
        hostTick({EVENT_KEY_DOWN, EVENT_KEY_UP}, key);
        hostTick();
        hostTick();
    }

    PageFlow m_flow;
    EventListener m_listener{ID_NAMED_FLAG | 0x52, nullptr, [](Event& event, EventListener& listener) {
                                 return static_cast<PageFlow*>(listener.m_owner)
                                     ->handleEvent(event.m_eventId, event.intParam(0), event.intParam(1));
                             }};
};

}  // namespace ui_test
