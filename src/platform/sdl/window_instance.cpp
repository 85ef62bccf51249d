#include "platform/sdl/window_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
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
// How long the running instance waits for a caller's request byte before it drops the caller, and
// how long a caller waits for the answer: an instance that is alive answers at once.
constexpr int kRequestWaitMs = 1000;
constexpr std::chrono::milliseconds kAnswerWait{1000};
// Between two tries at a lock whose holder did not answer.
constexpr std::chrono::milliseconds kRetryPause{50};
constexpr char kRaiseRequest = 'R';
constexpr char kRaisedAnswer = 'A';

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

// True only when the holder of the socket answered that it comes to the front. The socket may be
// gone, or still there with nobody reading it, when its instance is going away.
bool askHolderToRaise(const std::string& path, std::chrono::milliseconds answerWait) {
    sockaddr_un address{};
    if (!socketAddress(path, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    bool answered = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, &kRaiseRequest, 1, MSG_NOSIGNAL) == 1) {
        pollfd answer = {fd, POLLIN, 0};
        char byte = 0;
        answered = poll(&answer, 1, static_cast<int>(answerWait.count())) > 0 && read(fd, &byte, 1) == 1 &&
                   byte == kRaisedAnswer;
    }
    close(fd);
    return answered;
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::string& name, std::function<void()> onRaise,
                                                    InstanceCheck& check,
                                                    std::chrono::milliseconds holderWait) {
    using Clock = std::chrono::steady_clock;
    check = InstanceCheck::Alone;
    const std::optional<std::string> folder = lockFolder();
    if (!folder) return nullptr;
    const std::string lockPath = *folder + "/" + name + ".lock";
    const std::string socketPath = *folder + "/" + name + ".sock";

    const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kPrivateFile);
    if (lockFd < 0) return nullptr;
    const Clock::time_point deadline = Clock::now() + holderWait;
    for (;;) {
        if (flock(lockFd, LOCK_EX | LOCK_NB) == 0) return hold(lockFd, socketPath, std::move(onRaise));
        if (errno != EWOULDBLOCK) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (askHolderToRaise(socketPath, std::clamp(left, std::chrono::milliseconds(1), kAnswerWait))) {
            check = InstanceCheck::OtherRaised;
            break;
        }
        if (Clock::now() >= deadline) {
            check = InstanceCheck::OtherSilent;
            break;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    close(lockFd);
    return nullptr;
}

std::unique_ptr<InstanceLock> InstanceLock::hold(int lockFd, const std::string& socketPath,
                                                 std::function<void()> onRaise) {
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
            // A caller that gave up meanwhile takes over or fails on its own; it must not end us.
            const ssize_t sent = send(caller, &kRaisedAnswer, 1, MSG_NOSIGNAL);
            (void)sent;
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
