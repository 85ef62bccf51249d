/*
 * Carries out the engine's file calls with plain POSIX calls and keeps no buffer of its own. Calls
 * that take a path turn it into a host path through hostPath, which puts relative names in the
 * folder worked out once at construction. open gives out the descriptor itself as the handle, and
 * later reads, writes and seeks share the position the kernel keeps for it. For a save meant to
 * survive a power cut the order is write, sync, close, then replace, so that the new name never
 * leads to contents still unwritten.
 */
#include "platform/sdl/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "platform/sdl/host_path.h"

namespace platform::sdl {
namespace {

constexpr char kSeparator = '/';
constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask
constexpr std::size_t kFirstLinkBuffer = 256;

std::string readProgramPath() {
    std::vector<char> buffer(kFirstLinkBuffer);
    for (;;) {
        // readlink neither ends the text with a zero nor tells that it was cut short, so a result
        // that fills the buffer counts as cut and is read again into twice the room. A path of 300
        // bytes fills the first 256, then fits in 512.
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        // With an empty program path the folder is empty too, and relative names are left to the
        // working directory.
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

// "/opt/game/run" gives "/opt/game", "/run" gives "/", and a bare "run" gives an empty string.
std::string folderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of(kSeparator);
    if (cut == std::string::npos) return {};
    return cut == 0 ? std::string(1, kSeparator) : path.substr(0, cut);
}

int openFlags(Files::OpenMode mode) {
    switch (mode) {
        case Files::OpenMode::Read:
            return O_RDONLY;
        case Files::OpenMode::Write:
            return O_WRONLY | O_CREAT | O_TRUNC;
        case Files::OpenMode::WriteKeep:
            return O_WRONLY | O_CREAT;
    }
    // Reached only by a value outside the enum; open takes the negative result as a refusal.
    return -1;
}

int whence(Files::Origin origin) {
    switch (origin) {
        case Files::Origin::Begin:
            return SEEK_SET;
        case Files::Origin::Current:
            return SEEK_CUR;
        case Files::Origin::End:
            return SEEK_END;
    }
    return SEEK_SET;
}

int descriptor(Files::Handle file) {
    return static_cast<int>(file);
}

// Also refuses the -1 of a failed lseek, so seek and tell need no separate check for it.
// 4294967295 still fits, 4294967296 does not.
bool fitsU32(off_t value) {
    return value >= 0 && static_cast<std::uint64_t>(value) <= std::numeric_limits<std::uint32_t>::max();
}

// Makes a rename in the folder durable: without it the new name may not survive a power cut.
bool syncFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

PosixFiles::PosixFiles() : PosixFiles(readProgramPath()) {}

// The folder is taken from the member, since the parameter has been moved from by then; this
// relies on m_programPath being declared before m_programFolder.
PosixFiles::PosixFiles(std::string programPath)
    : m_programPath(std::move(programPath)), m_programFolder(folderOf(m_programPath)) {}

std::u16string PosixFiles::modulePath() {
    return toEnginePath(m_programPath);
}

std::string PosixFiles::hostPath(const std::u16string& enginePath) const {
    std::string path = toHostPath(enginePath);
    if (!path.empty() && path.front() == kSeparator) return path;
    if (m_programFolder.empty()) return path;
    // For a program in the root folder, "/" and "a.dat" join to "/a.dat" without a second slash.
    if (m_programFolder.back() == kSeparator) return m_programFolder + path;
    return m_programFolder + kSeparator + path;
}

Files::Handle PosixFiles::open(const std::u16string& path, OpenMode mode) {
    const int flags = openFlags(mode);
    if (flags < 0 || path.empty()) return kClosed;
    // A FIFO or a device in place of a file would hold a plain open until someone else opened its
    // other end, with the window up and deaf to the keys; opened without waiting, it is refused.
    const int fd = ::open(hostPath(path).c_str(), flags | O_CLOEXEC | O_NONBLOCK, kNewFileMode);
    if (fd < 0) return kClosed;
    // A folder opens for reading on POSIX; the engine's file calls know only plain files.
    struct stat info {};
    // Reads and writes should wait as usual once the file is known to be plain, so only O_NONBLOCK
    // is taken off and the other status flags are kept.
    const int status = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || status < 0 ||
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return kClosed;
    }
    return fd;
}

void PosixFiles::close(Handle file) {
    if (file != kClosed) ::close(descriptor(file));
}

std::uint32_t PosixFiles::read(Handle file, void* buffer, std::uint32_t n) {
    auto* out = static_cast<char*>(buffer);
    std::uint32_t done = 0;
    // One call may return fewer bytes than asked for, so the loop goes on until n are in, the file
    // ends or an error comes. Interruption by a signal is tried again. The caller sees the end and
    // an error alike, as a count below n.
    while (done < n) {
        const ssize_t got = ::read(descriptor(file), out + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::uint32_t>(got);
    }
    return done;
}

std::uint32_t PosixFiles::write(Handle file, const void* bytes, std::uint32_t n) {
    const auto* in = static_cast<const char*>(bytes);
    std::uint32_t done = 0;
    while (done < n) {
        const ssize_t put = ::write(descriptor(file), in + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<std::uint32_t>(put);
    }
    return done;
}

bool PosixFiles::seek(Handle file, std::int32_t offset, Origin origin) {
    const off_t position = ::lseek(descriptor(file), offset, whence(origin));
    return fitsU32(position);
}

bool PosixFiles::tell(Handle file, std::uint32_t& position) {
    const off_t here = ::lseek(descriptor(file), 0, SEEK_CUR);
    if (!fitsU32(here)) return false;
    position = static_cast<std::uint32_t>(here);
    return true;
}

bool PosixFiles::size(Handle file, std::uint32_t& bytes) {
    struct stat info {};
    // fstat leaves the read and write position alone, and bytes is not touched on failure.
    if (::fstat(descriptor(file), &info) != 0 || !fitsU32(info.st_size)) return false;
    bytes = static_cast<std::uint32_t>(info.st_size);
    return true;
}

// Writes go straight to the descriptor, so there is nothing of ours left to hand over.
bool PosixFiles::flush(Handle file) {
    return file != kClosed;
}

bool PosixFiles::sync(Handle file) {
    return ::fsync(descriptor(file)) == 0;
}

bool PosixFiles::move(const std::u16string& from, const std::u16string& to) {
    if (from.empty() || to.empty()) return false;
    const std::string source = hostPath(from);
    const std::string target = hostPath(to);
    // The check and the rename are one step in the kernel, so a target that appears at the last
    // moment is not overwritten.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails on an existing target too.
    if (::link(source.c_str(), target.c_str()) != 0) return false;
    // Until this call both names lead to the same file, so the contents have a name throughout. If
    // it fails, both remain and the result is false.
    return ::unlink(source.c_str()) == 0;
}

bool PosixFiles::replace(const std::u16string& from, const std::u16string& to) {
    if (from.empty() || to.empty()) return false;
    const std::string target = hostPath(to);
    if (::rename(hostPath(from).c_str(), target.c_str()) != 0) return false;
    // The rename has already taken effect, so a failed folder sync does not turn the result into
    // false.
    syncFolderOf(target);
    return true;
}

bool PosixFiles::remove(const std::u16string& path) {
    return !path.empty() && ::unlink(hostPath(path).c_str()) == 0;
}

}  // namespace platform::sdl
