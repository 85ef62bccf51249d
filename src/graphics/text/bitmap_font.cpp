/*
 * Turns the bytes of a metrics resource into glyph records, a list of empty-space characters and a
 * table for the codes below 256, then measures text from them. Loading passes a MetricsReader over
 * the header, the glyph part and the advance-only part in stored order, holds the results in
 * locals, and moves them into the font once the input is accepted. The table is then filled by
 * running the two searches for the low codes, so it must be rebuilt whenever the records change.
 * Where a code has both kinds of record, the advance-only one decides its advance.
 */
#include "graphics/text/bitmap_font.h"

#include <algorithm>
#include <new>

#include "core/io/memory_input_stream.h"
#include "graphics/text/font_format.h"

namespace {

std::int32_t lengthUpToNul(const char16_t* text) {
    std::int32_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

// The reader of one metrics resource. Every count is checked against the bytes left before its
// records are allocated, and the stream's error flag once the records are read.
class MetricsReader {
public:
    MetricsReader(const std::uint8_t* data, std::uint32_t size) { m_stream.attach(data, size); }

    bool readHeader(FontHeader& header) {
        // The reads below take 1 + 4 + 3 + 2 + 2 = 12 bytes, exactly the size tested here, and
        // must stay in stored order.
        if (m_stream.remaining() < FONT_HEADER_SIZE) return false;
        header.encoding = m_stream.readU8();
        m_stream.skip(FONT_HEADER_UNREAD_BYTES);
        header.lineGap = m_stream.readS8();
        header.spacing = m_stream.readS8();
        header.height = m_stream.readS8();
        header.glyphCount = m_stream.readS16();
        header.advanceOnlyCount = m_stream.readS16();
        m_utf8Codes = header.encoding == FONT_ENCODING_UTF8_CODES;
        // One buffer serves both code strings: room for the longer part's codes and a terminator.
        const std::int32_t longest = std::max<std::int32_t>({0, header.glyphCount, header.advanceOnlyCount});
        if (m_utf8Codes && longest > 0) {
            m_codeCapacity = static_cast<std::uint32_t>(longest) + 1;
            m_codes.reset(new (std::nothrow) char16_t[m_codeCapacity]);
            if (!m_codes) return false;
        }
        return !m_stream.hasError();
    }

    // Reads the code string of a part (with UTF-8 codes) and checks that count records of
    // recordSize bytes follow.
    bool beginPart(std::int32_t count, std::uint32_t recordSize) {
        // The caller passes a positive count, so readHeader has already allocated the code buffer
        // when the codes are UTF-8.
        if (m_utf8Codes) {
            std::fill(m_codes.get(), m_codes.get() + m_codeCapacity, char16_t{0});
            const std::uint32_t units = m_stream.readUtf8String(m_codes.get(), m_codeCapacity);
            if (m_stream.hasError() || units < static_cast<std::uint32_t>(count)) return false;
        } else {
            // Without a code string each record carries its own code, so a glyph record grows from
            // 10 bytes to 12.
            recordSize += FONT_CODE_SIZE;
        }
        // Dividing the bytes left avoids a product that could overflow: 30 bytes left at 12 per
        // record hold 2 records, so a count of 3 is refused.
        return m_stream.remaining() / recordSize >= static_cast<std::uint32_t>(count);
    }

    // With codes inside the records this consumes two bytes of the stream, so it must be the first
    // read of a record and be called once per record, in order. With a code string it only looks
    // up the index and leaves the stream alone.
    std::uint16_t code(std::int32_t index) {
        return m_utf8Codes ? static_cast<std::uint16_t>(m_codes[index]) : m_stream.readU16();
    }

    GlyphRecord glyph(std::int32_t index) {
        GlyphRecord glyph;
        glyph.code = code(index);
        glyph.sheetX = m_stream.readS16();
        glyph.sheetY = m_stream.readS16();
        glyph.width = m_stream.readS8();
        glyph.height = m_stream.readS8();
        glyph.offsetX = m_stream.readS8();
        glyph.offsetY = m_stream.readS8();
        glyph.advance = m_stream.readS8();
        glyph.reserved = m_stream.readS8();
        return glyph;
    }

    AdvanceOnlyRecord advanceOnly(std::int32_t index) {
        AdvanceOnlyRecord record;
        record.code = code(index);
        record.reserved = m_stream.readS8();
        record.advance = m_stream.readS8();
        return record;
    }

    bool failed() const { return m_stream.hasError(); }

private:
    MemoryInputStream m_stream;
    bool m_utf8Codes = false;
    std::unique_ptr<char16_t[]> m_codes;
    std::uint32_t m_codeCapacity = 0;
};

}  // namespace

BitmapFont::BitmapFont() {
    m_typeId = TYPE_BITMAP_FONT;
    // The table has no initializer of its own; without this fill, a font that was never loaded
    // would answer low codes from indeterminate entries.
    m_direct.fill({NO_RECORD, NO_RECORD, 0});
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::clear() {
    m_header = FontHeader{};
    m_glyphs.reset();
    m_glyphCount = 0;
    m_advanceOnly.reset();
    m_advanceOnlyCount = 0;
    m_direct.fill({NO_RECORD, NO_RECORD, 0});
}

void BitmapFont::fillDirectTable() {
    for (std::uint32_t code = 0; code < FONT_DIRECT_CODES; ++code) {
        const auto c = static_cast<char16_t>(code);
        const GlyphRecord* glyph = searchGlyph(c);
        const AdvanceOnlyRecord* space = searchAdvanceOnly(c);
        // The counts are 16-bit, so every index fits.
        m_direct[code].glyph =
            glyph != nullptr ? static_cast<std::int16_t>(glyph - m_glyphs.get()) : NO_RECORD;
        m_direct[code].advanceOnly =
            space != nullptr ? static_cast<std::int16_t>(space - m_advanceOnly.get()) : NO_RECORD;
        // The same precedence as getAdvance uses for higher codes: a code with an advance-only
        // record of 4 and a glyph advance of 6 gets 4, and a code with neither gets 0.
        m_direct[code].advance = space != nullptr ? space->advance : glyph != nullptr ? glyph->advance : 0;
    }
}

bool BitmapFont::load(const std::uint8_t* data, std::uint32_t size) {
    // The old metrics go first, so any early return below leaves an empty font rather than a mix
    // of old and new records. The sheet pointer is not touched.
    clear();
    if (data == nullptr) return false;
    MetricsReader reader(data, size);
    FontHeader header;
    if (!reader.readHeader(header)) return false;

    std::unique_ptr<GlyphRecord[]> glyphs;
    // A negative count is taken as an absent part, for which no code string or record is read.
    const std::int32_t glyphCount = std::max<std::int32_t>(0, header.glyphCount);
    if (glyphCount > 0) {
        if (!reader.beginPart(glyphCount, FONT_GLYPH_RECORD_SIZE)) return false;
        glyphs.reset(new (std::nothrow) GlyphRecord[glyphCount]);
        if (!glyphs) return false;
        for (std::int32_t i = 0; i < glyphCount; ++i) {
            glyphs[i] = reader.glyph(i);
            // glyphsFitSheet tests only the far edges against the sheet size, which is enough
            // because negative sizes are refused here.
            if (glyphs[i].width < 0 || glyphs[i].height < 0) return false;
        }
    }

    std::unique_ptr<AdvanceOnlyRecord[]> advanceOnly;
    const std::int32_t advanceOnlyCount = std::max<std::int32_t>(0, header.advanceOnlyCount);
    if (advanceOnlyCount > 0) {
        if (!reader.beginPart(advanceOnlyCount, FONT_ADVANCE_RECORD_SIZE)) return false;
        advanceOnly.reset(new (std::nothrow) AdvanceOnlyRecord[advanceOnlyCount]);
        if (!advanceOnly) return false;
        for (std::int32_t i = 0; i < advanceOnlyCount; ++i) advanceOnly[i] = reader.advanceOnly(i);
    }
    if (reader.failed()) return false;

    // The header keeps the counts as stored, while the members below hold them clamped to zero;
    // loops over the records must use the members.
    m_header = header;
    m_glyphs = std::move(glyphs);
    m_glyphCount = glyphCount;
    m_advanceOnly = std::move(advanceOnly);
    m_advanceOnlyCount = advanceOnlyCount;
    // The searches read the member arrays and counts, so this has to follow the moves above.
    fillDirectTable();
    return true;
}

// The sums are computed as int, so 16-bit positions cannot wrap. Touching the edge is allowed: x
// 100 with width 28 fits a sheet 128 wide. A font without glyphs fits any size.
bool BitmapFont::glyphsFitSheet(std::int32_t sheetWidth, std::int32_t sheetHeight) const {
    for (std::int32_t i = 0; i < m_glyphCount; ++i) {
        const GlyphRecord& glyph = m_glyphs[i];
        if (glyph.sheetX < 0 || glyph.sheetY < 0 || glyph.sheetX + glyph.width > sheetWidth ||
            glyph.sheetY + glyph.height > sheetHeight) {
            return false;
        }
    }
    return true;
}

const GlyphRecord* BitmapFont::searchGlyph(char16_t code) const {
    const GlyphRecord* const first = m_glyphs.get();
    const GlyphRecord* const last = first + m_glyphCount;
    // Bisection relies on the records being in ascending order of unsigned code. The result may be
    // the first greater code or the end, hence the two tests below; with no records both ends are
    // equal and the answer is null.
    const GlyphRecord* found = std::lower_bound(
        first, last, code, [](const GlyphRecord& glyph, char16_t wanted) { return glyph.code < wanted; });
    return found != last && found->code == code ? found : nullptr;
}

const AdvanceOnlyRecord* BitmapFont::searchAdvanceOnly(char16_t code) const {
    for (std::int32_t i = 0; i < m_advanceOnlyCount; ++i) {
        if (m_advanceOnly[i].code == code) return &m_advanceOnly[i];
    }
    return nullptr;
}

std::int32_t BitmapFont::getAdvance(char16_t code) const {
    if (code < FONT_DIRECT_CODES) return m_direct[code].advance;
    if (const AdvanceOnlyRecord* space = findAdvanceOnly(code)) return space->advance;
    if (const GlyphRecord* glyph = findGlyph(code)) return glyph->advance;
    return 0;
}

std::int32_t BitmapFont::measure(const char16_t* text, std::int32_t count, std::int32_t maxWidth,
                                 std::int32_t* fitting) const {
    std::int32_t width = 0;
    std::int32_t measured = 0;
    if (text != nullptr) {
        const std::int32_t spacing = m_header.spacing;
        const std::int32_t length = count < 0 ? lengthUpToNul(text) : count;
        for (; measured < length; ++measured) {
            const std::int32_t advance = getAdvance(text[measured]);
            // A positive spacing counts towards the limit and a negative one does not lower what a
            // character needs. With advance 5 and spacing 1, a limit of 12 takes two characters,
            // and the width returned is 11.
            if (maxWidth >= 0 && std::max(advance, advance + spacing) > maxWidth - width) break;
            width += advance + spacing;
        }
        // No spacing after the last character.
        if (measured > 0) width -= spacing;
    }
    if (fitting != nullptr) *fitting = measured;
    return width;
}
