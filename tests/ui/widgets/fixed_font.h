// A font for the widgets' layout and text placement: every character is 6 pixels wide, without
// spacing, lines are 10 pixels apart, and drawText notes what it was asked to draw where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/text/font.h"

namespace ui_test {

class FixedFont final : public Font {
public:
    static constexpr std::int32_t kAdvance = 6;
    static constexpr std::int32_t kLineHeight = 10;

    struct Run {
        std::u16string text;
        std::int32_t x;
        std::int32_t y;
        std::int32_t maxWidth;
        std::int32_t maxHeight;
        bool operator==(const Run&) const = default;
    };

    std::int32_t getLineHeight() const override { return kLineHeight; }
    std::int32_t getHeight() const override { return kLineHeight; }
    std::int32_t measure(const char16_t* text, std::int32_t count, std::int32_t maxWidth,
                         std::int32_t* fitting) const override {
        if (count < 0) count = static_cast<std::int32_t>(std::u16string(text).size());
        std::int32_t width = 0;
        std::int32_t n = 0;
        while (n < count && (maxWidth < 0 || width + kAdvance <= maxWidth)) {
            width += kAdvance;
            ++n;
        }
        if (fitting != nullptr) *fitting = n;
        return width;
    }
    std::int32_t getAdvance(char16_t) const override { return kAdvance; }
    void drawText(const char16_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                  std::int32_t maxWidth, std::int32_t maxHeight) const override {
        const std::u16string all(text);
        m_runs.push_back({count < 0 ? all : all.substr(0, count), x, y, maxWidth, maxHeight});
    }

    mutable std::vector<Run> m_runs;
};

}  // namespace ui_test
