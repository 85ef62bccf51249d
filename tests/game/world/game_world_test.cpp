// The world's core on the program itself: its states and what entering each does, the input bits
// its events fold into, the frame's cap, and what it paints in each state.
#include "game/world/game_world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/event_codes.h"
#include "game/sprites/anim_player.h"
#include "game/world/challenge_table.h"
#include "graphics/draw/image.h"
#include "graphics/pixels/surface.h"
#include "ui/bindings.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/frame_check.h"

namespace {

// Neither value is SOFTKEY_LABEL_NONE or the pause label, so a state that leaves the labels alone
// still shows 7 and 8, and one that sets them shows something else.
constexpr std::int32_t kLeftLabel = 7;
constexpr std::int32_t kRightLabel = 8;
// Put on before each state change; it differs from the ticker's track, so a kept sound, a replaced
// one and a cleared one (0) can be told apart.
constexpr std::uint32_t kLoopSound = 0x09000300;

// A pointer event's point: x in the low, y in the high 16 bits.
constexpr std::int32_t packPoint(std::int32_t x, std::int32_t y) {
    // Shifted as unsigned, so a large y cannot overflow a signed int. packPoint(10, 20) gives 20
    // << 16 | 10 = 0x0014000A. x must lie in 0 to 65535: a negative one would spill its sign bits
    // over y.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x));
}

// Gives each test a fresh GameWorld on the UI fixture's app, with helpers that clear and read the
// 16-bit frame the world paints into. Tests drive it through handleEvent and update, so time
// passes only as far as they say.
class GameWorldTest : public ui_test::UiAppTest {
protected:
    void SetUp() override {
        UiAppTest::SetUp();
        m_world = std::make_unique<GameWorld>();
        // The touch screen as "device.conf" leaves it, whether or not the archive has the touch
        // controls' pictures.
        m_app->m_deviceOptions.m_touchscreenEnabled = true;
    }
    // The world goes first: its map was handed raw pointers to the images in m_tiles, which must
    // outlive it. The base's tear-down comes last, after all that was built on it.
    void TearDown() override {
        m_world.reset();
        m_tiles.clear();
        UiAppTest::TearDown();
    }

    GameWorld& world() { return *m_world; }

    // Blackens the whole frame, so that a pixel other than 0 afterwards must come from the next
    // paint. A failed ASSERT here leaves this helper only; the calling test runs on.
    void clearFrame() {
        Surface* surface = frame();
        ASSERT_NE(surface, nullptr);
        const SurfaceLock lock(*surface);
        ASSERT_TRUE(lock.locked());
        std::int32_t width = 0;
        std::int32_t height = 0;
        ASSERT_TRUE(surface->getSize(width, height));
        for (std::int32_t y = 0; y < height; ++y) {
            // The pitch counts bytes and may exceed width * 2, so each row's start is found in
            // bytes and only then taken as 16-bit pixels.
            auto* row = reinterpret_cast<std::uint16_t*>(lock.pixels() + y * lock.pitch());
            std::fill(row, row + width, std::uint16_t{0});
        }
    }

    // Reads one pixel back from the frame. x and y must lie inside the 240 x 320 view, as nothing
    // here checks them.
    std::uint16_t pixel(std::int32_t x, std::int32_t y) {
        const SurfaceLock lock(*frame());
        return reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch())[x];
    }

    // The village's tiles in the world's map: a 16 x 16 grid of 16-pixel tiles over the view.
    void loadVillageLayer() {
        constexpr std::uint32_t kVillageFirstImage = 548;
        constexpr std::int32_t kVillageTiles = 36;
        for (std::int32_t i = 0; i < kVillageTiles; ++i) {
            auto image = std::make_unique<Image>();
            image->load(kVillageFirstImage + static_cast<std::uint32_t>(i), TRANSFORM_NONE);
            // The raw pointer is taken before the move on the next line, after which image is
            // null. Both vectors keep the same order.
            m_tilePointers.push_back(image.get());
            m_tiles.push_back(std::move(image));
        }
        std::vector<std::int16_t> cells;
        // 256 cells with values 0 to 30, all below the 36 images loaded. As 31 is no multiple of
        // 16, the rows differ: the second starts at 16, the third at 32 % 31 = 1.
        for (std::int32_t i = 0; i < 16 * 16; ++i) cells.push_back(static_cast<std::int16_t>(i % 31));
        TileMap& map = world().map();
        map.setTileImages(m_tilePointers);
        map.setView(0, 0, world().viewWidth(), world().viewHeight());
        // 16 cells of 16 pixels make 256 each way, less than the view's height of 320, so the
        // paint test looks for tiles only near the top left.
        ASSERT_TRUE(map.addTileLayer(256, 256, 16, 16, 16, 16, cells));
    }

    std::unique_ptr<GameWorld> m_world;
    // Owns the images; m_tilePointers lists the same ones in the raw form that setTileImages
    // takes.
    std::vector<std::unique_ptr<Image>> m_tiles;
    std::vector<Image*> m_tilePointers;
};

TEST_F(GameWorldTest, StartsWithoutAnAreaSizedToTheFrame) {
    // The archive's autostart script (the village's) has asked for its area, not loaded it yet.
    EXPECT_EQ(world().state(), WORLD_STATE_LOADING);
    EXPECT_EQ(world().viewWidth(), 240);
    EXPECT_EQ(world().viewHeight(), 320);
    EXPECT_EQ(world().halfViewWidth(), 120);
    EXPECT_EQ(world().halfViewHeight(), 160);
    // -1 stands for no area and no tile set; 0 would not do, since tile set 0 is a real one.
    EXPECT_EQ(world().currentArea(), -1);
    EXPECT_EQ(world().currentTileset(), -1);
    EXPECT_EQ(world().leftLabel(), SOFTKEY_LABEL_NONE);
    EXPECT_EQ(world().rightLabel(), SOFTKEY_LABEL_NONE);
    EXPECT_EQ(world().camera().speed(), CAMERA_START_SPEED);
    EXPECT_EQ(world().player(), nullptr);
    EXPECT_TRUE(world().areaActors().empty());
    // With no actors a lookup gives null, which callers have to expect before an area is in.
    EXPECT_EQ(world().findObject(721), nullptr);
}

// Every row starts from READY with known labels and a known loop sound, so the table shows both
// what entering a state changes and what it leaves alone.
TEST_F(GameWorldTest, EnteringAStateSetsItsLabelsAndLoopingSound) {
    struct Case {
        std::int32_t state;
        std::int32_t left, right;
        std::uint32_t loopSound;
        bool loopActive;
    };
    const std::uint32_t ticker = static_cast<std::uint32_t>(MUSIC_TRACKS[0]);
    const Case cases[] = {
        // Playing: the pause label, and the area's music (none here) loops.
        {WORLD_STATE_PLAYING, SOFTKEY_LABEL_NONE, TEXT_LABEL_PAUSE, 0, true},
        {WORLD_STATE_LOADING, SOFTKEY_LABEL_NONE, SOFTKEY_LABEL_NONE, 0, false},
        {WORLD_STATE_PAUSED, kLeftLabel, kRightLabel, 0, false},
        {WORLD_STATE_TICKER, kLeftLabel, kRightLabel, ticker, true},
        {WORLD_STATE_GAME_OVER, kLeftLabel, kRightLabel, kLoopSound, true},
        {WORLD_STATE_READY, kLeftLabel, kRightLabel, kLoopSound, true},
        {WORLD_STATE_FINISHED, kLeftLabel, kRightLabel, kLoopSound, true},
    };
    // The ticker's row is built from MUSIC_TRACKS itself and would follow any change there; this
    // literal pins the track.
    EXPECT_EQ(ticker, 0x09000214U);
    for (const Case& c : cases) {
        world().setState(WORLD_STATE_READY);
        // Labels and sound go on after READY and right before the state under test, so nothing
        // left by the row before can reach the checks.
        world().setSoftkeyLabels(kLeftLabel, kRightLabel);
        m_app->setLoopSound(kLoopSound, true);
        world().setState(c.state);
        EXPECT_EQ(world().state(), c.state);
        EXPECT_EQ(world().previousState(), WORLD_STATE_READY);
        EXPECT_EQ(world().leftLabel(), c.left) << c.state;
        EXPECT_EQ(world().rightLabel(), c.right) << c.state;
        // The id and the flag are checked apart because playing has id 0 with the loop active,
        // while loading and pausing have id 0 with it off.
        EXPECT_EQ(m_app->m_loopSoundId, c.loopSound) << c.state;
        EXPECT_EQ(m_app->m_loopSoundActive, c.loopActive) << c.state;
    }
}

TEST_F(GameWorldTest, PausingDropsTheInputAndThePointer) {
    world().setState(WORLD_STATE_PLAYING);
    world().handleEvent(ACTION_HOLD_LEFT, 0, 0);
    world().handleEvent(EVENT_POINTER_DOWN, 0, packPoint(10, 20));
    // Checked before the pause, or the last expectation would pass even if the press had never
    // registered.
    ASSERT_TRUE(world().input().pointerIsDown());
    EXPECT_EQ(world().handleEvent(EVENT_PAUSE, 0, 0), 1);
    EXPECT_EQ(world().state(), WORLD_STATE_PAUSED);
    // No update has run, so it is entering the pause that clears the bits, not the clearing at a
    // frame's end.
    EXPECT_EQ(world().inputFlags(), 0U);
    EXPECT_FALSE(world().input().pointerIsDown());
}

TEST_F(GameWorldTest, FoldsEachActionIntoItsInputBitsUnderTheLabels) {
    struct Case {
        std::uint32_t action;
        bool left, right;
        std::uint32_t bits;
    };
    // A soft key gives its bit only under its own label: left 0x200, right 0x800. Select gives
    // 0x600, the left key's 0x200 and 0x400 besides. Back gives 0x400000 with or without labels
    // and adds the right key's bit when that label shows: 0x400000 | 0x800 = 0x400800.
    const Case cases[] = {
        {ACTION_HOLD_UP, false, false, 0x1},
        {ACTION_HOLD_DOWN, false, false, 0x2},
        {ACTION_HOLD_LEFT, false, false, 0x4},
        {ACTION_HOLD_RIGHT, false, false, 0x8},
        {ACTION_PRESS_UP, false, false, 0x10},
        {ACTION_PRESS_DOWN, false, false, 0x20},
        {ACTION_PRESS_LEFT, false, false, 0x40},
        {ACTION_PRESS_RIGHT, false, false, 0x80},
        {ACTION_FIRE, false, false, 0x100},
        {ACTION_SELECT, false, false, 0x600},
        {ACTION_SOFTKEY_LEFT, false, true, 0},
        {ACTION_SOFTKEY_LEFT, true, false, 0x200},
        {ACTION_SOFTKEY_RIGHT, true, false, 0},
        {ACTION_SOFTKEY_RIGHT, false, true, 0x800},
        {ACTION_BACK, true, false, 0x400000},
        {ACTION_BACK, false, true, 0x400800},
        {ACTION_KEY1, false, false, 0x1000},
        {ACTION_KEY3, false, false, 0x4000},
        {ACTION_KEY7, false, false, 0x40000},
        {ACTION_KEY9, false, false, 0x100000},
        {ACTION_KEY0, false, false, 0x200000},
        {ACTION_STAR, false, false, 0x800000},
        // Actions of other tables set nothing.
        {ACTION_MENU_UP, true, true, 0},
        {ACTION_POUND, true, true, 0},
    };
    // READY folds input but does not act on it; in play, Back under the right label would pause
    // the world halfway through the table.
    world().setState(WORLD_STATE_READY);
    for (const Case& c : cases) {
        world().setSoftkeyLabels(c.left ? kLeftLabel : SOFTKEY_LABEL_NONE,
                                 c.right ? kRightLabel : SOFTKEY_LABEL_NONE);
        EXPECT_EQ(world().handleEvent(c.action, 0, 0), 0);
        EXPECT_EQ(world().inputFlags(), c.bits) << std::hex << c.action;
        // The update also empties the bits for the next row, which compares the whole word and not
        // just its own bit.
        world().update(16);
        EXPECT_EQ(world().inputFlags(), 0U) << "cleared by every update";
    }

    // A soft key acts on the press its binding posts, never again on its release; bits of one
    // frame add up.
    world().setSoftkeyLabels(kLeftLabel, kRightLabel);
    // The left soft key's 0x200 and the held left's 0x4 should give 0x204. Both labels show, so a
    // release that counted as a press would add the right key's 0x800.
    world().handleEvent(ACTION_SOFTKEY_LEFT, 0, 0);
    world().handleEvent(EVENT_KEY_UP, GAME_KEY_SOFTKEY_LEFT, 0);
    world().handleEvent(EVENT_KEY_UP, GAME_KEY_SOFTKEY_RIGHT, 0);
    world().handleEvent(ACTION_HOLD_LEFT, 0, 0);
    EXPECT_EQ(world().inputFlags(), INPUT_BIT_ACTION | INPUT_BIT_LEFT);
    world().update(16);
    world().handleEvent(EVENT_KEY_UP, GAME_KEY_SOFTKEY_RIGHT, 0);
    EXPECT_EQ(world().inputFlags(), 0U) << "a release alone sets nothing";
}

TEST_F(GameWorldTest, NothingSetsAnInputBitWhileLoading) {
    world().setState(WORLD_STATE_LOADING);
    m_app->m_loadingHeld = true;
    // Set after entering the loading state, which clears both labels. Without them the soft keys
    // would give no bits in any state, and the test would prove nothing about loading.
    world().setSoftkeyLabels(kLeftLabel, kRightLabel);
    for (const std::uint32_t action : {ACTION_HOLD_UP, ACTION_FIRE, ACTION_SELECT, ACTION_SOFTKEY_LEFT,
                                       ACTION_SOFTKEY_RIGHT, ACTION_BACK, ACTION_STAR}) {
        world().handleEvent(action, 0, 0);
    }
    world().handleEvent(EVENT_KEY_UP, GAME_KEY_SOFTKEY_LEFT, 0);
    world().handleEvent(EVENT_KEY_UP, GAME_KEY_SOFTKEY_RIGHT, 0);
    EXPECT_EQ(world().inputFlags(), 0U);
}

TEST_F(GameWorldTest, BackPausesTheGameExactlyWhenTheRightLabelShows) {
    world().setState(WORLD_STATE_PLAYING);
    ASSERT_EQ(world().rightLabel(), TEXT_LABEL_PAUSE) << "in play it shows";
    // Under the label, Back carries the right soft key's bit too, and the update acts on it.
    // Unlike EVENT_PAUSE, which pauses inside handleEvent, this takes effect a frame later.
    world().handleEvent(ACTION_BACK, 0, 0);
    world().update(16);
    EXPECT_EQ(world().state(), WORLD_STATE_PAUSED);
    EXPECT_EQ(world().previousState(), WORLD_STATE_PLAYING);

    world().setState(WORLD_STATE_PLAYING);
    // Entering play puts the pause label up, so it has to be taken down afterwards.
    world().setSoftkeyLabels(SOFTKEY_LABEL_NONE, SOFTKEY_LABEL_NONE);
    world().handleEvent(ACTION_BACK, 0, 0);
    EXPECT_EQ(world().inputFlags(), INPUT_BIT_BACK);
    world().update(16);
    EXPECT_EQ(world().state(), WORLD_STATE_PLAYING);
}

// The return value and the state change are separate: a resize pauses the game yet returns 0, and
// a pause or an interruption returns 1 even where the state stays as it was.
TEST_F(GameWorldTest, PausesOnInterruptionsAndResizesOnlyWhilePlaying) {
    struct Case {
        std::uint32_t code;
        std::int32_t from;
        std::int32_t handled;
        std::int32_t to;
    };
    const Case cases[] = {
        {EVENT_PAUSE, WORLD_STATE_PLAYING, 1, WORLD_STATE_PAUSED},
        {EVENT_INTERRUPT_BEGIN, WORLD_STATE_PLAYING, 1, WORLD_STATE_PAUSED},
        {EVENT_SCREEN_RESIZED, WORLD_STATE_PLAYING, 0, WORLD_STATE_PAUSED},
        {EVENT_PAUSE, WORLD_STATE_READY, 1, WORLD_STATE_READY},
        {EVENT_INTERRUPT_BEGIN, WORLD_STATE_LOADING, 1, WORLD_STATE_LOADING},
        {EVENT_SCREEN_RESIZED, WORLD_STATE_TICKER, 0, WORLD_STATE_TICKER},
        {EVENT_RESUME, WORLD_STATE_PLAYING, 0, WORLD_STATE_PLAYING},
    };
    for (const Case& c : cases) {
        world().setState(c.from);
        EXPECT_EQ(world().handleEvent(c.code, 0, 0), c.handled) << std::hex << c.code;
        EXPECT_EQ(world().state(), c.to) << std::hex << c.code;
    }
    EXPECT_EQ(world().viewWidth(), 240) << "the size read again from the frame";
}

// The world is still in its first loading state here: the pointer is followed there, though keys
// set no bits.
TEST_F(GameWorldTest, FollowsThePointerOnlyWithTheTouchScreen) {
    world().handleEvent(EVENT_POINTER_DOWN, 1, packPoint(30, 300));
    EXPECT_TRUE(world().input().pointerIsDown());
    EXPECT_EQ(world().input().touch().x, 30);
    EXPECT_EQ(world().input().touch().y, 300);
    EXPECT_EQ(world().input().touch().w, 1);
    EXPECT_EQ(world().input().touch().h, 1);
    world().handleEvent(EVENT_POINTER_MOVE, 1, packPoint(31, 299));
    EXPECT_TRUE(world().input().pointerIsDown());
    EXPECT_EQ(world().input().touch().x, 31);
    // The release moves the point as well as lifting it: y goes from 299 to 298.
    world().handleEvent(EVENT_POINTER_UP, 1, packPoint(32, 298));
    EXPECT_FALSE(world().input().pointerIsDown());
    EXPECT_EQ(world().input().touch().y, 298);

    // Turned off with the world already built, so the option has to be looked up as events arrive.
    // The refused events use x = 100, which would show against the 32 left by the release.
    m_app->m_deviceOptions.m_touchscreenEnabled = false;
    for (const std::uint32_t code : {EVENT_POINTER_DOWN, EVENT_POINTER_MOVE}) {
        EXPECT_EQ(world().handleEvent(code, 1, packPoint(100, 100)), 0);
    }
    EXPECT_FALSE(world().input().pointerIsDown());
    EXPECT_EQ(world().input().touch().x, 32) << "ignored entirely";
    EXPECT_EQ(world().inputFlags(), 0U);
}

TEST_F(GameWorldTest, CapsTheFrameAt200MsAndAFrameOf0MsChangesNothing) {
    world().setState(WORLD_STATE_PLAYING);
    world().setChallengeRunning(1);
    world().setChallengeCountdown(350);
    // 1000 ms counts as 200, so the countdown goes from 350 to 150.
    world().update(1000);
    EXPECT_EQ(world().challenge().countdownMs, 150);
    EXPECT_EQ(world().input().timer(), 200);
    world().update(0);
    EXPECT_EQ(world().challenge().countdownMs, 150);
    EXPECT_EQ(world().input().timer(), 200);
    EXPECT_EQ(world().challengeRunning(), 1);
    // Takes the countdown from 150 to exactly 0, the edge at which the challenge ends.
    world().update(150);
    EXPECT_EQ(world().challengeRunning(), 0) << "a countdown that reaches 0 ends the challenge";
    EXPECT_EQ(world().challenge().countdownMs, 0);
    EXPECT_EQ(world().challenge().trackedCount, 0);
    // Had it gone on counting, the value would now be below 0.
    world().update(100);
    EXPECT_EQ(world().challenge().countdownMs, 0) << "and stops counting";
}

TEST_F(GameWorldTest, LoadsAStepAFrameUnlessTheLoadIsHeld) {
    world().setState(WORLD_STATE_LOADING);
    // Read rather than assumed, so the test holds wherever the load happens to start.
    const std::int16_t first = world().loadingStep();
    world().update(16);
    EXPECT_EQ(world().loadingStep(), first + 1);
    m_app->m_loadingHeld = true;
    // Two held frames leave the step alone, and they are not made up later: the first free update
    // moves it by one, to first + 2.
    world().update(16);
    world().update(16);
    EXPECT_EQ(world().loadingStep(), first + 1);
    m_app->m_loadingHeld = false;
    world().update(16);
    EXPECT_EQ(world().loadingStep(), first + 2);
}

TEST_F(GameWorldTest, TheHudTimersStopAt0AndUpOrDownTogglesTheChallengeMenu) {
    world().setState(WORLD_STATE_PLAYING);
    // After 60 ms the first timer has 40 left, and the second, which had 30, stops at 0 instead of
    // reaching -30.
    world().hud().timersMs = {100, 30};
    world().update(60);
    EXPECT_EQ(world().hud().timersMs[0], 40);
    EXPECT_EQ(world().hud().timersMs[1], 0);
    world().update(60);
    EXPECT_EQ(world().hud().timersMs[0], 0);

    // The event only sets an input bit; the menu is moved by the update, so each press needs one
    // after it.
    world().handleEvent(ACTION_PRESS_UP, 0, 0);
    world().update(16);
    EXPECT_EQ(world().hud().challengeMenuOption, 0) << "not while the menu is hidden";
    world().hud().challengeMenuShown = true;
    for (const std::uint32_t action : {ACTION_PRESS_UP, ACTION_PRESS_DOWN}) {
        const std::int32_t before = world().hud().challengeMenuOption;
        world().handleEvent(action, 0, 0);
        world().update(16);
        EXPECT_NE(world().hud().challengeMenuOption, before);
    }
    // Two options in all: up left 0 and down came back to it, so both keys switch the same way.
    EXPECT_EQ(world().hud().challengeMenuOption, 0);
}

// Needs neither app nor world: tick takes the milliseconds and the player's health, here 3.
TEST(HudStateTest, TheHealthGaugeRunsOnceOrCountsUpToThePlayersHealth) {
    HudState hud;
    hud.tick(16, 3);
    EXPECT_EQ(hud.gaugeMode, HudState::GAUGE_STOPPED) << "no gauge player: nothing runs";

    // An empty player is finished at once, so each tick is one whole run of the gauge.
    hud.healthGauge = std::make_unique<AnimPlayer>();
    // Run once, the gauge stops at its first finish and leaves the counter at 0.
    hud.gaugeMode = HudState::GAUGE_ONCE;
    hud.tick(16, 3);
    EXPECT_EQ(hud.gaugeMode, HudState::GAUGE_STOPPED);
    EXPECT_EQ(hud.gaugeCounter, 0);

    // Counting, each finished run adds one and the next begins. With health 3 the counter goes 1,
    // 2, 3: at 2, one short of the health, the last animation is put on, and at 3 the gauge stops.
    hud.gaugeMode = HudState::GAUGE_COUNTING;
    hud.tick(16, 3);
    EXPECT_EQ(hud.gaugeCounter, 1);
    EXPECT_NE(hud.healthGauge->animation(), HudState::GAUGE_LAST_ANIMATION);
    hud.tick(16, 3);
    EXPECT_EQ(hud.gaugeCounter, 2);
    EXPECT_EQ(hud.healthGauge->animation(), HudState::GAUGE_LAST_ANIMATION) << "at the health less one";
    EXPECT_EQ(hud.gaugeMode, HudState::GAUGE_COUNTING);
    hud.tick(16, 3);
    EXPECT_EQ(hud.gaugeCounter, 3);
    EXPECT_EQ(hud.gaugeMode, HudState::GAUGE_STOPPED);
}

TEST_F(GameWorldTest, PaintsTheMapThenTheVeilAndNothingInTheOtherStates) {
    loadVillageLayer();
    world().setState(WORLD_STATE_READY);
    clearFrame();
    EXPECT_EQ(world().paint(), 1);
    // Kept as the bare map's colour, for telling the half veil from no veil further down.
    const std::uint16_t tile = pixel(5, 5);
    EXPECT_NE(tile, 0) << "the map";

    // The veil's strength sits in bits 16 to 23: 0xFF covers the map wholly, and 0x80 below lets
    // about half of it through.
    world().setFadeLevel(0xFF0000);
    world().paint();
    EXPECT_EQ(pixel(5, 5), 0xFFFF) << "a whole veil is white";
    EXPECT_EQ(pixel(239, 319), 0xFFFF);

    world().setFadeLevel(0x800000);
    // Entering the pause leaves the fade level alone, and a paused world still paints its map
    // under the veil.
    world().setState(WORLD_STATE_PAUSED);
    world().paint();
    // Compares the top left 128 x 96 pixels with the picture kept in the frames folder beside this
    // source.
    ui_test::expectFrame(*frame(), Rect16{0, 0, 128, 96}, "half_veiled_village",
                         std::filesystem::path(__FILE__).parent_path() / "frames");
    EXPECT_NE(pixel(5, 5), tile);
    // The frame was white from the paint before, so this also shows that the paused world painted
    // at all.
    EXPECT_NE(pixel(5, 5), 0xFFFF);

    // The fade level is still 0x800000 and the frame is cleared after each change of state, so a
    // map or a veil painted here would leave something other than 0.
    for (const std::int32_t state : {WORLD_STATE_GAME_OVER, WORLD_STATE_FINISHED, WORLD_STATE_NONE}) {
        world().setState(state);
        clearFrame();
        world().paint();
        EXPECT_EQ(pixel(5, 5), 0) << state;
    }
}

}  // namespace
