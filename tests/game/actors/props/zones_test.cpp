// Triggers, zones and the props shots switch, through the world: a trigger's script once or
// again on each entry, the key zone's offer while the player faces up, the movement lock, the
// pit, the value zone's two values, toggles, animated and chain props and the block's hint.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/actors/player_fixture.h"
#include "game/actors/props/prop_states.h"
#include "game/scripts/opcodes.h"
#include "game/sprites/anim_player.h"

namespace player_test {
namespace {

using fixed_point::fromPixels;

constexpr std::int16_t kZoneId = 70;
constexpr std::int16_t kLinkedId = 71;
constexpr std::int16_t kScriptId = 4;
// Where the zones lie, clear of the player as it is placed.
constexpr std::int16_t kZoneX = kPlayerX + 60;
// A frame's hurt box ends 2 pixels above the position: the player stands in one a little higher.
constexpr std::int16_t kInHurtY = kPlayerY - 4;

// The script counts its runs in the player's item 0 (the script's 1): taking -1 of it adds one.
pack::ScriptRecord countsRuns() {
    pack::ScriptRecord script;
    script.id = kScriptId;
    script.commands = {{OP_TAKE_ITEM, {1, -1}, std::nullopt}};
    return script;
}

pack::AreaObject zone(ActorType type, std::vector<std::int16_t> params) {
    return area_test::actor(type, kZoneX, kPlayerY, kZoneId, std::move(params));
}

class ZonesTest : public PlayerTest {
protected:
    Actor& theZone() { return *actorWithId(kZoneId); }
    std::int32_t runs() { return player().player().itemCounts[0]; }
    void standIn(std::int32_t y = kPlayerY) {
        player().setPosition(kZoneX, y);
        frame();
    }
    void leave() {
        player().setPosition(kPlayerX, kPlayerY);
        frame();
    }
    bool finished(const Actor& actor) { return actor.animation()->isFinished(); }
    // Frames until the actor's animation has played, a few seconds at the most.
    void playOut(const Actor& actor) {
        for (std::int32_t i = 0; i < 60 && actor.isEnabled() && !finished(actor); ++i) frame();
        frame();
    }
};

TEST_F(ZonesTest, ATriggerRunsItsScriptOnceARepeatTriggerOnEveryEntry) {
    for (const ActorType type : {ACTOR_TRIGGER, ACTOR_TRIGGER_REPEAT}) {
        SCOPED_TRACE(testing::Message() << "type " << int{type});
        addScripts({countsRuns()});
        play({zone(type, {-8, -8, 16, 16, kScriptId})});
        standIn();
        EXPECT_EQ(runs(), 1);
        EXPECT_EQ(theZone().state(), propState(TriggerState::Fired));
        frame();
        EXPECT_EQ(runs(), 1) << "standing in it";
        leave();
        standIn();
        EXPECT_EQ(runs(), type == ACTOR_TRIGGER_REPEAT ? 2 : 1);
    }
}

TEST_F(ZonesTest, AKeyZoneOffersItsScriptOnlyWhileThePlayerFacesUp) {
    addScripts({countsRuns()});
    play({zone(ACTOR_KEY_ZONE, {kScriptId, -8, -8, 16, 16})});
    getDeviceOptions()->m_touchscreenEnabled = true;
    player().setFacing(FACING_DOWN);
    standIn();
    EXPECT_EQ(player().scriptId(), -1);
    player().setFacing(FACING_UP);
    frame();
    EXPECT_EQ(player().scriptId(), kScriptId);
    EXPECT_EQ(m_world->contextHint(), 1);
    // Turning away takes the offer back; facing up again, the action takes it.
    frame({ACTION_HOLD_LEFT});
    EXPECT_EQ(player().scriptId(), -1);
    player().setPosition(kZoneX, kPlayerY);
    player().setFacing(FACING_UP);
    frame();
    frame({ACTION_SELECT});
    EXPECT_EQ(runs(), 1);
}

TEST_F(ZonesTest, AFlagZoneLocksThePlayersMovement) {
    play({zone(ACTOR_FLAG_ZONE, {})});
    standIn(kInHurtY);
    EXPECT_TRUE(player().player().movementLock);
    frames(2, {ACTION_HOLD_RIGHT});
    EXPECT_EQ(px(), kZoneX) << "it only turns";
    EXPECT_EQ(player().facing(), FACING_RIGHT);
}

TEST_F(ZonesTest, ASnapZoneDropsThePlayerIntoThePitButNotADyingOne) {
    play({zone(ACTOR_SNAP_ZONE, {-8, -8, 16, 16})});
    player().setState(stateOf(PlayerState::Dying));
    player().setPosition(kZoneX + 3, kPlayerY + 3);
    frame();
    EXPECT_EQ(theZone().state(), propState(SnapZoneState::Open));
    player().setState(stateOf(PlayerState::Standing));
    player().setPosition(kZoneX + 3, kPlayerY + 3);
    frame();
    EXPECT_EQ(theZone().state(), propState(SnapZoneState::Sprung));
    EXPECT_EQ(player().state(), stateOf(PlayerState::Falling));
    EXPECT_EQ(player().player().snapZoneSlot, theZone().slotIndex());
    EXPECT_EQ(player().x(), theZone().x()) << "on the pit's middle";
    EXPECT_EQ(player().y(), theZone().y());
}

TEST_F(ZonesTest, AValueZoneHandsTheWorldItsValuesWhileThePlayerStandsInIt) {
    play({zone(ACTOR_VALUE_ZONE, {3, -2, -8, -8, 16, 16})});
    const std::array<std::int32_t, 2> none{ZONE_VALUE_NONE, ZONE_VALUE_NONE};
    EXPECT_EQ(m_world->zoneValues(), none);
    standIn();
    EXPECT_EQ(m_world->zoneValues(), none) << "spawned disabled, until a script enables it";
    theZone().setEnabled(true);
    frame();
    EXPECT_EQ(m_world->zoneValues(), (std::array<std::int32_t, 2>{fromPixels(3), fromPixels(-2)}));
    leave();
    EXPECT_EQ(m_world->zoneValues()[0], fromPixels(3)) << "they stay once left";
}

TEST_F(ZonesTest, ATogglesSwitchingAnimationEndsInItsNewStateAndItsSolidFlagFollows) {
    play({zone(ACTOR_TOGGLE, {0, -8, -8, 16, 8, 1}),
          area_test::actor(ACTOR_TOGGLE_ALT, kZoneX + 40, kPlayerY, kLinkedId, {0, -8, -8, 16, 8})});
    Actor& toggle = theZone();
    Actor& alt = *actorWithId(kLinkedId);
    // What shots do. The frames here all have a solid box, which sets the flag each time they are
    // refreshed: the flag is checked in the frame that switched it.
    toggle.setState(propState(ToggleState::SwitchingOn));
    alt.setState(propState(ToggleState::SwitchingOn));
    playOut(toggle);
    EXPECT_EQ(toggle.state(), propState(ToggleState::On));
    EXPECT_TRUE(toggle.boxes().isSolid);
    EXPECT_EQ(alt.state(), propState(ToggleState::On));
    EXPECT_FALSE(alt.boxes().isSolid);
    toggle.setState(propState(ToggleState::SwitchingOff));
    playOut(toggle);
    EXPECT_EQ(toggle.state(), propState(ToggleState::Off));
    EXPECT_FALSE(toggle.boxes().isSolid);
}

TEST_F(ZonesTest, AnAnimatedPropGoesOnToItsNextAnimationOnceAndAChainPropGivesWay) {
    play({zone(ACTOR_ANIMATED_PROP, {1, -1}),
          area_test::actor(ACTOR_CHAIN_PROP, kZoneX + 40, kPlayerY, 72, {0, -8, -8, 16, 8, kLinkedId}),
          area_test::actor(ACTOR_TRIGGER, kZoneX + 80, kPlayerY, kLinkedId, {0, 0, 1, 1, -1})});
    Actor& prop = theZone();
    Actor& chain = *actorWithId(72);
    Actor& linked = *actorWithId(kLinkedId);
    linked.setEnabled(false);

    prop.setState(propState(AnimatedPropState::Running));
    const std::uint16_t running = prop.animation()->animation();
    // A lever's group sets the flag as it starts; here the test does.
    prop.prop().advance = true;
    playOut(prop);
    EXPECT_EQ(prop.animation()->animation(), running + 1);
    EXPECT_TRUE(prop.animation()->isLooping());
    EXPECT_FALSE(prop.prop().advance) << "once";

    chain.setState(propState(AnimatedPropState::Running));
    EXPECT_TRUE(chain.isEnabled());
    playOut(chain);
    EXPECT_FALSE(chain.isEnabled());
    EXPECT_TRUE(linked.isEnabled());
}

TEST_F(ZonesTest, ABlockInFrontOfThePlayerHintsThatTheActionTakesItUp) {
    play({area_test::actor(ACTOR_CARRY_BLOCK, kPlayerX, kPlayerY + 14, kZoneId, {1})});
    // The touch controls clear the hint once a frame; here the test does.
    const auto hintAfterAFrame = [this](bool touchscreen, std::uint8_t facing) {
        getDeviceOptions()->m_touchscreenEnabled = touchscreen;
        player().setFacing(facing);
        m_world->setContextHint(0);
        frame();
        return m_world->contextHint();
    };
    EXPECT_EQ(hintAfterAFrame(false, FACING_DOWN), 0) << "without a touch screen";
    EXPECT_EQ(hintAfterAFrame(true, FACING_UP), 0) << "behind the player";
    EXPECT_EQ(hintAfterAFrame(true, FACING_DOWN), 2);
}

}  // namespace
}  // namespace player_test
