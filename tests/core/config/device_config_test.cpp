/*
 * Checks how the device and softkey configuration texts turn into a DeviceOptions record. A device
 * text is read by section: the first line gives the number of key map lines, those lines follow,
 * and option lines run up to the next PID line. Most tests hand text straight to the parsers and
 * compare the fields. One test parses the desktop content files, and the last goes through the
 * file system of a fake platform.
 */
#include "core/config/device_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "core/runtime/event_codes.h"
#include "support/fake_platform.h"
#include "support/registry_engine.h"

// Found by the comparisons and printing of the key maps below.
bool operator==(const KeyMapEntry& a, const KeyMapEntry& b) {
    return a.virtualKey == b.virtualKey && a.gameKey == b.gameKey;
}
// Switches back to decimal for the game key, which also keeps the caller's stream from staying in
// hex.
void PrintTo(const KeyMapEntry& e, std::ostream* out) {
    *out << "{vk 0x" << std::hex << e.virtualKey << std::dec << ", game key " << e.gameKey << "}";
}

namespace {

// The span points into the string and owns nothing, so the string must outlive the parser call. A
// temporary passed in the same full expression does.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string withLineEnd(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// Begins with a default record, so a field that the text does not set shows its default in the
// checks.
DeviceOptions deviceOptionsOf(const std::string& text) {
    DeviceOptions options;
    parseDeviceConfig(bytesOf(text), options);
    return options;
}

std::vector<KeyMapEntry> keyMapOf(const DeviceOptions& record) {
    if (record.m_keyMap == nullptr) return {};
    return {record.m_keyMap.get(), record.m_keyMap.get() + record.m_keyMapCount};
}

std::u16string textOf(const OwnedText& text) {
    // "(none)" keeps a text that was never set apart from one that was set to nothing.
    return text ? std::u16string(text.get()) : std::u16string(u"(none)");
}

// Narrows here once, because brace initialisation would reject an int32_t expression such as
// GAME_KEY_0 + digit for an int16_t field.
KeyMapEntry entry(std::int32_t virtualKey, std::int32_t gameKey) {
    return {static_cast<std::int16_t>(virtualKey), static_cast<std::int16_t>(gameKey)};
}

class DeviceConfigLineEnds : public testing::TestWithParam<const char*> {};

TEST_P(DeviceConfigLineEnds, UsesTheSectionOfPidZero) {
    // The section of PID 7 comes first and maps the same key name to 0x41. That entry must not
    // show up: the result holds just the two lines counted by KEYS=2.
    const auto record = deviceOptionsOf(withLineEnd({"PID=7", "KEY_SOFT1=0x41", "PID=0", "KEYS=2",
                                                     "KEY_SOFT1=0x71", "KEY_SOFT2=0x70", "ORV_TICK_DELAY=40"},
                                                    GetParam()));
    EXPECT_EQ(keyMapOf(record),
              (std::vector{entry(0x71, GAME_KEY_SOFTKEY_LEFT), entry(0x70, GAME_KEY_SOFTKEY_RIGHT)}));
    EXPECT_EQ(record.m_tickDelay, 40);
}

TEST_P(DeviceConfigLineEnds, OptionsLandInTheirFields) {
    // The name of the count line does not matter: COUNT, KEYS and N all serve. A count of 0 makes
    // the very next line an option. Switches go by their first character, so "0 but more" is off
    // and "y" is on.
    const auto record = deviceOptionsOf(withLineEnd(
        {
            "COUNT=0",
            "ORV_NUMPAD_ENABLED=0",
            "ORV_CHEATS_ENABLED=y",
            "ORV_TOUCHSCREEN_ENABLED=0 but more",
            "ORV_SOFTKEYS_ENABLED=",  // no character: left as it was
            "orv_tick_delay=10",      // keys are compared exactly
            "ORV_TICK_DELAY=25ms",
            "ORV_ACTION_BUTTON_MULT_X=-3",
            "ORV_ORIENTATION_SUPPORTED=LANDSCAPE_ONLY",
            "ORV_ORIENTATION_MESSAGE=Turn|around",
            "ORV_SHOOT_TEXT=\xE9t\xE9 = summer",
            "ORV_PRESS_KEY_TEXT=",
            "ORV_PAUSE_TEXT=first",
            "ORV_PAUSE_TEXT=second",
            "ORV_VERSION_NUMBER_TEXT=2.0",
            "UNKNOWN=1",
            "no separator here",
            "PID=3",
            "ORV_SAVE_TEXT=after the section",
        },
        GetParam()));
    EXPECT_EQ(record.m_keyMapCount, 0);
    EXPECT_EQ(record.m_keyMap, nullptr);
    EXPECT_FALSE(record.m_numpadEnabled);
    EXPECT_TRUE(record.m_cheatsEnabled);
    EXPECT_FALSE(record.m_touchscreenEnabled);
    EXPECT_TRUE(record.m_softkeysEnabled);
    // The leading digits count and "ms" is ignored. The lower-case key with 10 was not recognised.
    EXPECT_EQ(record.m_tickDelay, 25);
    EXPECT_EQ(record.m_actionButtonMultX, -3);
    EXPECT_EQ(record.m_orientationSupported, ORIENTATION_SUPPORTED_LANDSCAPE_ONLY);
    // A '|' in the value becomes a line feed.
    EXPECT_EQ(textOf(record.m_orientationMessage), u"Turn\naround");
    // The first '=' ends the key and later ones belong to the value. The bytes are read as
    // Latin-1, so 0xE9 becomes U+00E9.
    EXPECT_EQ(textOf(record.m_controlTexts[CONTROL_TEXT_SHOOT]), u"\u00e9t\u00e9 = summer");
    // An empty value still sets the text, unlike an empty switch value, which changes nothing.
    EXPECT_EQ(textOf(record.m_controlTexts[CONTROL_TEXT_PRESS_KEY]), u"");
    // A repeated key replaces the earlier value.
    EXPECT_EQ(textOf(record.m_controlTexts[CONTROL_TEXT_PAUSE]), u"second");
    EXPECT_EQ(textOf(record.m_versionNumberText), u"2.0");
    // The PID=3 line ended the section, so the line after it was not applied.
    EXPECT_EQ(textOf(record.m_controlTexts[CONTROL_TEXT_SAVE]), u"(none)");
    EXPECT_EQ(textOf(record.m_controlTexts[CONTROL_TEXT_MOVE]), u"(none)");
    EXPECT_TRUE(record.m_exitOnClamshell);
}

INSTANTIATE_TEST_SUITE_P(LfAndCrLf, DeviceConfigLineEnds, testing::Values("\n", "\r\n"));

TEST(DeviceConfig, KeyMapNamesGiveTheirGameKeys) {
    // Whole words are not needed: "N" gives the same key as "RETURN", and "T" the same as "RIGHT".
    // Yet "DOWN" must not be taken for the select key although it too ends in N. Names that match
    // nothing, the empty one among them, give 0.
    const struct {
        const char* name;
        std::int32_t gameKey;
    } cases[] = {
        {"KEY_NUM0", GAME_KEY_0},
        {"KEY_NUM1", GAME_KEY_1},
        {"KEY_NUM2", GAME_KEY_2},
        {"KEY_NUM3", GAME_KEY_3},
        {"KEY_NUM9", GAME_KEY_9},
        {"SOFT1", GAME_KEY_SOFTKEY_LEFT},
        {"SOFT2", GAME_KEY_SOFTKEY_RIGHT},
        {"HASH", GAME_KEY_POUND},
        {"BACK", GAME_KEY_BACK},
        {"DOWN", GAME_KEY_DOWN},
        {"RETURN", GAME_KEY_SELECT},
        {"N", GAME_KEY_SELECT},
        {"UP", GAME_KEY_UP},
        {"STAR", GAME_KEY_STAR},
        {"LEFT", GAME_KEY_LEFT},
        {"RIGHT", GAME_KEY_RIGHT},
        {"T", GAME_KEY_RIGHT},
        {"ESCAPE", 0},
        {"", 0},
        {"TALK_", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(gameKeyForName(c.name), c.gameKey) << c.name;
}

TEST(DeviceConfig, ACountBeyondTheKeyMapLinesTakesTheOptionLines) {
    const auto record = deviceOptionsOf("N=4\nKEY_UP=0x26\nORV_NUMPAD_ENABLED=0\n");
    // The option line became the second entry; the last two were never reached.
    EXPECT_EQ(keyMapOf(record),
              (std::vector{entry(0x26, GAME_KEY_UP), entry(0, 0), entry(0, 0), entry(0, 0)}));
    // Still the default, because the line that would have cleared it was consumed as a key map
    // entry.
    EXPECT_TRUE(record.m_numpadEnabled);

    // Malformed virtual keys read as far as they go.
    EXPECT_EQ(keyMapOf(deviceOptionsOf("N=3\nA_UP=0x\nA_UP=0x1g\nA_UP=12345\n")),
              (std::vector{entry(0, GAME_KEY_UP), entry(1, GAME_KEY_UP), entry(0x345, GAME_KEY_UP)}));
}

TEST(DeviceConfig, CountLineLimits) {
    // A negative count becomes 0.
    EXPECT_EQ(deviceOptionsOf("N=-5\nKEY_UP=0x26\n").m_keyMapCount, 0);
    // A large count is cut to the limit but not to the lines present: none follow here, and the
    // map still has its full size.
    EXPECT_EQ(deviceOptionsOf("N=100000\n").m_keyMapCount, KEY_MAP_MAX_ENTRIES);
    // Without a count line, or without the used section, the key map stays unset.
    for (const char* text : {"", "PID=7\nN=1\nKEY_UP=0x26\n", "PID=1\nPID=2\n", "PID=0\n"}) {
        const auto record = deviceOptionsOf(text);
        EXPECT_EQ(record.m_keyMap, nullptr) << text;
        EXPECT_EQ(record.m_keyMapCount, 0) << text;
    }
}

TEST(DeviceConfig, AFramePeriodOutsideOneToAThousandMillisecondsIsTheDefault) {
    const struct {
        const char* value;
        std::int32_t periodMs;
    } cases[] = {
        {"1", 1},
        {"40", 40},
        {"1000", 1000},
        {"0", DEFAULT_TICK_DELAY_MS},
        {"-1", DEFAULT_TICK_DELAY_MS},
        {"1001", DEFAULT_TICK_DELAY_MS},
        {"99999999999", DEFAULT_TICK_DELAY_MS},
        {"", DEFAULT_TICK_DELAY_MS},
    };
    for (const auto& c : cases) {
        // N=0 has to come first: the first line is taken as the count, so the delay line would
        // otherwise be used up as that.
        EXPECT_EQ(deviceOptionsOf(std::string("N=0\nORV_TICK_DELAY=") + c.value + "\n").m_tickDelay,
                  c.periodMs)
            << c.value;
    }
    // A later period out of range does not keep an earlier good one.
    EXPECT_EQ(deviceOptionsOf("N=0\nORV_TICK_DELAY=40\nORV_TICK_DELAY=0\n").m_tickDelay,
              DEFAULT_TICK_DELAY_MS);
}

TEST(DeviceConfig, ForcedLandscapeTurnsScreenRotationOff) {
    // The order of the lines decides. Forcing landscape clears rotation at the moment its line is
    // read, so a rotation line after it switches rotation on again. A force value of 0 leaves the
    // default alone.
    EXPECT_FALSE(deviceOptionsOf("N=0\nORV_SCREEN_ROTATION_ENABLED=1\nORV_FORCE_LANDSCAPE_ENABLED=1\n")
                     .m_screenRotationEnabled);
    EXPECT_TRUE(deviceOptionsOf("N=0\nORV_FORCE_LANDSCAPE_ENABLED=1\nORV_SCREEN_ROTATION_ENABLED=1\n")
                    .m_screenRotationEnabled);
    EXPECT_TRUE(deviceOptionsOf("N=0\nORV_FORCE_LANDSCAPE_ENABLED=0\n").m_screenRotationEnabled);
}

TEST(DeviceConfig, TextsAreCutToTheirCapacity) {
    // A control text keeps one unit of its capacity for the terminator. The orientation message
    // has a larger limit, so its 1499 characters survive whole.
    const auto record = deviceOptionsOf("N=0\nORV_MOVE_TEXT=" + std::string(600, 'm') +
                                        "\nORV_ORIENTATION_MESSAGE=" + std::string(1499, 'o') + "\n");
    EXPECT_EQ(textOf(record.m_controlTexts[CONTROL_TEXT_MOVE]),
              std::u16string(CONTROL_TEXT_CAPACITY - 1, u'm'));
    EXPECT_EQ(textOf(record.m_orientationMessage), std::u16string(1499, u'o'));
}

TEST(SoftkeyConfig, EachLineSetsItsPosition) {
    DeviceOptions record;
    // Softkey lines need neither a section nor a count line. A position that no line names keeps
    // -1.
    parseSoftkeyConfig(bytesOf("RSK_LANDSCAPE_X=200\r\n"), record);
    EXPECT_EQ(record.m_softkeyX, (std::array<std::int32_t, SOFTKEY_POSITION_COUNT>{-1, -1, -1, 200}));

    // A line with another key is passed over, and the last line counts without a line end. The
    // array order is left and right for portrait, then left and right for landscape.
    parseSoftkeyConfig(
        bytesOf("LSK_PORTRAIT_X=3\nRSK_PORTRAIT_X=4\nLSK_LANDSCAPE_X=5\nPID=0\nRSK_LANDSCAPE_X=6"), record);
    EXPECT_EQ(record.m_softkeyX, (std::array<std::int32_t, SOFTKEY_POSITION_COUNT>{3, 4, 5, 6}));
}

std::string contentFile(const char16_t* name) {
    // Found from the path of this source file, three folders up from its own. A file that cannot
    // be opened gives an empty string, which the test below checks for the device file.
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path() / "../../../content" / std::u16string(name);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files that ship beside the desktop program.
TEST(DeviceConfig, TheDesktopFilesMapTheKeyboard) {
    const std::string deviceText = contentFile(DEVICE_CONFIG_FILE_NAME);
    ASSERT_FALSE(deviceText.empty());
    const auto record = deviceOptionsOf(deviceText);
    // Must follow the order of the lines in the file, since the vectors are compared entry by
    // entry.
    std::vector<KeyMapEntry> expected = {
        entry(0x26, GAME_KEY_UP),    entry(0x28, GAME_KEY_DOWN),         entry(0x25, GAME_KEY_LEFT),
        entry(0x27, GAME_KEY_RIGHT), entry(0x0D, GAME_KEY_SELECT),       entry(0x08, GAME_KEY_BACK),
        entry(0x1B, GAME_KEY_BACK),  entry(0x70, GAME_KEY_SOFTKEY_LEFT), entry(0x71, GAME_KEY_SOFTKEY_RIGHT),
    };
    // Relies on the digit game keys being consecutive, as the virtual keys from 0x30 to 0x39 are.
    for (std::int32_t digit = 0; digit <= 9; ++digit)
        expected.push_back(entry(0x30 + digit, GAME_KEY_0 + digit));
    EXPECT_EQ(keyMapOf(record), expected);
    for (const OwnedText& text : record.m_controlTexts) EXPECT_NE(text, nullptr);
    EXPECT_EQ(record.m_tickDelay, DEFAULT_TICK_DELAY_MS);

    DeviceOptions softkeys;
    parseSoftkeyConfig(bytesOf(contentFile(SOFTKEY_CONFIG_FILE_NAME)), softkeys);
    // Positions start at -1, so this fails for a missing file as well as for a missing line.
    for (std::int32_t x : softkeys.m_softkeyX) EXPECT_GE(x, 0);
}

// Only the registry that the file system service needs, over the fake platform.
class DeviceConfigFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_engine.init()); }
    void TearDown() override { m_engine.shutdown(); }

    // Declared before the engine, so it is built first and destroyed last.
    FakePlatform m_platform;
    RegistryEngine m_engine;
    DeviceOptions m_options;
};

TEST_F(DeviceConfigFile, BothFilesAreReadFromTheDocumentFolder) {
    // No file exists yet: both reads must return quietly and leave the defaults.
    readDeviceConfigFile(m_options);
    readSoftkeyConfigFile(m_options);
    EXPECT_EQ(m_options.m_tickDelay, DEFAULT_TICK_DELAY_MS);
    EXPECT_EQ(m_options.m_softkeyX[SOFTKEY_LEFT_PORTRAIT], SOFTKEY_X_BUILT_IN);

    // Longer than one read of the file.
    m_platform.files.putFile(u"device.conf",
                             "N=1\nKEY_UP=0x26\n" + std::string(2000, 'x') + "\nORV_TICK_DELAY=30");
    m_platform.files.putFile(u"softkey.conf", "LSK_PORTRAIT_X=7\n");
    readDeviceConfigFile(m_options);
    readSoftkeyConfigFile(m_options);
    EXPECT_EQ(m_options.m_tickDelay, 30);
    EXPECT_EQ(keyMapOf(m_options), std::vector{entry(0x26, GAME_KEY_UP)});
    EXPECT_EQ(m_options.m_softkeyX[SOFTKEY_LEFT_PORTRAIT], 7);
    // Each file opened by the reads above has been closed again.
    EXPECT_EQ(m_platform.files.openHandles(), 0);

    // The file is still there, but a failed open must give no text at all, not an empty one.
    m_platform.files.failOn(fake::FileOp::Open);
    EXPECT_EQ(readDocumentText(DEVICE_CONFIG_FILE_NAME), std::nullopt);
}

}  // namespace
