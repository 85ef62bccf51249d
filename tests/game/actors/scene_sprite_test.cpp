#include "game/actors/scene_sprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_manager.h"
#include "game/map/map_fixture.h"
#include "game/map/tile_map.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "graphics/draw/render_context.h"
#include "pack/writers/sprite_writer.h"

namespace {

// The player on foot; standing facing down, its frame covers 16 x 20 pixels, x -8 to 8 and y
// -20 to 0 about the position.
constexpr std::int32_t kPlayerGroup = 6;
constexpr std::int32_t kStandDown = 0;
constexpr std::int32_t kWalkDown = 12;
// A group the archive leaves free, filled by a test.
constexpr std::int32_t kSpareGroup = 7;
constexpr std::uint32_t kSpareGroupId = 1500 + kSpareGroup;

class SceneSpriteTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        getSpriteBank()->init();
        // The world's page keys the sprites' clear pixels.
        m_context->enable(RenderState::ColorKeyTest);
        m_map.setView(0, 0, 32, 32);
    }
    void TearDown() override {
        m_sprite.releaseAnimation();
        getSpriteBank()->unloadAll();
        MapTest::TearDown();
    }

    // A group of one animation standing Mira's first picture at the origin, in two variants that
    // load different pictures: variant 0 loads another one, variant 1 the picture drawn.
    // A group checked against as many modules as the packed bank holds (content/sprites/bank.yaml),
    // so that the bank reads it.
    void registerTwoVariantGroup() {
        const SpriteBankData& packed = getSpriteBank()->data();
        pack::SpriteBankData bank;
        bank.images = {{0, -1}};
        bank.imageModules.assign(packed.imageModules.size(), pack::SpriteImageModule{0, 0, 0});
        bank.rectModules.assign(packed.rectModules.size(),
                                pack::SpriteRectModule{pack::SPRITE_BOX_COLOR, 10, 10, 1});
        pack::SpriteGroup group;
        group.parts = {{{{0, -8, -20}}}};
        group.frames = {{{{0, 0, 0}}}};
        group.animations = {{0, {{0, 10}}}};
        group.variants = {{{1}, -1}, {{0}, -1}};
        const std::vector<std::uint8_t> bytes = pack::spriteGroup(group, bank).value();
        MemoryInputStream stream;
        stream.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        std::unique_ptr<Resource> resource;
        ASSERT_TRUE(manager().handlerFactory()->create(TYPE_DATA_BLOB, resource));
        Resource* added = nullptr;
        ASSERT_EQ(loadAndAddResource(std::move(resource), kSpareGroupId, &stream, TYPE_DATA_BLOB, added),
                  ResourceResult::Loaded);
    }

    SceneSprite m_sprite{nullptr, &m_map};
};

TEST_F(SceneSpriteTest, PlacesAndLoadsItsGroupOnDemand) {
    EXPECT_FALSE(m_sprite.isEnabled());
    EXPECT_EQ(m_sprite.layer(), -1);
    EXPECT_EQ(m_sprite.slot(), -1);
    m_sprite.showAt(12, -3);
    EXPECT_TRUE(m_sprite.isEnabled());
    EXPECT_EQ(m_sprite.x(), 12 << 16);
    EXPECT_EQ(m_sprite.y(), -(3 << 16));
    EXPECT_EQ(m_sprite.depthKey(), m_sprite.y());

    ASSERT_EQ(getSpriteBank()->group(kPlayerGroup), nullptr);
    EXPECT_FALSE(m_sprite.hasAnimation());
    m_sprite.setAnimation(kPlayerGroup, kWalkDown, 0, true, 0);
    EXPECT_NE(getSpriteBank()->group(kPlayerGroup), nullptr) << "loaded at once";
    ASSERT_TRUE(m_sprite.hasAnimation());
    EXPECT_EQ(m_sprite.animation()->animation(), kWalkDown);
    EXPECT_TRUE(m_sprite.animation()->isLooping());
    m_sprite.animate(160);
    EXPECT_EQ(m_sprite.animation()->frameIndex(), 1) << "frames of 150 ms";
}

TEST_F(SceneSpriteTest, IsOnScreenWhileItsFrameTouchesTheViewWidenedByTheMargins) {
    struct Case {
        std::int32_t x, y, margin;
        bool onScreen;
    };
    const Case cases[] = {
        {16, 16, 0, true},  {-8, 10, 0, true},  {-9, 10, 0, false},  {39, 10, 0, true},
        {40, 10, 0, false}, {16, 0, 0, true},   {16, -1, 0, false},  {16, 51, 0, true},
        {16, 52, 0, false}, {-12, 10, 4, true}, {-13, 10, 4, false}, {43, 55, 4, true},
    };
    m_sprite.showAt(0, 0);
    m_sprite.setAnimation(kPlayerGroup, kStandDown, 0, true, 0);
    for (const Case& c : cases) {
        m_sprite.setPosition(c.x, c.y);
        m_sprite.updateOnScreen(c.margin, c.margin);
        EXPECT_EQ(m_sprite.isOnScreen(), c.onScreen) << "(" << c.x << ", " << c.y << ") margin " << c.margin;
    }
    // The view moves with the camera.
    m_sprite.setPosition(100, 100);
    m_sprite.update();
    EXPECT_FALSE(m_sprite.isOnScreen());
    m_map.setViewOrigin(80, 90);
    m_sprite.update();
    EXPECT_TRUE(m_sprite.isOnScreen());
}

// A new animation is measured again even when it starts at the frame index the old one was at:
// here the walk, mirrored top to bottom, reaches below the position where the stand reached above.
TEST_F(SceneSpriteTest, MeasuresANewAnimationAtTheSameFrameIndexAgain) {
    m_sprite.showAt(16, -4);
    m_sprite.setAnimation(kPlayerGroup, kStandDown, 0, true, 0);
    m_sprite.update();
    EXPECT_FALSE(m_sprite.isOnScreen()) << "standing above the view";
    m_sprite.setAnimation(kPlayerGroup, kWalkDown, 0, true, TRANSFORM_FLIP_Y);
    ASSERT_EQ(m_sprite.animation()->frameIndex(), 0);
    m_sprite.update();
    EXPECT_TRUE(m_sprite.isOnScreen()) << "hanging into the view";
}

// The sprite loads the variant it plays, so that what it draws is loaded.
TEST_F(SceneSpriteTest, LoadsTheVariantItPlays) {
    registerTwoVariantGroup();
    m_sprite.showAt(16, 24);
    m_sprite.setAnimation(kSpareGroup, 0, 1, false, 0);
    const SpriteVariant* played = getSpriteBank()->variant(kSpareGroup, 1);
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->loaded);
    m_sprite.draw(m_painter);
    EXPECT_GT(drawnCount(), 0);
    getSpriteBank()->unloadGroup(kSpareGroup, 1);
}

TEST_F(SceneSpriteTest, DrawsItsFrameAtItsPositionLessTheCamera) {
    m_sprite.showAt(50, 60);
    m_sprite.setAnimation(kPlayerGroup, kStandDown, 0, true, 0);
    m_map.setViewOrigin(10, 20);
    m_sprite.draw(m_painter);
    const std::vector<std::uint16_t> drawn = target();
    EXPECT_GT(drawnCount(), 0);

    clearTarget();
    AnimPlayer player(kPlayerGroup, 0);
    player.setAnimation(kStandDown, 1, 0);
    player.draw(40, 40);
    EXPECT_EQ(drawn, target());

    clearTarget();
    m_sprite.releaseAnimation();
    m_sprite.draw(m_painter);
    EXPECT_EQ(drawnCount(), 0) << "nothing without an animation";
}

}  // namespace
