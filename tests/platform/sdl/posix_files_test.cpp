/*
 * Runs the POSIX file back-end against real files in a temporary folder. The two path translations
 * are tested first, on their own; the later tests go through PosixFiles. Those give PosixFiles
 * engine names but set up and check the results with host names and the standard library, so a
 * mistake in the translation cannot hide itself. The fixture makes the program's folder and moves
 * the working directory elsewhere, which makes a relative name resolved against the working
 * directory miss its file. The last test installs PosixFiles as the platform's files and reaches
 * it through the document functions.
 */
#include "platform/sdl/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include "core/io/file_system.h"
#include "core/runtime/runtime_fixture.h"
#include "platform/sdl/host_path.h"

namespace {

using platform::Files;
using platform::sdl::PosixFiles;
using platform::sdl::toEnginePath;
using platform::sdl::toHostPath;

// Each case is checked in both directions, so the translation has to be lossless even for names
// that are not valid text.
TEST(HostPath, TranslatesSeparatorsAndKeepsEveryName) {
    struct Case {
        std::string host;
        std::u16string engine;
    };
    // A byte that cannot travel as itself becomes 0xDC00 plus its value: 0xE9 gives 0xDCE9, and a
    // backslash, 0x5C, gives 0xDC5C. These are low surrogates without a partner, which valid
    // UTF-16 does not contain, so they cannot be mistaken for a real character. The literal with
    // 0xDC5C is split before its "b" because a hex escape swallows any hex digit that follows it.
    const Case cases[] = {
        {"/home/me/My Games/tessak", u"\\home\\me\\My Games\\tessak"},
        {"/srv/caf\xc3\xa9/d\xc3\xa9j\xc3\xa0", u"\\srv\\caf\u00e9\\d\u00e9j\u00e0"},
        {"/\xe2\x82\xac/\xf0\x9f\x8e\xae", u"\\\u20ac\\\U0001F3AE"},
        // Latin-1 bytes from an old archive: not UTF-8, so they travel as escapes.
        {"/caf\xe9", u"\\caf\xdce9"},
        // A "\" inside a Linux name is a character, not a separator.
        {"/a\\b",
         u"\\a\xdc5c"
         u"b"},
        {"relative.dat", u"relative.dat"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toEnginePath(c.host), c.engine) << c.host;
        EXPECT_EQ(toHostPath(c.engine), c.host) << c.host;
    }
}

// The program lives in a real folder whose name has a space and an accent, and is started from
// somewhere else.
class PosixFilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessak caf\xc3\xa9 XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's in place, so the string must be writable
        // and m_folder can be taken from it only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
    }
    void TearDown() override {
        // The working directory belongs to the whole process, so it is put back for the tests that
        // run later.
        std::filesystem::current_path(m_previousDirectory);
        std::filesystem::remove_all(m_folder);
    }

    // Joins the name as host bytes, without using the translation under test.
    std::string hostFile(const std::string& name) const { return (m_folder / name).string(); }
    // A file that cannot be opened reads as an empty string.
    std::string readHost(const std::string& name) const {
        std::ifstream in(hostFile(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_previousDirectory;
};

TEST_F(PosixFilesTest, ModulePathAndRelativeNamesMeanTheProgramsFolder) {
    PosixFiles files(hostFile("tessak"));
    const std::u16string module = files.modulePath();
    ASSERT_EQ(toHostPath(module), hostFile("tessak"));
    // The folder is cut before its last separator, so a name joined to it brings its own
    // backslash.
    const std::u16string folder = module.substr(0, module.find_last_of(u'\\'));

    // A bare name and a full engine path reach the same file beside the program.
    Files::Handle out = files.open(u"d\u00e9j\u00e0 vu.dat", Files::OpenMode::Write);
    ASSERT_NE(out, Files::kClosed);
    EXPECT_EQ(files.write(out, "abcdef", 6), 6u);
    EXPECT_TRUE(files.flush(out));
    EXPECT_TRUE(files.sync(out));
    files.close(out);
    EXPECT_EQ(readHost("d\xc3\xa9j\xc3\xa0 vu.dat"), "abcdef");

    Files::Handle in = files.open(folder + u"\\d\u00e9j\u00e0 vu.dat", Files::OpenMode::Read);
    ASSERT_NE(in, Files::kClosed);
    std::uint32_t size = 0;
    std::uint32_t position = 0;
    EXPECT_TRUE(files.size(in, size));
    EXPECT_EQ(size, 6u);
    // Two back from the end of six bytes is position 4, which leaves "ef" to read.
    EXPECT_TRUE(files.seek(in, -2, Files::Origin::End));
    EXPECT_TRUE(files.tell(in, position));
    EXPECT_EQ(position, 4u);
    char tail[4] = {};
    // Asking for four bytes with two left gives a short count, not a failure.
    EXPECT_EQ(files.read(in, tail, 4), 2u);
    EXPECT_EQ(std::string(tail, 2), "ef");
    EXPECT_EQ(files.write(in, "x", 1), 0u) << "a file opened for reading takes no writes";
    files.close(in);
}

TEST_F(PosixFilesTest, OpenModes) {
    PosixFiles files(hostFile("tessak"));
    EXPECT_EQ(files.open(u"missing.dat", Files::OpenMode::Read), Files::kClosed);
    EXPECT_FALSE(std::filesystem::exists(hostFile("missing.dat")));
    std::filesystem::create_directory(hostFile("folder"));
    // On POSIX a directory can be opened for reading, so a successful open alone does not prove
    // that the name is a file.
    EXPECT_EQ(files.open(u"folder", Files::OpenMode::Read), Files::kClosed);

    std::ofstream(hostFile("keep.dat")) << "123456";
    Files::Handle keep = files.open(u"keep.dat", Files::OpenMode::WriteKeep);
    ASSERT_NE(keep, Files::kClosed);
    files.write(keep, "ab", 2);
    files.close(keep);
    // Writing starts at offset 0 and the old length stays: "ab" over "123456" leaves "ab3456".
    EXPECT_EQ(readHost("keep.dat"), "ab3456");

    Files::Handle truncate = files.open(u"keep.dat", Files::OpenMode::Write);
    ASSERT_NE(truncate, Files::kClosed);
    // Nothing is written before the close, so the empty file below is the work of the open alone.
    files.close(truncate);
    EXPECT_EQ(readHost("keep.dat"), "");
}

// A FIFO would hold an open until someone writes to it (or reads it): the start would hang with
// the window up. Whatever is not a plain file is refused at once, in every mode.
TEST_F(PosixFilesTest, AFifoIsRefusedWithoutWaiting) {
    PosixFiles files(hostFile("tessak"));
    ASSERT_EQ(::mkfifo(hostFile("device.conf").c_str(), 0600), 0);
    for (const Files::OpenMode mode :
         {Files::OpenMode::Read, Files::OpenMode::Write, Files::OpenMode::WriteKeep}) {
        // The open runs on a thread of its own so that this one can give up on it after five
        // seconds.
        std::future<Files::Handle> opened =
            std::async(std::launch::async, [&files, mode] { return files.open(u"device.conf", mode); });
        if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Opening the other end lets the stuck open go, so that the test can end.
            const int other = ::open(hostFile("device.conf").c_str(), O_RDWR | O_NONBLOCK);
            // The other end stays open until the stuck call has returned. Without that release the
            // test would hang here, and also in the future's destructor, which waits for a
            // std::async task to finish.
            files.close(opened.get());
            ::close(other);
            ADD_FAILURE() << "the open of a FIFO waited, mode " << static_cast<int>(mode);
            continue;
        }
        EXPECT_EQ(opened.get(), Files::kClosed) << "mode " << static_cast<int>(mode);
    }
}

TEST_F(PosixFilesTest, MoveRefusesAnExistingTargetAndReplaceDoesNot) {
    PosixFiles files(hostFile("tessak"));
    std::ofstream(hostFile("new.dat")) << "new";
    std::ofstream(hostFile("old.dat")) << "old";

    // POSIX rename silently overwrites its target, so a move cannot rely on a bare rename to
    // refuse this one.
    EXPECT_FALSE(files.move(u"new.dat", u"old.dat"));
    EXPECT_EQ(readHost("old.dat"), "old");
    EXPECT_TRUE(files.move(u"new.dat", u"moved.dat"));
    EXPECT_FALSE(std::filesystem::exists(hostFile("new.dat")));

    EXPECT_TRUE(files.replace(u"moved.dat", u"old.dat"));
    EXPECT_EQ(readHost("old.dat"), "new");
    EXPECT_FALSE(std::filesystem::exists(hostFile("moved.dat")));

    EXPECT_TRUE(files.remove(u"old.dat"));
    EXPECT_FALSE(files.remove(u"old.dat"));
    // A missing source is a failure as well; by now old.dat is gone too.
    EXPECT_FALSE(files.replace(u"gone.dat", u"old.dat"));
}

// The engine's documents through the real files: saved beside the program, nothing staged left.
TEST_F(PosixFilesTest, DocumentsAreSavedSafelyBesideTheProgram) {
    PosixFiles files(hostFile("tessak"));
    platform::Platform desktop;
    desktop.files = &files;
    // Takes the platform out again even when an ASSERT leaves the test early. It is declared after
    // the files and the record it points to and before the engine, so it is destroyed after the
    // engine and before them.
    struct Installed {
        explicit Installed(platform::Platform* record) { platform::install(record); }
        ~Installed() { platform::install(nullptr); }
    } installed(&desktop);
    TestEngine engine;
    ASSERT_TRUE(engine.init());

    // An older document is already there, so the save has to replace a file and not just create
    // one.
    std::ofstream(hostFile("prefs.dat")) << "old";
    const std::string saved = "new settings";
    EXPECT_TRUE(writeDocument(u"prefs.dat", saved.data(), static_cast<std::uint32_t>(saved.size())));
    EXPECT_EQ(readHost("prefs.dat"), saved);
    EXPECT_FALSE(std::filesystem::exists(hostFile("temp.dat")));
    std::string back(saved.size(), '\0');
    EXPECT_TRUE(readDocument(u"prefs.dat", back.data(), static_cast<std::uint32_t>(back.size())));
    EXPECT_EQ(back, saved);

    engine.shutdown();
}

}  // namespace
