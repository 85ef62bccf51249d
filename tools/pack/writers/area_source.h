// Reads an area drawn in text (content/areas/*.area) into the values the area writer lays out,
// refusing what the world would refuse to load, with the line it is on.
//
// Lines are words; a line whose first word starts with '#' is a comment, and so is the rest of a
// line from a word that starts with '#'. The layers come in the order the world numbers them:
//   tiles <tile width> <tile height>       a drawn tile layer
//   collision <tile width> <tile height>   the collision layer (always layer 1)
//   sprites <width> <height>               a sprite layer, its size in pixels
// A tile layer maps characters to cells, then draws its grid:
//   legend <character> <tile number | empty> [transform]    (a drawn layer)
//   legend <character> <free | wall | low_wall | slide | gate_up | gate_down | gate_left |
//          gate_right>                                       (the collision layer)
//   grid
//   <one line a row of cells, one character a cell, up to the first blank line>
// Its size in pixels is its columns and rows times its tile size. Transforms are none, mirror,
// rot180, mirror_rot180, rot90, rot270, mirror_rot90, mirror_rot270 (or 0-7).
// A sprite layer lists its objects, each opened by its type (an actor type's name without ACTOR_ in
// lower case, its number, or scene_sprite) and position, followed by its lines:
//   object <type> <x> <y>
//   sprite <group> <animation> [variant [transform]]    required
//   id <n>                                              actors; -1 when left out
//   facing <up | down | left | right>                   actors; down when left out
//   subtype <0-7>                                       enemies, required
//   <parameter> <value>...                              every parameter of the type, by name, in
//                                                       the order the actor reads them
// Speeds and distances are given as stored: 24/100 pixel per update.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/area_data.h"
#include "pack/writers/area_writer.h"

namespace pack {

// The world appends its shot and trail pools to a sprite layer's objects, and numbers every slot
// in 16 bits: the program's own limit.
inline constexpr std::size_t AREA_MAX_LAYER_OBJECTS = MAX_LAYER_OBJECTS;

// How many values an actor of the type (an enemy of the subtype, a pickup of the item kind) is
// written with; nothing for a type or subtype the actors do not have.
std::optional<std::size_t> areaParamCount(std::int16_t type, std::int16_t subtype, std::int16_t itemKind);

// The area, with every cell of a drawn layer below tileImageCount (the images of the tile set it
// is drawn with). Nothing, with the line and the reason in error, for a text that is no area the
// world loads.
std::optional<Area> parseAreaSource(std::string_view text, std::uint32_t tileImageCount,
                                    std::string* error = nullptr);

}  // namespace pack
