// Actors over the fake platform, for the tests of their movement, boxes and states: a sprite bank
// packed by the writers whose one group has a frame with a box of every kind, a frame with none
// and a frame whose solid box lies elsewhere, a tile map whose collision layer a test draws, and a
// world whose area actor array a test fills.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/typed_resources.h"
#include "game/actors/actor.h"
#include "game/map/tile_map.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/game_world.h"
#include "pack/writers/sprite_writer.h"
#include "ui/ui_fixture.h"

namespace actor_test {

inline constexpr std::uint8_t kGroup = 1;
// Collision cells are 16 x 16 pixels.
inline constexpr std::int32_t kCell = 16;
inline constexpr std::int32_t kPixel = 1 << 16;

// The group's animations, one frame each.
enum TestAnimation : std::uint16_t {
    ANIM_ALL_BOXES,        // the body with a box of every kind
    ANIM_NO_BOXES,         // the body alone
    ANIM_SOLID_ELSEWHERE,  // the body and another solid box
    ANIM_COUNT,
};

// Where the frames put their modules, about the position.
inline constexpr ActorBox kBody{-8, -16, 16, 16};
inline constexpr ActorBox kHitBox{4, -12, 8, 8};
inline constexpr ActorBox kHurtBox{-5, -16, 10, 16};
inline constexpr ActorBox kSolidBox{-5, -6, 10, 6};
inline constexpr ActorBox kOtherSolidBox{-6, -4, 12, 4};
// Extra box i (kind 3 + i) is 2 x 2 at (3i - 8, -20).
inline constexpr std::int32_t kExtraSize = 2;
constexpr std::int32_t extraBoxX(std::int32_t i) {
    return 3 * i - 8;
}
inline constexpr std::int32_t kExtraY = -20;

class ActorTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pack::ArchiveWriter writer;
        addSpriteEntries(writer);
        openArchive(writer);
        getSpriteBank()->init();
        setCollision({{COLLISION_EMPTY}});
    }

    void TearDown() override {
        m_actors.clear();
        m_world.reset();
        m_map.clear();
        getSpriteBank()->unloadAll();
        UiTest::TearDown();
    }

    // The collision layer, rows top first, under a drawn layer 0 of empty tiles; past its edges
    // the grid's edge cells go on.
    void setCollision(const std::vector<std::vector<std::int16_t>>& rows) {
        m_map.clear();
        m_map.setView(0, 0, 240, 320);
        std::vector<std::int16_t> cells;
        for (const auto& row : rows) cells.insert(cells.end(), row.begin(), row.end());
        const auto rowCount = static_cast<std::int32_t>(rows.size());
        const auto columns = static_cast<std::int32_t>(rows.front().size());
        ASSERT_TRUE(m_map.addTileLayer(0, 0, kCell, kCell, 1, 1, std::vector<std::int16_t>{TILE_EMPTY}));
        ASSERT_TRUE(m_map.addTileLayer(0, 0, kCell, kCell, rowCount, columns, cells));
        m_map.setCollisionLayer(AREA_COLLISION_LAYER);
    }

    // An actor spawned at (x, y) whole pixels on the fixture's map, playing the animation when
    // one is given (its boxes then follow the frame); the fixture owns it.
    Actor& make(ActorType type, std::int32_t x, std::int32_t y, std::uint8_t facing = FACING_RIGHT,
                std::optional<TestAnimation> animation = std::nullopt) {
        auto actor = std::make_unique<Actor>(m_world.get(), &m_map);
        actor->spawn(type, static_cast<std::int32_t>(m_actors.size()), facing, x, y);
        if (animation) {
            actor->setAnimation(kGroup, *animation, 0, true, 0);
            actor->refreshBoxes();
        }
        m_actors.push_back(std::move(actor));
        return *m_actors.back();
    }

    Actor& make(ActorType type, std::int32_t x, std::int32_t y, std::uint8_t facing,
                TestAnimation animation) {
        return make(type, x, y, facing, std::optional<TestAnimation>(animation));
    }

    std::unique_ptr<GameWorld> m_world;
    TileMap m_map;
    std::vector<std::unique_ptr<Actor>> m_actors;

private:
    enum Module : std::uint16_t {
        M_BODY,
        M_HIT,
        M_HURT,
        M_SOLID,
        M_EXTRA_FIRST,
        M_OTHER_SOLID = M_EXTRA_FIRST + 5
    };

    static constexpr std::uint32_t kBankData = 900;
    static constexpr std::uint32_t kFirstGroup = 1000;
    static constexpr std::uint32_t kImageBase = 2000;

    static pack::SpriteRectModule box(const ActorBox& b, std::int32_t kind) {
        return {pack::SPRITE_BOX_COLOR, static_cast<std::uint16_t>(b.width),
                static_cast<std::uint16_t>(b.height), static_cast<std::int8_t>(kind)};
    }

    static pack::SpritePlacement at(std::uint16_t module, const ActorBox& b) {
        return {module, static_cast<std::int16_t>(b.x), static_cast<std::int16_t>(b.y)};
    }

    static void addSpriteEntries(pack::ArchiveWriter& writer) {
        pack::SpriteBankData bank;
        bank.rectModules = {{static_cast<std::int32_t>(0xFF808080), 16, 16, 0},
                            box(kHitBox, ACTOR_BOX_HIT),
                            box(kHurtBox, ACTOR_BOX_HURT),
                            box(kSolidBox, ACTOR_BOX_SOLID)};
        for (std::int32_t i = 0; i < ACTOR_EXTRA_BOX_COUNT; ++i)
            bank.rectModules.push_back(box({0, 0, kExtraSize, kExtraSize}, ACTOR_BOX_EXTRA_FIRST + i));
        bank.rectModules.push_back(box(kOtherSolidBox, ACTOR_BOX_SOLID));
        bank.groupCount = kGroup + 1;

        pack::SpriteComposite allBoxes{{at(M_HIT, kHitBox), at(M_HURT, kHurtBox), at(M_SOLID, kSolidBox)}};
        for (std::int32_t i = 0; i < ACTOR_EXTRA_BOX_COUNT; ++i) {
            allBoxes.placements.push_back({static_cast<std::uint16_t>(M_EXTRA_FIRST + i),
                                           static_cast<std::int16_t>(extraBoxX(i)), kExtraY});
        }
        pack::SpriteGroup group;
        group.parts = {{{at(M_BODY, kBody)}}, allBoxes, {{at(M_OTHER_SOLID, kOtherSolidBox)}}};
        group.frames = {{{{0, 0, 0}, {1, 0, 0}}}, {{{0, 0, 0}}}, {{{0, 0, 0}, {2, 0, 0}}}};
        group.animations.resize(ANIM_COUNT);
        for (std::uint16_t a = 0; a < ANIM_COUNT; ++a) group.animations[a].steps = {{a, 10}};
        group.variants = {{{}, -1}};

        const std::optional<pack::Bytes> data = pack::spriteBankData(bank);
        const std::optional<pack::Bytes> stored = pack::spriteGroup(group, bank);
        ASSERT_TRUE(data && stored);
        ASSERT_TRUE(writer.add(resIdIndex(RES_SPRITE_BANK_INDEX), RES_TYPE_U32_TABLE,
                               pack::spriteBankIndex({kBankData, kFirstGroup, kImageBase})));
        ASSERT_TRUE(writer.add(kBankData, TYPE_DATA_BLOB, *data));
        ASSERT_TRUE(writer.add(kFirstGroup + kGroup, TYPE_DATA_BLOB, *stored));
    }
};

}  // namespace actor_test
