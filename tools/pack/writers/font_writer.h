// Writes bitmap fonts: the metrics resource the program reads (graphics/text/font_format.h), and
// the glyph sheet and metrics built from a pixel source, a text grid per glyph (content/fonts).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/writers/bytes.h"
#include "pack/writers/image_writer.h"

namespace pack {

struct FontGlyph {
    char16_t code = 0;
    std::int16_t sheetX = 0;
    std::int16_t sheetY = 0;
    std::int8_t width = 0;
    std::int8_t height = 0;
    std::int8_t offsetX = 0;
    std::int8_t offsetY = 0;
    std::int8_t advance = 0;
};

// A character drawn as empty space.
struct FontAdvance {
    char16_t code = 0;
    std::int8_t advance = 0;
};

struct FontMetrics {
    // Codes as UTF-8 strings before each part, or a code at the head of every record.
    bool utf8Codes = true;
    std::int8_t lineGap = 0;
    std::int8_t spacing = 0;
    std::int8_t height = 0;
    // Sorted by code.
    std::vector<FontGlyph> glyphs;
    std::vector<FontAdvance> advances;
};

// The stored metrics. Nothing (and the reason in error) when the glyphs are not sorted by code or
// a code is given twice, or a part is too long for its count or its code string.
std::optional<Bytes> fontMetrics(const FontMetrics& metrics, std::string* error = nullptr);

// A glyph sheet as palette indices, one byte a pixel, rows top first; index 0 is the transparent
// background.
struct FontSheet {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // 0xAARRGGBB.
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> pixels;
};

// The pixel source of a font, as read from its text:
//
//   # a comment              (anywhere, on a line of its own)
//   height 9                 rows of every glyph grid
//   line_gap 2               pixels between lines
//   spacing 1                pixels after every character
//   color # FFFFFF           a pixel character and its RGB colour ('.' is always clear)
//   space 3                  the advance of the space, drawn as nothing
//   glyph A                  a glyph: its character (or U+0041), then `height` rows of pixels,
//   .##.                     all as wide as the glyph; it advances by its width
//   ...
struct FontSourceGlyph {
    char16_t code = 0;
    std::uint32_t width = 0;
    // height rows of width pixel characters.
    std::vector<std::string> rows;
};

struct FontSource {
    std::uint32_t height = 0;
    std::int32_t lineGap = 0;
    std::int32_t spacing = 0;
    std::optional<std::int32_t> spaceAdvance;
    std::map<char, std::uint32_t> colors;
    std::vector<FontSourceGlyph> glyphs;
};

// Nothing (and the reason, with its line, in error) for a malformed source: an unknown line, a
// glyph whose rows are missing, ragged, too wide or use an undeclared pixel character, or a
// character given twice.
std::optional<FontSource> parseFontSource(std::string_view text, std::string* error = nullptr);

struct BuiltFont {
    FontSheet sheet;
    FontMetrics metrics;
};

// The sheet as a 4-bit palette PNG.
PngSource fontSheetPng(const FontSheet& sheet);

// Packs the glyphs into a sheet at most sheetWidth pixels wide, each cut to its inked rows (the
// cut rows become its y offset), and the metrics that point into it.
std::optional<BuiltFont> buildFont(const FontSource& source, std::uint32_t sheetWidth,
                                   std::string* error = nullptr);

}  // namespace pack
