// Writes pictures drawn in characters, the readable source of tiles and sprite images: a palette
// names each character's colour, a sheet holds named pictures one text row a pixel row, and each
// picture becomes a palette PNG (or its axes-swapped copy, the second half of a sprite image).
//
//   palette:  # a comment
//             k 1c1424           a character and its RGB colour
//             . transparent      the colour key (magenta, hidden through the transparency chunk)
//   sheet:    # a comment
//             picture grass      a picture: its name, then its rows, all of one width
//             kk..
//             ...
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

// 0xAARRGGBB; a transparent entry is magenta with alpha 0.
inline constexpr std::uint32_t PICTURE_TRANSPARENT = 0x00ff00ff;
inline constexpr std::uint32_t PICTURE_OPAQUE = 0xff000000;
inline constexpr std::size_t PICTURE_MAX_COLORS = 256;

// The colours of a set of pictures, and each character's index into them.
struct PictureColors {
    std::vector<std::uint32_t> palette;
    std::map<char, std::uint8_t> indexOf;

    // False when the character is named already or the palette is full.
    bool add(char name, std::uint32_t color);
};

struct Picture {
    std::string name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // One palette index a pixel, rows top first.
    Bytes indices;
};

// Nothing (and the reason, with its line, in error) for a malformed palette.
std::optional<PictureColors> parsePalette(std::string_view text, std::string* error = nullptr);

// Picture rows to indices; nothing (and the reason in error) for no rows, rows of unequal width or
// a character the palette does not name.
std::optional<Picture> pictureFromRows(std::string name, const std::vector<std::string>& rows,
                                       const PictureColors& colors, std::string* error = nullptr);

// Nothing (and the reason, with its line, in error) for a malformed sheet, a picture given twice or
// a sheet without pictures.
std::optional<std::vector<Picture>> parsePictureSheet(std::string_view text, const PictureColors& colors,
                                                      std::string* error = nullptr);

// Pixel (x, y) moves to (y, x).
Picture swapAxes(const Picture& picture);

// A palette PNG of the whole palette: 4-bit up to 16 colours, else 8-bit.
PngSource picturePng(const Picture& picture, const std::vector<std::uint32_t>& palette);

}  // namespace pack
