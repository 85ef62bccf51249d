// Everything the program does with files goes through the file-system service: the archive and
// the configuration files beside the executable, and the three small state files, which are
// written through a staging file so that a failed write never destroys the previous copy. Paths
// are 0-terminated UTF-16 with "\" separators; the platform layer translates them.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/string.h"
#include "core/runtime/service.h"
#include "platform/platform.h"

inline constexpr std::uint32_t TYPE_FILE = 0x02d70fa5;

// Open modes. In every mode other openers may read the file too.
inline constexpr std::int32_t FILE_OPEN_READ = 0;        // the file must exist
inline constexpr std::int32_t FILE_OPEN_WRITE = 1;       // created, or truncated when it exists
inline constexpr std::int32_t FILE_OPEN_WRITE_KEEP = 2;  // created when absent, contents kept

// Seek origins; any other value counts as FILE_SEEK_BEGIN.
inline constexpr std::int32_t FILE_SEEK_BEGIN = 0;
inline constexpr std::int32_t FILE_SEEK_CURRENT = 1;
inline constexpr std::int32_t FILE_SEEK_END = 2;

// The staging file of every safe write, beside its target.
inline constexpr char16_t SAFE_SAVE_STAGING_NAME[] = u"temp.dat";

// An open host file. Deleting it flushes and closes it.
class File : public Object {
public:
    File();
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    virtual bool isOpen() const;
    // False on a closed file or a host failure.
    virtual bool seek(std::int32_t offset, std::int32_t origin);
    // The current position; 0 on a closed file or a failure.
    virtual std::uint32_t tell();
    // Bytes read or written; 0 on a closed file.
    virtual std::uint32_t read(void* buffer, std::uint32_t n);
    virtual std::uint32_t write(const void* bytes, std::uint32_t n);
    // Hands what was written to the host, and has the host put it on the storage: the safe write
    // publishes a staging file only after both.
    virtual bool flush();
    virtual bool sync();

private:
    friend class PlatformFileSystem;

    bool openHost(platform::Files& host, const char16_t* path, std::int32_t mode);
    bool hostSize(std::uint32_t& bytes);

    platform::Files* m_host = nullptr;
    platform::Files::Handle m_handle = platform::Files::kClosed;
};

class FileSystem : public Service {
public:
    // Clears the engine's cache of this service, then unregisters it.
    ~FileSystem() override;

    // The folder of the archive, and the folder of the configuration and state files; never null.
    virtual const char16_t* resourceDirectory() = 0;
    virtual const char16_t* documentDirectory() = 0;
    // "\", one unit.
    virtual const char16_t* separator() = 0;
    // Null for a null path, an unknown mode or a file that cannot be opened so.
    virtual std::unique_ptr<File> open(const char16_t* path, std::int32_t mode) = 0;
    // Flushes, closes and deletes the file; null is ignored.
    virtual void close(std::unique_ptr<File> file) = 0;
    virtual bool exists(const char16_t* path) = 0;
    // 0 for an empty file as for a missing one.
    virtual std::uint32_t fileSize(const char16_t* path) = 0;
    // Fails when the target exists.
    virtual bool move(const char16_t* from, const char16_t* to) = 0;
    // Moves a file over an existing target in one step: at every instant the target is the whole
    // old file or the whole new one.
    virtual bool replace(const char16_t* from, const char16_t* to) = 0;
    virtual bool remove(const char16_t* path) = 0;

protected:
    FileSystem();
};

// The file system over the platform's file calls; everything lives in the program's folder.
class PlatformFileSystem final : public FileSystem {
public:
    // Registers the service and takes the program's folder from the platform's module path.
    PlatformFileSystem();

    const char16_t* resourceDirectory() override;
    const char16_t* documentDirectory() override;
    const char16_t* separator() override;
    std::unique_ptr<File> open(const char16_t* path, std::int32_t mode) override;
    void close(std::unique_ptr<File> file) override;
    bool exists(const char16_t* path) override;
    std::uint32_t fileSize(const char16_t* path) override;
    bool move(const char16_t* from, const char16_t* to) override;
    bool replace(const char16_t* from, const char16_t* to) override;
    bool remove(const char16_t* path) override;

private:
    // The module path cut at its last "\". Kept whole however deep the folder lies.
    String m_appDirectory;
};

// The cached service, else the registered one, else a new PlatformFileSystem; null without an
// engine.
FileSystem* getFileSystem();
FileSystem* createFileSystem();

// Path functions; each makes `out` anew, and leaves it empty without a file system.
// The path up to its last separator; empty without one; "\" for a path whose only separator
// leads it.
void directoryOf(String& out, const char16_t* path);
// The folder joined with the name (no separator after an empty folder).
void resourcePath(String& out, const char16_t* name);
void documentPath(String& out, const char16_t* name);

// True when exactly n bytes came; a longer file is fine. A null buffer or n = 0 succeeds without
// touching the file.
bool readFile(const char16_t* path, void* buffer, std::uint32_t n);
// Writes the bytes through "temp.dat" beside the target and puts them in its place only once
// they are complete and on the storage, so that the target is always either the whole previous
// file or the whole new one. No staging file is left behind where it can be removed. No bytes
// (null or n = 0) remove the target and succeed.
bool writeFileSafely(const char16_t* path, const void* bytes, std::uint32_t n);
// The same for a file in the document folder.
bool readDocument(const char16_t* name, void* buffer, std::uint32_t n);
bool writeDocument(const char16_t* name, const void* bytes, std::uint32_t n);
