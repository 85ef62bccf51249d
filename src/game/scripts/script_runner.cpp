/*
 * Finds event scripts by id or chain key, gives the command a script stands on, and tests which
 * activations came last. The finders answer an index into set.scripts that also serves states, so
 * the two lists must stay the same length; command() checks its index against the scripts alone.
 * historyIndex is the slot the next record fills, and each check moves it back.
 */
#include "game/scripts/script_runner.h"

void ScriptRunner::free() {
    loaded = false;
    set = ScriptSet{};
    states.clear();
    current = 0;
}

std::int32_t ScriptRunner::findById(std::int32_t id) const {
    for (auto i = static_cast<std::int32_t>(set.scripts.size()) - 1; i >= 0; --i) {
        if (set.scripts[static_cast<std::size_t>(i)].id == id) return i;
    }
    return NO_SCRIPT;
}

std::int32_t ScriptRunner::findByChainKey(std::int32_t key) const {
    for (std::size_t i = 0; i < set.scripts.size(); ++i) {
        if (set.scripts[i].chainKey == key) return static_cast<std::int32_t>(i);
    }
    return NO_SCRIPT;
}

void ScriptRunner::recordActivation(std::int32_t id) {
    history[static_cast<std::size_t>(historyIndex)] = id;
    condition = true;
    historyIndex = (historyIndex + 1) % static_cast<std::int32_t>(ACTIVATION_HISTORY_SIZE);
}

void ScriptRunner::checkActivation(std::int32_t id) {
    // Checks run newest first: after recording 4 then 7, checking 7 then 4 leaves condition true.
    // Index 0 steps back to 14.
    historyIndex =
        historyIndex == 0 ? static_cast<std::int32_t>(ACTIVATION_HISTORY_SIZE) - 1 : historyIndex - 1;
    if (history[static_cast<std::size_t>(historyIndex)] != id) condition = false;
}

const ScriptCommand* ScriptRunner::command(std::int32_t script) const {
    if (script < 0 || static_cast<std::size_t>(script) >= set.scripts.size()) return nullptr;
    const std::vector<ScriptCommand>& commands = set.scripts[static_cast<std::size_t>(script)].commands;
    const std::int16_t index = states[static_cast<std::size_t>(script)].commandIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= commands.size()) return nullptr;
    return &commands[static_cast<std::size_t>(index)];
}
