// The map's sprite layers: which sprites it updates, animates and draws, and in what order.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/scene_sprite.h"
#include "game/map/map_fixture.h"
#include "game/map/tile_map.h"
#include "game/sprites/sprite_bank.h"

namespace {

constexpr std::int32_t kTile = 8;
// Smaller than a tile, so a square set 2 pixels into a tile column stays inside it: from x 10 it
// covers 10 to 13 of the column 8 to 15.
constexpr std::int32_t kSquare = 4;
constexpr std::int32_t kPlayerGroup = 6;

// A sprite of the archive's player that paints a square of its colour where it stands (less the
// camera) instead, and writes its name into a shared log for each draw and each animation step.
class ProbeSprite final : public SceneSprite {
public:
    ProbeSprite(TileMap* map, std::string name, std::vector<std::string>& log)
        : SceneSprite(nullptr, map), m_name(std::move(name)), m_log(log) {}

    // The player standing, facing down: 16 x 20 pixels above the position.
    void giveAnimation() { setAnimation(kPlayerGroup, 0, 0, true, 0); }

    void draw(const Painter& painter) override {
        m_log.push_back("draw " + m_name);
        // The painter comes in const, so the colour is set on a copy and the caller's painter
        // keeps its own.
        Painter square = painter;
        square.setColor(m_colour);
        // Positions are 16.16 fixed point; the shift gives whole pixels before the camera is taken
        // off. World x 18 under a view at 8 fills from screen x 10.
        square.fillRect((x() >> 16) - map()->viewX(), (y() >> 16) - map()->viewY(), kSquare, kSquare);
    }
    void animate(std::int32_t ms) override {
        m_log.push_back("animate " + m_name);
        SceneSprite::animate(ms);
    }

    std::uint32_t m_colour = 0xffff0000;

private:
    std::string m_name;
    // A reference, not a copy, so the lines of all sprites fall into one sequence. The log has to
    // outlive the sprites.
    std::vector<std::string>& m_log;
};

class SpriteLayerTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        getSpriteBank()->init();
        m_map.setView(0, 0, 4 * kTile, 4 * kTile);
    }
    void TearDown() override {
        // The sprites go first, while the sprite bank is still loaded, and the base fixture is
        // torn down last, in the reverse of SetUp().
        m_sprites.clear();
        getSpriteBank()->unloadAll();
        MapTest::TearDown();
    }

    // The sprite is kept in m_sprites but not yet on a layer: the test does that with putObject(),
    // and the order of those calls gives the slots. The returned reference stays valid as
    // m_sprites grows, since only the pointers move.
    ProbeSprite& addSprite(const std::string& name, std::int32_t x, std::int32_t y, bool animated = true) {
        auto sprite = std::make_unique<ProbeSprite>(&m_map, name, m_log);
        sprite->showAt(x, y);
        if (animated) sprite->giveAnimation();
        m_sprites.push_back(std::move(sprite));
        return *m_sprites.back();
    }

    // The log is emptied first, so the result holds the lines of this one update and draw, with
    // the animation steps ahead of the draws.
    std::vector<std::string> frame() {
        m_log.clear();
        m_map.update(16);
        drawMap();
        return m_log;
    }

    std::vector<std::string> m_log;
    std::vector<std::unique_ptr<ProbeSprite>> m_sprites;
};

// The sprites take slots 0 to 3 with y 20, 5, 12 and 5, which sorts to slots 1, 3, 2, 0.
TEST_F(SpriteLayerTest, ADepthSortedLayerDrawsByYKeepingSlotOrderOnEqualKeys) {
    ASSERT_TRUE(m_map.addSpriteLayer(0, 0, 4, true));
    for (const auto& [name, y] :
         std::vector<std::pair<std::string, std::int32_t>>{{"a", 20}, {"b", 5}, {"c", 12}, {"d", 5}}) {
        ASSERT_TRUE(m_map.putObject(0, &addSprite(name, 1, y)));
    }
    EXPECT_EQ(m_sprites[2]->layer(), 0);
    EXPECT_EQ(m_sprites[2]->slot(), 2);
    const std::vector<std::string> log = frame();
    // The first four lines are the animation steps, one for each sprite, and say nothing about the
    // draw order.
    const std::vector<std::string> draws(log.begin() + 4, log.end());
    EXPECT_EQ(draws, (std::vector<std::string>{"draw b", "draw d", "draw c", "draw a"}));
    EXPECT_EQ(std::vector<std::int16_t>(m_map.drawOrder(0).begin(), m_map.drawOrder(0).end()),
              (std::vector<std::int16_t>{1, 3, 2, 0}));

    // Moved, the order follows the next update; the equal pair keeps its slot order again.
    m_sprites[0]->setPosition(1, 5);
    // The keys are now 5, 30, 12 and 5. Slot 0 must come before slot 3 although the last order had
    // 3 ahead of 0, so a sort that only kept ties as the previous frame left them would fail here.
    m_sprites[1]->setPosition(1, 30);
    frame();
    EXPECT_EQ(std::vector<std::int16_t>(m_map.drawOrder(0).begin(), m_map.drawOrder(0).end()),
              (std::vector<std::int16_t>{0, 3, 2, 1}));
}

TEST_F(SpriteLayerTest, AnUnsortedLayerDrawsInSlotOrder) {
    ASSERT_TRUE(m_map.addSpriteLayer(0, 0, 3, false));
    ASSERT_TRUE(m_map.putObject(0, &addSprite("low", 1, 20)));
    // Slot 1 but the smaller y: a depth-sorted layer would draw this one first.
    ASSERT_TRUE(m_map.putObject(0, &addSprite("high", 1, 2)));
    EXPECT_EQ(frame(), (std::vector<std::string>{"animate low", "animate high", "draw low", "draw high"}));
}

TEST_F(SpriteLayerTest, OnlyEnabledAnimatedSpritesOnScreenAreAnimatedAndDrawn) {
    ASSERT_TRUE(m_map.addSpriteLayer(0, 0, 4, false));
    ProbeSprite& disabled = addSprite("disabled", 1, 1);
    disabled.setEnabled(false);
    ASSERT_TRUE(m_map.putObject(0, &disabled));
    ASSERT_TRUE(m_map.putObject(0, &addSprite("still", 2, 2, false)));
    ASSERT_TRUE(m_map.putObject(0, &addSprite("away", 100, 1)));
    ASSERT_TRUE(m_map.putObject(0, &addSprite("shown", 3, 3)));
    EXPECT_EQ(frame(), (std::vector<std::string>{"animate shown", "draw shown"}));

    disabled.setEnabled(true);
    EXPECT_EQ(m_log, (std::vector<std::string>{"animate shown", "draw shown"}));
    // A draw without an update uses what the last update chose, so it adds a single "draw shown"
    // to the two lines already there.
    drawMap();
    EXPECT_EQ(m_log.size(), 3u) << "not before the next update";
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"animate disabled", "animate shown", "draw disabled", "draw shown"}));

    // The camera moved onto the far sprite.
    m_map.setViewOrigin(90, 0);
    // The view now spans x 90 to 121: the sprite at 100 is inside, those at 1 to 3 are outside.
    EXPECT_EQ(frame(), (std::vector<std::string>{"animate away", "draw away"}));
}

TEST_F(SpriteLayerTest, AFullLayerOrATileLayerTakesNoSprite) {
    ASSERT_TRUE(m_map.addSpriteLayer(0, 0, 2, false));
    ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, 1, 1, std::vector<std::int16_t>{TILE_EMPTY}));
    ASSERT_TRUE(m_map.putObject(0, &addSprite("first", 1, 1)));
    ASSERT_TRUE(m_map.putObject(0, &addSprite("second", 2, 2)));
    ProbeSprite& extra = addSprite("extra", 3, 3);
    EXPECT_FALSE(m_map.putObject(0, &extra)) << "past the capacity";
    EXPECT_FALSE(m_map.putObject(1, &extra)) << "a tile layer";
    EXPECT_FALSE(m_map.putObject(2, &extra)) << "no such layer";
    // A refused sprite is left without a layer, and the frame below shows no trace of it.
    EXPECT_EQ(extra.layer(), -1);
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"animate first", "animate second", "draw first", "draw second"}));
}

TEST_F(SpriteLayerTest, SpriteLayersInterleaveWithTileLayersAndIgnoreTheDrawOffset) {
    makeTiles(2, kTile, kTile);
    m_map.setViewOrigin(kTile, 0);
    // Tile 0 under the sprite layer, tile 1 over it in the second column only.
    ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, 1, 1, std::vector<std::int16_t>{0}));
    ASSERT_TRUE(m_map.addSpriteLayer(0, 0, 3, false));
    ASSERT_TRUE(m_map.addTileLayer(0, 0, kTile, kTile, 1, 2, std::vector<std::int16_t>{TILE_EMPTY, 1}));
    // The view starts one tile in: on the screen the first sprite stands in the second column,
    // the second in the first, under tile 1.
    ProbeSprite& shown = addSprite("shown", 2 * kTile + 2, 2);
    ProbeSprite& hidden = addSprite("hidden", kTile + 2, 2);
    ProbeSprite& low = addSprite("low", kTile + 26, 20);
    ASSERT_TRUE(m_map.putObject(1, &shown));
    ASSERT_TRUE(m_map.putObject(1, &hidden));
    ASSERT_TRUE(m_map.putObject(1, &low));
    m_map.update(16);
    drawMap();
    EXPECT_EQ(at(kTile + 3, 3), 0xf800) << "the sprite over the first tile layer";
    // Screen column 0 is world column 1, where the last layer holds tile 1, so the square at
    // screen x 2 to 5 is covered.
    EXPECT_EQ(tileAt(3, 3), 1) << "the last tile layer over the sprite";
    EXPECT_EQ(at(27, 21), 0xf800);

    clearTarget();
    m_map.draw(m_painter, 2 * kTile, 0);
    EXPECT_EQ(tileAt(2 * kTile + 1, 1), 1) << "the tiles move with the offset";
    EXPECT_EQ(at(27, 21), 0xf800) << "the sprites stay on the camera";
    // Had the sprites moved with the offset, the square would be here instead of tile 0.
    EXPECT_EQ(tileAt(27 + 2 * kTile, 21), 0);
}

}  // namespace
