// The three state files go through the safe save: whichever step of a save fails, and at every
// change the file system makes on the way, the file is the whole old copy or the whole new one,
// and a later load gets one of them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/io/file_fixture.h"
#include "game/saves/high_score_table.h"
#include "game/saves/prefs.h"
#include "game/saves/save_game.h"

namespace {

using fake::FileOp;

// One state file: a change to make, saving it, and the service's own bytes for what it holds.
struct StateFile {
    const char* what;
    std::u16string path;
    std::function<void(int)> change;
    std::function<bool()> save;
    std::function<bool()> load;
    std::function<Bytes()> image;
    // Forgets what the service holds, as a new run starts.
    std::function<void()> restart;
};

template <class Image>
Bytes bytesOf(const Image& image) {
    return Bytes(image.begin(), image.end());
}

std::vector<StateFile> stateFiles() {
    const std::u16string folder = u"\\Program Files\\Tessak\\";
    return {
        {"hs.dat", folder + HIGH_SCORE_FILE_NAME,
         // The name the name page edits; an entered score would save at once.
         [](int n) { getHighScoreTable()->currentName()[0] = static_cast<char16_t>(u'A' + n % 26); },
         [] { return getHighScoreTable()->save(); }, [] { return getHighScoreTable()->load(); },
         [] { return bytesOf(getHighScoreTable()->image()); }, [] { delete getHighScoreTable(); }},
        {"savegame.dat", folder + SAVE_GAME_FILE_NAME,
         [](int n) {
             getSaveGame()->record().present = true;
             getSaveGame()->record().varA = 1000 + n;
         },
         [] { return getSaveGame()->save(); }, [] { return getSaveGame()->load(); },
         [] { return bytesOf(getSaveGame()->image()); }, [] { delete getSaveGame(); }},
        {"prefs.dat", folder + PREFS_FILE_NAME, [](int n) { getPrefs()->setVolume(n % 10); },
         [] { return getPrefs()->save(); }, [] { return getPrefs()->load(); },
         [] { return bytesOf(getPrefs()->image()); }, [] { delete getPrefs(); }},
    };
}

class SafeSaveTest : public FileTest {};

TEST_F(SafeSaveTest, AFailingStepLeavesTheWholeOldFileAndEveryStepShowsOldOrNew) {
    const std::optional<FileOp> steps[] = {std::nullopt,  FileOp::Open, FileOp::Write,
                                           FileOp::Flush, FileOp::Sync, FileOp::Replace};
    for (const StateFile& file : stateFiles()) {
        // As the program starts: the file read, or made.
        file.load();
        int n = 1;
        for (const std::optional<FileOp>& step : steps) {
            SCOPED_TRACE(std::string(file.what) + " failing step " +
                         (step ? std::to_string(static_cast<int>(*step)) : std::string("none")));
            file.change(n++);
            ASSERT_TRUE(file.save());
            const Bytes old = file.image();
            file.change(n++);
            const Bytes fresh = file.image();
            ASSERT_NE(old, fresh);

            int changes = 0;
            m_platform.files.onChange([&] {
                ++changes;
                const std::optional<Bytes> now = m_platform.files.content(file.path);
                EXPECT_TRUE(now == old || now == fresh) << "a power cut here would leave a broken file";
            });
            if (step) m_platform.files.failOn(*step);
            EXPECT_EQ(file.save(), !step.has_value());
            m_platform.files.clearFailures();
            m_platform.files.onChange({});
            if (!step) {
                EXPECT_GT(changes, 0);
            }
            EXPECT_EQ(m_platform.files.content(file.path), step ? old : fresh);

            file.restart();
            EXPECT_TRUE(file.load());
            EXPECT_EQ(file.image(), step ? old : fresh) << "the next run reads the copy on disk";
        }
    }
}

}  // namespace
