/*
 * Turns keys into actions and actions into input bits, both by constant tables. The bind functions
 * hand rows to bindKey through bindRows, and the fold tables are given out as spans for
 * foldAction, which maps one posted action to its bits. Menu keys and soft keys share one binding
 * group, so they are removed action by action and either set can go while the other stays. The
 * game keys have a group of their own, which is emptied in one call. Rows marked for cheats are
 * passed over, when binding and when unbinding, while the cheats switch is off.
 */
#include "ui/bindings.h"

#include <array>

#include "core/config/device_options.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/key_binding.h"
#include "core/runtime/task.h"

namespace {

// One bindKey call.
struct BindingRow {
    std::uint32_t action;
    std::int32_t key;
    std::uint8_t triggers;
    // The wait before a held key fires again, and below it the time between later fires. Rows that
    // fire only on the press leave both at 0.
    std::int32_t delayMs;
    std::int32_t periodMs;
    // Made only while the cheats switch is on.
    bool cheatsOnly;
};

constexpr std::uint8_t PRESS = TRIGGER_ON_PRESS;
constexpr std::uint8_t HELD = TRIGGER_WHILE_HELD;
constexpr std::uint8_t PRESS_AND_HELD = TRIGGER_ON_PRESS | TRIGGER_WHILE_HELD;

// A menu direction moves once on the press and again every half second while held.
constexpr std::int32_t MENU_REPEAT_MS = 500;

// Fire and select keys that only a "device.conf" key map produces; the built-in map has none.
constexpr std::int32_t KEY_MAPPED_FIRE_A = 13;
constexpr std::int32_t KEY_MAPPED_FIRE_B = 14;

// Every row repeats its hold fires.
constexpr bool REPEAT = true;

// Each direction has an arrow key and a digit key, and select has a second key in 5; both keys
// post the same action, so the folds need not know which was used. Keep the array size equal to
// the number of rows: with too few rows the rest would be zero-filled and still be handed to
// bindKey.
constexpr std::array<BindingRow, 13> MENU_TABLE = {{
    {ACTION_MENU_UP, GAME_KEY_UP, PRESS_AND_HELD, MENU_REPEAT_MS, MENU_REPEAT_MS, false},
    {ACTION_MENU_DOWN, GAME_KEY_DOWN, PRESS_AND_HELD, MENU_REPEAT_MS, MENU_REPEAT_MS, false},
    {ACTION_MENU_LEFT, GAME_KEY_LEFT, PRESS_AND_HELD, MENU_REPEAT_MS, MENU_REPEAT_MS, false},
    {ACTION_MENU_RIGHT, GAME_KEY_RIGHT, PRESS_AND_HELD, MENU_REPEAT_MS, MENU_REPEAT_MS, false},
    {ACTION_SELECT, GAME_KEY_SELECT, PRESS, 0, 0, false},
    {ACTION_BACK, GAME_KEY_BACK, PRESS, 0, 0, false},
    {ACTION_MENU_UP, GAME_KEY_2, PRESS_AND_HELD, MENU_REPEAT_MS, MENU_REPEAT_MS, false},
    {ACTION_MENU_DOWN, GAME_KEY_8, PRESS_AND_HELD, MENU_REPEAT_MS, MENU_REPEAT_MS, false},
    {ACTION_MENU_LEFT, GAME_KEY_4, PRESS_AND_HELD, MENU_REPEAT_MS, MENU_REPEAT_MS, false},
    {ACTION_MENU_RIGHT, GAME_KEY_6, PRESS_AND_HELD, MENU_REPEAT_MS, MENU_REPEAT_MS, false},
    {ACTION_SELECT, GAME_KEY_5, PRESS, 0, 0, false},
    {ACTION_POUND, GAME_KEY_POUND, PRESS, 0, 0, true},
    {ACTION_STAR, GAME_KEY_STAR, PRESS, 0, 0, true},
}};

// The actions unbindMenuKeys takes away, with the same cheats rule as the table.
struct MenuAction {
    std::uint32_t action;
    bool cheatsOnly;
};
// One entry per action, not per key, since unbinding ignores the key. An action added to
// MENU_TABLE needs an entry here as well, or its bindings would outlive unbindMenuKeys.
constexpr std::array<MenuAction, 8> MENU_ACTIONS = {{
    {ACTION_MENU_UP, false},
    {ACTION_MENU_DOWN, false},
    {ACTION_MENU_LEFT, false},
    {ACTION_MENU_RIGHT, false},
    {ACTION_SELECT, false},
    {ACTION_BACK, false},
    {ACTION_POUND, true},
    {ACTION_STAR, true},
}};

// Held rows post on every frame of the hold from the second on; press rows once per press.
constexpr std::array<BindingRow, 31> GAME_TABLE = {{
    {ACTION_HOLD_UP, GAME_KEY_UP, HELD, 0, 0, false},
    {ACTION_HOLD_DOWN, GAME_KEY_DOWN, HELD, 0, 0, false},
    {ACTION_HOLD_LEFT, GAME_KEY_LEFT, HELD, 0, 0, false},
    {ACTION_HOLD_RIGHT, GAME_KEY_RIGHT, HELD, 0, 0, false},
    {ACTION_HOLD_UP, GAME_KEY_2, HELD, 0, 0, false},
    {ACTION_HOLD_DOWN, GAME_KEY_8, HELD, 0, 0, false},
    {ACTION_HOLD_LEFT, GAME_KEY_4, HELD, 0, 0, false},
    {ACTION_HOLD_RIGHT, GAME_KEY_6, HELD, 0, 0, false},
    {ACTION_PRESS_UP, GAME_KEY_UP, PRESS, 0, 0, false},
    {ACTION_PRESS_DOWN, GAME_KEY_DOWN, PRESS, 0, 0, false},
    {ACTION_PRESS_UP, GAME_KEY_2, PRESS, 0, 0, false},
    {ACTION_PRESS_DOWN, GAME_KEY_8, PRESS, 0, 0, false},
    {ACTION_PRESS_LEFT, GAME_KEY_LEFT, PRESS, 0, 0, false},
    {ACTION_PRESS_RIGHT, GAME_KEY_RIGHT, PRESS, 0, 0, false},
    {ACTION_PRESS_LEFT, GAME_KEY_4, PRESS, 0, 0, false},
    {ACTION_PRESS_RIGHT, GAME_KEY_6, PRESS, 0, 0, false},
    {ACTION_FIRE, GAME_KEY_SELECT, HELD, 0, 0, false},
    {ACTION_FIRE, KEY_MAPPED_FIRE_A, HELD, 0, 0, false},
    {ACTION_FIRE, KEY_MAPPED_FIRE_B, HELD, 0, 0, false},
    {ACTION_FIRE, GAME_KEY_5, HELD, 0, 0, false},
    {ACTION_SELECT, GAME_KEY_SELECT, PRESS, 0, 0, false},
    {ACTION_SELECT, KEY_MAPPED_FIRE_A, PRESS, 0, 0, false},
    {ACTION_SELECT, KEY_MAPPED_FIRE_B, PRESS, 0, 0, false},
    {ACTION_SELECT, GAME_KEY_5, PRESS, 0, 0, false},
    {ACTION_BACK, GAME_KEY_BACK, PRESS, 0, 0, false},
    {ACTION_KEY0, GAME_KEY_0, PRESS, 0, 0, false},
    {ACTION_KEY1, GAME_KEY_1, PRESS, 0, 0, false},
    {ACTION_KEY3, GAME_KEY_3, PRESS, 0, 0, false},
    {ACTION_KEY7, GAME_KEY_7, PRESS, 0, 0, false},
    {ACTION_KEY9, GAME_KEY_9, PRESS, 0, 0, false},
    {ACTION_STAR, GAME_KEY_STAR, PRESS, 0, 0, false},
}};

// An action may have several rows, and the bits of each row that applies are joined. Back with the
// right label showing gives 0x400000 | 0x800 = 0x400800, and without the label 0x400000 alone.
// Select sets two bits, 0x600 together, while the left soft key sets only the confirm bit, so the
// two can be told apart.
constexpr std::array<ActionFold, 20> GAME_FOLDS = {{
    {ACTION_HOLD_UP, INPUT_BIT_UP, FoldCondition::Always},
    {ACTION_HOLD_DOWN, INPUT_BIT_DOWN, FoldCondition::Always},
    {ACTION_HOLD_LEFT, INPUT_BIT_LEFT, FoldCondition::Always},
    {ACTION_HOLD_RIGHT, INPUT_BIT_RIGHT, FoldCondition::Always},
    {ACTION_PRESS_UP, INPUT_BIT_UP_PRESSED, FoldCondition::Always},
    {ACTION_PRESS_DOWN, INPUT_BIT_DOWN_PRESSED, FoldCondition::Always},
    {ACTION_PRESS_LEFT, INPUT_BIT_LEFT_PRESSED, FoldCondition::Always},
    {ACTION_PRESS_RIGHT, INPUT_BIT_RIGHT_PRESSED, FoldCondition::Always},
    {ACTION_FIRE, INPUT_BIT_FIRE, FoldCondition::Always},
    {ACTION_SELECT, INPUT_BIT_ACTION | INPUT_BIT_SELECT, FoldCondition::Always},
    {ACTION_SOFTKEY_LEFT, INPUT_BIT_ACTION, FoldCondition::LeftLabel},
    {ACTION_SOFTKEY_RIGHT, INPUT_BIT_SOFTKEY_RIGHT, FoldCondition::RightLabel},
    {ACTION_BACK, INPUT_BIT_BACK, FoldCondition::Always},
    {ACTION_BACK, INPUT_BIT_SOFTKEY_RIGHT, FoldCondition::RightLabel},
    {ACTION_KEY1, INPUT_BIT_KEY1, FoldCondition::Always},
    {ACTION_KEY3, INPUT_BIT_KEY3, FoldCondition::Always},
    {ACTION_KEY7, INPUT_BIT_KEY7, FoldCondition::Always},
    {ACTION_KEY9, INPUT_BIT_KEY9, FoldCondition::Always},
    {ACTION_KEY0, INPUT_BIT_KEY0, FoldCondition::Always},
    {ACTION_STAR, INPUT_BIT_STAR, FoldCondition::Always},
}};

// Stricter than the game table: here the select key confirms only while the left label shows, just
// like the left soft key, so a page without that label gets no confirm bit from either.
constexpr std::array<ActionFold, 9> MENU_FOLDS = {{
    {ACTION_MENU_UP, INPUT_BIT_UP, FoldCondition::Always},
    {ACTION_MENU_DOWN, INPUT_BIT_DOWN, FoldCondition::Always},
    {ACTION_MENU_LEFT, INPUT_BIT_LEFT, FoldCondition::Always},
    {ACTION_MENU_RIGHT, INPUT_BIT_RIGHT, FoldCondition::Always},
    {ACTION_STAR, INPUT_BIT_STAR, FoldCondition::Always},
    {ACTION_SELECT, INPUT_BIT_ACTION, FoldCondition::LeftLabel},
    {ACTION_SOFTKEY_LEFT, INPUT_BIT_ACTION, FoldCondition::LeftLabel},
    {ACTION_SOFTKEY_RIGHT, INPUT_BIT_SOFTKEY_RIGHT, FoldCondition::RightLabel},
    // Back acts as the right soft key.
    {ACTION_BACK, INPUT_BIT_SOFTKEY_RIGHT, FoldCondition::RightLabel},
}};

// Without device options the cheats count as off.
bool cheatsEnabled() {
    const DeviceOptions* options = getDeviceOptions();
    return options != nullptr && options->m_cheatsEnabled;
}

// Reads the switch once, so one call treats all its rows alike. The group decides which unbind
// call can later remove them.
void bindRows(std::uint32_t group, std::span<const BindingRow> rows) {
    const bool cheats = cheatsEnabled();
    for (const BindingRow& row : rows) {
        if (row.cheatsOnly && !cheats) continue;
        // A group that is missing makes nothing; the table is then silently absent.
        bindKey(group, row.action, row.key, row.triggers, row.delayMs, row.periodMs, REPEAT);
    }
}

}  // namespace

void bindMenuKeys() {
    bindRows(GROUP_MENU_BINDINGS, MENU_TABLE);
}

void unbindMenuKeys() {
    // The switch is read afresh here and should still be as it was when the keys were bound; were
    // it turned off in between, the pound and star bindings would stay.
    const bool cheats = cheatsEnabled();
    for (const MenuAction& entry : MENU_ACTIONS) {
        if (entry.cheatsOnly && !cheats) continue;
        // Key 0 stands for whatever key the action is bound to, so the arrow and digit bindings of
        // a direction go in one call.
        unbindKeys(GROUP_MENU_BINDINGS, entry.action, 0);
    }
}

void bindSoftkeys() {
    const DeviceOptions* options = getDeviceOptions();
    // A swap exchanges the actions and leaves the keys in place: the left key then posts the right
    // soft key's action and the right key the left one's. Without device options nothing is
    // swapped.
    const bool swap = options != nullptr && options->m_swapSoftkeyKeycodes;
    const std::array<BindingRow, 2> rows = {{
        {swap ? ACTION_SOFTKEY_RIGHT : ACTION_SOFTKEY_LEFT, GAME_KEY_SOFTKEY_LEFT, PRESS, 0, 0, false},
        {swap ? ACTION_SOFTKEY_LEFT : ACTION_SOFTKEY_RIGHT, GAME_KEY_SOFTKEY_RIGHT, PRESS, 0, 0, false},
    }};
    bindRows(GROUP_MENU_BINDINGS, rows);
}

// Goes by action, so it removes the pair whether or not it was bound swapped, and leaves the menu
// keys in the same group alone.
void unbindSoftkeys() {
    unbindKeys(GROUP_MENU_BINDINGS, ACTION_SOFTKEY_LEFT, 0);
    unbindKeys(GROUP_MENU_BINDINGS, ACTION_SOFTKEY_RIGHT, 0);
}

void bindGameKeys() {
    bindRows(GROUP_GAME_BINDINGS, GAME_TABLE);
}

void unbindGameKeys() {
    // Empties the whole group, so anything else bound into it would go too.
    unbindAllKeys(GROUP_GAME_BINDINGS);
}

std::span<const ActionFold> gameActionFolds() {
    // The span refers to a constant table with static storage, so callers may keep it.
    return GAME_FOLDS;
}

std::span<const ActionFold> menuActionFolds() {
    return MENU_FOLDS;
}

// Goes through the whole table without stopping at the first match, because one action can have
// several rows. An action with no row, or whose rows all wait for a label that is not showing,
// gives 0. For example, the left soft key under the menu table gives 0x200 with leftLabel set and
// 0 without it.
std::uint32_t foldAction(std::span<const ActionFold> table, std::uint32_t action, bool leftLabel,
                         bool rightLabel) {
    std::uint32_t bits = 0;
    for (const ActionFold& row : table) {
        if (row.action != action) continue;
        const bool applies = row.condition == FoldCondition::Always ||
                             (row.condition == FoldCondition::LeftLabel && leftLabel) ||
                             (row.condition == FoldCondition::RightLabel && rightLabel);
        if (applies) bits |= row.bits;
    }
    return bits;
}
