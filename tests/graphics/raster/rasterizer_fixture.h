// A rasteriser state drawing into a small r5g6b5 target, with the pictures its tests compare:
// one character per pixel, '.' for the untouched background and a letter for each colour.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/raster/rasterizer.h"
#include "graphics/raster/span_fixture.h"

namespace raster_fixture {

inline constexpr std::uint16_t BACKGROUND = 0x0841;
// Texel and fill colours by the letter a picture shows them with.
inline constexpr std::array<std::uint16_t, 8> COLOURS = {0xF800, 0x07E0, 0x001F, 0xFFE0,
                                                         0x07FF, 0xF81E, 0xFFFF, 0x8410};
inline constexpr char FIRST_LETTER = 'A';
// The colour key, which keyed draws skip.
inline constexpr char KEY_LETTER = 'K';
inline constexpr std::uint16_t KEY_COLOUR = 0xF81F;

inline std::uint16_t colour(char letter) {
    if (letter == KEY_LETTER) return KEY_COLOUR;
    return COLOURS[static_cast<std::size_t>(letter - FIRST_LETTER)];
}

inline char letterOf(std::uint16_t pixel) {
    if (pixel == BACKGROUND) return '.';
    if (pixel == KEY_COLOUR) return KEY_LETTER;
    for (std::size_t i = 0; i < COLOURS.size(); ++i) {
        if (COLOURS[i] == pixel) return static_cast<char>(FIRST_LETTER + i);
    }
    return '?';
}

// Pixels of an image given as a picture.
inline std::vector<std::uint16_t> pixelsOf(const std::vector<std::string>& rows) {
    std::vector<std::uint16_t> pixels;
    for (const std::string& row : rows) {
        for (char c : row) pixels.push_back(c == '.' ? BACKGROUND : colour(c));
    }
    return pixels;
}

struct Target {
    Target(std::int32_t width, std::int32_t height)
        : width(width), height(height), pixels(static_cast<std::size_t>(width * height), BACKGROUND) {
        initRasterizerTables(state, VERTEX_BUFFER_SIZE);
        begin();
    }

    // What every draw starts with: the whole target as bounds and clip, no span routine.
    void begin() {
        beginDraw(state, width, height);
        setRasterClip(state, 0, 0, width, height);
        setSpanProgram(state, nullptr);
        RasterTarget target;
        target.color = {pf::r5g6b5, reinterpret_cast<std::uint8_t*>(pixels.data()), 2 * width, width, height};
        bindTargetBuffers(state, target);
    }

    // The flat fill in a colour, as drawArrays installs it.
    void useFlatFill(char letter) {
        const std::uint16_t c = colour(letter);
        state.m_block.colorA = 0xff;
        state.m_block.colorR = (c >> 11) << 3;
        state.m_block.colorG = ((c >> 5) & 0x3f) << 2;
        state.m_block.colorB = (c & 0x1f) << 3;
        installNativeSpanRoutine(state, drawFlatSpan);
        state.m_block.fillMode = FILL_MODE_GRADIENT_FLAT;
    }

    // A 16.16 vertex array of (x, y) pairs bound as the vertex stream.
    void useVertices(const std::vector<std::int32_t>& xy) {
        vertices = xy;
        bindVertexSource(
            state, {reinterpret_cast<const std::uint8_t*>(vertices.data()), 0, 2, VERTEX_ELEMENT_WORD, 0, 8},
            static_cast<std::int32_t>(vertices.size() / 2));
    }

    // An r5g6b5 source (top-down, tightly packed) drawn with the plain span program.
    void useImage(const std::vector<std::string>& rows) {
        image = pixelsOf(rows);
        imageWidth = static_cast<std::int32_t>(rows[0].size());
        imageHeight = static_cast<std::int32_t>(rows.size());
        program = span_fixture::loadProgram(span_fixture::PROGRAMS[0]);
        setSpanProgram(state, program.get());
        bindSourceImage(state, pf::r5g6b5, reinterpret_cast<const std::uint8_t*>(image.data()),
                        2 * imageWidth, imageWidth, imageHeight, nullptr);
    }

    // The image's quad with the corners' source coordinates of an unflipped draw.
    void drawImage() {
        const std::int32_t w = imageWidth << 16;
        const std::int32_t h = imageHeight << 16;
        rasterizeImage(state, w, h, {0, 0, w, w}, {0, h, h, 0}, false);
    }

    std::vector<std::string> picture() const {
        std::vector<std::string> rows;
        for (std::int32_t y = 0; y < height; ++y) {
            std::string row;
            for (std::int32_t x = 0; x < width; ++x)
                row += letterOf(pixels[static_cast<std::size_t>(y * width + x)]);
            rows.push_back(row);
        }
        return rows;
    }

    std::uint16_t at(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y * width + x)];
    }

    static constexpr std::uint32_t VERTEX_BUFFER_SIZE = 100;

    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint16_t> pixels;
    RasterizerState state;
    std::vector<std::int32_t> vertices;
    std::vector<std::uint16_t> image;
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    std::unique_ptr<SpanProgram> program;
};

inline constexpr std::int32_t fx(double v) {
    return static_cast<std::int32_t>(v * 65536.0);
}

}  // namespace raster_fixture
