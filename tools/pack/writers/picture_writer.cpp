/*
 * Reads text palettes and picture sheets and turns the drawings into indexed pixels ready for the
 * PNG writer. parsePalette gives each character an index, and parsePictureSheet collects the rows
 * of a picture and has pictureFromRows look their characters up. Both parsers take their lines
 * from contentLines, which keeps the original line numbers for error messages. picturePng must get
 * the palette the indices were made with, since a Picture does not carry it.
 */
#include "pack/writers/picture_writer.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace pack {

namespace {

constexpr std::size_t kFourBitColors = 16;
constexpr std::string_view kBlanks = "\t\n\f\r ";
constexpr std::string_view kPictureWord = "picture";

// The result is a view into the argument, so it is valid only as long as that text is.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::nullopt_t refuse(std::string* error, std::size_t line, const std::string& why) {
    if (error != nullptr) *error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
}

// Lines without comments and blank lines, numbered from 1.
std::vector<std::pair<std::size_t, std::string>> contentLines(std::string_view text) {
    std::vector<std::pair<std::size_t, std::string>> lines;
    std::istringstream in{std::string(text)};
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the filter, so dropped lines still count and messages match the source
        // text.
        ++number;
        const std::string_view body = trimmed(line);
        // Trimming also takes off the carriage return of a CRLF line. The comment test looks at
        // the first character that is not blank, so neither a palette line nor a pixel row can
        // start with '#'.
        if (body.empty() || body.front() == '#') continue;
        lines.emplace_back(number, std::string(body));
    }
    return lines;
}

std::optional<std::uint32_t> parseRgb(std::string_view text) {
    if (text == "transparent") return PICTURE_TRANSPARENT;
    const std::string digits(text);
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(digits.c_str(), &end, 16);
    // Both tests are needed: "fff" parses but is too short, and "12345g" has the length but stops
    // at the g. "1c1424" gives 0xff1c1424.
    if (digits.size() != 6 || end != digits.c_str() + digits.size()) return std::nullopt;
    return PICTURE_OPAQUE | static_cast<std::uint32_t>(rgb);
}

}  // namespace

bool PictureColors::add(char name, std::uint32_t color) {
    if (indexOf.count(name) != 0 || palette.size() == PICTURE_MAX_COLORS) return false;
    // The index is the palette size before the push. The limit of 256 keeps it at 255 or less, so
    // it fits the byte.
    indexOf[name] = static_cast<std::uint8_t>(palette.size());
    palette.push_back(color);
    return true;
}

std::optional<PictureColors> parsePalette(std::string_view text, std::string* error) {
    PictureColors colors;
    for (const auto& [number, line] : contentLines(text)) {
        // The character, then its colour; anything after the colour is a note.
        std::istringstream words(line.substr(1));
        std::string value;
        words >> value;
        const std::optional<std::uint32_t> color = parseRgb(value);
        // The length is tested before line[1] is read. The blank after the character is required,
        // so "k1c1424" is refused.
        if (line.size() < 2 || kBlanks.find(line[1]) == std::string_view::npos || !color)
            return refuse(error, number, "a palette line is a character and rrggbb or transparent");
        if (!colors.add(line[0], *color))
            return refuse(error, number, "a character named twice, or more than 256 colours");
    }
    if (colors.palette.empty()) return refuse(error, 0, "the palette names no colours");
    return colors;
}

std::optional<Picture> pictureFromRows(std::string name, const std::vector<std::string>& rows,
                                       const PictureColors& colors, std::string* error) {
    // Built before name is moved into the picture, as the later messages still need it.
    const std::string label = "picture '" + name + "'";
    if (rows.empty() || rows.front().empty()) {
        if (error != nullptr) *error = label + " has no pixels";
        return std::nullopt;
    }
    Picture picture{std::move(name),
                    static_cast<std::uint32_t>(rows.front().size()),
                    static_cast<std::uint32_t>(rows.size()),
                    {}};
    for (const std::string& row : rows) {
        if (row.size() != picture.width) {
            if (error != nullptr) *error = label + ": every row has the same width";
            return std::nullopt;
        }
        for (char pixel : row) {
            const auto found = colors.indexOf.find(pixel);
            if (found == colors.indexOf.end()) {
                if (error != nullptr) *error = label + ": no colour is named '" + std::string(1, pixel) + "'";
                return std::nullopt;
            }
            picture.indices.push_back(found->second);
        }
    }
    return picture;
}

std::optional<std::vector<Picture>> parsePictureSheet(std::string_view text, const PictureColors& colors,
                                                      std::string* error) {
    std::vector<Picture> pictures;
    std::set<std::string> names;
    std::string name;
    // Line of the open picture's heading; 0 means none is open yet, which works because lines
    // count from 1.
    std::size_t start = 0;
    std::vector<std::string> rows;
    const auto finish = [&]() -> bool {
        if (start == 0) return true;
        std::string why;
        std::optional<Picture> picture = pictureFromRows(name, rows, colors, &why);
        if (!picture) {
            // A fault in any row is reported at the picture's heading line.
            refuse(error, start, why);
            return false;
        }
        pictures.push_back(std::move(*picture));
        return true;
    };
    for (const auto& [number, line] : contentLines(text)) {
        // The word must be followed by a blank. As lines are trimmed, a name then always follows,
        // and a bare "picture" is read as a row of pixels.
        const bool opens = line.compare(0, kPictureWord.size(), kPictureWord) == 0 &&
                           line.size() > kPictureWord.size() &&
                           kBlanks.find(line[kPictureWord.size()]) != std::string_view::npos;
        if (!opens) {
            if (start == 0) return refuse(error, number, "pixels before the first 'picture' line");
            rows.push_back(line);
            continue;
        }
        // Closes the previous picture while name, start and rows still describe it; they are
        // replaced just below.
        if (!finish()) return std::nullopt;
        name = std::string(trimmed(std::string_view(line).substr(kPictureWord.size())));
        if (!names.insert(name).second) return refuse(error, number, "picture '" + name + "' is given twice");
        start = number;
        rows.clear();
    }
    // No heading follows the last picture, so it is closed here.
    if (!finish()) return std::nullopt;
    if (pictures.empty()) return refuse(error, 0, "the sheet holds no pictures");
    return pictures;
}

Picture swapAxes(const Picture& picture) {
    Picture swapped{picture.name, picture.height, picture.width, Bytes(picture.indices.size())};
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            // The new row length is the old height. In a 3 x 2 picture, pixel (2, 0) at index 2
            // moves to (0, 2), at index 2 * 2 + 0 = 4.
            swapped.indices[static_cast<std::size_t>(x) * swapped.width + y] =
                picture.indices[static_cast<std::size_t>(y) * picture.width + x];
        }
    }
    return swapped;
}

PngSource picturePng(const Picture& picture, const std::vector<std::uint32_t>& palette) {
    PngSource source;
    source.color = PngColor::Palette;
    source.width = picture.width;
    source.height = picture.height;
    // The depth follows the palette's size, not the colours this picture uses.
    source.bitDepth = palette.size() <= kFourBitColors ? 4 : 8;
    source.palette = palette;
    const std::size_t perByte = 8 / static_cast<std::size_t>(source.bitDepth);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; x += static_cast<std::uint32_t>(perByte)) {
            std::uint32_t packed = 0;
            for (std::size_t k = 0; k < perByte; ++k) {
                // Past the right edge the fill is 0, which completes the last byte of an odd 4-bit
                // row.
                const std::uint32_t index =
                    x + k < picture.width
                        ? picture.indices[static_cast<std::size_t>(y) * picture.width + x + k]
                        : 0;
                // The leftmost pixel ends in the high bits: indices 1, 2, 3 at 4 bits become the
                // bytes 0x12 and 0x30, the 2 bytes pngRowBytes expects.
                packed = packed << source.bitDepth | index;
            }
            source.rows.push_back(static_cast<std::uint8_t>(packed));
        }
    }
    return source;
}

}  // namespace pack
