// The single-instance rule on the desktop: a lock file that the running instance holds, and a
// socket beside it through which a second start asks that instance to come to the front.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/window.h"

namespace platform::sdl {

class InstanceLock {
public:
    // How long a start waits for a holder of the lock that does not answer to let go: a large
    // instance that was killed keeps its lock until the system has taken all of its memory back.
    static constexpr std::chrono::milliseconds kHolderWait{5000};

    // Takes the lock called `name` for this user. When another instance holds it, that instance is
    // asked to come to the front; `check` is OtherRaised once it answered. A holder that does not
    // answer is asked again until it lets go, within `holderWait`: then the lock is this one's, or
    // else the answer is null with OtherSilent. When no lock can be had at all (no usable folder
    // for it), the answer is null with Alone, so the program runs without the rule rather than not
    // at all. `onRaise` runs on the lock's own thread whenever a later start asks this instance to
    // come to the front.
    static std::unique_ptr<InstanceLock> acquire(const std::string& name, std::function<void()> onRaise,
                                                 InstanceCheck& check,
                                                 std::chrono::milliseconds holderWait = kHolderWait);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    InstanceLock() = default;
    static std::unique_ptr<InstanceLock> hold(int lockFd, const std::string& socketPath,
                                              std::function<void()> onRaise);
    void listen();

    int m_lockFd = -1;
    int m_socketFd = -1;
    int m_stopPipe[2] = {-1, -1};
    std::string m_socketPath;
    std::function<void()> m_onRaise;
    std::thread m_listener;
};

}  // namespace platform::sdl
