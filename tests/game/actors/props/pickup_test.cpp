// Pickups through the world: what each item kind gives the player who walks over it, the
// inventory's counts and list, and the container a shot or a lift opens.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "game/actors/player_fixture.h"
#include "game/actors/props/prop_states.h"
#include "game/scripts/opcodes.h"
#include "game/sprites/anim_player.h"

namespace player_test {
namespace {

constexpr std::int16_t kPickupId = 40;
constexpr std::int16_t kLinkedId = 41;
constexpr std::int16_t kScriptId = 4;
constexpr std::int16_t kScriptValue = 9;

// Where the pickups lie, clear of the player as it is placed (the world's first update, as play
// starts, would collect them).
constexpr std::int16_t kItemX = kPlayerX + 60;

pack::AreaObject lying(std::int16_t itemKind, std::int16_t x = kItemX, std::int16_t y = kPlayerY) {
    std::vector<std::int16_t> params{1, itemKind};
    if (itemKind == 1 || itemKind == 2 || itemKind == 3 || itemKind == 15) params.push_back(kScriptId);
    return area_test::actor(ACTOR_PICKUP, x, y, kPickupId, params);
}

// A closed container, shot-proof or not, that enables the linked actor once opened.
pack::AreaObject container(std::int16_t itemKind, std::int16_t x, std::int16_t y) {
    return area_test::actor(ACTOR_HIDDEN_PICKUP, x, y, kPickupId, {0, itemKind, 0, kLinkedId});
}

pack::ScriptRecord setsVarA() {
    pack::ScriptRecord script;
    script.id = kScriptId;
    script.commands = {{OP_SET_VAR_A, {kScriptValue}, std::nullopt}};
    return script;
}

struct ItemCase {
    std::int16_t itemKind;
    std::int16_t healthBefore;
    std::int16_t health;
    std::int16_t maxHealth;
    std::array<std::uint8_t, WEAPON_COUNT> abilities;
    bool scriptRan;
    std::int32_t gaugeMode;
    // A new maximum counts the gauge up from the health the player had; the last point has an
    // animation of its own.
    std::int32_t gaugeCounter;
    std::uint16_t gaugeAnimation;
};

class PickupTest : public PlayerTest {
protected:
    Actor& pickup() { return *actorWithId(kPickupId); }
};

TEST_F(PickupTest, EachItemKindGivesItsOwnAndThePlayerTakesTheCollectPose) {
    constexpr std::int32_t kNoGauge = HudState::GAUGE_STOPPED;
    constexpr std::uint16_t kGain = 3;
    constexpr std::uint16_t kLastPoint = HudState::GAUGE_LAST_ANIMATION;
    // The gauge as the world made it.
    constexpr std::uint16_t kNone = kGain;
    constexpr ItemCase cases[] = {
        {0, kHealth - 2, kHealth - 1, kHealth, {}, false, HudState::GAUGE_ONCE, 0, kGain},
        {0, kHealth, kHealth, kHealth, {}, false, kNoGauge, 0, kNone},
        {2, kHealth, kHealth, kHealth, {0, 0, 1, 0}, true, kNoGauge, 0, kNone},
        {15, kHealth, kHealth, kHealth, {1, 0, 0, 0}, true, kNoGauge, 0, kNone},
        {4, kHealth - 2, kHealth + 1, kHealth + 1, {}, false, HudState::GAUGE_COUNTING, kHealth - 2, kGain},
        {4, kHealth, kHealth + 1, kHealth + 1, {}, false, HudState::GAUGE_COUNTING, kHealth, kLastPoint},
        {20, kHealth, kHealth, kHealth, {}, false, kNoGauge, 0, kNone},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "item kind " << c.itemKind);
        addScripts({setsVarA()});
        play({lying(c.itemKind)});
        player().setHealth(c.healthBefore);
        ASSERT_EQ(pickup().state(), propState(PickupState::Lying));
        // What walking over it does; the gauge, which runs with the frame, is seen as it starts.
        EXPECT_TRUE(player().applyPickup(pickup()));
        EXPECT_EQ(player().state(), stateOf(PlayerState::Healed));
        EXPECT_EQ(player().health(), c.health);
        EXPECT_EQ(player().maxHealth(), c.maxHealth);
        EXPECT_EQ(player().player().abilities, c.abilities);
        EXPECT_EQ(m_world->scripts().varA, c.scriptRan ? kScriptValue : 0);
        EXPECT_EQ(m_world->hud().gaugeMode, c.gaugeMode);
        EXPECT_EQ(m_world->hud().gaugeCounter, c.gaugeCounter);
        ASSERT_NE(m_world->hud().healthGauge, nullptr);
        EXPECT_EQ(m_world->hud().healthGauge->animation(), c.gaugeAnimation);
    }
}

TEST_F(PickupTest, OnlyTheFirstWeaponsPickupStartsAScriptOfId0) {
    for (const std::int16_t itemKind : {std::int16_t{2}, std::int16_t{15}}) {
        SCOPED_TRACE(testing::Message() << "item kind " << itemKind);
        pack::ScriptRecord script = setsVarA();
        script.id = 0;
        addScripts({script});
        play({area_test::actor(ACTOR_PICKUP, kItemX, kPlayerY, kPickupId, {1, itemKind, 0})});
        player().applyPickup(pickup());
        EXPECT_EQ(m_world->scripts().varA, itemKind == 15 ? kScriptValue : 0);
    }
}

TEST_F(PickupTest, InventoryItemsCountUpInOneListEntryAndTakingThemAllEmptiesIt) {
    // Item kind 7 is inventory item 2; the second lies where the player walks to.
    play({lying(7), lying(7, kItemX + 30), lying(9, kItemX + 60)});
    for (const std::int32_t x : {kItemX + 0, kItemX + 30, kItemX + 60}) {
        player().setPosition(x, kPlayerY);
        frame();
    }
    PlayerValues& values = player().player();
    EXPECT_EQ(values.itemCounts[2], 2);
    EXPECT_EQ(values.itemCounts[4], 1);
    EXPECT_EQ(values.itemList[0], 2);
    EXPECT_EQ(values.itemList[1], 4);
    EXPECT_EQ(values.itemList[2], ITEM_LIST_EMPTY);

    player().takeItems(2, 1);
    EXPECT_EQ(values.itemCounts[2], 1);
    EXPECT_EQ(values.itemList[0], 2) << "one left stays listed";
    player().takeItems(2, 1);
    EXPECT_EQ(values.itemCounts[2], 0);
    EXPECT_EQ(values.itemList[0], ITEM_LIST_EMPTY);
    EXPECT_EQ(values.itemList[1], 4);
    // Taking fewer than held of an item no longer listed lists it again, in the first free entry.
    values.itemCounts[2] = 3;
    player().takeItems(2, 1);
    EXPECT_EQ(values.itemList[0], 2);
}

TEST_F(PickupTest, NothingIsCollectedDuringAPassageWalk) {
    play({lying(7)});
    player().setState(stateOf(PlayerState::Passage));
    player().setPosition(kItemX, kPlayerY);
    frame();
    EXPECT_TRUE(pickup().isEnabled());
    EXPECT_EQ(player().player().itemCounts[2], 0);
}

TEST_F(PickupTest, AnOpenedContainerLaysItsItemOutOrVanishesWhenEmpty) {
    constexpr std::int16_t kAway = kItemX;
    for (const std::int16_t itemKind : {std::int16_t{7}, std::int16_t{-1}}) {
        SCOPED_TRACE(testing::Message() << "item kind " << itemKind);
        play({container(itemKind, kAway, kPlayerY),
              area_test::actor(ACTOR_TRIGGER, kAway + 40, kPlayerY, kLinkedId, {0, 0, 1, 1, -1})});
        Actor& linked = *actorWithId(kLinkedId);
        linked.setEnabled(false);
        ASSERT_EQ(pickup().state(), propState(PickupState::Closed));
        ASSERT_EQ(pickup().type(), ACTOR_PICKUP);
        // What a shot or a lift does.
        pickup().setState(propState(PickupState::Opening));
        for (std::int32_t i = 0;
             i < 20 && pickup().state() == propState(PickupState::Opening) && pickup().isEnabled(); ++i) {
            frame();
        }
        EXPECT_TRUE(linked.isEnabled());
        if (itemKind < 0) {
            EXPECT_FALSE(pickup().isEnabled());
            continue;
        }
        EXPECT_EQ(pickup().state(), propState(PickupState::Lying));
        EXPECT_FALSE(pickup().boxes().solid.present());
        player().setPosition(kAway, kPlayerY);
        frame();
        EXPECT_EQ(player().player().itemCounts[2], 1);
    }
}

}  // namespace
}  // namespace player_test
