/*
 * Exercises the path helpers, the FileSystem service and the safe write against the fake platform,
 * whose stored files, open handles and injected failures are inspected directly. Paths resolve
 * against the folder of the module path, and the service is created on demand and cached in the
 * engine. The safe-write tests share a helper that puts the old file in place, watches the target
 * at every change during the save, and then checks that no handle is left open.
 */
#include "core/io/file_system.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/io/file_fixture.h"

namespace {

using fake::FileOp;

constexpr char16_t kFolder[] = u"\\Program Files\\Tessak";
constexpr char16_t kTarget[] = u"\\Program Files\\Tessak\\prefs.dat";
// Has to match the name writeFileSafely() stages under, since failures are armed on this path and
// leftovers are looked for here.
constexpr char16_t kStaging[] = u"\\Program Files\\Tessak\\temp.dat";

using FileSystemTest = FileTest;

TEST_F(FileSystemTest, PathFunctions) {
    struct Case {
        const char16_t* path;
        const char16_t* directory;
    };
    // The directory comes without its closing separator, except at the root, where the separator
    // is the directory. Bare, empty and null paths all give an empty string.
    const Case cases[] = {
        {u"a\\b\\c.dat", u"a\\b"}, {u"c.dat", u""}, {u"\\c.dat", u"\\"}, {u"", u""}, {nullptr, u""},
    };
    String out;
    for (const Case& c : cases) {
        directoryOf(out, c.path);
        EXPECT_EQ(text(out), c.directory);
    }

    EXPECT_EQ(std::u16string(getFileSystem()->documentDirectory()), kFolder);
    documentPath(out, u"prefs.dat");
    EXPECT_EQ(text(out), kTarget);
    resourcePath(out, u"tessak.big");
    EXPECT_EQ(text(out), u"\\Program Files\\Tessak\\tessak.big");

    // A module path without a folder leaves the names bare.
    m_platform.files.setModulePath(u"tessak.exe");
    // Deleting the service makes the next getFileSystem() build a new one, which takes its folders
    // from the module path just set.
    delete getFileSystem();
    EXPECT_EQ(std::u16string(getFileSystem()->resourceDirectory()), u"");
    documentPath(out, u"prefs.dat");
    EXPECT_EQ(text(out), u"prefs.dat");
}

TEST_F(FileSystemTest, PathFunctionsNeedAnEngine) {
    // TearDown() shuts the engine down again, so a repeated shutdown has to be harmless.
    m_engine.shutdown();
    String out;
    documentPath(out, u"prefs.dat");
    EXPECT_TRUE(out.isEmpty());
    std::uint8_t byte = 0;
    EXPECT_FALSE(readDocument(u"prefs.dat", &byte, 1));
    EXPECT_FALSE(writeDocument(u"prefs.dat", &byte, 1));
}

TEST_F(FileSystemTest, ReadFileWantsAtLeastTheBytesAskedFor) {
    m_platform.files.putFile(kTarget, "abc");
    std::uint8_t buffer[4] = {};
    EXPECT_FALSE(readFile(kTarget, buffer, 4));
    EXPECT_TRUE(readFile(kTarget, buffer, 3));
    EXPECT_EQ(std::string(buffer, buffer + 3), "abc");
    EXPECT_TRUE(readFile(kTarget, buffer, 2)) << "a longer file is fine";
    EXPECT_FALSE(readFile(u"\\missing.dat", buffer, 1));
    EXPECT_TRUE(readFile(u"\\missing.dat", buffer, 0)) << "nothing asked, nothing opened";
    // A null buffer counts as nothing asked, so this succeeds although the file is missing and the
    // size is not zero.
    EXPECT_TRUE(readFile(u"\\missing.dat", nullptr, 4));
    EXPECT_EQ(m_platform.files.openHandles(), 0);
}

TEST_F(FileSystemTest, OpenExistsSizeMoveAndRemove) {
    FileSystem* files = getFileSystem();
    EXPECT_FALSE(files->exists(u"\\missing.dat"));
    EXPECT_FALSE(m_platform.files.hasFile(u"\\missing.dat")) << "asking leaves no file behind";
    EXPECT_EQ(files->fileSize(u"\\missing.dat"), 0u);
    EXPECT_EQ(files->open(nullptr, FILE_OPEN_READ), nullptr);
    EXPECT_EQ(files->open(u"\\new.dat", 3), nullptr) << "an unknown mode opens nothing";
    EXPECT_FALSE(m_platform.files.hasFile(u"\\new.dat"));

    std::unique_ptr<File> file = files->open(u"\\a.dat", FILE_OPEN_WRITE);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->typeId(), TYPE_FILE);
    EXPECT_EQ(file->write("hello", 5), 5u);
    // close() takes over the File, which leaves the variable empty and free for the next open.
    files->close(std::move(file));
    EXPECT_TRUE(files->exists(u"\\a.dat"));
    EXPECT_EQ(files->fileSize(u"\\a.dat"), 5u);

    // This mode keeps the old content and starts writing at the front, so one J over "hello" gives
    // "Jello".
    file = files->open(u"\\a.dat", FILE_OPEN_WRITE_KEEP);
    ASSERT_NE(file, nullptr);
    file->write("J", 1);
    files->close(std::move(file));
    EXPECT_EQ(m_platform.files.content(u"\\a.dat"), bytes("Jello"));

    file = files->open(u"\\a.dat", FILE_OPEN_READ);
    ASSERT_NE(file, nullptr);
    // Two back from the end of a five-byte file is position 3.
    EXPECT_TRUE(file->seek(-2, FILE_SEEK_END));
    EXPECT_EQ(file->tell(), 3u);
    EXPECT_TRUE(file->seek(1, 7)) << "an unknown origin counts from the start";
    EXPECT_EQ(file->tell(), 1u);
    char two[2] = {};
    EXPECT_EQ(file->read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "el");
    file.reset();
    EXPECT_EQ(m_platform.files.openHandles(), 0) << "deleting a File closes it";

    m_platform.files.putFile(u"\\b.dat", "b");
    EXPECT_FALSE(files->move(u"\\a.dat", u"\\b.dat")) << "a move never overwrites";
    EXPECT_TRUE(files->move(u"\\a.dat", u"\\c.dat"));
    EXPECT_FALSE(files->move(nullptr, u"\\d.dat"));
    // Unlike move(), replace() may overwrite: b.dat held "b" and now has the content that came
    // from a.dat by way of c.dat.
    EXPECT_TRUE(files->replace(u"\\c.dat", u"\\b.dat"));
    EXPECT_EQ(m_platform.files.content(u"\\b.dat"), bytes("Jello"));
    EXPECT_TRUE(files->remove(u"\\b.dat"));
    EXPECT_FALSE(files->remove(u"\\b.dat"));
    EXPECT_FALSE(files->remove(nullptr));
}

TEST_F(FileSystemTest, DeletingTheServiceClearsTheEnginesCache) {
    FileSystem* first = getFileSystem();
    EXPECT_EQ(m_engine.m_fileSystem, first);
    delete first;
    // The service clears the engine's pointer to it on deletion; otherwise the next
    // getFileSystem() could hand out a dead object.
    EXPECT_EQ(m_engine.m_fileSystem, nullptr);
    EXPECT_NE(getFileSystem(), nullptr);
    EXPECT_NE(m_engine.m_fileSystem, nullptr);
}

// The safe write, failing at each step in turn. Whatever happens, at every instant the target is
// the whole old content or the whole new one, and no staging file stays where it can be removed.
class SafeWriteTest : public FileTest {
protected:
    const Bytes m_old = bytes("old settings");
    const Bytes m_new = bytes("the new settings, longer");

    // Saves while watching the target at every change; returns the result.
    bool saveWatched(const std::optional<Bytes>& before) {
        if (before) m_platform.files.putFile(kTarget, *before);
        // Installed after the old file is in place, so only changes made by the save itself are
        // checked.
        m_platform.files.onChange([this, before] {
            const std::optional<Bytes> now = m_platform.files.content(kTarget);
            // On a first save both sides are empty optionals while the target does not exist yet,
            // so a missing file counts as the old state.
            const bool whole = now == before || now == m_new;
            EXPECT_TRUE(whole) << "the target was caught half-written or missing";
        });
        const bool saved = writeFileSafely(kTarget, m_new.data(), static_cast<std::uint32_t>(m_new.size()));
        // The callers remove the target afterwards, which the watcher would report as a missing
        // file.
        m_platform.files.onChange(nullptr);
        EXPECT_EQ(m_platform.files.openHandles(), 0);
        return saved;
    }
};

TEST_F(SafeWriteTest, ReplacesTheTargetAndLeavesNoStagingFile) {
    for (const std::optional<Bytes>& before : {std::optional<Bytes>(m_old), std::optional<Bytes>()}) {
        EXPECT_TRUE(saveWatched(before));
        EXPECT_EQ(m_platform.files.content(kTarget), m_new);
        EXPECT_FALSE(m_platform.files.hasFile(kStaging));
        m_platform.files.remove(kTarget);
    }
}

TEST_F(SafeWriteTest, AFailureAtAnyStepKeepsThePreviousFile) {
    for (FileOp op : {FileOp::Open, FileOp::Write, FileOp::Flush, FileOp::Sync, FileOp::Replace}) {
        for (const std::optional<Bytes>& before : {std::optional<Bytes>(m_old), std::optional<Bytes>()}) {
            SCOPED_TRACE(testing::Message()
                         << "failing op " << static_cast<int>(op) << (before ? "" : ", first save"));
            // Arming the staging path makes each step fail on the staged copy, before the target
            // has been changed.
            m_platform.files.failOn(op, kStaging);
            EXPECT_FALSE(saveWatched(before));
            // For a first save this means that no target exists at all, not even an empty one.
            EXPECT_EQ(m_platform.files.content(kTarget), before);
            EXPECT_FALSE(m_platform.files.hasFile(kStaging));
            m_platform.files.clearFailures();
            m_platform.files.remove(kTarget);
        }
    }
}

TEST_F(SafeWriteTest, AStagingFileThatCannotBeRemovedIsAllThatStays) {
    // The failed replace leaves a fully written staging file, and the failed remove keeps the
    // cleanup from deleting it. That is why the staging file holds all of the new content below.
    m_platform.files.failOn(FileOp::Replace);
    m_platform.files.failOn(FileOp::Remove);
    EXPECT_FALSE(saveWatched(m_old));
    EXPECT_EQ(m_platform.files.content(kTarget), m_old);
    EXPECT_EQ(m_platform.files.content(kStaging), m_new);

    // The next save overwrites the leftover.
    m_platform.files.clearFailures();
    EXPECT_TRUE(saveWatched(m_old));
    EXPECT_FALSE(m_platform.files.hasFile(kStaging));
}

TEST_F(SafeWriteTest, StagesBesideABareName) {
    const Bytes data = bytes("bare");
    // The bare name lands in the program folder, so the file is looked up under its full path. The
    // staging file must go there too and be gone afterwards.
    EXPECT_TRUE(writeFileSafely(u"prefs.dat", data.data(), 4));
    EXPECT_EQ(m_platform.files.content(kTarget), data);
    EXPECT_EQ(m_platform.files.paths(), std::vector<std::u16string>{kTarget})
        << "nothing staged outside the folder";
}

TEST_F(SafeWriteTest, DocumentsRoundTripAndNoBytesRemoveTheFile) {
    EXPECT_TRUE(writeDocument(u"prefs.dat", m_new.data(), static_cast<std::uint32_t>(m_new.size())));
    Bytes back(m_new.size());
    EXPECT_TRUE(readDocument(u"prefs.dat", back.data(), static_cast<std::uint32_t>(back.size())));
    EXPECT_EQ(back, m_new);

    // Writing no bytes reports success and deletes the document instead of leaving an empty file.
    EXPECT_TRUE(writeDocument(u"prefs.dat", nullptr, 0));
    EXPECT_FALSE(m_platform.files.hasFile(kTarget));
}

}  // namespace
