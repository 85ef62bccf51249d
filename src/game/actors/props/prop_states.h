// The states of the props and zones, as their actors store them. Each type's update is its own
// file beside this one; a state a type never enters is not named.
#pragma once

#include <cstdint>

enum class PickupState : std::int8_t { Closed = 0, Opening = 1, Lying = 2 };
enum class LiftState : std::int8_t { Resting = 0, Stopped = 2, Moving = 4 };
// A trigger fires once; a repeat trigger waits again once the player has left it.
enum class TriggerState : std::int8_t { Waiting = 0, Fired = 1 };
// An animated prop and a chain prop run their animations once set going.
enum class AnimatedPropState : std::int8_t { Still = 0, Running = 1 };
enum class ToggleState : std::int8_t { Off = 0, On = 1, SwitchingOn = 2, SwitchingOff = 3 };
enum class SnapZoneState : std::int8_t { Open = 0, Sprung = 1 };
enum class CheckpointState : std::int8_t { Resting = 0, Starting = 1, Arrived = 3, Moving = 4 };
enum class SpawnerState : std::int8_t { Waiting = 0, Crossing = 4 };
enum class RandomHazardState : std::int8_t { Waiting = 0, Striking = 1 };
enum class BackdropEffectState : std::int8_t { Playing = 0, Done = 3 };
enum class TrailMoverState : std::int8_t { Standing = 0, Walking = 4 };
enum class HealPointState : std::int8_t { Waiting = 0, Saving = 1, Healing = 2, Thanking = 3 };
enum class SavePointState : std::int8_t { Waiting = 0, Saved = 1 };
enum class ChallengeGiverState : std::int8_t {
    Waiting = 0,
    // A challenge was unlocked for an item; its message shows before the menu.
    Unlocking = 5,
    // Nothing to unlock and nothing unlocked: the giver says so.
    NothingToOffer = 6,
    Menu = 7,
    // The challenge has ended and its result shows.
    Ended = 8,
    // The chosen challenge's script runs.
    Running = 9,
};

template <typename State>
constexpr std::int32_t propState(State state) {
    return static_cast<std::int32_t>(state);
}
