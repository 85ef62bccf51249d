/*
 * Turns the text of an area into an Area value in one pass, stopping at the first line it refuses.
 * The text is split into lines, and read sends each one on by its first word: layer lines append a
 * layer, legend and grid lines fill the newest tile layer, and object lines fill the newest sprite
 * layer. An object's parameters are checked against constant tables of named fields, picked by
 * actor type and, for enemies, by subtype. areaParamCount answers from the same tables, so a
 * change there alters both what the parser accepts and the count it reports. One index into the
 * lines is shared by the parsing steps; grid and object move it past the lines they consume.
 */
#include "pack/writers/area_source.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <vector>

#include "game/actors/actor.h"
#include "game/map/tile_map.h"
#include "game/world/game_world.h"
#include "graphics/draw/image.h"
#include "pack/writers/source_lines.h"

namespace pack {

namespace {

// The world takes the collision layer and the sprite layer that holds the shots by their numbers.
constexpr std::size_t kCollisionLayer = AREA_COLLISION_LAYER;
// openLayer demands a sprite layer at this index, and read demands that the area reaches it. The
// messages there spell the layer number out, so they have to follow any change here.
constexpr std::size_t kShotLayer = POOL_LAYER;
// The largest count the 8-bit columns and rows of a tile layer can hold.
constexpr std::size_t kMaxGridSide = 255;
constexpr std::int16_t kNoId = -1;
// An index into kFacings, where "down" is entry 1.
constexpr std::int16_t kFacingDown = 1;
// Counts the subtypes on the understanding that they run from 0 without gaps and that
// ENEMY_GRABBER_ALT is the last. A subtype added after it needs this constant, kEnemyFields and
// the "0 to 7" message changed together.
constexpr std::int16_t kEnemySubtypes = ENEMY_GRABBER_ALT + 1;

// ---- what each actor reads ----

enum class FieldRule : std::uint8_t {
    // The object must have a line for the field, in its place in the table.
    Always,
    // Only for the item kinds that start a script when collected.
    ScriptedItem,
    // Read and skipped by the actor: written as zeros, never named.
    Skipped,
};

// One parameter line of an object: its name, then its values. The order of the rows in a table is
// both the order the source lines must have and the order of the values in AreaObject::params.
struct ParamField {
    std::string_view name;
    // How many 16-bit values follow the name on the line; "hit_box" with 4 makes a line of five
    // words.
    std::uint8_t values = 1;
    FieldRule rule = FieldRule::Always;
};

constexpr std::uint8_t kBox = 4;  // dx, dy, width, height
// The item kinds that start a script when collected; the actor keeps the kind in a byte.
constexpr std::int8_t kScriptedItems[] = {1, 2, 3, 15};

// The kind is cut to a byte before the search so that the answer matches what the actor sees: 257
// becomes 1 and counts as scripted, while 4 does not.
bool startsScript(std::int16_t itemKind) {
    return std::find(std::begin(kScriptedItems), std::end(kScriptedItems),
                     static_cast<std::int8_t>(itemKind)) != std::end(kScriptedItems);
}

using Fields = std::span<const ParamField>;

constexpr ParamField kPlayer[] = {{"speed"},       {"max_health"}, {"ride"},      {"slide_speed"},
                                  {"carry_speed"}, {"ride_level"}, {"dash_speed"}};
// item_kind has to stand before script_id, because params decides on the script from the kind it
// has already read. Kind 2 gives three values, kind 5 only two.
constexpr ParamField kPickup[] = {
    {"keep_animation"}, {"item_kind"}, {"script_id", 1, FieldRule::ScriptedItem}};
// The fields after script_id move up one place when the kind starts no script: shot_proof is the
// fourth value for kind 1 and the third for kind 4.
constexpr ParamField kHiddenPickup[] = {{"keep_animation"},
                                        {"item_kind"},
                                        {"script_id", 1, FieldRule::ScriptedItem},
                                        {"shot_proof"},
                                        {"linked_id"}};
constexpr ParamField kLift[] = {{"target_y"}, {"speed"}};
// Shared by several actor types in kActorTypes, so a field added here changes all of them.
constexpr ParamField kScriptBox[] = {{"hit_box", kBox}, {"script_id"}};
constexpr ParamField kPassage[] = {{"directions"}, {"hurt_box", kBox}, {"automatic"}};
constexpr ParamField kAnimatedProp[] = {{"kind"}, {"script_id"}};
constexpr ParamField kUsable[] = {{"script_id"}, {"state0_script_id"}, {"linked_id"}};
constexpr ParamField kCarryBlock[] = {{"enabled"}};
constexpr ParamField kToggle[] = {{"state"}, {"solid_box", kBox}, {"toggled"}};
constexpr ParamField kToggleAlt[] = {{"state"}, {"solid_box", kBox}};
// Holds the same fields as kScriptBox but with the script first. The values are stored by
// position, so the two tables cannot stand in for each other.
constexpr ParamField kKeyZone[] = {{"script_id"}, {"hit_box", kBox}};
constexpr ParamField kHitBox[] = {{"hit_box", kBox}};
// Thirteen values in all: the four zeros of the skipped field sit between zone_box and side_speed,
// and keep the last three values in their places.
constexpr ParamField kCheckpoint[] = {
    {"start_state"}, {"linked_id"},    {"zone_box", kBox}, {"", 4, FieldRule::Skipped},
    {"side_speed"},  {"second_speed"}, {"script_id"}};
constexpr ParamField kSpawner[] = {{"speed"}, {"spawn_chance"}};
constexpr ParamField kSolidBox[] = {{"solid_box", kBox}};
constexpr ParamField kValueZone[] = {{"zone_values", 2}, {"hit_box", kBox}};
constexpr ParamField kChainProp[] = {{"state"}, {"solid_box", kBox}, {"linked_id"}};
constexpr ParamField kZoneBox[] = {{"zone_box", kBox}};
constexpr ParamField kTrailMover[] = {{"speed"}, {"start_moving"}};
constexpr ParamField kState[] = {{"state"}};
constexpr ParamField kSpeed[] = {{"speed"}};
// Ten values from four lines: 2 + 3 + 1 + 4.
constexpr ParamField kChallengeGiver[] = {
    {"zone_values", 2}, {"challenge_scripts", 3}, {"script_id"}, {"hit_box", kBox}};

constexpr ParamField kCharger[] = {{"speed"},        {"max_health"},     {"home", kBox}, {"sight_zone", kBox},
                                   {"charge_speed"}, {"charge_distance"}};
constexpr ParamField kPopUp[] = {{"period"},           {"max_health"},    {"timer_b_limit"},
                                 {"sight_zone", kBox}, {"timer_a_limit"}, {"mode"}};
constexpr ParamField kDropper[] = {{"speed"}, {"start_state"}, {"trigger_distance"}};
constexpr ParamField kWanderer[] = {{"speed"},           {"max_health"},
                                    {"home", kBox},      {"sight_zone", kBox},
                                    {"grab_zone", kBox}, {"near_zone", kBox}};
constexpr ParamField kGrabber[] = {
    {"speed"}, {"max_health"}, {"home", kBox}, {"sight_zone", kBox}, {"grab_zone", kBox}};
constexpr ParamField kGate[] = {{"timer_b_limit"},    {"flag"},
                                {"timer1_limit"},     {"timer2_limit"},
                                {"grab_zone", kBox},  {"near_zone", kBox},
                                {"side1_zone", kBox}, {"side2_zone", kBox}};
constexpr ParamField kBoss[] = {
    {"chase_period"},     {"stun_duration"},     {"phase_two_period"}, {"timer1_limit"},    {"timer2_limit"},
    {"max_health"},       {"phase_two_percent"}, {"bomb_range"},       {"ring_shot_speed"}, {"bomb_speed"},
    {"burst_shot_speed"}, {"chase_duration"},    {"wait_at_player"},   {"sweep_count"},     {"speed"}};
constexpr ParamField kPatrollingGrabber[] = {
    {"speed"},           {"max_health"}, {"home", kBox}, {"sight_zone", kBox},
    {"grab_zone", kBox}, {"patrol_x"},   {"patrol_y"}};

// By subtype, ENEMY_CHARGER to ENEMY_GRABBER_ALT.
constexpr std::array<Fields, kEnemySubtypes> kEnemyFields = {
    Fields(kCharger), Fields(kPopUp), Fields(kDropper), Fields(kWanderer),
    Fields(kGrabber), Fields(kGate),  Fields(kBoss),    Fields(kPatrollingGrabber)};

// Ties a type to the word that names it in the source and to the parameters it takes. The fields
// are a view, so they must point at arrays that live as long as the program, as the constants
// above do.
struct ActorTypeRow {
    ActorType type;
    std::string_view name;  // the type's name without ACTOR_, in lower case
    Fields fields;
};

// In type order. Enemies read by their subtype (kEnemyFields).
constexpr ActorTypeRow kActorTypes[] = {
    {ACTOR_PLAYER, "player", kPlayer},
    {ACTOR_ENEMY, "enemy", {}},
    {ACTOR_PROJECTILE, "projectile", {}},
    {ACTOR_PICKUP, "pickup", kPickup},
    {ACTOR_LIFT, "lift", kLift},
    {ACTOR_TRIGGER, "trigger", kScriptBox},
    {ACTOR_PASSAGE, "passage", kPassage},
    {ACTOR_ANIMATED_PROP, "animated_prop", kAnimatedProp},
    {ACTOR_USABLE, "usable", kUsable},
    {ACTOR_CARRY_BLOCK, "carry_block", kCarryBlock},
    {ACTOR_TOGGLE, "toggle", kToggle},
    {ACTOR_TOGGLE_ALT, "toggle_alt", kToggleAlt},
    {ACTOR_FLAG_ZONE, "flag_zone", {}},
    {ACTOR_KEY_ZONE, "key_zone", kKeyZone},
    {ACTOR_SNAP_ZONE, "snap_zone", kHitBox},
    {ACTOR_CHECKPOINT, "checkpoint", kCheckpoint},
    {ACTOR_HAZARD, "hazard", kHitBox},
    {ACTOR_SPAWNER, "spawner", kSpawner},
    {ACTOR_SOLID_BLOCK, "solid_block", kSolidBox},
    {ACTOR_VALUE_ZONE, "value_zone", kValueZone},
    {ACTOR_STILL_PROP, "still_prop", {}},
    {ACTOR_CHAIN_PROP, "chain_prop", kChainProp},
    {ACTOR_RANDOM_HAZARD, "random_hazard", kZoneBox},
    {ACTOR_BACKDROP_EFFECT, "backdrop_effect", {}},
    {ACTOR_TRAIL_MOVER, "trail_mover", kTrailMover},
    {ACTOR_HIDDEN_PICKUP, "hidden_pickup", kHiddenPickup},
    {ACTOR_ONE_SHOT, "one_shot", kState},
    {ACTOR_HEAL_POINT, "heal_point", kScriptBox},
    {ACTOR_HIT_AREA, "hit_area", kHitBox},
    {ACTOR_WALKER_PROP, "walker_prop", kSpeed},
    {ACTOR_INERT, "inert", {}},
    {ACTOR_TRIGGER_REPEAT, "trigger_repeat", kScriptBox},
    {ACTOR_CHALLENGE_GIVER, "challenge_giver", kChallengeGiver},
    {ACTOR_SAVE_POINT, "save_point", kScriptBox},
};
// Together with inTypeOrder this lets fieldsOf use a type directly as an index; a type added to
// the enum without a row here stops the build.
static_assert(std::size(kActorTypes) == ACTOR_TYPE_COUNT);

// True when row k describes type k for the whole table. Two swapped rows would keep the size right
// but give both types each other's parameters.
constexpr bool inTypeOrder() {
    for (std::size_t k = 0; k < std::size(kActorTypes); ++k) {
        if (kActorTypes[k].type != static_cast<ActorType>(k)) return false;
    }
    return true;
}
static_assert(inTypeOrder());

// What the actor of the type (and enemy subtype) reads; nothing for neither.
std::optional<Fields> fieldsOf(std::int16_t type, std::int16_t subtype) {
    // An empty span and no value mean different things: a projectile exists and has no parameters,
    // while a type outside the table has no answer at all. The subtype matters only for enemies,
    // so other types may pass any value.
    if (type < 0 || type >= ACTOR_TYPE_COUNT) return std::nullopt;
    if (type != ACTOR_ENEMY) return kActorTypes[static_cast<std::size_t>(type)].fields;
    if (subtype < 0 || subtype >= kEnemySubtypes) return std::nullopt;
    return kEnemyFields[static_cast<std::size_t>(subtype)];
}

constexpr std::string_view kSceneSprite = "scene_sprite";

// The position of a word is the value stored for it, so "left" is stored as 2 and the order must
// not change.
constexpr std::string_view kFacings[] = {"up", "down", "left", "right"};

// A word of the source and the value it stands for. These tables are searched by name, so the
// order of their rows carries no meaning.
struct NamedValue {
    std::string_view name;
    std::int16_t value;
};

constexpr NamedValue kCollisionValues[] = {
    {"free", COLLISION_EMPTY},
    {"wall", COLLISION_WALL},
    {"low_wall", COLLISION_LOW_WALL},
    {"slide", COLLISION_SLIDE},
    {"gate_up", COLLISION_SHOT_GATE_UP},
    {"gate_down", COLLISION_SHOT_GATE_DOWN},
    {"gate_left", COLLISION_SHOT_GATE_LEFT},
    {"gate_right", COLLISION_SHOT_GATE_RIGHT},
};

// Used both for the cells of a drawn layer and for an object's sprite.
constexpr NamedValue kTransforms[] = {
    {"none", TRANSFORM_NONE},     {"mirror_rot180", TRANSFORM_MIRROR_ROT180}, {"mirror", TRANSFORM_MIRROR},
    {"rot180", TRANSFORM_ROT180}, {"mirror_rot270", TRANSFORM_MIRROR_ROT270}, {"rot90", TRANSFORM_ROT90},
    {"rot270", TRANSFORM_ROT270}, {"mirror_rot90", TRANSFORM_MIRROR_ROT90},
};

using Line = SourceLine;

// The match is exact, including case. An unknown word gives no value rather than 0, since 0 can be
// a real entry.
std::optional<std::int16_t> named(std::span<const NamedValue> table, std::string_view word) {
    for (const NamedValue& row : table) {
        if (row.name == word) return row.value;
    }
    return std::nullopt;
}

// ---- the reader ----

class AreaReader {
public:
    AreaReader(std::uint32_t tileImageCount, std::string* error)
        : m_tileImages(tileImageCount), m_error(error) {}

    // Meant for one call per reader: the counters and the area build up in the members, and the
    // area is moved out at the end.
    std::optional<Area> read(std::string_view text);

private:
    // What each character of the coming grid stands for. It belongs to one tile layer; read starts
    // a new one at every layer line.
    struct TileLegend {
        std::map<char, std::int16_t> cells;
        // Selects which words legendLine accepts: collision names, or a tile with an optional
        // transform.
        bool collision = false;
    };

    // Records the reason when the caller asked for one and returns false, so a check can refuse
    // and leave in one statement. The error string is written nowhere else, so a successful parse
    // leaves it as it was.
    bool refuse(std::size_t line, const std::string& why) const {
        if (m_error != nullptr) *m_error = "line " + std::to_string(line) + ": " + why;
        return false;
    }

    // The same as refuse, for read, which returns an optional instead of a bool.
    std::nullopt_t failed(std::size_t line, const std::string& why) const {
        refuse(line, why);
        return std::nullopt;
    }

    bool openLayer(const Line& line);
    bool legendLine(const Line& line, TileLegend& legend) const;
    bool grid(const std::vector<Line>& lines, std::size_t& at, const TileLegend& legend,
              AreaTileLayer& layer) const;
    bool object(const std::vector<Line>& lines, std::size_t& at, AreaSpriteLayer& layer);
    bool objectField(const Line& line, std::string_view typeName, AreaObject& object, bool& hasSprite) const;
    bool params(const Line& opening, std::span<const Line* const> given, Fields fields,
                AreaObject& object) const;

    std::uint32_t m_tileImages;
    std::string* m_error;
    Area m_area;
    // Counts over all sprite layers of the area, since the limit is on the area and not on a
    // layer. Scene sprites are not counted.
    std::size_t m_actors = 0;
    // The line of the player object, 0 while there is none. It serves both to refuse a second
    // player and to notice a missing one.
    std::size_t m_playerLine = 0;
};

// Checks a layer line against the place the layer would take, then appends it. The size before the
// append is the new layer's index.
bool AreaReader::openLayer(const Line& line) {
    const std::string_view kind = line.words[0];
    const std::size_t index = m_area.layers.size();
    if (index == MAX_MAP_LAYERS)
        return refuse(line.number, "an area has at most " + std::to_string(MAX_MAP_LAYERS) + " layers");
    // Comparing the two conditions refuses both mistakes at once: "collision" as the first layer
    // (true against false) and "tiles" as the second (false against true).
    if ((kind == "collision") != (index == kCollisionLayer))
        return refuse(line.number, "layer 1, and only layer 1, is the collision layer");
    if (index == kShotLayer && kind != "sprites")
        return refuse(line.number, "layer 3 is the sprite layer that takes the shots");
    // Has to come before the sizes are parsed, which read words 1 and 2.
    if (line.words.size() != 3) return refuse(line.number, quoted(kind) + " takes a width and a height");
    if (kind == "sprites") {
        const std::optional<std::int16_t> width = sourceNumber<std::int16_t>(line.words[1], 1);
        const std::optional<std::int16_t> height = sourceNumber<std::int16_t>(line.words[2], 1);
        if (!width || !height) return refuse(line.number, "a sprite layer is 1 to 32767 pixels each way");
        m_area.layers.emplace_back(AreaSpriteLayer{*width, *height, {}});
        return true;
    }
    const std::optional<std::uint8_t> width =
        sourceNumber<std::uint8_t>(line.words[1], MIN_TILE_SIZE, MAX_TILE_SIZE);
    const std::optional<std::uint8_t> height =
        sourceNumber<std::uint8_t>(line.words[2], MIN_TILE_SIZE, MAX_TILE_SIZE);
    if (!width || !height) return refuse(line.number, "tiles are 1 to 127 pixels each way");
    // Only the tile size is known yet; grid fills in the columns, rows, cells and pixel size.
    AreaTileLayer layer;
    layer.tileWidth = *width;
    layer.tileHeight = *height;
    m_area.layers.emplace_back(std::move(layer));
    return true;
}

// Adds one character to the legend. The cell starts as TILE_EMPTY, which is what an "empty" line
// of a drawn layer keeps.
bool AreaReader::legendLine(const Line& line, TileLegend& legend) const {
    const std::size_t expected = legend.collision ? 3 : 4;
    // The size test counts bytes, so a character that takes two bytes in UTF-8 is refused. A
    // collision line has exactly three words, a drawn one three or four.
    if (line.words.size() < 3 || line.words.size() > expected || line.words[1].size() != 1) {
        return refuse(line.number, legend.collision ? "a legend line is a character and a collision value"
                                                    : "a legend line is a character, a tile and a transform");
    }
    const char character = line.words[1].front();
    std::int16_t cell = TILE_EMPTY;
    if (legend.collision) {
        const std::optional<std::int16_t> value = named(kCollisionValues, line.words[2]);
        if (!value) return refuse(line.number, "no collision value is named " + quoted(line.words[2]));
        cell = *value;
    } else if (line.words[2] != "empty") {
        // The number must first fit the index bits of a cell and then name an existing image: with
        // 100 images, 0 to 99 pass.
        const std::optional<std::uint16_t> tile =
            sourceNumber<std::uint16_t>(line.words[2], 0, TILE_INDEX_MASK);
        if (!tile || *tile >= m_tileImages) {
            return refuse(line.number, "tile " + quoted(line.words[2]) + " is not one of the tile set's " +
                                           std::to_string(m_tileImages) + " images");
        }
        std::optional<std::int16_t> transform = TRANSFORM_NONE;
        if (line.words.size() == 4) {
            transform = named(kTransforms, line.words[3]);
            // A word that is no known name may still be the transform's number.
            if (!transform)
                transform = sourceNumber<std::int16_t>(line.words[3], TRANSFORM_NONE, TRANSFORM_MIRROR_ROT90);
            if (!transform) return refuse(line.number, "no transform is named " + quoted(line.words[3]));
        }
        cell = areaTileCell(*tile, static_cast<std::uint8_t>(*transform));
    } else if (line.words.size() == 4) {
        return refuse(line.number, "an empty cell has no transform");
    }
    // emplace keeps the first entry and reports the repeat, so a second line for a character is
    // refused even when it gives the same cell.
    if (!legend.cells.emplace(character, cell).second)
        return refuse(line.number, "the legend gives " + quoted(line.words[1]) + " twice");
    return true;
}

// Entered with the index on the "grid" line, and left with it on the blank line that ends the grid
// or past the last line. Legend lines must all come before, as the characters are translated at
// once.
bool AreaReader::grid(const std::vector<Line>& lines, std::size_t& at, const TileLegend& legend,
                      AreaTileLayer& layer) const {
    const std::size_t opening = lines[at].number;
    std::size_t rows = 0;
    for (++at; at < lines.size() && !lines[at].text.empty(); ++at) {
        const Line& line = lines[at];
        // A comment inside the grid neither counts as a row nor ends it. For the same reason no
        // row can begin with the comment character.
        if (line.text.front() == SOURCE_COMMENT) continue;
        // Tested before the row is counted, so 255 rows pass and the 256th is refused.
        if (rows == kMaxGridSide) return refuse(line.number, "a grid has at most 255 rows");
        if (rows == 0) {
            if (line.text.size() > kMaxGridSide) return refuse(line.number, "a grid has at most 255 columns");
            // The first row sets the width for the rest. The check above makes the cast to 8 bits
            // lossless.
            layer.columns = static_cast<std::uint8_t>(line.text.size());
        } else if (line.text.size() != layer.columns) {
            return refuse(line.number, "the row is " + std::to_string(line.text.size()) +
                                           " cells wide, not " + std::to_string(layer.columns) +
                                           " as the first");
        }
        for (std::size_t column = 0; column < line.text.size(); ++column) {
            const auto cell = legend.cells.find(line.text[column]);
            if (cell == legend.cells.end()) {
                return refuse(line.number, "column " + std::to_string(column + 1) + ": the legend has no " +
                                               quoted(line.text.substr(column, 1)));
            }
            // Cells are stored row by row, so the cell at column c of row r ends up at r * columns
            // + c.
            layer.cells.push_back(cell->second);
        }
        ++rows;
    }
    // Reported on the "grid" line, because the index may already be past the end of the text.
    if (rows == 0) return refuse(opening, "the grid has no rows");
    layer.rows = static_cast<std::uint8_t>(rows);
    // 20 columns of 16 pixels make 320. The largest case, 255 cells of 127 pixels, is 32385 and
    // still fits 16 bits.
    layer.width = static_cast<std::int16_t>(layer.columns * layer.tileWidth);
    layer.height = static_cast<std::int16_t>(layer.rows * layer.tileHeight);
    return true;
}

// Handles the lines that mean the same for every actor type, and every line of a scene sprite.
// hasSprite is kept apart from the object because a sprite of all zeros is valid and could not be
// told from a missing one.
bool AreaReader::objectField(const Line& line, std::string_view typeName, AreaObject& object,
                             bool& hasSprite) const {
    const std::string_view field = line.words[0];
    const bool actor = object.type != AREA_SCENE_SPRITE;
    if (field == "sprite") {
        if (hasSprite) return refuse(line.number, "the object's sprite is given twice");
        const std::size_t count = line.words.size();
        // The word count guards the access to the words; a line that is too short leaves the value
        // empty and falls to the common check below.
        const std::optional<std::int8_t> group =
            count >= 3 ? sourceNumber<std::int8_t>(line.words[1], 0) : std::nullopt;
        const std::optional<std::int8_t> animation =
            count >= 3 ? sourceNumber<std::int8_t>(line.words[2], 0) : std::nullopt;
        // With three words the variant is 0. A fourth word that does not parse leaves it empty, so
        // a bad variant is refused instead of being taken as 0.
        const std::optional<std::int8_t> variant =
            count >= 4 ? sourceNumber<std::int8_t>(line.words[3], 0) : std::optional<std::int8_t>(0);
        std::optional<std::int16_t> transform = TRANSFORM_NONE;
        if (count == 5) {
            transform = named(kTransforms, line.words[4]);
            if (!transform)
                transform = sourceNumber<std::int16_t>(line.words[4], TRANSFORM_NONE, TRANSFORM_MIRROR_ROT90);
        }
        // One message covers wrong counts and bad values, and nothing is stored in the object
        // until all of it is valid.
        if (count < 3 || count > 5 || !group || !animation || !variant || !transform) {
            return refuse(line.number,
                          "'sprite' takes a group, an animation (0-127) and a variant and a "
                          "transform when they are not 0");
        }
        object.group = *group;
        object.animation = *animation;
        object.variant = *variant;
        object.transform = static_cast<std::int8_t>(*transform);
        hasSprite = true;
        return true;
    }
    // object sends every line of a scene sprite here, so an id or a parameter on one ends at this
    // refusal.
    if (!actor) return refuse(line.number, "a scene sprite takes only its 'sprite'");
    if (line.words.size() != 2) return refuse(line.number, quoted(field) + " takes one value");
    const std::string_view value = line.words[1];
    if (field == "id") {
        const std::optional<std::int16_t> id = sourceNumber<std::int16_t>(value);
        if (!id) return refuse(line.number, "an id is a 16-bit value");
        object.id = *id;
    } else if (field == "facing") {
        // -1 marks "not found" during the search and replaces the default, so an unknown word
        // cannot pass as facing down.
        object.facing = -1;
        for (std::size_t k = 0; k < std::size(kFacings); ++k) {
            if (kFacings[k] == value) object.facing = static_cast<std::int16_t>(k);
        }
        if (object.facing < 0) return refuse(line.number, "an actor faces up, down, left or right");
    } else if (field == "subtype") {
        if (object.type != ACTOR_ENEMY) return refuse(line.number, "only an enemy has a subtype");
        const std::optional<std::int16_t> subtype = sourceNumber<std::int16_t>(value, 0, kEnemySubtypes - 1);
        if (!subtype) return refuse(line.number, "an enemy's subtype is 0 to 7");
        object.subtype = *subtype;
    } else {
        // For an actor, object passes on only the names in its kFields, so this is reached only if
        // that list gains a name without a branch here.
        return refuse(line.number, quoted(field) + " is no field of the " + quoted(typeName) + " object");
    }
    return true;
}

// Walks the table and the given lines side by side, taking the next line for each field that
// applies. A pickup with the lines "keep_animation 0", "item_kind 2" and "script_id 40" yields 0,
// 2, 40; with kind 5 the script_id line would be left over and refused.
bool AreaReader::params(const Line& opening, std::span<const Line* const> given, Fields fields,
                        AreaObject& object) const {
    std::size_t next = 0;
    std::optional<std::int16_t> itemKind;
    for (const ParamField& field : fields) {
        if (field.rule == FieldRule::Skipped) {
            // The zeros are written without taking a source line, so the values after them land
            // where the actor expects them.
            object.params.insert(object.params.end(), field.values, 0);
            continue;
        }
        // Without an item kind read so far the field is left out, which is why the kind must
        // precede it in the table.
        if (field.rule == FieldRule::ScriptedItem && !(itemKind && startsScript(*itemKind))) continue;
        // There is no line to point at for a missing parameter, so the object's own line is
        // reported.
        if (next == given.size())
            return refuse(opening.number, "the object lacks its parameter " + quoted(field.name));
        const Line& line = *given[next++];
        if (line.words[0] != field.name) {
            // Tells a parameter in the wrong place from a word the object does not have, so the
            // message can name the one expected first.
            const bool known = std::any_of(fields.begin(), fields.end(), [&](const ParamField& other) {
                return other.name == line.words[0];
            });
            return refuse(line.number, known ? "parameter " + quoted(field.name) + " comes first"
                                             : quoted(line.words[0]) + " is no parameter of the object");
        }
        if (line.words.size() != std::size_t{field.values} + 1) {
            return refuse(line.number,
                          quoted(field.name) + " takes " + std::to_string(field.values) + " value(s)");
        }
        for (std::size_t k = 1; k < line.words.size(); ++k) {
            const std::optional<std::int16_t> value = sourceNumber<std::int16_t>(line.words[k]);
            if (!value) return refuse(line.number, quoted(line.words[k]) + " is outside -32768 to 32767");
            object.params.push_back(*value);
        }
        // Relies on item_kind having a single value, which is then the last one stored.
        if (field.name == "item_kind") itemKind = object.params.back();
    }
    // Every field has been served, so any line left is a repeat, a script for an item that starts
    // none, or an unknown name.
    if (next < given.size()) {
        const Line& line = *given[next];
        const bool known = std::any_of(fields.begin(), fields.end(),
                                       [&](const ParamField& other) { return other.name == line.words[0]; });
        return refuse(line.number, known ? quoted(line.words[0]) + " is given twice, or not for this item"
                                         : quoted(line.words[0]) + " is no parameter of the object");
    }
    return true;
}

bool isLayerWord(std::string_view word) {
    return word == "tiles" || word == "collision" || word == "sprites";
}

// Reads one object with all its lines and leaves the index on the next "object" or layer line, or
// past the end. The parameter lines are collected first and checked last, because the subtype that
// selects an enemy's table may come after them.
bool AreaReader::object(const std::vector<Line>& lines, std::size_t& at, AreaSpriteLayer& layer) {
    const Line& opening = lines[at];
    if (opening.words.size() != 4) return refuse(opening.number, "'object' takes a type, x and y");
    AreaObject object;
    const std::string_view typeName = opening.words[1];
    if (typeName == kSceneSprite) {
        object.type = AREA_SCENE_SPRITE;
    } else {
        // A type may be given as a number or a name. The names are compared only while no number
        // was read.
        std::optional<std::int16_t> type = sourceNumber<std::int16_t>(typeName, 0, ACTOR_TYPE_COUNT - 1);
        for (const ActorTypeRow& row : kActorTypes) {
            if (!type && row.name == typeName) type = static_cast<std::int16_t>(row.type);
        }
        if (!type) return refuse(opening.number, "no actor type is named " + quoted(typeName));
        object.type = *type;
        // The defaults of an actor; the lines that follow may replace them. A scene sprite does
        // not get them.
        object.id = kNoId;
        object.facing = kFacingDown;
        object.subtype = SUBTYPE_NONE;
        // Counted before the comparison, so exactly MAX_AREA_ACTORS actors are accepted.
        if (++m_actors > static_cast<std::size_t>(MAX_AREA_ACTORS))
            return refuse(opening.number,
                          "an area holds at most " + std::to_string(MAX_AREA_ACTORS) + " actors");
        if (object.type == ACTOR_PLAYER) {
            if (m_playerLine != 0) {
                return refuse(opening.number, "a second player object (the first is on line " +
                                                  std::to_string(m_playerLine) + ")");
            }
            m_playerLine = opening.number;
        }
    }
    const std::optional<std::int16_t> x = sourceNumber<std::int16_t>(opening.words[2]);
    const std::optional<std::int16_t> y = sourceNumber<std::int16_t>(opening.words[3]);
    if (!x || !y) return refuse(opening.number, "x and y are 16-bit values");
    object.x = *x;
    object.y = *y;
    if (layer.objects.size() == AREA_MAX_LAYER_OBJECTS) {
        return refuse(opening.number,
                      "a sprite layer holds at most " + std::to_string(AREA_MAX_LAYER_OBJECTS) + " objects");
    }

    bool hasSprite = false;
    // Points into lines, which must not change while the object is read.
    std::vector<const Line*> given;
    static constexpr std::string_view kFields[] = {"sprite", "id", "facing", "subtype"};
    for (++at; at < lines.size(); ++at) {
        const Line& line = lines[at];
        if (line.words.empty()) continue;
        // Only these words end an object; blank and comment lines do not. A "legend" or "grid"
        // line after an actor is therefore collected as a parameter and refused by params.
        if (line.words[0] == "object" || isLayerWord(line.words[0])) break;
        if (std::find(std::begin(kFields), std::end(kFields), line.words[0]) != std::end(kFields) ||
            object.type == AREA_SCENE_SPRITE) {
            if (!objectField(line, typeName, object, hasSprite)) return false;
        } else {
            given.push_back(&line);
        }
    }
    if (!hasSprite) return refuse(opening.number, "the object needs its 'sprite'");
    Fields fields;
    if (object.type != AREA_SCENE_SPRITE) {
        // SUBTYPE_NONE is still there when no subtype line came. Enemies have no table without
        // one, so this must be settled before fieldsOf is asked.
        if (object.type == ACTOR_ENEMY && object.subtype == SUBTYPE_NONE)
            return refuse(opening.number, "an enemy needs its 'subtype'");
        // The type and any given subtype were range-checked when they were read, so there is a
        // value to take.
        fields = *fieldsOf(object.type, object.subtype);
    }
    // A scene sprite arrives with no fields and no collected lines, and passes with no parameters.
    if (!params(opening, given, fields, object)) return false;
    layer.objects.push_back(std::move(object));
    return true;
}

// Each turn of the loop either moves the index itself or hands it to grid or object, which do; a
// new branch must do the same or the loop will not end.
std::optional<Area> AreaReader::read(std::string_view text) {
    const std::vector<Line> lines = sourceLines(text);
    TileLegend legend;
    bool gridDone = false;
    std::size_t at = 0;
    while (at < lines.size()) {
        const Line& line = lines[at];
        if (line.words.empty()) {
            ++at;
            continue;
        }
        const std::string_view word = line.words[0];
        // Taken anew for each line, since a layer line appends to the list and changes which layer
        // is the last.
        AreaLayer* current = m_area.layers.empty() ? nullptr : &m_area.layers.back();
        if (isLayerWord(word)) {
            // The next layer line is the first place where a missing grid shows. The same test
            // after the loop covers the last layer.
            if (auto* tiles = current ? std::get_if<AreaTileLayer>(current) : nullptr; tiles && !gridDone)
                return failed(line.number, "the tile layer before has no grid");
            if (!openLayer(line)) return std::nullopt;
            // Empties the legend, so a character must be defined again for each tile layer.
            legend = TileLegend{{}, word == "collision"};
            gridDone = false;
            ++at;
            continue;
        }
        auto* tiles = current ? std::get_if<AreaTileLayer>(current) : nullptr;
        auto* sprites = current ? std::get_if<AreaSpriteLayer>(current) : nullptr;
        if (word == "object") {
            if (sprites == nullptr) return failed(line.number, "an object belongs to a sprite layer");
            // object has already moved the index to the first line it did not use, so it is not
            // advanced here.
            if (!object(lines, at, *sprites)) return std::nullopt;
            continue;
        }
        // Besides the order of lines, this guarantees that tiles is not null where grid
        // dereferences it below.
        if ((word == "legend" || word == "grid") && (tiles == nullptr || gridDone))
            return failed(line.number, quoted(word) + " belongs to a tile layer, before its grid");
        if (word == "legend") {
            if (!legendLine(line, legend)) return std::nullopt;
            ++at;
        } else if (word == "grid") {
            if (line.words.size() != 1) return failed(line.number, "'grid' stands alone; its rows follow");
            if (!grid(lines, at, legend, *tiles)) return std::nullopt;
            gridDone = true;
        } else {
            return failed(line.number, "no line starts with " + quoted(word));
        }
    }
    // What is missing at the end is reported on the last line that holds anything.
    std::size_t lastLine = 0;
    for (const Line& line : lines) {
        if (!line.text.empty()) lastLine = line.number;
    }
    if (!m_area.layers.empty() && std::holds_alternative<AreaTileLayer>(m_area.layers.back()) && !gridDone)
        return failed(lastLine, "the last tile layer has no grid");
    // Layers are numbered from 0, so the index kShotLayer exists only when there are more layers
    // than its value.
    if (m_area.layers.size() <= kShotLayer)
        return failed(lastLine, "an area has layer 3, the sprite layer that takes the shots");
    if (m_playerLine == 0) return failed(lastLine, "the area has no player object");
    // Moves the layers out instead of copying them, which leaves the reader without its area.
    return std::move(m_area);
}

}  // namespace

// Skipped fields count too, because they are written as zeros: a checkpoint gives 13. The item
// kind matters only to tables with a scripted field, so a pickup gives 3 for kind 3 and 2 for kind
// 4.
std::optional<std::size_t> areaParamCount(std::int16_t type, std::int16_t subtype, std::int16_t itemKind) {
    const std::optional<Fields> fields = fieldsOf(type, subtype);
    if (!fields) return std::nullopt;
    std::size_t count = 0;
    for (const ParamField& field : *fields) {
        if (field.rule != FieldRule::ScriptedItem || startsScript(itemKind)) count += field.values;
    }
    return count;
}

// A fresh reader for each call, so no layers, counters or player line carry over from one area to
// the next.
std::optional<Area> parseAreaSource(std::string_view text, std::uint32_t tileImageCount, std::string* error) {
    return AreaReader(tileImageCount, error).read(text);
}

}  // namespace pack
