// The whole game played from recorded keys: the sound question, the menus, a new game through
// every area to the ending and back to the main menu, with a restart that continues the saved
// game on the way. The areas are entered in order, the saves written where the script expects
// them, and the last frame is the checked-in one. An area's segment also plays on its own, from
// the level select, for its author.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/world/game_world.h"
#include "graphics/display/graphics_service.h"
#include "playthrough/key_script.h"
#include "playthrough/replay.h"

namespace {

using namespace playthrough;

const std::string kDir = TESSAK_PLAYTHROUGH_DIR;

KeyScript scriptOf(const std::string& text) {
    std::string error;
    std::optional<KeyScript> script = parseKeyScript(text, "script", error);
    EXPECT_TRUE(script.has_value()) << error;
    return script.value_or(KeyScript{});
}

KeyScript readScript(const std::string& path) {
    std::string error;
    std::optional<KeyScript> script = readKeyScript(path, error);
    EXPECT_TRUE(script.has_value()) << error;
    return script.value_or(KeyScript{});
}

// The first entry of each area, in the order they came.
std::vector<std::int32_t> firstEntries(const std::vector<std::int32_t>& areas) {
    std::vector<std::int32_t> out;
    for (const std::int32_t area : areas) {
        if (std::find(out.begin(), out.end(), area) == out.end()) out.push_back(area);
    }
    return out;
}

// The menus to a new game, then the segment of one area, from its entry.
void playFromArea(std::int32_t area, const std::string& segment, Replay& replay) {
    ASSERT_TRUE(replay.start()) << replay.failure();
    ASSERT_TRUE(replay.play(readScript(kDir + "/start.keys"))) << replay.failure();
    ASSERT_TRUE(replay.play(scriptOf("until area " + std::to_string(area) + " 200"))) << replay.failure();
    ASSERT_TRUE(replay.play(readScript(segment))) << replay.failure();
}

TEST(KeyScript, RefusesWhatIsNoCommandNamingItsLine) {
    for (const char* bad : {"press nothing", "hold left", "hold left 0", "wait", "until area 1",
                            "until state sleeping 10", "until page options 10", "expect save", "go 10 20",
                            "shot ../escape", "jump 3", "include missing.keys"}) {
        std::string error;
        EXPECT_FALSE(parseKeyScript(std::string("wait 1\n# a comment\n") + bad + "\n", "s.keys", error))
            << bad;
        EXPECT_EQ(error.rfind("s.keys:3: ", 0), 0u) << bad << ": " << error;
    }
    const KeyScript script = scriptOf(
        "press up+left\nhold fire 12  # swing\nuntil dialogue 30\n"
        "expect save 2\ngo 10 -4 100\ncomment anything at all\nrestart\n");
    ASSERT_EQ(script.lines.size(), 6u);
    EXPECT_EQ(script.lines[0].keys.size(), 2u);
    EXPECT_EQ(script.lines[1].frames, 12);
    EXPECT_EQ(script.lines[1].text, "hold fire 12");
    EXPECT_EQ(script.lines[2].condition, Condition::Dialogue);
    EXPECT_EQ(script.lines[3].value, 2);
    EXPECT_EQ(script.lines[4].y, -4);
    EXPECT_EQ(script.lines[5].command, Command::Restart);
}

TEST(Playthrough, WholeGame) {
    ReplayOptions options = optionsFromEnvironment();
    options.startArea.reset();
    Replay replay(options);
    ASSERT_TRUE(replay.start()) << replay.failure();
    ASSERT_TRUE(replay.play(readScript(kDir + "/playthrough.keys"))) << replay.failure();

    // Every area in the story's order, the village again after the restart.
    EXPECT_EQ(firstEntries(replay.areasEntered()), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(replay.runs(), 2) << "the saved game was not continued in a second run";
    EXPECT_EQ(replay.continueFault(), "");
    // The standing stone, the miner's lamp, the ferry stone, the gallery's basin and stone.
    EXPECT_EQ(replay.savesWritten(), (std::vector<std::int32_t>{0, 2, 3, 4, 4}));
    // The fight to its end, the ending's text and the game over, back to the main menu.
    const std::vector<std::int32_t>& states = replay.statesReached();
    const std::vector<std::int32_t> ending{WORLD_STATE_PLAYING, WORLD_STATE_TICKER, WORLD_STATE_FINISHED};
    EXPECT_NE(std::search(states.begin(), states.end(), ending.begin(), ending.end()), states.end());

    // A changed ending is written to TESSAK_FRAME_DIR as final.actual.png, to look at.
    ui_test::expectFrame(*getGraphicsService()->getCurrentSurface(), Rect16{0, 0, 240, 320}, "final",
                         kDir + "/frames");
    std::printf("played %lld frames (%lld s of game time)\n", static_cast<long long>(replay.frames()),
                static_cast<long long>(replay.gameTimeMs() / 1000));
}

// A walk that cannot bring Mira nearer fails, naming the line and where she stands: held by the
// well's dialogue, and against the village's edge.
TEST(Playthrough, GoFailsWhenMiraCannotWalk) {
    struct Case {
        const char* keys;
        const char* where;
        const char* why;
    };
    for (const Case& c : {Case{"wait 5\ngo 232 296 40\nuntil dialogue 50\ngo 100 296 40\n",
                               "script:4: go 100 296 40", "held by a dialogue"},
                          Case{"wait 5\ngo -200 290 200\n", "script:2: go -200 290 200", "stuck"}}) {
        Replay replay;
        ASSERT_TRUE(replay.start()) << replay.failure();
        ASSERT_TRUE(replay.play(readScript(kDir + "/start.keys"))) << replay.failure();
        ASSERT_TRUE(replay.play(scriptOf("until area 0 200"))) << replay.failure();
        EXPECT_FALSE(replay.play(scriptOf(c.keys))) << c.keys;
        const std::string& failure = replay.failure();
        EXPECT_NE(failure.find(c.why), std::string::npos) << failure;
        EXPECT_EQ(failure.rfind(c.where, 0), 0u) << failure;
        EXPECT_NE(failure.find("area 0"), std::string::npos) << failure;
        EXPECT_NE(failure.find("Mira at ("), std::string::npos) << failure;
    }
}

// An area's segment on its own, for its author: PLAYTHROUGH_AREA and PLAYTHROUGH_SEGMENT.
TEST(Playthrough, Segment) {
    const ReplayOptions options = optionsFromEnvironment();
    const char* segment = std::getenv("PLAYTHROUGH_SEGMENT");
    if (segment == nullptr || !options.startArea)
        GTEST_SKIP() << "PLAYTHROUGH_SEGMENT and PLAYTHROUGH_AREA unset";
    Replay replay(options);
    playFromArea(*options.startArea, segment, replay);
}

}  // namespace
