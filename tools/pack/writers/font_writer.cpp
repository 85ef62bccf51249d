/*
 * Turns a text font source into a glyph sheet and the metrics that point into it, and serializes
 * both. parseFontSource reads the text line by line into a FontSource, and buildFont sorts the
 * glyphs, packs them on shelves and fills in sheet and metrics together. From there fontMetrics
 * writes the metrics bytes and fontSheetPng packs the sheet's indices into 4-bit rows. The stages
 * lean on each other: the parser admits only declared pixel characters, which buildFont looks up
 * without a check, and buildFont's sorting gives the order fontMetrics demands.
 */
#include "pack/writers/font_writer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

#include "graphics/text/font_format.h"
#include "pack/writers/text_writer.h"

namespace pack {

namespace {

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int16_t>::max();
constexpr std::uint32_t kMaxCodeStringBytes = std::numeric_limits<std::uint16_t>::max();
// Glyph sizes and offsets are stored as signed bytes, which bounds the font height and each
// glyph's width to 127.
constexpr std::int32_t kMaxGlyphSize = std::numeric_limits<std::int8_t>::max();
constexpr std::uint8_t kRecordsWithCodes = 0;
// Index 0 of a sheet's palette: the colour key, which the program draws as nothing.
constexpr std::uint32_t kSheetBackground = 0xFFFF00FF;
constexpr char kClearPixel = '.';
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kRgbMask = 0x00FFFFFF;
// A 4-bit palette sheet: the background and fifteen colours.
constexpr std::size_t kMaxColors = 15;

// T only names the caller's result type, so one helper serves every function that returns an
// optional.
template <class T>
std::optional<T> failWith(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return std::nullopt;
}

// One UTF-16 unit as its 1- to 3-byte UTF-8 form, the forms the program's decoder reads.
void putUtf8(Bytes& out, char16_t unit) {
    // Each unit is encoded by itself, so a surrogate half would take the three-byte form rather
    // than being joined with its partner. U+00C4 becomes C3 84.
    const auto code = static_cast<std::uint32_t>(unit);
    if (code < 0x80) {
        putU8(out, static_cast<std::uint8_t>(code));
    } else if (code < 0x800) {
        putU8(out, static_cast<std::uint8_t>(0xC0 | code >> 6));
        putU8(out, static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    } else {
        // The top 4 bits, the middle 6 and the low 6: U+20AC becomes E2 82 AC.
        putU8(out, static_cast<std::uint8_t>(0xE0 | code >> 12));
        putU8(out, static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F)));
        putU8(out, static_cast<std::uint8_t>(0x80 | (code & 0x3F)));
    }
}

// A code string: its UTF-8 byte length big-endian, then the bytes.
bool putCodeString(Bytes& out, const std::vector<char16_t>& codes) {
    // Encoded into a buffer of its own because the length goes first; a string that is too long
    // also leaves out untouched.
    Bytes utf8;
    for (char16_t code : codes) putUtf8(utf8, code);
    if (utf8.size() > kMaxCodeStringBytes) return false;
    // Written by hand because putU16 would store the low byte first. A length of 300 is stored as
    // 01 2C.
    putU8(out, static_cast<std::uint8_t>(utf8.size() >> 8));
    putU8(out, static_cast<std::uint8_t>(utf8.size()));
    putBytes(out, utf8);
    return true;
}

void putS8(Bytes& out, std::int8_t value) {
    putU8(out, static_cast<std::uint8_t>(value));
}

// Dropping the carriage return lets sources with CRLF line ends parse like the others. The result
// is a view into the same text, so that text must outlive it.
std::string_view trimRight(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
    const std::string copy(text);
    // strtol would consume nothing from an empty string and leave end where the full-length test
    // below expects it, so emptiness would pass as 0 without this check.
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(copy.c_str(), &end, 10);
    // The end test refuses text with a tail such as "12px"; the range test matters where long is
    // wider than 32 bits.
    if (end != copy.c_str() + copy.size() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// The result is 0x00RRGGBB without alpha, which buildFont adds. Short forms such as "FFF" are
// refused by the length.
std::optional<std::uint32_t> parseHexColor(std::string_view text) {
    const std::string copy(text);
    if (copy.size() != 6) return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(copy.c_str(), &end, 16);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// "A", "#" or "U+00C4".
std::optional<char16_t> parseGlyphCode(std::string_view text) {
    // Asking for more than two characters keeps a plain "U" a literal glyph name. Values above
    // 0xFFFF are refused because a code is one UTF-16 unit.
    if (text.size() > 2 && text.substr(0, 2) == "U+") {
        const std::string digits(text.substr(2));
        char* end = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
        if (end != digits.c_str() + digits.size() || value > 0xFFFF) return std::nullopt;
        return static_cast<char16_t>(value);
    }
    const std::optional<std::u16string> units = utf8ToUnits(text);
    if (!units || units->size() != 1) return std::nullopt;
    return units->front();
}

// The rows [first, last) of a glyph that hold ink; an empty glyph has none.
std::pair<std::uint32_t, std::uint32_t> inkedRows(const FontSourceGlyph& glyph) {
    const auto inked = [](const std::string& row) {
        return row.find_first_not_of(kClearPixel) != std::string::npos;
    };
    // Trims from both ends, so blank rows between inked ones stay. Ink in rows 2 to 6 of 9 gives
    // {2, 7}. In a blank glyph the first scan runs to the end and both values equal the row count,
    // a height of 0.
    std::uint32_t first = 0;
    auto last = static_cast<std::uint32_t>(glyph.rows.size());
    while (first < last && !inked(glyph.rows[first])) ++first;
    while (last > first && !inked(glyph.rows[last - 1])) --last;
    return {first, last};
}

}  // namespace

std::optional<Bytes> fontMetrics(const FontMetrics& metrics, std::string* error) {
    const auto glyphCount = static_cast<std::int64_t>(metrics.glyphs.size());
    const auto advanceCount = static_cast<std::int64_t>(metrics.advances.size());
    if (glyphCount > kMaxCount || advanceCount > kMaxCount) {
        return failWith<Bytes>(error, "a font holds at most 32767 glyphs and 32767 spaces");
    }
    // Comparing with >= catches duplicates as well as wrong order; starting at 1 lets an empty or
    // single-glyph list pass.
    for (std::size_t i = 1; i < metrics.glyphs.size(); ++i) {
        if (metrics.glyphs[i - 1].code >= metrics.glyphs[i].code) {
            return failWith<Bytes>(error, "glyphs must be sorted by code, each code once");
        }
    }

    Bytes out;
    putU8(out, metrics.utf8Codes ? FONT_ENCODING_UTF8_CODES : kRecordsWithCodes);
    for (std::uint32_t i = 0; i < FONT_HEADER_UNREAD_BYTES; ++i) putU8(out, 0);
    putS8(out, metrics.lineGap);
    putS8(out, metrics.spacing);
    putS8(out, metrics.height);
    putU16(out, static_cast<std::uint16_t>(glyphCount));
    putU16(out, static_cast<std::uint16_t>(advanceCount));

    // A part without records is only its zero count in the header: no code string is written for
    // it, not even an empty one.
    if (!metrics.glyphs.empty()) {
        std::vector<char16_t> codes;
        for (const FontGlyph& glyph : metrics.glyphs) codes.push_back(glyph.code);
        if (metrics.utf8Codes && !putCodeString(out, codes)) {
            return failWith<Bytes>(error, "the glyphs' codes are too long for their code string");
        }
        // The code string, where used, lists the codes in this same order, so the n-th record
        // belongs to the n-th code. A record is then 10 bytes, or 12 when it starts with its own
        // code.
        for (const FontGlyph& glyph : metrics.glyphs) {
            if (!metrics.utf8Codes) putU16(out, glyph.code);
            putU16(out, static_cast<std::uint16_t>(glyph.sheetX));
            putU16(out, static_cast<std::uint16_t>(glyph.sheetY));
            putS8(out, glyph.width);
            putS8(out, glyph.height);
            putS8(out, glyph.offsetX);
            putS8(out, glyph.offsetY);
            putS8(out, glyph.advance);
            putS8(out, 0);
        }
    }
    if (!metrics.advances.empty()) {
        std::vector<char16_t> codes;
        for (const FontAdvance& advance : metrics.advances) codes.push_back(advance.code);
        if (metrics.utf8Codes && !putCodeString(out, codes)) {
            return failWith<Bytes>(error, "the spaces' codes are too long for their code string");
        }
        // These records take 2 bytes, or 4 with the code in front; the zero byte comes before the
        // advance.
        for (const FontAdvance& advance : metrics.advances) {
            if (!metrics.utf8Codes) putU16(out, advance.code);
            putS8(out, 0);
            putS8(out, advance.advance);
        }
    }
    return out;
}

std::optional<FontSource> parseFontSource(std::string_view text, std::string* error) {
    std::vector<std::string_view> lines;
    // The <= makes a text ending in a newline yield one last empty line, which is skipped later.
    // When no newline is left, end becomes text.size() and the next start passes it, which stops
    // the loop.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(trimRight(text.substr(start, end - start)));
        start = end + 1;
    }

    FontSource source;
    std::set<char16_t> codes;
    const auto fail = [error](std::size_t line, const std::string& why) {
        return failWith<FontSource>(error, "line " + std::to_string(line + 1) + ": " + why);
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        // This test sees only lines between glyph grids. Grid rows are consumed in the glyph
        // branch, so a row starting with the pixel '#' is not taken for a comment.
        if (line.empty() || line.front() == '#') continue;
        const std::size_t blank = line.find(' ');
        const std::string_view word = line.substr(0, blank);
        const std::string_view rest =
            blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);

        if (word == "height" || word == "line_gap" || word == "spacing" || word == "space") {
            const std::optional<std::int32_t> value = parseInteger(rest);
            // The symmetric range guarantees that the values survive buildFont's narrowing to
            // signed bytes.
            if (!value || *value < -kMaxGlyphSize || *value > kMaxGlyphSize) {
                return fail(n, std::string(word) + " needs a number from -127 to 127");
            }
            if (word == "height") {
                // The height decides how many lines each glyph consumes, so it cannot change once
                // a glyph has been read.
                if (*value <= 0 || !source.glyphs.empty())
                    return fail(n, "height is positive and comes before the glyphs");
                source.height = static_cast<std::uint32_t>(*value);
            } else if (word == "line_gap") {
                source.lineGap = *value;
            } else if (word == "spacing") {
                source.spacing = *value;
            } else {
                source.spaceAdvance = *value;
            }
        } else if (word == "color") {
            // Expects the form "# FFFFFF": the pixel at 0, a space at 1, the digits from 2 on. An
            // empty or short rest gives no colour, and the test below then stops at !rgb before it
            // reads rest[0].
            const std::optional<std::uint32_t> rgb =
                rest.size() > 2 && rest[1] == ' ' ? parseHexColor(rest.substr(2)) : std::nullopt;
            if (!rgb || rest[0] == kClearPixel || source.colors.count(rest[0]) != 0) {
                return fail(n, "color needs a new pixel character other than '.' and six hex digits");
            }
            if (source.colors.size() == kMaxColors) return fail(n, "a font has at most 15 colours");
            source.colors[rest[0]] = *rgb;
        } else if (word == "glyph") {
            const std::optional<char16_t> code = parseGlyphCode(rest);
            if (!code) return fail(n, "glyph needs one character or U+ and its hex code");
            if (!codes.insert(*code).second) return fail(n, "the character has a glyph already");
            if (source.height == 0) return fail(n, "the height must come before the glyphs");
            FontSourceGlyph glyph;
            glyph.code = *code;
            for (std::uint32_t row = 0; row < source.height; ++row) {
                // Row 0 is the line right after the glyph line, n.
                const std::size_t at = n + 1 + row;
                if (at >= lines.size())
                    return fail(n, "the glyph needs " + std::to_string(source.height) + " rows");
                const std::string_view pixels = lines[at];
                if (pixels.empty() || pixels.size() > static_cast<std::size_t>(kMaxGlyphSize)) {
                    return fail(at, "a glyph is 1 to 127 pixels wide");
                }
                // Row 0 sets the width after its own checks, so only later rows can be compared
                // with it.
                if (row > 0 && pixels.size() != glyph.width)
                    return fail(at, "every row of a glyph is as wide");
                // Colours must be declared above the glyphs that use them. This check is also what
                // makes buildFont's palette lookup succeed.
                for (char pixel : pixels) {
                    if (pixel != kClearPixel && source.colors.count(pixel) == 0) {
                        return fail(at, std::string("the pixel '") + pixel + "' has no colour");
                    }
                }
                glyph.width = static_cast<std::uint32_t>(pixels.size());
                glyph.rows.emplace_back(pixels);
            }
            n += source.height;
            source.glyphs.push_back(std::move(glyph));
        } else {
            return fail(n, "unknown line '" + std::string(word) + "'");
        }
    }
    return source;
}

std::optional<BuiltFont> buildFont(const FontSource& source, std::uint32_t sheetWidth, std::string* error) {
    // Checked again because a FontSource need not come from the parser; one whose text never gave
    // a height arrives here with 0.
    if (source.height == 0 || source.height > static_cast<std::uint32_t>(kMaxGlyphSize)) {
        return failWith<BuiltFont>(error, "a font needs a height of 1 to 127");
    }
    BuiltFont font;
    font.metrics.utf8Codes = true;
    font.metrics.height = static_cast<std::int8_t>(source.height);
    font.metrics.lineGap = static_cast<std::int8_t>(source.lineGap);
    font.metrics.spacing = static_cast<std::int8_t>(source.spacing);
    if (source.spaceAdvance)
        font.metrics.advances.push_back({u' ', static_cast<std::int8_t>(*source.spaceAdvance)});

    // The palette: the background, then the colours in the order of their pixel characters.
    std::map<char, std::uint8_t> indexOf;
    // Must be the first entry, since the sheet is filled with 0 and clear pixels are never
    // written.
    font.sheet.palette.push_back(kSheetBackground);
    for (const auto& [pixel, rgb] : source.colors) {
        // The size before the push is the index of the new entry, so colours count from 1. With at
        // most fifteen of them, an index fits the 4 bits fontSheetPng gives it.
        indexOf[pixel] = static_cast<std::uint8_t>(font.sheet.palette.size());
        font.sheet.palette.push_back(kOpaque | (rgb & kRgbMask));
    }

    // Sorting pointers leaves the caller's source unchanged and avoids copying rows; they stay
    // valid because source is not modified here. Code order is what fontMetrics requires.
    std::vector<const FontSourceGlyph*> glyphs;
    for (const FontSourceGlyph& glyph : source.glyphs) glyphs.push_back(&glyph);
    std::sort(glyphs.begin(), glyphs.end(),
              [](const FontSourceGlyph* a, const FontSourceGlyph* b) { return a->code < b->code; });

    // Shelves: glyphs left to right, a new shelf when the next one does not fit the width.
    struct Placed {
        // A glyph's position on the sheet and its inked rows, lastRow exclusive. Drawing waits
        // until all glyphs are placed because the sheet's height is not known before.
        const FontSourceGlyph* glyph;
        std::uint32_t x, y, firstRow, lastRow;
    };
    std::vector<Placed> placed;
    std::uint32_t x = 0;
    std::uint32_t shelfTop = 0;
    std::uint32_t shelfHeight = 0;
    for (const FontSourceGlyph* glyph : glyphs) {
        if (glyph->width > sheetWidth) return failWith<BuiltFont>(error, "a glyph is wider than the sheet");
        // On a sheet 16 wide, three glyphs of width 6 land at x 0, x 6 and, since 12 + 6 exceeds
        // 16, at x 0 of the next shelf. The check above ensures that a fresh shelf can take the
        // glyph.
        if (x + glyph->width > sheetWidth) {
            x = 0;
            shelfTop += shelfHeight;
            shelfHeight = 0;
        }
        const auto [first, last] = inkedRows(*glyph);
        placed.push_back({glyph, x, shelfTop, first, last});
        x += glyph->width;
        // Shelves are as tall as their tallest trimmed glyph. A blank glyph adds no height but
        // still takes up its width.
        shelfHeight = std::max(shelfHeight, last - first);
    }
    font.sheet.width = sheetWidth;
    // At least one row, so a font without ink still gives a sheet that is not empty.
    font.sheet.height = std::max<std::uint32_t>(1, shelfTop + shelfHeight);
    // Glyph positions are stored as signed 16-bit values, so the sheet may not grow past 32767
    // rows.
    if (font.sheet.height > static_cast<std::uint32_t>(std::numeric_limits<std::int16_t>::max())) {
        return failWith<BuiltFont>(error, "the glyphs do not fit a sheet of that width");
    }
    font.sheet.pixels.assign(static_cast<std::size_t>(font.sheet.width) * font.sheet.height, 0);

    for (const Placed& at : placed) {
        for (std::uint32_t row = at.firstRow; row < at.lastRow; ++row) {
            const std::string& pixels = at.glyph->rows[row];
            for (std::uint32_t column = 0; column < at.glyph->width; ++column) {
                if (pixels[column] == kClearPixel) continue;
                // Cut rows are subtracted so the first inked row lands on the shelf top. With y 5,
                // firstRow 2, row 3, x 6, column 1 and width 16, the pixel is at 6 x 16 + 6 + 1 =
                // 103.
                const std::size_t offset =
                    static_cast<std::size_t>(at.y + row - at.firstRow) * font.sheet.width + at.x + column;
                // map::at throws for a pixel character without a colour, so a source built by hand
                // must declare all it uses.
                font.sheet.pixels[offset] = indexOf.at(pixels[column]);
            }
        }
        FontGlyph glyph;
        glyph.code = at.glyph->code;
        glyph.sheetX = static_cast<std::int16_t>(at.x);
        glyph.sheetY = static_cast<std::int16_t>(at.y);
        glyph.width = static_cast<std::int8_t>(at.glyph->width);
        glyph.height = static_cast<std::int8_t>(at.lastRow - at.firstRow);
        // The cut top rows come back as an offset, so glyphs keep their vertical place in the
        // line. A blank glyph would otherwise get the full font height as its offset.
        glyph.offsetY = static_cast<std::int8_t>(at.lastRow > at.firstRow ? at.firstRow : 0);
        // The advance is the grid width, blank columns included; the spacing between characters
        // stays a separate field of the metrics.
        glyph.advance = static_cast<std::int8_t>(at.glyph->width);
        font.metrics.glyphs.push_back(glyph);
    }
    return font;
}

PngSource fontSheetPng(const FontSheet& sheet) {
    constexpr int kBitsPerPixel = 4;
    constexpr std::uint32_t kPixelsPerByte = 2;
    PngSource png;
    png.width = sheet.width;
    png.height = sheet.height;
    png.color = PngColor::Palette;
    png.bitDepth = kBitsPerPixel;
    png.palette = sheet.palette;
    // Width, colour type and bit depth are set before this call, which derives the row size from
    // png.
    const std::size_t rowBytes = pngRowBytes(png);
    // The zero fill is required because two pixels are merged into each byte with |=.
    png.rows.assign(rowBytes * sheet.height, 0);
    for (std::uint32_t y = 0; y < sheet.height; ++y) {
        for (std::uint32_t x = 0; x < sheet.width; ++x) {
            const std::uint8_t index = sheet.pixels[static_cast<std::size_t>(y) * sheet.width + x];
            // The left pixel of a byte sits in its high bits.
            const int shift = x % kPixelsPerByte == 0 ? kBitsPerPixel : 0;
            // Indices 3 and 10 side by side become 0x3A. An index above 15 would spill into its
            // neighbour's half or be cut off, hence the limit on colours.
            png.rows[y * rowBytes + x / kPixelsPerByte] |= static_cast<std::uint8_t>(index << shift);
        }
    }
    return png;
}

}  // namespace pack
