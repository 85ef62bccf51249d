// The single-instance rule on the desktop: a lock file that the running instance holds, and a
// socket beside it through which a second start asks that instance to come to the front.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform::sdl {

class InstanceLock {
public:
    // Takes the lock called `name` for this user. When another instance holds it, that instance is
    // asked to come to the front, `otherRunning` is set and the answer is null. When no lock can be
    // had at all (no usable folder for it), the answer is null with `otherRunning` clear, so the
    // program runs without the rule rather than not at all. `onRaise` runs on the lock's own thread
    // whenever a later start asks this instance to come to the front.
    static std::unique_ptr<InstanceLock> acquire(const std::string& name, std::function<void()> onRaise,
                                                 bool& otherRunning);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    InstanceLock() = default;
    void listen();

    int m_lockFd = -1;
    int m_socketFd = -1;
    int m_stopPipe[2] = {-1, -1};
    std::string m_socketPath;
    std::function<void()> m_onRaise;
    std::thread m_listener;
};

}  // namespace platform::sdl
