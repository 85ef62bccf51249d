#include "platform/sdl/window_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform::sdl {
namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kOthersBits = 077;
constexpr int kBacklog = 4;
// How long the running instance waits for a caller's request byte before it drops the caller.
constexpr int kRequestWaitMs = 1000;
constexpr char kRaiseRequest = 'R';

// The per-user folder for the lock: the session's runtime folder, or else a folder of our own in
// /tmp that must be a real folder, ours, and closed to everyone else.
std::optional<std::string> lockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime);
    std::string folder = "/tmp/tessak-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), kPrivateFolder) != 0 && errno != EEXIST) return std::nullopt;
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & kOthersBits) != 0) {
        return std::nullopt;
    }
    return folder;
}

bool socketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void askHolderToRaise(const std::string& path) {
    sockaddr_un address{};
    if (!socketAddress(path, address)) return;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const ssize_t sent = write(fd, &kRaiseRequest, 1);
        (void)sent;  // an instance that went away meanwhile needs no raising
    }
    close(fd);
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::string& name, std::function<void()> onRaise,
                                                    bool& otherRunning) {
    otherRunning = false;
    const std::optional<std::string> folder = lockFolder();
    if (!folder) return nullptr;
    const std::string lockPath = *folder + "/" + name + ".lock";
    const std::string socketPath = *folder + "/" + name + ".sock";

    const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kPrivateFile);
    if (lockFd < 0) return nullptr;
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        if (errno != EWOULDBLOCK) return nullptr;
        otherRunning = true;
        askHolderToRaise(socketPath);
        return nullptr;
    }

    std::unique_ptr<InstanceLock> lock(new InstanceLock());
    lock->m_lockFd = lockFd;
    lock->m_onRaise = std::move(onRaise);
    // Without the socket the rule still holds; only the raising of this window is lost.
    sockaddr_un address{};
    if (!socketAddress(socketPath, address) || pipe2(lock->m_stopPipe, O_CLOEXEC) != 0) return lock;
    // A socket left by an instance that crashed; we hold the lock, so nobody else owns it.
    unlink(socketPath.c_str());
    lock->m_socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (lock->m_socketFd < 0) return lock;
    if (bind(lock->m_socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(lock->m_socketFd, kBacklog) != 0) {
        close(lock->m_socketFd);
        lock->m_socketFd = -1;
        return lock;
    }
    lock->m_socketPath = socketPath;
    lock->m_listener = std::thread([raw = lock.get()] { raw->listen(); });
    return lock;
}

void InstanceLock::listen() {
    for (;;) {
        pollfd watched[2] = {{m_socketFd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents != 0) return;
        if ((watched[0].revents & POLLIN) == 0) continue;
        const int caller = accept4(m_socketFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (caller < 0) continue;
        pollfd request = {caller, POLLIN, 0};
        char byte = 0;
        if (poll(&request, 1, kRequestWaitMs) > 0 && read(caller, &byte, 1) == 1 && byte == kRaiseRequest) {
            m_onRaise();
        }
        close(caller);
    }
}

InstanceLock::~InstanceLock() {
    if (m_listener.joinable()) {
        const char stop = 0;
        const ssize_t sent = write(m_stopPipe[1], &stop, 1);
        (void)sent;  // the pipe is ours and empty: the byte always fits
        m_listener.join();
    }
    if (m_socketFd >= 0) {
        close(m_socketFd);
        unlink(m_socketPath.c_str());
    }
    for (int fd : m_stopPipe) {
        if (fd >= 0) close(fd);
    }
    // Closing the file releases the lock; the file itself stays for the next start.
    if (m_lockFd >= 0) close(m_lockFd);
}

}  // namespace platform::sdl
