// "prefs.dat": its fields at their offsets, the defaults for a missing, short or damaged file,
// the values of a whole file brought within their ranges, and the sound off after every load.
#include "game/saves/prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/io/file_fixture.h"
#include "core/runtime/device.h"
#include "game/saves/state_file_fixture.h"

namespace {

using namespace state_file_test;

// Neither load() nor save() takes a path, so this has to be the one the service uses by itself; a
// file put anywhere else would count as missing.
constexpr char16_t kFile[] = u"\\Program Files\\Tessak\\prefs.dat";

// The device defaults differ from what handWritten() stores, volume 4 against 9 and vibration off
// against on, so an expectation can tell a loaded file from the defaults.
class PrefsTest : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        m_device->m_defaultVolume = 4;
        m_device->m_defaultVibrationEnabled = false;
    }

    Prefs& prefs() { return *getPrefs(); }

    // Bytes 16 to 19 are left zero. The seal comes last because the CRC covers everything from
    // offset 4 on; a caller that changes a field afterwards has to seal again.
    static Bytes handWritten(std::uint8_t volume = 9, std::uint8_t orientation = 3) {
        Bytes bytes(PREFS_FILE_SIZE, 0);
        put(bytes, 4, 0xA1B2C3D4, 4);  // reserved
        put(bytes, 8, 1, 1);           // sound on
        put(bytes, 9, 1, 1);           // vibration on
        put(bytes, 10, volume, 1);
        put(bytes, 11, orientation, 1);
        put(bytes, 12, 0, 4);  // language
        seal(bytes);
        return bytes;
    }

    std::unique_ptr<Device> m_device = createDevice();
};

TEST_F(PrefsTest, AHandWrittenFileReadsWithTheSoundOffAndWritesBackAsRead) {
    m_platform.files.putFile(kFile, handWritten());
    ASSERT_TRUE(prefs().load());
    EXPECT_FALSE(prefs().damaged());
    EXPECT_FALSE(prefs().soundOn()) << "the start-up question switches it each run";
    EXPECT_TRUE(prefs().vibrationOn());
    EXPECT_EQ(prefs().volume(), 9);
    EXPECT_EQ(prefs().orientation(), ORIENTATION_HALF);
    EXPECT_EQ(prefs().languageIndex(), 0);

    // The load ignored the 1 stored at offset 8. Without switching the sound on again, that byte
    // and the CRC would differ from the hand-written file after the save.
    prefs().setSoundOn(true);
    ASSERT_TRUE(prefs().save());
    EXPECT_EQ(m_platform.files.content(kFile), handWritten()) << "the reserved word kept as read";
}

TEST_F(PrefsTest, AMissingShortOrDamagedFileGivesTheDefaultsAndIsSavedAtOnce) {
    const Bytes good = handWritten();
    Bytes damaged = good;
    // The stored volume goes from 9 to 8 and the CRC is not renewed, so the length is right and
    // only the CRC gives the change away.
    damaged[10] ^= 1;
    const LoadCase cases[] = {
        {"missing", std::nullopt, false, false},
        {"19 bytes", Bytes(good.begin(), good.end() - 1), false, false},
        {"damaged", damaged, false, true},
        {"whole", good, true, false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed load writes the defaults to this path, so the file of the round before has to
        // go first.
        m_platform.files.remove(kFile);
        if (c.content) m_platform.files.putFile(kFile, *c.content);
        EXPECT_EQ(prefs().load(), c.loads);
        EXPECT_EQ(prefs().damaged(), c.damaged);
        EXPECT_FALSE(prefs().soundOn());
        EXPECT_EQ(prefs().volume(), c.loads ? 9 : 4);
        EXPECT_EQ(prefs().vibrationOn(), c.loads);
        EXPECT_EQ(prefs().orientation(), c.loads ? ORIENTATION_HALF : ORIENTATION_DEFAULT);
        const Prefs::FileImage image = prefs().image();
        EXPECT_EQ(m_platform.files.content(kFile), c.loads ? good : Bytes(image.begin(), image.end()))
            << "a good file stays, any other is replaced by the defaults";
    }
}

TEST_F(PrefsTest, TheValuesOfAWholeFileAreBroughtWithinTheirRanges) {
    struct Case {
        std::uint8_t volume;
        std::uint8_t orientation;
        std::int32_t language;
        std::int32_t readVolume;
        std::int32_t readOrientation;
    };
    // Volume 255 has to give 10, not 0, which shows that the byte is read as unsigned before it is
    // limited. Orientations 0 and 6 fall back to ORIENTATION_DEFAULT.
    const Case cases[] = {
        {10, ORIENTATION_NORMAL, 0, 10, ORIENTATION_NORMAL},
        {11, ORIENTATION_DEFAULT, 0, 10, ORIENTATION_DEFAULT},
        {255, 0, 1, 10, ORIENTATION_DEFAULT},
        {0, 6, -1, 0, ORIENTATION_DEFAULT},
    };
    for (const Case& c : cases) {
        Bytes bytes = handWritten(c.volume, c.orientation);
        // Without an archive's language list only language 0 exists.
        put(bytes, 12, static_cast<std::uint32_t>(c.language), 4);
        seal(bytes);
        // A value out of range does not make the file unreadable: read() still succeeds and
        // corrects the value.
        ASSERT_TRUE(prefs().read(bytes));
        EXPECT_EQ(prefs().volume(), c.readVolume);
        EXPECT_EQ(prefs().orientation(), c.readOrientation);
        EXPECT_EQ(prefs().languageIndex(), 0);
    }
}

}  // namespace
