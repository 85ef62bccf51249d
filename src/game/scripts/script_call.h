// What an opcode's handler works with: the world, the script whose command runs or waits, and
// the command. The handlers (script_opcodes.cpp) reach the world's parts through it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/scripts/script_data.h"
#include "game/scripts/script_runner.h"
#include "game/world/game_world.h"

// How a command finishes: the script moves on to its next command, waits on this one (the
// status stays its opcode until its poll is satisfied), or ends.
enum class ScriptStep : std::uint8_t { Advance, Wait, End };

struct ScriptCall {
    GameWorld& world;
    const ScriptCommand& command;
    ScriptState& state;
    // The frame's ms, for the polls.
    std::int32_t dt = 0;

    std::int16_t arg(std::size_t index) const { return command.args[index]; }
    // The actor the argument names, or null.
    Actor* actor(std::size_t index) const { return world.findObject(arg(index)); }
    ScriptRunner& runner() { return world.m_scripts; }
    Camera& camera() { return world.m_camera; }
    Challenge& challenge() { return world.m_challenge; }
    WorldInput& input() { return world.m_input; }
    AreaActors& actors() { return world.m_actors; }
    AreaLoading& loading() { return world.m_loading; }
    HudState& hud() { return world.m_hud; }
};

struct ScriptOpcodeHandler {
    ScriptOpcode opcode;
    ScriptStep (*run)(ScriptCall& call);
    // Null: the wait never ends.
    bool (*poll)(ScriptCall& call);
};

// The opcode's entry; an opcode outside the table gets OP_HALT's.
const ScriptOpcodeHandler& scriptOpcodeHandler(std::int32_t opcode);
