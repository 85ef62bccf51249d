// A font drawn from a glyph sheet (an image surface) and a metrics resource that places each
// character on the sheet; the metrics' stored layout is in font_format.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/text/font.h"

class Surface;

inline constexpr std::uint32_t TYPE_BITMAP_FONT = 0x6eff79d2;
// Codes below this (Latin-1, where nearly all of the game's text lies) are looked up in a table.
inline constexpr std::uint32_t FONT_DIRECT_CODES = 256;

// Where a character lies on the glyph sheet and how it sits on the line.
struct GlyphRecord {
    std::uint16_t code = 0;
    std::int16_t sheetX = 0;
    std::int16_t sheetY = 0;
    std::int8_t width = 0;
    std::int8_t height = 0;
    std::int8_t offsetX = 0;
    std::int8_t offsetY = 0;
    std::int8_t advance = 0;
    std::int8_t reserved = 0;
};

// A character drawn as empty space.
struct AdvanceOnlyRecord {
    std::uint16_t code = 0;
    std::int8_t reserved = 0;
    std::int8_t advance = 0;
};

// The metrics header as stored.
struct FontHeader {
    std::uint8_t encoding = 0;
    std::int8_t lineGap = 0;
    std::int8_t spacing = 0;
    std::int8_t height = 0;
    std::int16_t glyphCount = 0;
    std::int16_t advanceOnlyCount = 0;
};

class BitmapFont final : public Font {
public:
    BitmapFont();
    ~BitmapFont() override;

    // The sheet the glyph records point into; borrowed (it is an acquired resource's payload).
    void setImage(Surface* sheet) { m_sheet = sheet; }
    Surface* image() const { return m_sheet; }

    // Replaces the metrics with those stored in the bytes. False, and the font left without
    // records, when the bytes end before the header or a record, a code string holds fewer codes
    // than its records, or a glyph has a negative size.
    bool load(const std::uint8_t* data, std::uint32_t size);
    // Whether every glyph lies inside a sheet of this size.
    bool glyphsFitSheet(std::int32_t sheetWidth, std::int32_t sheetHeight) const;

    std::int32_t getLineHeight() const override { return m_header.height + m_header.lineGap; }
    std::int32_t getHeight() const override { return m_header.height; }
    std::int32_t measure(const char16_t* text, std::int32_t count, std::int32_t maxWidth,
                         std::int32_t* fitting) const override;
    std::int32_t getAdvance(char16_t code) const override;
    void drawText(const char16_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                  std::int32_t maxWidth, std::int32_t maxHeight) const override;

    // By bisection over the sorted glyph records; null when the font has no glyph for the code.
    // Codes below FONT_DIRECT_CODES are answered from a table that load fills with the results of
    // the same searches.
    const GlyphRecord* findGlyph(char16_t code) const {
        if (code < FONT_DIRECT_CODES) return recordAt(m_glyphs.get(), m_direct[code].glyph);
        return searchGlyph(code);
    }
    // By a linear search of the (short) advance-only list; null when there is none.
    const AdvanceOnlyRecord* findAdvanceOnly(char16_t code) const {
        if (code < FONT_DIRECT_CODES) return recordAt(m_advanceOnly.get(), m_direct[code].advanceOnly);
        return searchAdvanceOnly(code);
    }

    std::int32_t spacing() const { return m_header.spacing; }
    const FontHeader& header() const { return m_header; }
    std::int32_t glyphCount() const { return m_glyphCount; }
    std::int32_t advanceOnlyCount() const { return m_advanceOnlyCount; }

private:
    static constexpr std::int16_t NO_RECORD = -1;
    // The records of one code, as indices into the two arrays (NO_RECORD where there is none),
    // and the advance getAdvance answers for it.
    struct DirectEntry {
        std::int16_t glyph;
        std::int16_t advanceOnly;
        std::int32_t advance;
    };

    template <class Record>
    static const Record* recordAt(const Record* records, std::int16_t index) {
        return index == NO_RECORD ? nullptr : records + index;
    }
    const GlyphRecord* searchGlyph(char16_t code) const;
    const AdvanceOnlyRecord* searchAdvanceOnly(char16_t code) const;
    void fillDirectTable();
    void clear();

    Surface* m_sheet = nullptr;
    FontHeader m_header;
    std::unique_ptr<GlyphRecord[]> m_glyphs;
    std::int32_t m_glyphCount = 0;
    std::unique_ptr<AdvanceOnlyRecord[]> m_advanceOnly;
    std::int32_t m_advanceOnlyCount = 0;
    std::array<DirectEntry, FONT_DIRECT_CODES> m_direct;
};
