// The boss through its fight: the hover, the ring shots, the chase and the stun of phase one, the
// second phase from the hit that reaches its threshold, the bombs bursting into their shots, the
// sweeps and the way home, and its death with the rise, the fade and the ending text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "game/actors/boss/boss_fixture.h"
#include "game/sprites/anim_player.h"

namespace boss_test {
namespace {

constexpr std::int32_t kFlying = static_cast<std::int32_t>(ProjectileState::Flying);
constexpr std::int32_t kImpact = static_cast<std::int32_t>(ProjectileState::Impact);
// 24/100 pixel units: 17 is 4 pixels an update, 25 six.
constexpr std::int32_t kBossSpeed = fromPixels(4);
constexpr std::int32_t kRingSpeed = fromPixels(6);
constexpr std::int32_t kBurstSpeed = fromPixels(4);

class BossFightTest : public BossTest {
protected:
    // A shot of the player's into the boss's hurt box.
    Actor& shootBoss() {
        Actor& boss = bossActor();
        return placeShot(0, wholePixels(boss.x()), wholePixels(boss.y()) - 2, FACING_UP);
    }
    // Hits that bring the boss down to the health, each a frame with its own shot.
    void hitBossDownTo(std::int16_t health) {
        while (bossActor().health() > health) {
            shootBoss();
            frame();
        }
    }
};

TEST_F(BossFightTest, ItsParametersSetUpTheFightAndThePoolForItsShots) {
    BossParams params;
    params.maxHealth = 10;
    params.thresholdPercent = 30;
    play({boss(params), companion()});
    const Actor& boss = bossActor();
    EXPECT_EQ(boss.health(), 10);
    EXPECT_EQ(word(BOSS_PHASE_TWO_THRESHOLD), 3);
    EXPECT_EQ(word(BOSS_RING_SHOT_SPEED), kRingSpeed);
    EXPECT_EQ(word(BOSS_BURST_SHOT_SPEED), kBurstSpeed);
    EXPECT_EQ(boss.range(), fromPixels(30));
    EXPECT_EQ(boss.speed(), kBossSpeed);
    EXPECT_EQ(boss.enemy().mode, BOSS_PHASE_ONE);
    EXPECT_EQ(boss.home().x, fromPixels(kBossX));
    EXPECT_TRUE(m_world->projectileGroupFlag());
    EXPECT_EQ(m_world->projectilePool().front()->animation()->group(), kBossShotGroup);
    EXPECT_NE(m_world->projectilePool().front()->extraBlock(), nullptr);
}

TEST_F(BossFightTest, ItBobsFourPixelsUpAndFourDownEvery800Ms) {
    play({boss()});
    const std::int32_t home = bossActor().y();
    std::vector<std::int32_t> offsets;
    for (std::int32_t step = 0; step < 8; ++step) {
        frames(100 / kFrameMs);
        offsets.push_back(wholePixels(bossActor().y() - home));
    }
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{-1, -2, -3, -4, -3, -2, -1, 0}));
}

TEST_F(BossFightTest, ItHurtsThePlayerItsHurtBoxMeets) {
    play({boss()});
    player().setPosition(kBossX, kBossY + 10);
    frame();
    EXPECT_EQ(player().state(), ACTOR_STATE_HURT);
    EXPECT_EQ(player().health(), kPlayerHealth - 1);
}

// The ring's pattern is the seeded service's first draw: 0 fires straight down from the hit box
// and inward from both emitters, 1 both ways from the emitters and nothing straight down.
TEST_F(BossFightTest, ItsRingAttackFiresAFanOfShotsDownFromItsEmitters) {
    BossParams params;
    params.timer1Limit = 500;
    play({boss(params)});
    ASSERT_TRUE(playUntil(BossState::RingAttack));
    const Actor& boss = bossActor();
    const std::int32_t bossX = wholePixels(boss.x());
    const std::int32_t bossY = wholePixels(boss.y());
    frame();
    struct Fired {
        std::int32_t code;
        std::int32_t x;
        std::int32_t y;
        bool operator==(const Fired&) const = default;
    };
    std::vector<Fired> fired;
    for (const Actor* shot : shots()) {
        EXPECT_EQ(shot->kind(), PROJECTILE_RING);
        EXPECT_TRUE(shot->isHostile());
        EXPECT_EQ(shot->facing(), FACING_DOWN);
        EXPECT_EQ(shot->speed(), kRingSpeed);
        // Fired in the boss's tick, each has flown its first step in the pool's.
        fired.push_back({shot->directionCode(), wholePixels(shot->x() - shot->prop().sideSpeed),
                         wholePixels(shot->y() - shot->speed())});
    }
    const std::int32_t leftX = bossX + kLeftEmitter.x;
    const std::int32_t rightX = bossX + kRightEmitter.x;
    const std::int32_t emitterY = bossY + kLeftEmitter.y;
    std::vector<Fired> expected;
    std::mt19937 reference(kSeed);
    if (reference() % 2 == 0) {
        expected = {
            {4, bossX + kBossHit.x, bossY + kBossHit.y}, {203, leftX, emitterY}, {158, rightX, emitterY}};
    } else {
        expected = {
            {195, leftX, emitterY}, {203, leftX, emitterY}, {150, rightX, emitterY}, {158, rightX, emitterY}};
    }
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(boss.enemy().timers[0], 0);
    frames(kBossAttackMs / kFrameMs);
    EXPECT_EQ(bossActor().stateAs<BossState>(), BossState::Hovering) << "the attack played out";
}

// Phase one: the chase to the player's x, a wait over it, the wind-up and the stun, then home.
TEST_F(BossFightTest, ItChasesThePlayerWaitsOverItIsStunnedAndFliesHome) {
    BossParams params;
    params.chasePeriod = 1000;
    params.wait = 200;
    params.stunDuration = 3000;
    play({boss(params), companion()});
    constexpr std::int16_t playerX = 180;
    player().setPosition(playerX, kPlayerY);
    ASSERT_TRUE(playUntil(BossState::Chasing));
    Actor& boss = bossActor();
    Actor& mark = *companionActor();
    const std::int32_t markOffset = mark.x() - boss.x();
    frame();
    EXPECT_EQ(boss.x(), fromPixels(kBossX) + kBossSpeed);
    EXPECT_EQ(boss.facing(), FACING_DOWN) << "it faces down between its steps";
    EXPECT_EQ(mark.x() - boss.x(), markOffset) << "the companion keeps with it";
    for (std::int32_t i = 0; i < 40 && boss.x() != fromPixels(playerX); ++i) frame();
    EXPECT_EQ(boss.x(), fromPixels(playerX));
    frames(params.wait / kFrameMs);
    EXPECT_EQ(boss.stateAs<BossState>(), BossState::WindingUp);
    ASSERT_TRUE(playUntil(BossState::Stunned));
    // The stun's timer is the chase's: it goes on from the time the chase took.
    const std::int32_t stunFrom = word(BOSS_STUN_TIMER);
    EXPECT_GT(stunFrom, 0);
    frame();
    EXPECT_EQ(word(BOSS_STUN_TIMER), stunFrom + kFrameMs);
    ASSERT_TRUE(playUntil(BossState::Recovering));
    EXPECT_GE(word(BOSS_STUN_TIMER), params.stunDuration);
    ASSERT_TRUE(playUntil(BossState::Returning));
    ASSERT_TRUE(playUntil(BossState::Hovering));
    EXPECT_EQ(boss.x(), fromPixels(kBossX));
    EXPECT_EQ(boss.facing(), FACING_DOWN);
    EXPECT_EQ(mark.x() - boss.x(), markOffset);
}

TEST_F(BossFightTest, AChaseThatRunsOutOfTimeEndsWhereItIsAndTheStunStartsAfresh) {
    BossParams params;
    params.chasePeriod = 1000;
    params.chaseDuration = 300;
    play({boss(params)});
    player().setPosition(230, kPlayerY);
    ASSERT_TRUE(playUntil(BossState::Chasing));
    Actor& boss = bossActor();
    const std::int32_t from = boss.x();
    frames(params.chaseDuration / kFrameMs);
    EXPECT_EQ(boss.stateAs<BossState>(), BossState::WindingUp);
    EXPECT_EQ(boss.x(), from + params.chaseDuration / kFrameMs * kBossSpeed) << "short of the player";
    EXPECT_EQ(word(BOSS_STUN_TIMER), 0);
}

TEST_F(BossFightTest, AShotTakesOneHealthPointWhileItsImpactPlaysOverTheBoss) {
    play({boss(), companion()});
    Actor& shot = shootBoss();
    frame();
    EXPECT_EQ(shot.state(), kImpact);
    EXPECT_EQ(bossActor().health(), 3);
    frames(kShotAnimationMs / kFrameMs - 1);
    ASSERT_TRUE(shot.isEnabled()) << "the impact still plays, with its hit box on the boss";
    EXPECT_EQ(bossActor().health(), 3) << "the boss has no hurt state to spare it";
    EXPECT_EQ(bossActor().stateAs<BossState>(), BossState::Hovering);
}

// Phase two comes with the hit that reaches the threshold: the companion shows it, the boss rises
// 30 pixels once, and from then on it drops bombs that burst into seven shots and eight in turn.
TEST_F(BossFightTest, AtItsThresholdItRisesIntoPhaseTwoAndDropsBombsThatBurst) {
    BossParams params;
    // Long enough for a burst to leave the view before the next bomb.
    params.timer2Limit = 6000;
    play({boss(params), companion()});
    Actor& boss = bossActor();
    Actor& mark = *companionActor();
    hitBossDownTo(3);
    EXPECT_EQ(mark.state(), ACTOR_STATE_IDLE);
    EXPECT_EQ(boss.enemy().mode, BOSS_PHASE_ONE);
    hitBossDownTo(2);
    EXPECT_EQ(mark.state(), ACTOR_STATE_ACTIVE) << "the companion shows phase two";
    EXPECT_EQ(boss.enemy().mode, BOSS_PHASE_TWO);
    ASSERT_TRUE(playUntil(BossState::PhaseChange));
    const std::int32_t startY = boss.y();
    ASSERT_TRUE(playUntil(BossState::Hovering));
    EXPECT_LE(startY - boss.y(), fromPixels(30 + 4));
    EXPECT_GE(startY - boss.y(), fromPixels(30 - 4));
    EXPECT_EQ(boss.home().y, boss.y());

    for (const std::size_t burst : {7U, 8U}) {
        SCOPED_TRACE(burst);
        ASSERT_TRUE(playUntil(BossState::Bombing));
        frame();
        ASSERT_EQ(shots().size(), 1U);
        Actor& bomb = *shots().front();
        EXPECT_EQ(bomb.kind(), PROJECTILE_BOMB);
        EXPECT_EQ(bomb.facing(), FACING_DOWN);
        EXPECT_EQ(bomb.range(), fromPixels(30));
        const std::int32_t dropY = bomb.y();
        for (std::int32_t i = 0; i < 20 && bomb.state() == kFlying; ++i) frame();
        EXPECT_EQ(bomb.state(), kImpact);
        EXPECT_GE(bomb.y() - dropY, fromPixels(30)) << "it fell its range";
        const std::int32_t burstX = wholePixels(bomb.x());
        const std::int32_t burstY = wholePixels(bomb.y());
        for (std::int32_t i = 0; i < 10 && bomb.isEnabled(); ++i) frame();
        EXPECT_FALSE(bomb.isEnabled());
        const std::vector<Actor*> burstShots = shots();
        ASSERT_EQ(burstShots.size(), burst);
        for (const Actor* shot : burstShots) {
            EXPECT_EQ(shot->kind(), PROJECTILE_BURST);
            EXPECT_EQ(shot->speed(), kBurstSpeed);
            EXPECT_FALSE(shot->facing() == FACING_UP && shot->prop().sideSpeed == 0) << "none straight up";
            EXPECT_LE(std::abs(wholePixels(shot->x()) - burstX), 12);
            EXPECT_LE(std::abs(wholePixels(shot->y()) - burstY), 12);
        }
        // The burst flies off before the next bomb.
        for (std::int32_t i = 0; i < 200 && !shots().empty(); ++i) frame();
        EXPECT_TRUE(shots().empty());
    }
}

// The sweeps turn inside the view's edges and end with the way home, even when home lies outside
// them, behind the boss after its last turn: it ignores collision, so stepping on away from home
// it would never come back. Its companion keeps with it all the way, the last short step too.
struct SweepCase {
    std::int16_t homeX;
    std::int16_t sweeps;
};

TEST_F(BossFightTest, ItsSweepsTurnInsideTheViewAndEndAtHome) {
    constexpr std::int32_t leftTurn = 0x519999;
    constexpr std::int32_t rightTurn = fromPixels(kViewWidth) - 0x519999;
    for (const SweepCase c : {SweepCase{kBossX, 2}, SweepCase{40, 1}, SweepCase{40, 0}}) {
        SCOPED_TRACE(testing::Message() << "home " << c.homeX << ", " << c.sweeps << " sweeps");
        BossParams params;
        params.phaseTwoPeriod = 500;
        params.sweepCount = c.sweeps;
        params.thresholdPercent = 75;
        play({boss(params, c.homeX), companion(c.homeX)});
        Actor& boss = bossActor();
        const Actor& mark = *companionActor();
        hitBossDownTo(3);
        ASSERT_EQ(boss.enemy().mode, BOSS_PHASE_TWO);
        ASSERT_TRUE(playUntil(BossState::Sweeping));
        const std::int32_t markOffset = mark.x() - boss.x();
        EXPECT_EQ(boss.facing(), c.homeX < kPlayerX ? FACING_LEFT : FACING_RIGHT) << "away from the player";
        std::int32_t least = boss.x();
        std::int32_t most = boss.x();
        for (std::int32_t i = 0; i < 400 && boss.stateAs<BossState>() == BossState::Sweeping; ++i) {
            frame();
            least = std::min(least, boss.x());
            most = std::max(most, boss.x());
        }
        EXPECT_EQ(boss.stateAs<BossState>(), BossState::Recovering);
        EXPECT_EQ(wholePixels(boss.x()), c.homeX);
        EXPECT_EQ(mark.x() - boss.x(), markOffset) << "the companion came home with it";
        if (c.sweeps == 2) {
            EXPECT_EQ(least, leftTurn);
            EXPECT_EQ(most, rightTurn);
        } else {
            EXPECT_LE(most, rightTurn) << "it turned back at the far edge at most";
        }
        ASSERT_TRUE(playUntil(BossState::Hovering));
        EXPECT_EQ(boss.facing(), FACING_DOWN);
    }
}

TEST_F(BossFightTest, ItsLastHealthPointEndsTheFightInARiseAFadeAndTheEndingText) {
    BossParams params;
    params.maxHealth = 1;
    params.thresholdPercent = 0;
    play({boss(params), companion()});
    Actor& boss = bossActor();
    player().player().power = true;
    const std::int32_t startY = boss.y();
    shootBoss();
    frame();
    EXPECT_EQ(boss.stateAs<BossState>(), BossState::Dying);
    EXPECT_FALSE(companionActor()->isEnabled());
    EXPECT_FALSE(player().player().power);
    // It rises at 4 pixels an update while it has risen less than 192 (from the update after the
    // hit's), then the veil thickens by 10 an update.
    frames(192 / 4 - 1);
    EXPECT_EQ(startY - boss.y(), fromPixels(188));
    EXPECT_EQ(m_world->fadeLevel(), 0);
    frame();
    EXPECT_EQ(startY - boss.y(), fromPixels(188));
    EXPECT_EQ(m_world->fadeLevel(), 0x0A0000);
    frames(24);
    EXPECT_EQ(m_world->fadeLevel(), 0xFA0000);
    EXPECT_EQ(m_world->state(), WORLD_STATE_PLAYING);
    frame();
    EXPECT_EQ(m_world->fadeLevel(), 0);
    EXPECT_FALSE(boss.isEnabled());
    EXPECT_EQ(m_world->state(), WORLD_STATE_TICKER);
}

// Once it has fallen nothing of the boss's may hurt the player: on her last heart a shot of its
// still coming down on her, or its rise through where she stands, would end the game between the
// fall and the ending text.
TEST_F(BossFightTest, OnceFallenNeitherItsShotsInFlightNorItsRiseHurtThePlayer) {
    BossParams params;
    params.maxHealth = 1;
    params.thresholdPercent = 0;
    play({boss(params), companion()});
    // She stands in the boss's way up, with a shot of its a few updates above her.
    constexpr std::int16_t kAbove = kBossY - 60;
    player().setPosition(kBossX, kAbove);
    player().setHealth(1);
    Actor& falling = placeShot(PROJECTILE_RING, kBossX, kAbove - 30, FACING_DOWN, true);
    falling.setSpeed(kRingSpeed);
    // And a bomb of its that has landed beside her, about to burst.
    Actor& bomb = placeShot(PROJECTILE_BOMB, kBossX + 30, kAbove, FACING_DOWN, true);
    bomb.setState(kImpact);
    shootBoss();
    frame();
    ASSERT_EQ(bossActor().stateAs<BossState>(), BossState::Dying);
    EXPECT_FALSE(falling.isEnabled()) << "its shot in flight went with it";
    EXPECT_FALSE(bomb.isEnabled()) << "and its bomb";
    for (std::int32_t i = 0; i < 200 && m_world->state() == WORLD_STATE_PLAYING; ++i) {
        frame();
        ASSERT_EQ(player().health(), 1) << "update " << i << " of its fall";
        for (const Actor* shot : shots()) ASSERT_FALSE(shot->isHostile()) << "update " << i << ": a burst";
    }
    EXPECT_EQ(m_world->state(), WORLD_STATE_TICKER);
}

}  // namespace
}  // namespace boss_test
