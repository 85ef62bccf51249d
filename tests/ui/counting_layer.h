// An off-screen layer that only keeps the draw count the paint target gives it, for the tests
// that check how many draws a paint made.
#pragma once

#include <cstdint>

#include "graphics/draw/offscreen_layer.h"

class CountingLayer final : public OffscreenLayer {
public:
    void begin(std::int32_t) override {}
    std::int32_t drawCount() const override { return m_count; }
    void setDrawCount(std::int32_t count) override { m_count = count; }
    std::int32_t m_count = 0;
};
