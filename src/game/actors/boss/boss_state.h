// The boss's and the shots' states as their actors store them, and the words of the extra block
// that carries the boss's values and, in a shot, its burst.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/actors/actor.h"

enum class BossState : std::int8_t {
    Hovering = 0,
    // Gathers itself before the stun (phase one) or the sweeps (phase two).
    WindingUp = 1,
    Hurt = 2,
    // Rises, then the view fades into the ending text.
    Dying = 3,
    RingAttack = 6,
    Stunned = 7,
    Bombing = 8,
    // Comes round after a stun or the sweeps.
    Recovering = 9,
    Chasing = 10,
    Sweeping = 11,
    // Rises a little into phase two.
    PhaseChange = 12,
    Returning = 13,
};

// The boss's modes: the two phases.
inline constexpr std::uint8_t BOSS_PHASE_ONE = 1;
inline constexpr std::uint8_t BOSS_PHASE_TWO = 3;

enum class ProjectileState : std::int8_t {
    Flying = 0,
    // The impact plays, then the shot goes back to the pool.
    Impact = 1,
};

// Words of the extra block. A shot keeps its burst mode and its burst shots' speed in the words
// where the boss keeps the alternating bit and the burst-shot speed, so that a bomb takes both
// straight over.
enum BossWord : std::size_t {
    BOSS_CHASE_TIMER = 0,
    BOSS_CHASE_PERIOD = 1,
    // Also the time of a chase.
    BOSS_STUN_TIMER = 2,
    BOSS_STUN_DURATION = 3,
    BOSS_PHASE_TWO_TIMER = 4,
    BOSS_PHASE_TWO_PERIOD = 5,
    // Health points, at or below which phase two starts.
    BOSS_PHASE_TWO_THRESHOLD = 6,
    // Picks the ring's pattern and the bomb's burst; also counts the sweeps done.
    BOSS_ALTERNATING_BIT = 7,
    BOSS_CHASE_DURATION = 8,
    BOSS_WAIT_TIMER = 9,
    BOSS_WAIT_DURATION = 10,
    BOSS_SWEEP_COUNT = 11,
    BOSS_PHASE_TWO_STARTED = 12,
    BOSS_RING_SHOT_SPEED = 13,
    BOSS_BOMB_SPEED = 14,
    BOSS_BURST_SHOT_SPEED = 15,
    BOSS_BOB_COUNTER = 16,

    SHOT_BURST_MODE = BOSS_ALTERNATING_BIT,
    SHOT_BURST_SPEED = BOSS_BURST_SHOT_SPEED,
};
