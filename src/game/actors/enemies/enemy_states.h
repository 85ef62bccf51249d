// The states of each enemy subtype as its actor stores them. States 0 to 3 mean the same for every
// subtype that reaches them (resting, its attack, hurt, dying); the rest are each subtype's own.
// An enemy plays the animation of its state's number, so every state here needs its set.
#pragma once

#include <cstdint>

enum class ChargerState : std::int8_t {
    Idle = 0,
    Charging = 1,
    Hurt = 2,
    Dying = 3,
    Walking = 4,
    // Gathering itself for the charge.
    Preparing = 5,
    Recovering = 6,
};

enum class PopUpState : std::int8_t {
    Up = 0,
    // A bite, or a shot on every frame with a hit box.
    Attacking = 1,
    Hurt = 2,
    Dying = 3,
    // Under ground, drawn behind everything.
    Hidden = 5,
    Appearing = 6,
    Hiding = 7,
};

// A dropper's states never change its animation.
enum class DropperState : std::int8_t {
    Waiting = 0,
    Falling = 1,
};

enum class WandererState : std::int8_t {
    Idle = 0,
    Grabbing = 1,
    Hurt = 2,
    Dying = 3,
    Walking = 4,
    Shooting = 5,
};

// Subtypes 4 and 7; only the second patrols.
enum class GrabberState : std::int8_t {
    Idle = 0,
    Grabbing = 1,
    Hurt = 2,
    Dying = 3,
    // Chasing, going home, or a tracked grabber's crossing.
    Walking = 4,
    Patrolling = 5,
};

// A gate with two sides; its companions (ids + 1 and + 2) show them.
enum class GateState : std::int8_t {
    Closing = 0,
    Waiting = 5,
    // A side has opened.
    SideOpened = 7,
    // The side opened was the last one.
    LastSideOpened = 8,
    Open = 9,
};
