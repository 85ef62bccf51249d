// GameApp over FakePlatform, under a host whose window is scripted: start-up and shut-down, what
// its listener does with the events it is given, and its frame while the window is in the background.
#include "app/game_app.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app_fixture.h"
#include "core/config/properties.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/core_services.h"
#include "core/runtime/device.h"
#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/frame_clock.h"
#include "core/runtime/service.h"
#include "core/runtime/session_state.h"
#include "game/saves/high_score_table.h"
#include "game/sprites/sprite_bank.h"
#include "host/mobile_application.h"
#include "platform/virtual_keys.h"
#include "support/fake_platform.h"
#include "support/fake_window.h"

namespace {

constexpr std::uint32_t kWatcherId = 0x40000555;
constexpr std::uint32_t kFrameMs = 60;

// An event id with its first integer parameter. The defaulted equality lets a whole recorded
// sequence be compared, in order, with one expectation.
struct Key {
    std::uint32_t code;
    std::int32_t key;
    bool operator==(const Key&) const = default;
};

// The listener callback is a plain function with no test object to write to, so the record is a
// function-local static. It outlives each test, which is why SetUp empties it.
std::vector<Key>& keysSeen() {
    static std::vector<Key> keys;
    return keys;
}

// Records in order of arrival, so an event sent from within another listener's handling lands
// ahead of the one that caused it, if that listener hears the first event before this one.
std::int32_t noteKey(Event& event, EventListener& /*listener*/) {
    keysSeen().push_back({event.m_eventId, event.intParam(0)});
    return 0;
}

// Holds one game that has been initialised but not started; a test sends EVENT_START itself if it
// needs a running clock or a frame.
class GameAppTest : public testing::Test {
protected:
    void SetUp() override {
        keysSeen().clear();
        m_host.m_hwnd = &m_window;
        // The archive must be in place before init, which fails without it.
        putArchive(m_platform);
        ASSERT_TRUE(m_game->init());
    }
    void TearDown() override {
        // The watcher goes while the listener table it subscribed to still exists, since shutdown
        // takes the table down.
        m_watcher.reset();
        m_game->shutdown();
    }

    void startAndRunFrame() {
        m_game->handleEvent(EVENT_START, 0, 0);
        // The fake clock is moved by hand, so exactly 60 ms lie between the start and the tick.
        m_platform.clock.advance(kFrameMs);
        m_game->tick();
    }

    // Members are destroyed in reverse order: the watcher, the game and the device all go before
    // the host, the window and the platform beneath them. Keep the platform first.
    FakePlatform m_platform;
    FakeWindow m_window;
    MobileApplication m_host;
    std::unique_ptr<Device> m_device = createDevice();
    std::unique_ptr<GameApp> m_game = createGameApp();
    std::unique_ptr<EventListener> m_watcher;
};

// Works without the fixture, because it must look at the global lookups after its own shutdown
// call.
TEST(GameAppLifecycle, ShutdownReleasesEverythingInitBuilt) {
    FakePlatform platform;
    putArchive(platform);
    std::unique_ptr<GameApp> game = createGameApp();
    ASSERT_TRUE(game->init());
    EXPECT_NE(findResourceArchive(), nullptr);
    EXPECT_NE(getSessionState(), nullptr);
    EXPECT_NE(getRandomService(), nullptr);
    EXPECT_NE(allocMessageBlock(sizeof(EventMessage)), nullptr) << "the pools were not sized";
    ASSERT_NE(findListenerTable(), nullptr);
    ASSERT_TRUE(game->m_frameClock);
    // Init builds the clock but does not run it; EVENT_START moves it on to Running.
    EXPECT_EQ(game->m_frameClock->m_phase, ClockPhase::Starting);

    game->shutdown();
    EXPECT_FALSE(game->m_frameClock);
    EXPECT_FALSE(game->m_objectDirectory);
    EXPECT_FALSE(game->m_services);
    EXPECT_FALSE(game->m_listener);
    EXPECT_EQ(findListenerTable(), nullptr);
    EXPECT_EQ(findResourceArchive(), nullptr);
    EXPECT_EQ(getSessionState(), nullptr);
    // A second shut-down, as after a start-up that failed part-way, finds nothing left to release.
    game->shutdown();
}

// The two files are read at different moments: device.conf during init, so its key map already
// counts before the start, and properties.dat only on EVENT_START.
TEST(GameAppFiles, TheFilesBesideTheProgramAreRead) {
    FakePlatform platform;
    FakeWindow window;
    MobileApplication host;
    host.m_hwnd = &window;
    std::unique_ptr<Device> device = createDevice();
    std::unique_ptr<GameApp> game = createGameApp();
    // 0x70 is the virtual key code of F1, the key translated below. The tick delay of 75 shows up
    // as the host's period once the game has started.
    platform.files.putFile(u"device.conf", std::string("KEYS=1\nSELECT_BTN=0x70\nORV_TICK_DELAY=75\n"));
    platform.files.putFile(u"properties.dat", std::string("Orv-Test-Localisation: true\n"));
    putArchive(platform);
    ASSERT_TRUE(game->init());
    // The device's key map reaches the host's key translation: F1 is select here, not a soft key.
    EXPECT_EQ(host.mapKey(platform::kVkSoftKeyLeft), GAME_KEY_SELECT);
    EXPECT_FALSE(getPropertiesService()->m_table.getBool(PROPERTY_TEST_LOCALISATION))
        << "read before the start";
    game->handleEvent(EVENT_START, 0, 0);
    EXPECT_EQ(host.m_tickPeriodMs, 75);
    EXPECT_TRUE(getPropertiesService()->m_table.getBool(PROPERTY_TEST_LOCALISATION));
    game->shutdown();
}

TEST(GameAppFiles, TheStartReadsTheHighScoresOfTheLastRun) {
    FakePlatform platform;
    putArchive(platform);
    std::unique_ptr<GameApp> game = createGameApp();
    ASSERT_TRUE(game->init());
    ASSERT_EQ(getHighScoreTable()->insert(u"Mira", 0, 1200), 1);
    // The score must be in storage once this table is gone: the next call makes a fresh table with
    // score 0, yet the start still finds 1200.
    delete getHighScoreTable();
    EXPECT_EQ(getHighScoreTable()->score(0), 0) << "a new table starts empty";
    // The empty table is dropped too, so the 1200 seen after the start cannot be left over in
    // memory. Dropping it must not overwrite the stored score.
    delete getHighScoreTable();
    game->handleEvent(EVENT_START, 0, 0);
    EXPECT_EQ(getHighScoreTable()->score(0), 1200);
    EXPECT_EQ(std::u16string(getHighScoreTable()->name(0)), u"Mira");
    game->shutdown();
}

TEST(GameAppFiles, WithoutTheManifestBesideTheProgramTheArchiveCopyIsRead) {
    FakePlatform platform;
    // The value is in capitals here and in lower case in the properties.dat test; both must read
    // as true.
    putArchive(platform, {{PROPERTY_TEST_LOCALISATION, "TRUE"}});
    std::unique_ptr<GameApp> game = createGameApp();
    ASSERT_TRUE(game->init());
    game->handleEvent(EVENT_START, 0, 0);
    EXPECT_TRUE(getPropertiesService()->m_table.getBool(PROPERTY_TEST_LOCALISATION));
    // The switch shows the texts' ids in place of the texts.
    EXPECT_TRUE(game->m_resourceManager->m_showStringIds);
    game->shutdown();
}

// Three failures on one GameApp: no archive, bytes that are no archive, and an archive lacking its
// index. Each is followed by a shutdown, so the next init begins from a released state.
TEST(GameAppFiles, AMissingOrDamagedArchiveFailsTheStartAndShutdownStillCleansUp) {
    FakePlatform platform;
    std::unique_ptr<GameApp> game = createGameApp();
    EXPECT_FALSE(game->init());
    game->shutdown();
    EXPECT_FALSE(game->m_services);

    platform.files.putFile(u"tessak.big", std::string("not an archive"));
    EXPECT_FALSE(game->init());
    game->shutdown();
    EXPECT_FALSE(game->m_objectDirectory);

    // An archive without its index.
    pack::ArchiveWriter writer;
    // The archive itself is well formed and holds a small properties entry, so the absent index is
    // what makes init fail.
    writer.add(resIdIndex(RES_PROPERTIES_FALLBACK), TYPE_DATA_BLOB, pack::Bytes{'a', '=', 'b'});
    platform.files.putFile(u"tessak.big", writer.build());
    EXPECT_FALSE(game->init());
    game->shutdown();
    EXPECT_FALSE(game->m_resourceManager);
}

TEST_F(GameAppTest, StartSetsTheFramePeriodAndRunsTheClock) {
    // Set after init and before the start, because the start is what hands the delay to the host.
    m_game->m_deviceOptions.m_tickDelay = 45;
    m_game->handleEvent(EVENT_START, 0, 0);
    EXPECT_EQ(m_host.m_tickPeriodMs, 45);
    EXPECT_EQ(m_game->m_frameClock->m_phase, ClockPhase::Running);
    m_game->handleEvent(EVENT_PAUSE, 0, 0);
    EXPECT_EQ(m_game->m_frameClock->m_phase, ClockPhase::Paused);
    m_game->handleEvent(EVENT_RESUME, 0, 0);
    EXPECT_EQ(m_game->m_frameClock->m_phase, ClockPhase::Running);
    EXPECT_TRUE(m_game->m_frameClock->m_renderPending) << "the first frame after a resume only renders";
    m_game->handleEvent(EVENT_EXIT, 0, 0);
    EXPECT_EQ(m_game->m_frameClock->m_phase, ClockPhase::Stopped);
}

TEST_F(GameAppTest, StartInitialisesTheSpriteBankAndExitUnloadsIt) {
    m_game->handleEvent(EVENT_START, 0, 0);
    // The pointer is kept across the exit: EVENT_EXIT unloads the bank but leaves the object
    // standing, so it can still be asked for its state.
    SpriteBank* bank = getSpriteBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(bank->initialised());
    m_game->handleEvent(EVENT_EXIT, 0, 0);
    EXPECT_FALSE(bank->initialised());
}

TEST_F(GameAppTest, TheLeftSoftKeySelectsOncePerPressWhileTheLanguageMenuAsks) {
    m_watcher = std::make_unique<EventListener>(kWatcherId, nullptr, &noteKey);
    subscribeListener(*m_watcher, EVENT_KEY_DOWN, PRIORITY_DEFAULT);
    subscribeListener(*m_watcher, EVENT_KEY_UP, PRIORITY_DEFAULT);

    // With the switch off, the soft key passes through unchanged, one record for each event sent.
    m_game->handleEvent(EVENT_KEY_DOWN, GAME_KEY_SOFTKEY_LEFT, 0);
    m_game->handleEvent(EVENT_KEY_UP, GAME_KEY_SOFTKEY_LEFT, 0);
    EXPECT_EQ(keysSeen(), (std::vector<Key>{{EVENT_KEY_DOWN, GAME_KEY_SOFTKEY_LEFT},
                                            {EVENT_KEY_UP, GAME_KEY_SOFTKEY_LEFT}}));

    // With the switch on, three events sent give four records: the extra one is the select made
    // from the left key's press. The right key adds nothing.
    keysSeen().clear();
    m_game->m_lskSelects = true;
    m_game->handleEvent(EVENT_KEY_DOWN, GAME_KEY_SOFTKEY_LEFT, 0);
    m_game->handleEvent(EVENT_KEY_UP, GAME_KEY_SOFTKEY_LEFT, 0);
    m_game->handleEvent(EVENT_KEY_DOWN, GAME_KEY_SOFTKEY_RIGHT, 0);
    // The press becomes one press of select, sent from within GameApp's listener, which subscribed
    // before the watcher and so hears the soft key first; the release selects nothing more.
    EXPECT_EQ(keysSeen(), (std::vector<Key>{{EVENT_KEY_DOWN, GAME_KEY_SELECT},
                                            {EVENT_KEY_DOWN, GAME_KEY_SOFTKEY_LEFT},
                                            {EVENT_KEY_UP, GAME_KEY_SOFTKEY_LEFT},
                                            {EVENT_KEY_DOWN, GAME_KEY_SOFTKEY_RIGHT}}));
}

// The event only leaves a request, and the frame's update carries it out, so the quit count can
// change on a tick but not on the event.
TEST_F(GameAppTest, AClosedClamshellQuitsAtTheNextUpdateOnlyWhenTheOptionIsOn) {
    startAndRunFrame();
    // The option is off when the event arrives, so the tick that follows has no quit to post.
    m_game->m_deviceOptions.m_exitOnClamshell = false;
    m_game->handleEvent(EVENT_CLAMSHELL_CLOSED, 0, 0);
    m_platform.clock.advance(kFrameMs);
    m_game->tick();
    EXPECT_EQ(m_window.m_quitsPosted, 0);

    m_game->m_deviceOptions.m_exitOnClamshell = true;
    m_game->handleEvent(EVENT_CLAMSHELL_CLOSED, 0, 0);
    EXPECT_EQ(m_window.m_quitsPosted, 0);
    m_platform.clock.advance(kFrameMs);
    m_game->tick();
    EXPECT_EQ(m_window.m_quitsPosted, 1);
    // And at every update after it.
    m_platform.clock.advance(kFrameMs);
    m_game->tick();
    EXPECT_EQ(m_window.m_quitsPosted, 2);
}

// The window's focus decides: in the background the frame's update runs (here it carries out the
// quit a closed clamshell asked for) and its picture is not presented.
TEST_F(GameAppTest, ABackgroundFrameUpdatesAndPresentsNothing) {
    startAndRunFrame();
    // Later counts are compared with this one, since the start and the first frame have already
    // presented something.
    const std::size_t presented = m_platform.screen.m_frames.size();
    // Proves that a foreground frame does present; without it, an unchanged count later would show
    // nothing.
    ASSERT_GT(presented, 0u);

    platform::WindowMessage focus;
    focus.kind = platform::MessageKind::FocusLost;
    // Focus is changed through the host's own message handling, the path a real window's message
    // takes, and the game's next tick must notice it.
    m_host.handleMessage(focus);
    // The exit option is not set here, so the test relies on init having left it on.
    m_game->handleEvent(EVENT_CLAMSHELL_CLOSED, 0, 0);
    m_platform.clock.advance(kFrameMs);
    m_game->tick();
    EXPECT_EQ(m_window.m_quitsPosted, 1) << "the update did not run";
    EXPECT_EQ(m_platform.screen.m_frames.size(), presented);

    focus.kind = platform::MessageKind::FocusGained;
    m_host.handleMessage(focus);
    m_platform.clock.advance(kFrameMs);
    m_game->tick();
    // Exactly one more: the picture held back in the background is not made up for later.
    EXPECT_EQ(m_platform.screen.m_frames.size(), presented + 1);
}

}  // namespace
