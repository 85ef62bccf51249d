// A control that records what the toolkit asks of it: its layouts and draws, and the
// notifications its children send it, which it passes on like any control when told to.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/widgets/control.h"

namespace ui_test {

class ProbeControl : public Control {
public:
    struct Note {
        std::int32_t kind;
        std::int32_t a;
        std::int32_t b;
        bool operator==(const Note&) const = default;
    };

    void layout() override {
        ++m_layouts;
        if (m_onLayout) m_onLayout();
        m_preferredWidth = m_preferred.w;
        m_preferredHeight = m_preferred.h;
    }
    void draw() override {
        ++m_draws;
        if (m_onDraw) m_onDraw();
    }
    std::int32_t onChildNotify(std::int32_t kind, std::int32_t a, std::int32_t b) override {
        m_notes.push_back({kind, a, b});
        return m_passNotes ? Control::onChildNotify(kind, a, b) : 0;
    }

    Rect16 m_preferred;
    std::int32_t m_layouts = 0;
    std::int32_t m_draws = 0;
    std::function<void()> m_onLayout;
    std::function<void()> m_onDraw;
    std::vector<Note> m_notes;
    bool m_passNotes = false;
};

}  // namespace ui_test
