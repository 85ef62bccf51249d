// What the container and list tests share: the program started over the fake platform (so the
// widgets draw into its 240 x 320 frame through the real render context), controls of a set
// preferred size, a parent that records the reports its child sends, and a listener that catches
// the UI events a root posts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/frame_clock.h"
#include "graphics/draw/render_context.h"
#include "graphics/pixels/surface.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/container.h"
#include "ui/widgets/probe_control.h"

namespace ui_test {

// A control of a fixed preferred size that notes its draws by name; it takes keys and presses
// when told to.
class Item : public ProbeControl {
public:
    Item(std::vector<std::string>* drawLog = nullptr, std::string name = {}, std::int16_t height = 0)
        : m_drawLog(drawLog), m_name(std::move(name)) {
        m_preferred = {0, 0, 0, height};
        m_onDraw = [this] {
            if (m_drawLog != nullptr) m_drawLog->push_back(m_name);
        };
    }
    std::int32_t onNavigationKey(std::uint32_t code, std::int32_t, std::int32_t) override {
        m_keys.push_back(code);
        return m_takesKeys ? 1 : 0;
    }
    std::int32_t onPointer(std::uint32_t code, std::int32_t a, std::int32_t b) override {
        if (code == EVENT_POINTER_DOWN && m_takesPress) {
            Rect16 rect;
            screenRect(rect);
            if (rectContains(rect, pointerRect(b))) return 1;
        }
        return Control::onPointer(code, a, b);
    }
    // Its preferred height changes and it asks for a new layout, as a label whose text changed.
    void resize(std::int16_t height) {
        m_preferred.h = height;
        invalidateLayout();
    }

    std::vector<std::string>* m_drawLog;
    std::string m_name;
    std::vector<std::uint32_t> m_keys;
    bool m_takesKeys = false;
    bool m_takesPress = false;
};

// A parent that keeps the select, back and scroll reports of its child.
class ReportSink : public Container {
public:
    std::int32_t onChildNotify(std::int32_t kind, std::int32_t a, std::int32_t b) override {
        if (kind >= NOTIFY_SCROLL) m_reports.push_back({kind, a, b});
        return 0;
    }
    std::vector<ProbeControl::Note> m_reports;
};

inline std::vector<Delivery>* g_uiEvents = nullptr;

class ContainerTest : public UiAppTest {
protected:
    void SetUp() override {
        UiAppTest::SetUp();
        g_uiEvents = &m_uiEvents;
        for (std::uint32_t code : {EVENT_UI_SELECT, EVENT_UI_BACK, EVENT_UI_AUX})
            subscribeListener(m_listener, code, PRIORITY_DEFAULT);
    }
    void TearDown() override {
        unsubscribeListener(m_listener);
        g_uiEvents = nullptr;
        UiAppTest::TearDown();
    }

    void runPostedEvents() { m_app->m_frameClock->m_rootGroup->run(); }

    // A whole frame's drawing of the widget into the frame surface.
    void renderFrame(Widget& widget) {
        m_context->attachTarget();
        widget.requestRedraw();
        widget.render();
        m_context->detachTarget();
    }

    // The r5g6b5 pixel at (x, y) of the frame.
    std::uint16_t pixel(std::int32_t x, std::int32_t y) {
        const SurfaceLock lock(*frame());
        return reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch())[x];
    }

    static Rect16 rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return Rect16{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)};
    }

    std::vector<Delivery> m_uiEvents;
    EventListener m_listener{
        ID_NAMED_FLAG | 0x51, nullptr, [](Event& event, EventListener&) {
            g_uiEvents->push_back({0, event.m_eventId, event.intParam(0), event.intParam(1), 0});
            return std::int32_t{1};
        }};
};

inline bool sameRect(const Rect16& a, const Rect16& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// r5g6b5 of a packed ARGB colour.
constexpr std::uint16_t rgb565(std::uint32_t argb) {
    return static_cast<std::uint16_t>(((argb >> 8) & 0xf800) | ((argb >> 5) & 0x07e0) |
                                      ((argb >> 3) & 0x001f));
}

}  // namespace ui_test
