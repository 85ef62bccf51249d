// Writes the sprite formats: the bank index (a U32 table), the bank data that every sprite shares
// (images, image and rectangle modules, substitution tables) and the sprite groups built from
// them (parts, frames, animations, variants). Each writer refuses what the game would refuse to
// load, so a packed archive never holds a group that reads past one of its tables.
//
//   U32 table:  u16 count, count u32 values
//   bank data:  u8 0; u16 bank value; u16 n, n x (u16 tag, s8 reserved);
//               u16 n, n x (u16 image, u8 orientation, u8 kind);
//               u16 n, n x (s32 colour, u16 width, u16 height, s8 kind);
//               u8 n, n x (u16 count, count x (u16 module, u16 replacement, u8 mode, s16 dx,
//               s16 dy)); u8 group count
//   group:      u16 n parts, each u8 count, count x (u16 module, s16 x, s16 y);
//               u16 n frames, each u8 count, count x (u16 part, s16 x, s16 y);
//               u16 n animations, each u8 reserved, u8 count, count x (u16 frame, u16 duration);
//               u8 n variants, each ceil(image modules / 8) bytes of bits, s8 substitution table
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pack/writers/bytes.h"

namespace pack {

// A stored U32 table. Nothing (and the reason in error) past 65535 values.
std::optional<Bytes> u32Table(std::span<const std::uint32_t> values, std::string* error = nullptr);

// The ids the sprite-bank index names.
struct SpriteBankIndex {
    std::uint32_t bankDataId = 0;
    std::uint32_t firstGroupId = 0;  // group g is this id + g
    std::uint32_t imageIdBase = 0;   // image i: base + 2i upright, base + 2i + 1 axes swapped
};

// The index table: bank data, first group, (unused), the image base for software surfaces and
// the same base for any other surface kind.
Bytes spriteBankIndex(const SpriteBankIndex& index);

inline constexpr std::uint8_t SPRITE_ORIENTATION_COUNT = 8;
// Orientations from this one on draw from an image's axes-swapped half.
inline constexpr std::uint8_t SPRITE_ORIENTATION_SWAPPED = 4;
inline constexpr std::int32_t SPRITE_BOX_COLOR = -1;
inline constexpr std::uint32_t SPRITE_MAX_GROUPS = 255;

struct SpriteImageRecord {
    std::uint16_t tag = 0;
    std::int8_t reserved = -1;
};

struct SpriteImageModule {
    std::uint16_t image = 0;
    std::uint8_t orientation = 0;  // 0-7
    std::uint8_t kind = 0;
};

// A filled rectangle, or with SPRITE_BOX_COLOR a box that is never drawn, its kind telling which.
struct SpriteRectModule {
    std::int32_t color = SPRITE_BOX_COLOR;  // 0xAARRGGBB
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int8_t kind = 0;
};

enum class SubstitutionMode : std::uint8_t {
    Replace = 0,   // the replacement alone
    KeyBelow = 1,  // the key, then the replacement over it
    KeyAbove = 2,  // the replacement, then the key over it
};

struct SubstitutionEntry {
    std::uint16_t module = 0;
    std::uint16_t replacement = 0;
    SubstitutionMode mode = SubstitutionMode::Replace;
    std::int16_t dx = 0;
    std::int16_t dy = 0;
};

// Entries sorted by module, ascending (the game halves the range to find one).
struct SubstitutionTable {
    std::vector<SubstitutionEntry> entries;
};

struct SpriteBankData {
    std::uint16_t bankValue = 0;
    std::vector<SpriteImageRecord> images;
    std::vector<SpriteImageModule> imageModules;
    std::vector<SpriteRectModule> rectModules;
    std::vector<SubstitutionTable> substitutionTables;
    std::uint8_t groupCount = 0;

    // Module numbers: the image modules first, then the rectangle modules.
    std::size_t moduleCount() const { return imageModules.size() + rectModules.size(); }
};

// The stored bank data. Nothing (and the reason in error) when a count does not fit its field, an
// image module names an image past the images or an orientation past 7, or a substitution table
// is unsorted, gives a module twice, names a module past the modules or a mode past 2.
std::optional<Bytes> spriteBankData(const SpriteBankData& bank, std::string* error = nullptr);

// A module placed in a part, or a part placed in a frame, relative to the enclosing origin.
struct SpritePlacement {
    std::uint16_t number = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// Parts and frames share one layout: a list of placements.
struct SpriteComposite {
    std::vector<SpritePlacement> placements;
};

struct SpriteStep {
    std::uint16_t frame = 0;
    std::uint16_t duration = 0;  // in 10 ms units
};

struct SpriteAnimation {
    std::uint8_t reserved = 0;
    std::vector<SpriteStep> steps;
};

struct SpriteVariant {
    // Image module numbers the variant loads, in any order.
    std::vector<std::uint16_t> imageModules;
    std::int8_t substitutionTable = -1;  // -1: none
};

struct SpriteGroup {
    std::vector<SpriteComposite> parts;
    std::vector<SpriteComposite> frames;
    std::vector<SpriteAnimation> animations;
    std::vector<SpriteVariant> variants;
};

// The stored group, its variants' bit sets as wide as the bank's image modules. Nothing (and the
// reason in error) when a count does not fit its field, a part places a module past the bank's
// modules, a frame a part past the parts, an animation a frame past the frames, or a variant
// names an image module or substitution table the bank does not have.
std::optional<Bytes> spriteGroup(const SpriteGroup& group, const SpriteBankData& bank,
                                 std::string* error = nullptr);

}  // namespace pack
