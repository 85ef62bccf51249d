// The area source: an area drawn in text becomes the values the writer lays out, and what the
// world would refuse to load is refused with the line it is on.
#include "pack/writers/area_source.h"

#include "game/actors/actor.h"
#include "game/world/area_data.h"
#include "game/world/game_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Composes a small well-formed area from three text pieces and feeds it to pack::parseAreaSource,
// first to compare the resulting values and then, with one edit per case, to see it refused. The
// helpers edit the source and work out the line a refusal must name, so the expected lines follow
// the text when it changes. The last test leaves the text alone and compares the packer's
// parameter counts with the world's. The constant is the size of the tile set given to the parser,
// so 0 to 35 are its valid images.
constexpr std::uint32_t kTileImages = 36;

// Each layer kind once, a player, a scene sprite, an enemy and the actors whose parameters follow
// a rule: a checkpoint's skipped values, a pickup's script only for some item kinds.
const std::string kLayers = R"(# a small area
tiles 16 8
legend . empty
legend a 35 mirror   # the last tile of the set
legend b 0
grid
a.b
b.a

collision 16 16
legend . free
legend X wall
legend = low_wall
legend / slide
legend < gate_left
grid
X=/<
....

tiles 4 4
legend c 1 rot90
grid
c

sprites 240 320
)";
// Kept apart from the other objects so that a case can leave the player out or add a second one.
// The values from speed to dash_speed are the parameters and stand in the order they are written;
// the sprite, facing and id go into fields of their own.
const std::string kPlayer = R"(object player 12 -20
  sprite 6 0
  facing left
  id 721
  speed 25
  max_health 5
  ride 0
  slide_speed 50
  carry_speed 15
  ride_level 0
  dash_speed 0
)";
// Six objects, but only five actors, since the scene sprite is not counted as one; with the player
// that makes the six actors the limit cases start from. Each object differs in its sprite or its
// header line, so that a case can change one of them alone.
const std::string kOthers = R"(object scene_sprite 40 50
  sprite 8 3 1 mirror
object enemy 100 60
  sprite 8 1
  subtype 5
  timer_b_limit 0
  flag 1
  timer1_limit 500
  timer2_limit -500
  grab_zone 1 2 3 4
  near_zone 0 0 0 0
  side1_zone -32 4 32 24
  side2_zone 0 4 32 0x18
object checkpoint 0 0
  sprite 8 5
  start_state 1
  linked_id -1
  zone_box 0 0 16 16
  side_speed 10
  second_speed 20
  script_id 7
object pickup 5 5
  sprite 8 6
  keep_animation 0
  item_kind 15
  script_id 9
object pickup 6 6
  sprite 8 6
  keep_animation 1
  item_kind 4
object 30 7 7
  sprite 8 7
)";

// The line of the source on which text first appears.
std::size_t lineOf(const std::string& source, const std::string& text) {
    const std::size_t at = source.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return 1 +
           static_cast<std::size_t>(std::count(source.begin(), source.begin() + static_cast<long>(at), '\n'));
}

TEST(AreaSource, ReadsLayersCellsAndObjects) {
    std::string why;
    const std::optional<pack::Area> area =
        pack::parseAreaSource(kLayers + kPlayer + kOthers, kTileImages, &why);
    ASSERT_TRUE(area) << why;
    // Stops the test here if a layer is missing, because the checks below index the layers
    // directly.
    ASSERT_EQ(area->layers.size(), 4u);

    // The layer's size is in pixels, derived from the grid: 3 columns of 16 make 48, and 2 rows of
    // 8 make 16.
    const auto& ground = std::get<pack::AreaTileLayer>(area->layers[0]);
    EXPECT_EQ(ground.width, 48);
    EXPECT_EQ(ground.height, 16);
    EXPECT_EQ(ground.tileWidth, 16);
    EXPECT_EQ(ground.tileHeight, 8);
    EXPECT_EQ(ground.rows, 2);
    EXPECT_EQ(ground.columns, 3);
    // A cell keeps the image in its low bits and the transform from bit 12 up: mirror is 2, so
    // image 35 becomes 0x2000 + 35 = 8227. An empty cell is -1, which keeps it apart from image 0.
    // The cells run row by row from the top.
    const std::int16_t mirrored = 0x2000 | 35;
    EXPECT_EQ(ground.cells, (std::vector<std::int16_t>{mirrored, -1, 0, 0, -1, mirrored}));
    const auto& collision = std::get<pack::AreaTileLayer>(area->layers[1]);
    // Here 0 is a wall and not an empty cell; free cells are -1. The first row X=/< gives wall 0,
    // low_wall 1, slide 2 and gate_left 5.
    EXPECT_EQ(collision.cells, (std::vector<std::int16_t>{0, 1, 2, 5, -1, -1, -1, -1}));
    EXPECT_EQ(std::get<pack::AreaTileLayer>(area->layers[2]).cells, (std::vector<std::int16_t>{0x5000 | 1}));

    const auto& sprites = std::get<pack::AreaSpriteLayer>(area->layers[3]);
    EXPECT_EQ(sprites.width, 240);
    EXPECT_EQ(sprites.height, 320);
    ASSERT_EQ(sprites.objects.size(), 7u);
    const pack::AreaObject& player = sprites.objects[0];
    // The sprite line gives only a group and an animation, so the variant and the transform must
    // come out as 0. Facing left is 2, and the player's actor type is 0.
    EXPECT_EQ(std::vector<int>({player.x, player.y, player.group, player.animation, player.variant,
                                player.transform, player.type, player.id, player.facing}),
              (std::vector<int>{12, -20, 6, 0, 0, 0, 0, 721, 2}));
    EXPECT_EQ(player.params, (std::vector<std::int16_t>{25, 5, 0, 50, 15, 0, 0}));
    const pack::AreaObject& scene = sprites.objects[1];
    // A scene sprite is no actor, which the type -1 marks. Its transform is the same 2 that a
    // mirrored tile carries in its upper bits.
    EXPECT_EQ(std::vector<int>({scene.type, scene.group, scene.animation, scene.variant, scene.transform}),
              (std::vector<int>{-1, 8, 3, 1, 2}));
    // Left out: the id is -1, the facing down.
    const pack::AreaObject& gate = sprites.objects[2];
    EXPECT_EQ(std::vector<int>({gate.type, gate.id, gate.facing, gate.subtype}),
              (std::vector<int>{1, -1, 1, 5}));
    // Four single values, then four zones of four values each, 20 in all. The subtype is a field
    // of the object and not among them, and the last value, written 0x18, shows that hexadecimal
    // is read too.
    EXPECT_EQ(gate.params, (std::vector<std::int16_t>{0, 1, 500, -500, 1,  2,  3, 4, 0,  0,
                                                      0, 0, -32, 4,    32, 24, 0, 4, 32, 24}));
    // The four values the checkpoint skips are written as zeros.
    EXPECT_EQ(sprites.objects[3].params,
              (std::vector<std::int16_t>{1, -1, 0, 0, 16, 16, 0, 0, 0, 0, 10, 20, 7}));
    // Only the item kinds that start a script have one.
    EXPECT_EQ(sprites.objects[4].params, (std::vector<std::int16_t>{0, 15, 9}));
    // Item kind 4 ends after two values, where kind 15 above has its script id as a third.
    EXPECT_EQ(sprites.objects[5].params, (std::vector<std::int16_t>{1, 4}));
    // An actor type may be given by number; this one takes no parameters, so its list stays empty.
    EXPECT_EQ(sprites.objects[6].type, 30);
    EXPECT_TRUE(sprites.objects[6].params.empty());
}

// A source with its lines changed: the first line holding `from` becomes `to`.
std::string changed(const std::string& source, const std::string& from, const std::string& to) {
    std::string text = source;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The two texts may differ in length, and an empty `to` removes the match, which is how the
    // cases of missing lines are made. Later matches stay as they were.
    return text.replace(at, from.size(), to);
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t k = 0; k < times; ++k) out += text;
    return out;
}

// The line after the last of the text.
std::size_t lineAfter(const std::string& text) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Each case breaks one rule in a source that is otherwise accepted, so that the refusal can only
// come from that rule.
TEST(AreaSource, RefusesWhatTheWorldRefusesNamingTheLine) {
    const std::string good = kLayers + kPlayer + kOthers;
    const std::string hazard = "object hazard 0 0\n  sprite 8 0\n  hit_box 0 0 4 4\n";
    // Scene sprites do not count as actors, so they can fill a layer without meeting the actor
    // limit first.
    const std::string scene = "object scene_sprite 0 0\n  sprite 8 0\n";
    struct Case {
        const char* what;
        std::string source;
        std::size_t line;
        const char* reason;
    };
    // The area has six actors; layers 4 to 8 are allowed, a ninth is not.
    const std::string nineLayers = good + repeated("tiles 8 8\nlegend b 0\ngrid\nb\n\n", 4) + "sprites 8 8\n";
    // Fills the area to exactly the limit, which must still be accepted; the hazard the case
    // appends is the first one too many, and its object line is the one named.
    const std::string fullActors = good + repeated(hazard, MAX_AREA_ACTORS - 6);
    // The objects go into a new sprite layer, whose count starts from zero, so the seven already
    // in the area do not matter.
    const std::string fullLayer = good + "sprites 8 8\n" + repeated(scene, pack::AREA_MAX_LAYER_OBJECTS);
    // Must match the text of that layer in kLayers exactly, since the grid cases replace it as a
    // whole.
    const std::string thirdLayer = "tiles 4 4\nlegend c 1 rot90\ngrid\nc\n";
    const std::string wideGrid = "tiles 1 1\nlegend b 0\ngrid\n" + std::string(256, 'b') + "\n";
    const std::string tallGrid = "tiles 1 1\nlegend b 0\ngrid\n" + repeated("b\n", 256);
    const std::string twice = changed(good, "  dash_speed 0\n", "  dash_speed 0\n  dash_speed 0\n");
    const std::string outside = "tiles 8 8\nlegend b 0\ngrid\nb\n\nobject player 0 0\n";
    // What is missing from the area as a whole shows only at the end of the source, so the case
    // expects the last line that is not blank, the grid row "c". The case without a player
    // likewise names the last object's sprite line.
    const std::string threeLayers = kLayers.substr(0, kLayers.find("sprites"));
    // The case refused on the line where text first appears.
    const auto on = [](const char* what, const std::string& source, const std::string& text,
                       const char* reason) {
        // The line is looked up in the changed source, so the text must not appear earlier in it.
        // Some cases pass two lines for this reason: "tiles 4 4\nobject" finds the replaced header
        // and not the tile layer above it.
        return Case{what, source, lineOf(source, text), reason};
    };
    const Case cases[] = {
        on("a ninth layer", nineLayers, "sprites 8 8", "at most 8 layers"),
        {"a 513th actor", fullActors + hazard, lineAfter(fullActors), "at most 512 actors"},
        {"more objects than a layer holds", fullLayer + scene, lineAfter(fullLayer),
         "a sprite layer holds at most"},
        on("no player", kLayers + kOthers, "  sprite 8 7", "no player object"),
        {"a second player", good + kPlayer, lineAfter(good), "a second player object"},
        on("a tile past the set", changed(good, "legend a 35", "legend a 36"), "legend a 36",
           "tile set's 36 images"),
        on("an unknown collision value", changed(good, "legend / slide", "legend / ice"), "legend / ice",
           "no collision value is named 'ice'"),
        on("a character not in the legend", changed(good, "X=/<", "X=/?"), "X=/?",
           "column 4: the legend has no '?'"),
        on("rows of two widths", changed(good, "b.a\n", "b.\n"), "b.\n", "2 cells wide"),
        on("tiles of size 0", changed(good, "tiles 4 4", "tiles 0 4"), "tiles 0 4", "1 to 127 pixels"),
        on("tiles of size 128", changed(good, "tiles 16 8", "tiles 16 128"), "tiles 16 128",
           "1 to 127 pixels"),
        on("a grid of 256 columns", changed(good, thirdLayer, wideGrid), std::string(256, 'b'),
           "at most 255 columns"),
        {"a grid of 256 rows", changed(good, thirdLayer, tallGrid), lineOf(good, thirdLayer) + 3 + 255,
         "at most 255 rows"},
        on("a layer 1 that is not the collision layer", changed(good, "collision 16 16", "tiles 16 16"),
           "tiles 16 16\nlegend . free", "only layer 1, is the collision layer"),
        on("a layer 3 that is no sprite layer", changed(good, "sprites 240 320", "tiles 4 4"),
           "tiles 4 4\nobject", "layer 3 is the sprite layer"),
        on("an unknown parameter", changed(good, "  ride 0", "  rides 0"), "  rides 0",
           "'rides' is no parameter"),
        on("a parameter out of order",
           changed(good, "  speed 25\n  max_health 5\n", "  max_health 5\n  speed 25\n"), "  max_health 5",
           "parameter 'speed' comes first"),
        on("a missing parameter", changed(good, "  dash_speed 0\n", ""), "object player",
           "lacks its parameter 'dash_speed'"),
        {"a parameter given twice", twice, lineOf(twice, "  dash_speed 0") + 1, "given twice"},
        on("a value past 16 bits", changed(good, "  speed 25", "  speed 32768"), "  speed 32768",
           "outside -32768 to 32767"),
        on("a box of three values", changed(good, "grab_zone 1 2 3 4", "grab_zone 1 2 3"), "grab_zone 1 2 3",
           "takes 4 value(s)"),
        on("a script for an item that starts none",
           changed(good, "item_kind 4\n", "item_kind 4\n  script_id 3\n"), "  script_id 3",
           "not for this item"),
        on("an enemy without its subtype", changed(good, "  subtype 5\n", ""), "object enemy",
           "needs its 'subtype'"),
        on("a subtype past 7", changed(good, "subtype 5", "subtype 8"), "  subtype 8", "0 to 7"),
        on("a subtype of another actor", changed(good, "  sprite 8 5\n", "  sprite 8 5\n  subtype 1\n"),
           "  subtype 1", "only an enemy has a subtype"),
        on("an unknown actor type", changed(good, "object 30", "object 34"), "object 34",
           "no actor type is named '34'"),
        on("an unknown facing", changed(good, "facing left", "facing west"), "facing west",
           "up, down, left or right"),
        on("an object without its sprite", changed(good, "  sprite 8 7\n", ""), "object 30",
           "needs its 'sprite'"),
        on("a group past a byte", changed(good, "sprite 8 7", "sprite 128 7"), "sprite 128 7",
           "'sprite' takes"),
        on("a scene sprite with an id",
           changed(good, "  sprite 8 3 1 mirror\n", "  sprite 8 3 1 mirror\n  id 4\n"), "  id 4",
           "a scene sprite takes only its 'sprite'"),
        on("an object outside a sprite layer", outside, "object player", "belongs to a sprite layer"),
        on("a tile layer without a grid", changed(good, "grid\nc\n", ""), "sprites 240 320", "has no grid"),
        on("an area of three layers", threeLayers, "c\n\n", "an area has layer 3"),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(pack::parseAreaSource(c.source, kTileImages, &why));
        const std::string line = "line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(why.rfind(line, 0), 0u) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// The packer writes each actor with exactly the values the world reads for it.
TEST(AreaSource, WritesAsManyParametersAsEachActorReads) {
    for (std::int16_t type = 0; type < ACTOR_TYPE_COUNT; ++type) {
        // An enemy's count depends on its subtype, so the second loop covers enemies.
        if (type == ACTOR_ENEMY) continue;
        // Kinds with and without a script, as 15 and 4 are in the area above. 0x101 and -1 do not
        // fit a byte: a count that looked at the low byte alone would take them for 1 and 255.
        for (const std::int16_t itemKind : {0, 1, 2, 3, 4, 14, 15, 16, 0x101, -1}) {
            SCOPED_TRACE(std::to_string(type) + ", item kind " + std::to_string(itemKind));
            // The world takes the item kind from the values already read, where it is the second,
            // after keep_animation; the packer is handed it directly.
            const std::int16_t read[] = {0, itemKind};
            // The count is optional, so it must be present before it is dereferenced below.
            ASSERT_TRUE(pack::areaParamCount(type, SUBTYPE_NONE, itemKind));
            EXPECT_EQ(static_cast<std::int32_t>(*pack::areaParamCount(type, SUBTYPE_NONE, itemKind)),
                      actorParamCount(type, SUBTYPE_NONE, read));
        }
    }
    for (std::int16_t subtype = ENEMY_CHARGER; subtype <= ENEMY_GRABBER_ALT; ++subtype) {
        SCOPED_TRACE(subtype);
        ASSERT_TRUE(pack::areaParamCount(ACTOR_ENEMY, subtype, 0));
        EXPECT_EQ(static_cast<std::int32_t>(*pack::areaParamCount(ACTOR_ENEMY, subtype, 0)),
                  actorParamCount(ACTOR_ENEMY, subtype, {}));
    }
    // One past the last subtype, and below one past the last type, there is no count at all, which
    // differs from a count of zero.
    EXPECT_FALSE(pack::areaParamCount(ACTOR_ENEMY, ENEMY_GRABBER_ALT + 1, 0));
    EXPECT_FALSE(pack::areaParamCount(ACTOR_TYPE_COUNT, SUBTYPE_NONE, 0));
}

}  // namespace
