// The event scripts' opcodes and, for each, its name and the number of arguments it reads. The
// runner and the packer both use this table: the runner to know how many arguments a stored
// command must carry, the packer to read opcodes by name and refuse a wrong argument count.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum ScriptOpcode : std::int16_t {
    OP_CHANGE_AREA = 0,
    OP_CAMERA_SPEED = 1,
    OP_CAMERA_TO = 2,
    OP_WAIT_OBJECT_STATE = 3,
    OP_SET_OBJECT_STATE = 4,
    OP_CHECK_ACTIVATION = 5,
    OP_END_IF_FALSE = 6,
    OP_END_IF_TRUE = 7,
    OP_DIALOGUE = 8,
    OP_MOVE_OBJECT = 9,
    OP_ENABLE_OBJECT = 10,
    OP_DISABLE_OBJECT = 11,
    OP_SET_ANIMATION = 12,
    OP_CAMERA_FOLLOW = 13,
    OP_HOLD_OBJECT = 14,
    OP_RELEASE_OBJECT = 15,
    OP_WAIT = 16,
    OP_START_CHALLENGE = 17,
    OP_WALK_TO = 18,
    OP_MESSAGE_BOX = 19,
    OP_SHOW_PICTURE = 20,
    OP_SET_ABILITY = 21,
    OP_CLEAR_ABILITY = 22,
    OP_SET_PLAYER_POWER = 23,
    OP_TAKE_ITEM = 24,
    OP_WAIT_ITEM_COUNT = 25,
    OP_SET_PLAYER_VALUE = 26,
    OP_SET_PLAYER_SWITCH = 27,
    OP_WAIT_ALL_DEFEATED = 28,
    OP_END_IF_OBJECT_STATE = 29,
    OP_TRACK_OBJECT = 30,
    OP_CLOSE_BOX = 31,
    OP_SET_FACING = 32,
    OP_WALK = 33,
    OP_WAIT_REPLACE = 34,
    OP_SET_VAR_A = 35,
    OP_END_UNLESS_VAR_A = 36,
    OP_SET_PLAYER_SWITCH2 = 37,
    OP_SET_VAR_B = 38,
    OP_END_UNLESS_VAR_B = 39,
    OP_PLAY_MUSIC = 40,
    OP_WAIT_DISABLED = 41,
    // Does nothing and is never polled: a script that reaches it stays on it. Every opcode
    // outside the table behaves the same.
    OP_HALT = 42,
    OP_AUTOSCROLL = 43,
    OP_SET_STAGE = 44,
};

inline constexpr std::int32_t SCRIPT_OPCODE_COUNT = 45;

struct ScriptOpcodeInfo {
    // The enum's name, as the packer's script text spells it.
    std::string_view name;
    std::int8_t argCount;
};

inline constexpr std::array<ScriptOpcodeInfo, SCRIPT_OPCODE_COUNT> SCRIPT_OPCODES{{
    {"OP_CHANGE_AREA", 6},        // tile set, area, player x, player y, camera x, camera y
    {"OP_CAMERA_SPEED", 1},       // speed
    {"OP_CAMERA_TO", 3},          // x, y, snap
    {"OP_WAIT_OBJECT_STATE", 2},  // id, state
    {"OP_SET_OBJECT_STATE", 2},   // id, state
    {"OP_CHECK_ACTIVATION", 1},   // id
    {"OP_END_IF_FALSE", 0},
    {"OP_END_IF_TRUE", 0},
    {"OP_DIALOGUE", 1},        // text
    {"OP_MOVE_OBJECT", 4},     // id, x, y, ms
    {"OP_ENABLE_OBJECT", 1},   // id
    {"OP_DISABLE_OBJECT", 1},  // id
    {"OP_SET_ANIMATION", 4},   // id, animation, loop, transform
    {"OP_CAMERA_FOLLOW", 2},   // id, snap
    {"OP_HOLD_OBJECT", 1},     // id
    {"OP_RELEASE_OBJECT", 1},  // id
    {"OP_WAIT", 1},            // ms
    {"OP_START_CHALLENGE", 0},
    {"OP_WALK_TO", 3},        // id, x, y
    {"OP_MESSAGE_BOX", 3},    // text, style, kind
    {"OP_SHOW_PICTURE", 1},   // picture
    {"OP_SET_ABILITY", 1},    // ability
    {"OP_CLEAR_ABILITY", 1},  // ability
    {"OP_SET_PLAYER_POWER", 0},
    {"OP_TAKE_ITEM", 2},            // kind, count
    {"OP_WAIT_ITEM_COUNT", 2},      // kind, count
    {"OP_SET_PLAYER_VALUE", 1},     // value
    {"OP_SET_PLAYER_SWITCH", 1},    // value
    {"OP_WAIT_ALL_DEFEATED", 6},    // reward id, id1 .. id5
    {"OP_END_IF_OBJECT_STATE", 2},  // id, state
    {"OP_TRACK_OBJECT", 1},         // id
    {"OP_CLOSE_BOX", 1},            // box
    {"OP_SET_FACING", 2},           // id, facing
    {"OP_WALK", 3},                 // id, facing, distance
    {"OP_WAIT_REPLACE", 2},         // id, other
    {"OP_SET_VAR_A", 1},            // value
    {"OP_END_UNLESS_VAR_A", 1},     // value
    {"OP_SET_PLAYER_SWITCH2", 1},   // value
    {"OP_SET_VAR_B", 1},            // value
    {"OP_END_UNLESS_VAR_B", 1},     // value
    {"OP_PLAY_MUSIC", 1},           // track
    {"OP_WAIT_DISABLED", 1},        // id
    {"OP_HALT", 0},
    {"OP_AUTOSCROLL", 1},  // speed
    {"OP_SET_STAGE", 1},   // value
}};

// The number of arguments the opcode reads, 0 for one outside the table.
constexpr std::int8_t scriptOpcodeArgCount(std::int32_t opcode) {
    return opcode >= 0 && opcode < SCRIPT_OPCODE_COUNT
               ? SCRIPT_OPCODES[static_cast<std::size_t>(opcode)].argCount
               : 0;
}
