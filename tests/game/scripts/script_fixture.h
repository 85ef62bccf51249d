// A world playing a test area whose event scripts are written with the packer's script writer
// and registered in memory as RES_AREA_SCRIPTS_BASE + n, loaded with the area as a script's area
// change loads them. The area holds the player and three still actors for the commands to act on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/runtime/event_codes.h"
#include "game/scripts/script_data.h"
#include "game/scripts/script_runner.h"
#include "game/world/area_fixture.h"
#include "pack/writers/script_writer.h"
#include "ui/bindings.h"

namespace script_test {

using area_test::kFrameMs;

// Scripts know the player by this id.
inline constexpr std::int16_t kPlayer = 721;
// The still actors, where the area puts them.
inline constexpr std::int16_t kFirst = 10;
inline constexpr std::int16_t kSecond = 11;
inline constexpr std::int16_t kThird = 12;
inline constexpr std::int16_t kFirstX = 60;
inline constexpr std::int16_t kFirstY = 80;
inline constexpr std::int16_t kSecondX = 200;
inline constexpr std::int16_t kSecondY = 300;
inline constexpr std::int16_t kArea = 1;
inline constexpr std::int16_t kPlayerX = 100;
inline constexpr std::int16_t kPlayerY = 120;
// No actor has it.
inline constexpr std::int16_t kNobody = 99;

inline pack::ScriptCommandRecord cmd(ScriptOpcode opcode, std::initializer_list<std::int16_t> args = {}) {
    return {opcode, std::vector<std::int16_t>(args), std::nullopt};
}

inline pack::ScriptRecord script(std::int16_t id, std::vector<pack::ScriptCommandRecord> commands,
                                 std::vector<std::int16_t> followOns = {}, std::int16_t chainKey = 0) {
    pack::ScriptRecord made;
    made.id = id;
    made.chainKey = chainKey;
    made.followOns = std::move(followOns);
    made.commands = std::move(commands);
    return made;
}

inline pack::Area scriptArea() {
    return area_test::area({
        area_test::player(kPlayerX, kPlayerY),
        area_test::actor(ACTOR_INERT, kFirstX, kFirstY, kFirst, {}),
        area_test::actor(ACTOR_INERT, kSecondX, kSecondY, kSecond, {}),
        area_test::actor(ACTOR_INERT, 300, 400, kThird, {}),
    });
}

class ScriptWorldTest : public area_test::AreaWorldTest {
public:
    void addScripts(std::int32_t area, const pack::Bytes& bytes) {
        ASSERT_TRUE(
            fake::addMemoryBlob(manager(), RES_AREA_SCRIPTS_BASE + static_cast<std::uint32_t>(area), bytes));
    }
    void addScripts(std::int32_t area, const std::vector<pack::ScriptRecord>& scripts) {
        const std::optional<pack::Bytes> bytes = pack::scriptsResource(scripts);
        ASSERT_TRUE(bytes.has_value());
        addScripts(area, *bytes);
    }

    // The test area with these scripts, loaded and playing.
    void play(const std::vector<pack::ScriptRecord>& scripts) {
        addArea(kArea, scriptArea());
        addScripts(kArea, scripts);
        changeTo(kArea, kPlayerX, kPlayerY);
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
        m_world->setState(WORLD_STATE_PLAYING);
        ASSERT_TRUE(m_world->scripts().loaded);
    }

    void frame(std::int32_t ms = kFrameMs) { m_world->update(ms); }
    void frames(std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) frame();
    }
    // The action for the next frame.
    void press() { m_world->handleEvent(ACTION_SELECT, 0, 0); }

    const ScriptState& stateOf(std::size_t script) const { return m_world->scripts().states.at(script); }
    bool active(std::size_t script) const { return stateOf(script).active; }
    std::int32_t varA() const { return m_world->scripts().varA; }
    std::int32_t varB() const { return m_world->scripts().varB; }
    GameWorld& world() { return *m_world; }
    Actor& actor(std::int32_t id) { return *actorWithId(id); }
    Actor& first() { return *actorWithId(kFirst); }
    Actor& second() { return *actorWithId(kSecond); }
    Actor& player() { return *m_world->player(); }
};

}  // namespace script_test
