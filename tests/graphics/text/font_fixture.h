// Fonts for the text tests, written with the packer's font writer: a fixed-pitch font of the
// printable ASCII characters, glyphs side by side on a one-row sheet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/text/bitmap_font.h"
#include "pack/writers/font_writer.h"

inline constexpr char16_t kFirstPrintable = u'!';
inline constexpr char16_t kLastPrintable = u'~';

// Every printable character but the space is a glyph `advance` wide; the space is advance-only.
inline pack::FontMetrics fixedPitchMetrics(std::int8_t advance, std::int8_t spacing, std::int8_t height = 8) {
    pack::FontMetrics metrics;
    metrics.height = height;
    metrics.lineGap = 2;
    metrics.spacing = spacing;
    for (char16_t code = kFirstPrintable; code <= kLastPrintable; ++code) {
        pack::FontGlyph glyph;
        glyph.code = code;
        glyph.sheetX = static_cast<std::int16_t>((code - kFirstPrintable) * advance);
        glyph.width = advance;
        glyph.height = height;
        glyph.advance = advance;
        metrics.glyphs.push_back(glyph);
    }
    metrics.advances.push_back({u' ', advance});
    return metrics;
}

inline void loadFont(BitmapFont& font, const pack::FontMetrics& metrics) {
    const std::optional<pack::Bytes> bytes = pack::fontMetrics(metrics);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(font.load(bytes->data(), static_cast<std::uint32_t>(bytes->size())));
}
