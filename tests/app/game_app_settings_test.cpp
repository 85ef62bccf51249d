// GameApp and the settings: the start reads "prefs.dat" and "savegame.dat" (making them when
// missing) and hands the language, orientation and sound settings on; the volume keys move the
// volume within 0..10 without writing the file.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/app_fixture.h"
#include "app/game_app.h"
#include "audio/sound_service.h"
#include "core/resources/archive.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "game/saves/prefs.h"
#include "game/saves/save_game.h"
#include "game/saves/state_file_fixture.h"

namespace {

using state_file_test::Bytes;
using state_file_test::put;

constexpr char16_t kPrefs[] = u"prefs.dat";
constexpr char16_t kSaveGame[] = u"savegame.dat";

// Banks are consecutive and the position in the list is the language index the tests expect: for
// en, de, fr the banks are 0x4000, 0x4001 and 0x4002, and fr is language 2.
pack::IndexTable languages(std::initializer_list<const char*> codes) {
    pack::IndexTable table;
    std::uint32_t bank = 0x4000;
    for (const char* code : codes) table.languages.push_back({bank++, code, code});
    return table;
}

// Members are destroyed in reverse order, so the game goes before the device and the platform it
// was created after.
class GameAppSettingsTest : public testing::Test {
protected:
    // The archive is put in place before init, and settings a test wants the start to see must be
    // in place before this call.
    void start(const pack::IndexTable& table) {
        putArchive(m_platform, {{PROPERTY_TEST_LOCALISATION, "false"}}, table);
        ASSERT_TRUE(m_game->init());
        m_game->handleEvent(EVENT_START, 0, 0);
    }
    void TearDown() override { m_game->shutdown(); }

    // A whole "prefs.dat" (the CRC needs the engine's service: a throwaway registry serves).
    static Bytes prefsFile(std::uint8_t volume, std::uint8_t orientation, std::int32_t language) {
        Bytes bytes(PREFS_FILE_SIZE, 0);
        put(bytes, 8, 1, 1);  // sound on, which no start keeps
        put(bytes, 9, 0, 1);  // vibration off
        put(bytes, 10, volume, 1);
        put(bytes, 11, orientation, 1);
        put(bytes, 12, static_cast<std::uint32_t>(language), 4);
        // The checksum comes last because it covers every byte from 4 on, and it is stored in the
        // first four, which it leaves out. The table is passed in, so no running game is needed
        // and tests can build the file before the start.
        put(bytes, 0, Crc32Service::computeWithTable(Crc32Service::buildTable(), std::span(bytes).subspan(4)),
            4);
        return bytes;
    }

    // Looks the service up through m_game on each call, so it follows a game that a test replaces.
    SoundService& sound() { return *m_game->m_sound; }
    std::int32_t currentLanguage() { return findResourceArchive()->currentLanguage(); }

    FakePlatform m_platform;
    std::unique_ptr<Device> m_device = createDevice();
    std::unique_ptr<GameApp> m_game = createGameApp();
};

TEST_F(GameAppSettingsTest, TheStartAppliesTheSavedSettings) {
    m_device->m_orientationSupport[ORIENTATION_HALF] = true;
    m_platform.files.putFile(kPrefs, prefsFile(3, ORIENTATION_HALF, 2));
    start(languages({"en", "de", "fr"}));
    EXPECT_EQ(currentLanguage(), 2);
    EXPECT_EQ(m_device->getOrientation(), ORIENTATION_HALF);
    EXPECT_FALSE(sound().areEffectsEnabled()) << "the start-up question switches the sound on";
    EXPECT_FALSE(sound().isVibrationEnabled());
    EXPECT_EQ(sound().getVolume(), 3);
    // Compares the whole content, so the sound byte must still be 1 in the file although effects
    // are off in the running service.
    EXPECT_EQ(m_platform.files.content(kPrefs), prefsFile(3, ORIENTATION_HALF, 2)) << "a good file stays";
    ASSERT_TRUE(m_platform.files.hasFile(kSaveGame));
    EXPECT_EQ(m_platform.files.content(kSaveGame)->size(), SAVE_GAME_FILE_SIZE) << "made, empty";
    EXPECT_FALSE(getSaveGame()->record().present);
}

TEST_F(GameAppSettingsTest, WithoutSettingsTheLanguageIsTheSystemsAndTheRestTheDevicesDefaults) {
    struct Case {
        std::optional<std::u16string> system;
        std::int32_t language;
    };
    // "pt" padded to the longest code's four bytes is Portuguese; "ptbr" is not.
    const Case cases[] = {{u"PTG", 2}, {u"DEU", 3}, {u"ENU", 0}, {u"JPN", 0}, {std::nullopt, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The round before saved its defaults; left in place, that file would supply the language
        // instead of the system name.
        m_platform.files.remove(kPrefs);
        m_platform.system.setLanguageName(c.system);
        m_device->m_defaultVolume = 6;
        m_device->m_defaultVibrationEnabled = true;
        m_game = createGameApp();
        start(languages({"en", "ptbr", "pt", "de"}));
        EXPECT_EQ(currentLanguage(), c.language);
        EXPECT_EQ(getPrefs()->languageIndex(), c.language);
        EXPECT_EQ(sound().getVolume(), 6);
        EXPECT_TRUE(sound().isVibrationEnabled());
        EXPECT_EQ(getPrefs()->orientation(), ORIENTATION_DEFAULT);
        ASSERT_TRUE(m_platform.files.hasFile(kPrefs)) << "the defaults are saved at once";
        m_game->shutdown();
    }
    // The loop shut its last game down, so one more is started for TearDown to shut down.
    m_game = createGameApp();
    start(languages({"en"}));
}

// Starts at 9, one step below the top, so the second press has to hold at 10. Key releases and the
// select key must change nothing, and each step checks the preferences and the sound service
// together.
TEST_F(GameAppSettingsTest, TheVolumeKeysMoveTheVolumeWithinItsRangeWithoutWritingTheFile) {
    m_platform.files.putFile(kPrefs, prefsFile(9, ORIENTATION_DEFAULT, 0));
    start(languages({"en"}));
    // Taken after the start, so the comparison at the end covers only what the keys did.
    const std::optional<Bytes> file = m_platform.files.content(kPrefs);
    struct Step {
        std::uint32_t code;
        std::int32_t key;
        std::int32_t volume;
    };
    const Step steps[] = {
        {EVENT_KEY_DOWN, GAME_KEY_VOLUME_UP, 10}, {EVENT_KEY_DOWN, GAME_KEY_VOLUME_UP, 10},
        {EVENT_KEY_UP, GAME_KEY_VOLUME_DOWN, 10}, {EVENT_KEY_DOWN, GAME_KEY_VOLUME_DOWN, 9},
        {EVENT_KEY_DOWN, GAME_KEY_SELECT, 9},     {EVENT_KEY_UP, GAME_KEY_VOLUME_UP, 9},
    };
    for (const Step& step : steps) {
        m_game->handleEvent(step.code, step.key, 0);
        EXPECT_EQ(getPrefs()->volume(), step.volume);
        EXPECT_EQ(sound().getVolume(), step.volume);
    }
    // Nine presses bring 9 down to 0 and the other three must stay there.
    for (int i = 0; i < 12; ++i) m_game->handleEvent(EVENT_KEY_DOWN, GAME_KEY_VOLUME_DOWN, 0);
    EXPECT_EQ(getPrefs()->volume(), 0);
    EXPECT_EQ(sound().getVolume(), 0);
    EXPECT_EQ(m_platform.files.content(kPrefs), file);
}

}  // namespace
