// A tile map drawn through the program's painter: tile images made in memory, each filled with a
// colour of its own (or with the painter fixture's pattern), so that a pixel of the target tells
// which tile was drawn there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/map/tile_map.h"
#include "graphics/draw/image.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/painter_fixture.h"
#include "graphics/pixels/surface.h"
#include "support/memory_image.h"

// Tile i's colour: its number in green, blue full, so never black.
constexpr std::uint16_t tileColour(std::int32_t tile) {
    return static_cast<std::uint16_t>((tile + 1) << 5 | 0x1F);
}
inline constexpr std::int32_t kNoTile = -1;
inline constexpr std::int32_t kOtherPixel = -2;

class MapTest : public PainterTest {
protected:
    void TearDown() override {
        m_map.clear();
        m_images.clear();
        PainterTest::TearDown();
    }

    // count tiles of w x h, each a solid colour; the map draws from them.
    void makeTiles(std::int32_t count, std::int32_t w, std::int32_t h) {
        for (std::int32_t i = 0; i < count; ++i) {
            const std::string name =
                "tile " + std::to_string(i) + " " + std::to_string(w) + "x" + std::to_string(h);
            auto image = std::make_unique<Image>();
            image->load(addImage(name.c_str(), w, h), TRANSFORM_NONE);
            ASSERT_NE(image->surface(), nullptr);
            const std::uint16_t colour = tileColour(i);
            fake::paintSurface(*image->surface(), [colour](std::int32_t, std::int32_t) { return colour; });
            m_images.push_back(std::move(image));
        }
        m_imagePointers.clear();
        for (const auto& image : m_images) m_imagePointers.push_back(image.get());
        m_map.setTileImages(m_imagePointers);
    }

    // Which tile the target shows at (x, y): its number, kNoTile on black, kOtherPixel otherwise.
    std::int32_t tileAt(std::int32_t x, std::int32_t y) {
        const std::uint16_t pixel = at(x, y);
        if (pixel == kBlack) return kNoTile;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_images.size()); ++i) {
            if (pixel == tileColour(i)) return i;
        }
        return kOtherPixel;
    }

    void drawMap() {
        clearTarget();
        m_map.drawAt(m_painter);
    }

    TileMap m_map;
    Painter m_painter;
    std::vector<std::unique_ptr<Image>> m_images;
    std::vector<Image*> m_imagePointers;
};
