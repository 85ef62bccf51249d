/*
 * Opens host files as File objects and builds path joining and whole-file reads and writes on
 * them. PlatformFileSystem fetches the platform's file calls when an operation needs them and
 * hands out a File only once its host handle is open; the File then works on that handle until its
 * destructor flushes and closes it. The path and whole-file functions go through getFileSystem(),
 * so they depend on the FileSystem interface alone. Safe writing relies on a strict order: write,
 * flush, sync, close, replace.
 */
#include "core/io/file_system.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

#include "core/runtime/engine.h"

namespace {

// A string rather than a single unit, so that it can be appended to a path as it is; comparisons
// use its first unit.
constexpr char16_t kSeparator[] = u"\\";

platform::Files* hostFiles() {
    return platform::current().files;
}

// An unknown mode gives no value, so openHost fails before it asks the host for anything and
// cannot create or truncate a file by mistake.
std::optional<platform::Files::OpenMode> hostMode(std::int32_t mode) {
    switch (mode) {
        case FILE_OPEN_READ:
            return platform::Files::OpenMode::Read;
        case FILE_OPEN_WRITE:
            return platform::Files::OpenMode::Write;
        case FILE_OPEN_WRITE_KEEP:
            return platform::Files::OpenMode::WriteKeep;
        default:
            return std::nullopt;
    }
}

platform::Files::Origin hostOrigin(std::int32_t origin) {
    switch (origin) {
        case FILE_SEEK_CURRENT:
            return platform::Files::Origin::Current;
        case FILE_SEEK_END:
            return platform::Files::Origin::End;
        default:
            return platform::Files::Origin::Begin;
    }
}

// Lets the directory getters keep their promise of never returning null, even while m_appDirectory
// has no text.
const char16_t* orEmpty(const String& text) {
    return text.chars() != nullptr ? text.chars() : u"";
}

// The path functions' one way to join a folder and a name.
void joinPath(String& out, const char16_t* folder, const char16_t* name) {
    out.clear();
    FileSystem* files = getFileSystem();
    if (files == nullptr) return;
    out.append(folder);
    if (!out.isEmpty()) out.append(files->separator());
    out.append(name);
}

// "temp.dat" in the target's folder, so that putting it in place is a rename within one folder.
void stagingPathFor(String& out, const char16_t* path, FileSystem& files) {
    directoryOf(out, path);
    // The root folder comes back from directoryOf as "\" and already ends in a separator. So
    // "C:\app\a.dat" gives "C:\app\temp.dat", "\a.dat" gives "\temp.dat", and "a.dat" gives
    // "temp.dat". Targets in one folder share this one name, so two safe writes there must not
    // overlap.
    if (!out.isEmpty() && out.chars()[out.length() - 1] != files.separator()[0])
        out.append(files.separator());
    out.append(SAFE_SAVE_STAGING_NAME);
}

}  // namespace

// --- File ---

File::File() {
    m_typeId = TYPE_FILE;
}

File::~File() {
    if (!isOpen()) return;
    // The result of this flush reaches no one; a caller that must know whether its data arrived
    // calls flush and sync before the file is closed.
    m_host->flush(m_handle);
    m_host->close(m_handle);
    m_handle = platform::Files::kClosed;
}

bool File::openHost(platform::Files& host, const char16_t* path, std::int32_t mode) {
    const std::optional<platform::Files::OpenMode> hostOpenMode = hostMode(mode);
    if (!hostOpenMode) return false;
    m_handle = host.open(path, *hostOpenMode);
    if (m_handle == platform::Files::kClosed) return false;
    // Set only after the open succeeded, so an open handle implies a usable m_host. The other
    // methods test isOpen() alone before they use the pointer.
    m_host = &host;
    return true;
}

bool File::hostSize(std::uint32_t& bytes) {
    return isOpen() && m_host->size(m_handle, bytes);
}

bool File::isOpen() const {
    return m_handle != platform::Files::kClosed;
}

bool File::seek(std::int32_t offset, std::int32_t origin) {
    return isOpen() && m_host->seek(m_handle, offset, hostOrigin(origin));
}

std::uint32_t File::tell() {
    std::uint32_t position = 0;
    if (!isOpen() || !m_host->tell(m_handle, position)) return 0;
    return position;
}

std::uint32_t File::read(void* buffer, std::uint32_t n) {
    if (!isOpen() || buffer == nullptr) return 0;
    return m_host->read(m_handle, buffer, n);
}

std::uint32_t File::write(const void* bytes, std::uint32_t n) {
    if (!isOpen() || bytes == nullptr) return 0;
    return m_host->write(m_handle, bytes, n);
}

bool File::flush() {
    return isOpen() && m_host->flush(m_handle);
}

bool File::sync() {
    return isOpen() && m_host->sync(m_handle);
}

// --- FileSystem ---

FileSystem::FileSystem() : Service(SERVICE_FILE_SYSTEM) {}

FileSystem::~FileSystem() {
    forgetCachedService(&Engine::m_fileSystem, this);
}

PlatformFileSystem::PlatformFileSystem() {
    platform::Files* host = hostFiles();
    if (host == nullptr) return;
    const std::u16string module = host->modulePath();
    const std::size_t cut = module.find_last_of(kSeparator[0]);
    // "C:\app\main.exe" is cut at index 6 and leaves "C:\app". Without a separator, or without a
    // host, the folder stays empty and joined paths are the bare names.
    if (cut != std::u16string::npos) m_appDirectory.append(module.substr(0, cut).c_str());
}

const char16_t* PlatformFileSystem::resourceDirectory() {
    return orEmpty(m_appDirectory);
}

const char16_t* PlatformFileSystem::documentDirectory() {
    return orEmpty(m_appDirectory);
}

const char16_t* PlatformFileSystem::separator() {
    return kSeparator;
}

std::unique_ptr<File> PlatformFileSystem::open(const char16_t* path, std::int32_t mode) {
    platform::Files* host = hostFiles();
    if (path == nullptr || host == nullptr) return nullptr;
    std::unique_ptr<File> file(new (std::nothrow) File());
    // On failure the unique_ptr deletes the File, whose destructor does nothing because no handle
    // was opened.
    if (file == nullptr || !file->openHost(*host, path, mode)) return nullptr;
    return file;
}

void PlatformFileSystem::close(std::unique_ptr<File> file) {
    // Deleting the File is what flushes and closes it; resetting a null pointer does nothing.
    file.reset();
}

bool PlatformFileSystem::exists(const char16_t* path) {
    // The test is an open for reading, so a file that is present but cannot be opened counts as
    // absent.
    std::unique_ptr<File> file = open(path, FILE_OPEN_READ);
    if (file == nullptr) return false;
    close(std::move(file));
    return true;
}

std::uint32_t PlatformFileSystem::fileSize(const char16_t* path) {
    std::unique_ptr<File> file = open(path, FILE_OPEN_READ);
    std::uint32_t bytes = 0;
    // Zeroed again because a failed size query may have left something in bytes.
    if (file == nullptr || !file->hostSize(bytes)) bytes = 0;
    close(std::move(file));
    return bytes;
}

bool PlatformFileSystem::move(const char16_t* from, const char16_t* to) {
    platform::Files* host = hostFiles();
    return from != nullptr && to != nullptr && host != nullptr && host->move(from, to);
}

bool PlatformFileSystem::replace(const char16_t* from, const char16_t* to) {
    platform::Files* host = hostFiles();
    return from != nullptr && to != nullptr && host != nullptr && host->replace(from, to);
}

bool PlatformFileSystem::remove(const char16_t* path) {
    platform::Files* host = hostFiles();
    return path != nullptr && host != nullptr && host->remove(path);
}

FileSystem* getFileSystem() {
    return findOrCreateService<FileSystem>(&Engine::m_fileSystem, SERVICE_FILE_SYSTEM, createFileSystem);
}

FileSystem* createFileSystem() {
    return new (std::nothrow) PlatformFileSystem();
}

// --- Paths ---

void directoryOf(String& out, const char16_t* path) {
    // The old text of out goes before path is read, so path must not point into out.
    out.clear();
    FileSystem* files = getFileSystem();
    if (files == nullptr || path == nullptr) return;
    const char16_t separator = files->separator()[0];
    std::int32_t last = -1;
    for (std::int32_t i = 0; path[i] != 0; ++i) {
        if (path[i] == separator) last = i;
    }
    if (last < 0) return;
    // Cutting at index 0 would give an empty folder, which means a bare name to the joining code,
    // so the leading separator is kept as the folder. For "\a\b.dat" the last separator is at 2
    // and the result is "\a".
    if (last == 0) {
        out.append(files->separator());
        return;
    }
    String whole;
    whole.append(path);
    out.assignSubstring(whole, 0, last);
}

void resourcePath(String& out, const char16_t* name) {
    FileSystem* files = getFileSystem();
    joinPath(out, files != nullptr ? files->resourceDirectory() : nullptr, name);
}

void documentPath(String& out, const char16_t* name) {
    FileSystem* files = getFileSystem();
    joinPath(out, files != nullptr ? files->documentDirectory() : nullptr, name);
}

// --- Whole files ---

bool readFile(const char16_t* path, void* buffer, std::uint32_t n) {
    if (buffer == nullptr || n == 0) return true;
    FileSystem* files = getFileSystem();
    if (files == nullptr) return false;
    std::unique_ptr<File> file = files->open(path, FILE_OPEN_READ);
    if (file == nullptr) return false;
    // A short read fails but leaves the bytes that did arrive in the buffer, so the caller must
    // not use its contents after false.
    const bool complete = file->read(buffer, n) == n;
    files->close(std::move(file));
    return complete;
}

// The staging file is put in place by one rename over the target, never by removing the target
// first: a failure at any step leaves the previous file whole.
bool writeFileSafely(const char16_t* path, const void* bytes, std::uint32_t n) {
    FileSystem* files = getFileSystem();
    if (files == nullptr || path == nullptr) return false;
    if (bytes == nullptr || n == 0) {
        // The result is not looked at, so removing a target that does not exist also counts as
        // success.
        files->remove(path);
        return true;
    }

    String staging;
    stagingPathFor(staging, path, *files);
    bool placed = false;
    if (std::unique_ptr<File> file = files->open(staging.chars(), FILE_OPEN_WRITE)) {
        // Each step runs only if the one before it succeeded, and a short write counts as a
        // failure. Replacing the target without the sync could publish a name whose contents are
        // not yet on the storage.
        const bool complete = file->write(bytes, n) == n && file->flush() && file->sync();
        // Closed before the replace, so that the rename does not meet a handle still open on the
        // staging file.
        files->close(std::move(file));
        placed = complete && files->replace(staging.chars(), path);
    }
    // Also reached when the staging file could not be opened. After a successful replace there is
    // nothing to remove, as the staging file has become the target.
    if (!placed) files->remove(staging.chars());
    return placed;
}

bool readDocument(const char16_t* name, void* buffer, std::uint32_t n) {
    String path;
    documentPath(path, name);
    return readFile(path.chars(), buffer, n);
}

bool writeDocument(const char16_t* name, const void* bytes, std::uint32_t n) {
    String path;
    documentPath(path, name);
    // Null bytes or n = 0 therefore delete the document.
    return writeFileSafely(path.chars(), bytes, n);
}
