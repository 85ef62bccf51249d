// The world's event scripts: loading an area's, starting them (the autostart at the start of a
// game, an actor's trigger, the follow-ons of a script that ends), and running the active ones
// every playing frame until each waits, with the polls of their waits.
#include <cstddef>
#include <cstdint>

#include "core/config/device_options.h"
#include "core/runtime/session_state.h"
#include "game/actors/actor.h"
#include "game/scripts/script_call.h"
#include "ui/app_shell.h"

namespace {

constexpr std::int32_t FIRST_AREA = 0;

std::uint32_t areaScripts(std::int32_t area) {
    return RES_AREA_SCRIPTS_BASE + static_cast<std::uint32_t>(area);
}

bool levelSelectOn(const AppShell* shell) {
    const DeviceOptions* options = getDeviceOptions();
    return shell != nullptr && options != nullptr && options->m_cheatsEnabled && shell->levelSelectCheat();
}

}  // namespace

void GameWorld::loadScripts(std::uint32_t resourceId) {
    freeScripts();
    m_scripts.current = 0;
    if (loadScriptData(resourceId, m_scripts.set) != ScriptFault::None) return;
    m_scripts.states.assign(m_scripts.set.scripts.size(), ScriptState{});
    m_scripts.loaded = true;
}

void GameWorld::freeScripts() {
    m_scripts.free();
}

void GameWorld::chooseFirstScripts() {
    std::int32_t area = FIRST_AREA;
    const AppShell* shell = getAppShell();
    SessionState* session = getSessionState();
    if (levelSelectOn(shell)) {
        if (session != nullptr) session->m_continueSavedGame = false;
        area = shell->selectedLevel();
    } else if (session != nullptr && session->m_continueSavedGame) {
        // A saved game without a game in it starts a new one, and its first area is no continue.
        if (loadProgress()) {
            area = m_progress.area;
        } else {
            session->m_continueSavedGame = false;
        }
    }
    // An area the world has no room for has no scripts, rather than another resource's bytes.
    if (area < 0 || area >= MAX_AREAS) {
        freeScripts();
        return;
    }
    loadScripts(areaScripts(area));
    if (!m_scripts.loaded || !m_scripts.set.autostartId) return;
    const std::int32_t autostart = m_scripts.findById(*m_scripts.set.autostartId);
    if (autostart != NO_SCRIPT) startScript(autostart, false);
}

void GameWorld::triggerScript(std::int32_t id) {
    if (!m_scripts.loaded) return;
    const std::int32_t index = m_scripts.findById(id);
    if (index != NO_SCRIPT) startScript(index, false);
}

void GameWorld::recordActivation(const Actor& actor) {
    m_scripts.recordActivation(actor.id());
}

void GameWorld::startScript(std::int32_t index, bool followOn) {
    ScriptState& state = m_scripts.states[static_cast<std::size_t>(index)];
    m_scripts.current = index;
    state.commandIndex = 0;
    state.status = SCRIPT_READY;
    state.active = true;
    ++state.starts;
    // A chain of follow-ons that comes back to a script started this frame would never end
    // within the frame, nor would a command that starts its own script again: the script starts
    // over at the next frame instead.
    if ((followOn && state.startedFrame == m_scripts.frame) || state.inCommand) {
        state.deferred = true;
        return;
    }
    state.deferred = false;
    state.startedFrame = m_scripts.frame;
    execScriptCommand();
}

void GameWorld::execScriptCommand() {
    const std::int32_t index = m_scripts.current;
    const ScriptCommand* command = m_scripts.command(index);
    if (command == nullptr) {
        // A script without commands ends as soon as it starts.
        endScript(index);
        return;
    }
    ScriptState& state = m_scripts.states[static_cast<std::size_t>(index)];
    state.status = command->opcode;
    // A command stored without the arguments its opcode reads does nothing.
    if (command->incomplete) {
        advanceScript(index);
        return;
    }
    ScriptCall call{*this, *command, state};
    // The command may start other scripts, this one too; what follows is this run's own advance
    // or end, unless the script has been started again.
    const std::uint32_t starts = state.starts;
    state.inCommand = true;
    const ScriptStep step = scriptOpcodeHandler(command->opcode).run(call);
    state.inCommand = false;
    if (state.starts != starts) return;
    switch (step) {
        case ScriptStep::Advance:
            advanceScript(index);
            break;
        case ScriptStep::End:
            endScript(index);
            break;
        case ScriptStep::Wait:
            break;
    }
}

void GameWorld::advanceScript() {
    advanceScript(m_scripts.current);
}

void GameWorld::advanceScript(std::int32_t index) {
    ScriptState& state = m_scripts.states[static_cast<std::size_t>(index)];
    state.status = SCRIPT_READY;
    ++state.commandIndex;
    const auto count = m_scripts.set.scripts[static_cast<std::size_t>(index)].commands.size();
    if (static_cast<std::size_t>(state.commandIndex) >= count) endScript(index);
}

void GameWorld::endScript() {
    endScript(m_scripts.current);
}

void GameWorld::endScript(std::int32_t index) {
    // Ended before its follow-ons start, so that one of them may start it again.
    ScriptState& state = m_scripts.states[static_cast<std::size_t>(index)];
    state.active = false;
    state.status = SCRIPT_ENDED;
    // Copied: a follow-on may load other scripts (an area change does not, but nothing here
    // relies on it).
    const std::vector<std::int16_t> followOns =
        m_scripts.set.scripts[static_cast<std::size_t>(index)].followOns;
    for (const std::int16_t key : followOns) {
        const std::int32_t next = m_scripts.findByChainKey(key);
        if (next != NO_SCRIPT) startScript(next, true);
    }
    m_scripts.current = index;
}

bool GameWorld::pollScript(std::int32_t index, std::int32_t dt) {
    const ScriptCommand* command = m_scripts.command(index);
    if (command == nullptr) return false;
    const ScriptOpcodeHandler& handler =
        scriptOpcodeHandler(m_scripts.states[static_cast<std::size_t>(index)].status);
    if (handler.poll == nullptr) return false;
    ScriptCall call{*this, *command, m_scripts.states[static_cast<std::size_t>(index)], dt};
    return handler.poll(call);
}

void GameWorld::runScripts(std::int32_t dt) {
    if (!m_scripts.loaded) return;
    ++m_scripts.frame;
    for (ScriptState& state : m_scripts.states) state.deferred = false;
    for (std::size_t i = 0; i < m_scripts.states.size(); ++i) {
        if (!m_scripts.states[i].active) continue;
        m_scripts.current = static_cast<std::int32_t>(i);
        for (;;) {
            const ScriptState& current = m_scripts.states[static_cast<std::size_t>(m_scripts.current)];
            if (current.status != SCRIPT_READY || current.deferred || !current.active) break;
            execScriptCommand();
        }
        const std::int32_t polled = m_scripts.current;
        const ScriptState& state = m_scripts.states[static_cast<std::size_t>(polled)];
        if (state.active && state.status != SCRIPT_READY && pollScript(polled, dt)) advanceScript(polled);
    }
}
