// The boss and the shots in a world on the program itself, over a small archive of its own whose
// sprite groups are written with the packer's writers: the player's group (an attack frame with a
// hit box above its head), the two shot groups (every animation a small shot with a hit box, an
// impact lasting 200 ms), the boss's group (a hurt box, a hit box under it and the two emitter
// points beside it) and a companion's. An area of these objects is loaded as a script's change of
// area loads it, on a view the size of the area, so the camera stays at (0, 0), then played a
// fixed frame at a time on the seeded random service.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/typed_resources.h"
#include "core/runtime/core_services.h"
#include "game/actors/actor.h"
#include "game/actors/boss/boss_state.h"
#include "game/actors/fixed_point.h"
#include "game/world/area_data.h"
#include "game/world/area_fixture.h"
#include "game/world/game_world.h"
#include "game/world/world_app_fixture.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/area_writer.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/sprite_writer.h"
#include "pack/writers/text_writer.h"
#include "support/memory_blob.h"

namespace boss_test {

using fixed_point::fromPixels;
using fixed_point::wholePixels;

inline constexpr std::int32_t kFrameMs = 50;
inline constexpr std::uint32_t kSeed = 1616;
inline constexpr std::int16_t kViewWidth = 240;
inline constexpr std::int16_t kViewHeight = 320;
inline constexpr std::int32_t kCell = 16;

inline constexpr std::int8_t kPlayerGroup = 6;
inline constexpr std::int8_t kShotGroup = 7;
inline constexpr std::int8_t kBossShotGroup = 31;
inline constexpr std::int8_t kCompanionGroup = 8;
inline constexpr std::int8_t kBossGroup = 9;

inline constexpr std::int16_t kPlayerX = 120;
inline constexpr std::int16_t kPlayerY = 300;
inline constexpr std::int16_t kPlayerHealth = 5;
inline constexpr std::int16_t kBossX = 120;
inline constexpr std::int16_t kBossY = 100;
inline constexpr std::int16_t kBossId = 60;

// Where the frames put their boxes about the position. The player's attack frame holds its hit
// box above its head, where its shots leave from.
inline constexpr ActorBox kPlayerAttackHit{-4, -26, 8, 8};
inline constexpr ActorBox kShotHit{-3, -3, 6, 6};
inline constexpr ActorBox kBossHurt{-16, -22, 32, 20};
inline constexpr ActorBox kBossHit{-3, -6, 6, 6};
inline constexpr ActorBox kLeftEmitter{-14, -4, 2, 2};
inline constexpr ActorBox kRightEmitter{12, -4, 2, 2};

// Shots fly about 10.08 pixels an update.
inline constexpr std::int32_t kShotSpeed = 0xA147A;
// Every animation of the shot groups, and the boss's attacks, last this long.
inline constexpr std::int32_t kShotAnimationMs = 200;
inline constexpr std::int32_t kBossAttackMs = 300;
inline constexpr std::int32_t kBossPoseMs = 200;

// The boss's fifteen values, in the order its parameters give them.
struct BossParams {
    std::int16_t chasePeriod = 30000;
    std::int16_t stunDuration = 500;
    std::int16_t phaseTwoPeriod = 30000;
    std::int16_t timer1Limit = 30000;
    std::int16_t timer2Limit = 30000;
    std::int16_t maxHealth = 4;
    std::int16_t thresholdPercent = 50;
    // 24/100 pixel units: 125 is 30 pixels.
    std::int16_t bombRange = 125;
    std::int16_t ringSpeed = 25;   // 6 pixels an update
    std::int16_t bombSpeed = 25;   // 6
    std::int16_t burstSpeed = 17;  // 4
    std::int16_t chaseDuration = 2000;
    std::int16_t wait = 200;
    std::int16_t sweepCount = 2;
    std::int16_t speed = 17;  // 4 pixels an update

    std::vector<std::int16_t> values() const {
        return {chasePeriod, stunDuration,     phaseTwoPeriod, timer1Limit, timer2Limit,
                maxHealth,   thresholdPercent, bombRange,      ringSpeed,   bombSpeed,
                burstSpeed,  chaseDuration,    wait,           sweepCount,  speed};
    }
};

inline pack::AreaObject object(std::int16_t type, std::int16_t x, std::int16_t y, std::int16_t id,
                               std::int8_t group, std::vector<std::int16_t> params,
                               std::uint8_t facing = FACING_DOWN) {
    pack::AreaObject made = area_test::actor(type, x, y, id, std::move(params));
    made.group = group;
    made.facing = facing;
    return made;
}

inline pack::AreaObject enemy(std::int16_t subtype, std::int16_t x, std::int16_t y, std::int16_t id,
                              std::int8_t group, std::vector<std::int16_t> params,
                              std::uint8_t facing = FACING_DOWN) {
    pack::AreaObject made = object(ACTOR_ENEMY, x, y, id, group, std::move(params), facing);
    made.subtype = subtype;
    return made;
}

inline pack::AreaObject boss(const BossParams& params = {}, std::int16_t x = kBossX,
                             std::int16_t y = kBossY) {
    return enemy(ENEMY_BOSS, x, y, kBossId, kBossGroup, params.values());
}

// The boss's companion, an animated prop showing the phase (its animation is the phase's state);
// no shot kind switches it.
inline pack::AreaObject companion(std::int16_t x = kBossX, std::int16_t y = kBossY - 30) {
    return object(ACTOR_ANIMATED_PROP, x, y, kBossId + 1, kCompanionGroup, {-1, 0});
}

class BossTest : public world_test::WorldAppTest {
protected:
    void beforeStart() override { m_platform.files.putFile(u"tessak.big", archiveBytes()); }

    // Plays an area of these objects after the player (riding, when asked), on free cells but those
    // given as (column, row, value), in a world of its own (each play takes the next area).
    void play(std::vector<pack::AreaObject> objects,
              std::initializer_list<std::array<std::int16_t, 3>> cells = {}, bool ride = false) {
        ASSERT_LT(m_nextArea, MAX_AREAS);
        if (m_nextArea != kFirstArea) m_world = std::make_unique<GameWorld>();
        const std::int32_t number = m_nextArea++;
        getRandomService()->seed(kSeed);
        objects.insert(objects.begin(), object(ACTOR_PLAYER, kPlayerX, kPlayerY, 1, kPlayerGroup,
                                               {25, kPlayerHealth, static_cast<std::int16_t>(ride ? 1 : 0),
                                                50, 25, static_cast<std::int16_t>(ride ? 1 : 0), 50},
                                               FACING_UP));
        constexpr std::int32_t columns = kViewWidth / kCell;
        constexpr std::int32_t rows = kViewHeight / kCell;
        std::vector<std::int16_t> collision(static_cast<std::size_t>(columns * rows), COLLISION_EMPTY);
        for (const auto& cell : cells)
            collision[static_cast<std::size_t>(cell[1] * columns + cell[0])] = cell[2];
        const auto layer = [&](std::vector<std::int16_t> grid) {
            return pack::AreaTileLayer{kViewWidth, kViewHeight, kCell, kCell, rows, columns, std::move(grid)};
        };
        const std::vector<std::int16_t> empty(static_cast<std::size_t>(columns * rows), TILE_EMPTY);
        pack::Area area;
        area.layers.emplace_back(layer(empty));
        area.layers.emplace_back(layer(collision));
        area.layers.emplace_back(layer(empty));
        area.layers.emplace_back(pack::AreaSpriteLayer{kViewWidth, kViewHeight, std::move(objects)});
        const std::optional<pack::Bytes> bytes = pack::areaResource(area);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(fake::addMemoryBlob(*m_app->m_resourceManager,
                                        RES_AREA_BASE + static_cast<std::uint32_t>(number), *bytes));
        m_world->changeArea(0, number, kPlayerX, kPlayerY, -1, -1);
        for (std::int32_t i = 0; i < 40 && m_world->state() == WORLD_STATE_LOADING; ++i)
            m_world->update(kFrameMs);
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
        m_world->setState(WORLD_STATE_PLAYING);
    }

    void frame(std::int32_t ms = kFrameMs) { m_world->update(ms); }
    void frames(std::int32_t count, std::int32_t ms = kFrameMs) {
        for (std::int32_t i = 0; i < count; ++i) frame(ms);
    }
    // Frames until the boss is in the state, a minute at most; false when it never got there.
    bool playUntil(BossState state, std::int32_t ms = kFrameMs) {
        for (std::int32_t i = 0; i < 60000 / ms; ++i) {
            if (bossActor().stateAs<BossState>() == state) return true;
            frame(ms);
        }
        return bossActor().stateAs<BossState>() == state;
    }

    Actor& player() { return *m_world->player(); }
    Actor& bossActor() { return *m_world->findObject(kBossId); }
    Actor* companionActor() { return m_world->findObject(kBossId + 1); }
    Actor& actorWithId(std::int32_t id) { return *m_world->findObject(id); }
    std::int32_t word(BossWord w) { return (*bossActor().extraBlock())[w]; }

    // The enabled shots of the pool, in pool order.
    std::vector<Actor*> shots() {
        std::vector<Actor*> flying;
        for (Actor* shot : m_world->projectilePool()) {
            if (shot->isEnabled()) flying.push_back(shot);
        }
        return flying;
    }
    // A shot of the kind taken straight from the pool at (x, y) whole pixels, as a shooter's
    // set-up leaves one: flying at once, the player's unless hostile.
    Actor& placeShot(std::int32_t kind, std::int32_t x, std::int32_t y, std::uint8_t facing,
                     bool hostile = false) {
        Actor& shot = *m_world->projectilePool()[static_cast<std::size_t>(m_world->freeProjectileSlot())];
        shot.spawn(ACTOR_PROJECTILE, -1, facing, x, y);
        shot.setKind(kind);
        shot.setHostile(hostile);
        shot.setStartDelay(0);
        shot.setState(ProjectileState::Flying);
        shot.update();
        return shot;
    }

private:
    static constexpr std::int32_t kFirstArea = 1;
    static constexpr std::uint32_t kEnglish = 60;
    static constexpr std::uint32_t kBankData = 900;
    static constexpr std::uint32_t kFirstGroup = 1000;
    static constexpr std::uint32_t kImageBase = 2000;
    static constexpr std::int32_t kPlayerAnimations = 17 * 3;
    // Every flying and impact animation of both shot groups and the boss's shots' fixed ones.
    static constexpr std::int32_t kShotAnimations = 27;
    static constexpr std::int32_t kBossAnimations = 8;
    static constexpr std::int32_t kAttackState = 1;
    static constexpr std::int32_t kHurtState = 2;

    // Groups of one-frame animations, each frame one part of placed modules.
    struct Groups {
        pack::SpriteBankData bank;
        pack::SpriteGroup group;

        std::uint16_t module(std::int32_t color, const ActorBox& box, std::int32_t kind) {
            bank.rectModules.push_back({color, static_cast<std::uint16_t>(box.width),
                                        static_cast<std::uint16_t>(box.height),
                                        static_cast<std::int8_t>(kind)});
            return static_cast<std::uint16_t>(bank.rectModules.size() - 1);
        }
        // A module and where it goes.
        using Placed = std::pair<std::uint16_t, ActorBox>;
        void animation(std::initializer_list<Placed> modules, std::uint16_t ms) {
            pack::SpriteComposite part;
            for (const Placed& placed : modules) {
                part.placements.push_back({placed.first, static_cast<std::int16_t>(placed.second.x),
                                           static_cast<std::int16_t>(placed.second.y)});
            }
            group.parts.push_back(part);
            group.frames.push_back({{{static_cast<std::uint16_t>(group.parts.size() - 1), 0, 0}}});
            pack::SpriteAnimation made;
            made.steps = {
                {static_cast<std::uint16_t>(group.frames.size() - 1), static_cast<std::uint16_t>(ms / 10)}};
            group.animations.push_back(made);
        }
        std::optional<pack::Bytes> take() {
            group.variants = {{{}, -1}};
            std::optional<pack::Bytes> stored = pack::spriteGroup(group, bank);
            group = pack::SpriteGroup{};
            return stored;
        }
    };

    static pack::Bytes archiveBytes() {
        pack::ArchiveWriter writer;
        pack::IndexTable index;
        index.languages = {{kEnglish, "en", "English"}};
        EXPECT_TRUE(writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, pack::indexResource(index).value()));
        writer.add(kEnglish, TYPE_RESOURCE_BANK, pack::languageBank({}).value());

        Groups g;
        g.bank.groupCount = kBossShotGroup + 1;
        const ActorBox playerBody{-8, -16, 16, 16};
        const std::uint16_t body = g.module(static_cast<std::int32_t>(0xFF3060C0), playerBody, 0);
        const std::uint16_t hurt = g.module(pack::SPRITE_BOX_COLOR, {0, 0, 10, 16}, ACTOR_BOX_HURT);
        const std::uint16_t solid = g.module(pack::SPRITE_BOX_COLOR, {0, 0, 10, 6}, ACTOR_BOX_SOLID);
        const std::uint16_t attack = g.module(pack::SPRITE_BOX_COLOR, kPlayerAttackHit, ACTOR_BOX_HIT);
        const std::uint16_t shot = g.module(static_cast<std::int32_t>(0xFFF0E040), kShotHit, 0);
        const std::uint16_t shotHit = g.module(pack::SPRITE_BOX_COLOR, kShotHit, ACTOR_BOX_HIT);
        const std::uint16_t bossBody = g.module(static_cast<std::int32_t>(0xFF704090), {-20, -24, 40, 24}, 0);
        const std::uint16_t bossHurt = g.module(pack::SPRITE_BOX_COLOR, kBossHurt, ACTOR_BOX_HURT);
        const std::uint16_t bossHit = g.module(pack::SPRITE_BOX_COLOR, kBossHit, ACTOR_BOX_HIT);
        const std::uint16_t left = g.module(pack::SPRITE_BOX_COLOR, kLeftEmitter, ACTOR_BOX_EXTRA_FIRST);
        const std::uint16_t right =
            g.module(pack::SPRITE_BOX_COLOR, kRightEmitter, ACTOR_BOX_EXTRA_FIRST + 1);
        const std::uint16_t mark = g.module(static_cast<std::int32_t>(0xFFE0E0E0), {-6, -4, 12, 8}, 0);

        for (std::int32_t a = 0; a < kPlayerAnimations; ++a) {
            const std::int32_t state = a / 3;
            const ActorBox hurtAt{-5, -16, 10, 16};
            const ActorBox solidAt{-5, -6, 10, 6};
            if (state == kAttackState) {
                g.animation(
                    {{body, playerBody}, {hurt, hurtAt}, {solid, solidAt}, {attack, kPlayerAttackHit}}, 300);
            } else {
                g.animation({{body, playerBody}, {hurt, hurtAt}, {solid, solidAt}},
                            state == kHurtState ? 200 : 100);
            }
        }
        const std::optional<pack::Bytes> playerGroup = g.take();
        for (std::int32_t a = 0; a < kShotAnimations; ++a)
            g.animation({{shot, kShotHit}, {shotHit, kShotHit}}, kShotAnimationMs);
        const std::optional<pack::Bytes> shotGroup = g.take();
        for (std::int32_t a = 0; a < kBossAnimations; ++a) {
            const auto ms = static_cast<std::uint16_t>(a == 1             ? kBossAttackMs
                                                       : a == 0 || a == 3 ? 100
                                                                          : kBossPoseMs);
            g.animation({{bossBody, {-20, -24, 40, 24}},
                         {bossHurt, kBossHurt},
                         {bossHit, kBossHit},
                         {left, kLeftEmitter},
                         {right, kRightEmitter}},
                        ms);
        }
        const std::optional<pack::Bytes> bossGroup = g.take();
        g.animation({{mark, {-6, -4, 12, 8}}}, 100);
        g.animation({{mark, {-6, -4, 12, 8}}}, 100);
        const std::optional<pack::Bytes> companionGroup = g.take();

        const std::optional<pack::Bytes> data = pack::spriteBankData(g.bank);
        EXPECT_TRUE(data && playerGroup && shotGroup && bossGroup && companionGroup);
        writer.add(resIdIndex(RES_SPRITE_BANK_INDEX), RES_TYPE_U32_TABLE,
                   pack::spriteBankIndex({kBankData, kFirstGroup, kImageBase}));
        writer.add(kBankData, TYPE_DATA_BLOB, *data);
        writer.add(kFirstGroup + kPlayerGroup, TYPE_DATA_BLOB, *playerGroup);
        writer.add(kFirstGroup + kShotGroup, TYPE_DATA_BLOB, *shotGroup);
        writer.add(kFirstGroup + kBossShotGroup, TYPE_DATA_BLOB, *shotGroup);
        writer.add(kFirstGroup + kBossGroup, TYPE_DATA_BLOB, *bossGroup);
        writer.add(kFirstGroup + kCompanionGroup, TYPE_DATA_BLOB, *companionGroup);
        return writer.build();
    }

    std::int32_t m_nextArea = kFirstArea;
};

}  // namespace boss_test
